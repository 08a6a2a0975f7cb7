# Unity batches (QUILL_UNITY): a target's sources are merged per folder, at most QUILL_UNITY_BATCH
# files a batch (0: no limit). Files listed here are compiled on their own: they define
# file-local names that a neighbour in their folder defines too.
set(QUILL_UNITY_SINGLE
  src/engine/render/gl/GlImGuiRenderer.cpp
  src/game/autopilot/DemoRun.cpp
  src/game/autopilot/DrivePilot.cpp
  src/game/autopilot/MissionAutopilot.cpp
)

# GCC warns when a class in an included file holds a type from an anonymous namespace: meant for
# headers, it fires on every source a batch includes.
if(QUILL_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

function(quill_unity target)
  if(NOT QUILL_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  set(per_dir "")
  foreach(src ${srcs})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
    if(rel IN_LIST QUILL_UNITY_SINGLE)
      continue()
    endif()
    get_filename_component(dir ${rel} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${dir}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    if(QUILL_UNITY_BATCH GREATER 0)
      math(EXPR chunk "${count_${key}} / ${QUILL_UNITY_BATCH}")
    else()
      set(chunk 0)
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${abs} PROPERTIES UNITY_GROUP "${key}_${chunk}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
