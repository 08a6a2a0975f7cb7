# One static library per layer, built from every .cpp below its folder, so adding a file
# needs no edit here. Dependencies point downwards only. Programs link all of them as one shared
# library (quill_all): the dozens of test programs then share one copy instead of each carrying
# every layer.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(GNUInstallDirs)

# The windowed layer (window, SDL events, the mixer backend, the GL renderer, the ImGui painter,
# text shaping) is a module of its own, libquill_window.so: truckgame opens it only when a window
# opens, so a headless start loads none of SDL, SDL_mixer, epoxy, ImGui and the shaping
# libraries. Everything in engine/window is in it but the SDL-free input and settings that
# headless runs use too (kept below). Tests and benchmarks link it like any library.
file(GLOB QUILL_WINDOWED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/engine/window/*.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/render/gl/*.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/audio/sdl/*.cpp)
foreach(kept Input InputEvents Controls KeyShortcuts MenuNavigation WindowSettings)
  list(REMOVE_ITEM QUILL_WINDOWED_SOURCES ${CMAKE_SOURCE_DIR}/src/engine/window/${kept}.cpp)
endforeach()
# Where the game's libraries sit beside its program, in the build tree as once installed.
set(QUILL_LIB_SUBDIR ${CMAKE_INSTALL_LIBDIR}/truckgame)

function(quill_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs AND QUILL_WINDOWED_SOURCES)
    list(REMOVE_ITEM srcs ${QUILL_WINDOWED_SOURCES})
  endif()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    set_property(GLOBAL APPEND PROPERTY QUILL_STATIC_LAYERS ${name})
    quill_unity(${name})
  endif()
endfunction()

# Component types register themselves from static initialisers, so programs get every object
# file of every layer: through quill_all, which whole-archives them. Tests and benchmarks also
# get the windowed module; the game opens it itself (quill_link_headless).
function(quill_link_all target)
  target_link_libraries(${target} PRIVATE quill_all quill_window)
endfunction()
function(quill_link_headless target)
  target_link_libraries(${target} PRIVATE quill_all)
endfunction()

quill_layer(quill_engine src/engine
  SQLite::SQLite3 nlohmann_json::nlohmann_json bullet_deps CURL::libcurl OpenSSL::Crypto
  OpenSSL::SSL Threads::Threads)
quill_layer(quill_packages src/packages quill_engine)
quill_layer(quill_services src/services quill_engine)
quill_layer(quill_kit src/kit quill_services quill_engine)
quill_layer(quill_game src/game quill_kit quill_packages quill_services quill_engine)

# The layers as one shared library, with the outside libraries they use. Programs see the
# layers' headers and the outside libraries' headers through it.
set(QUILL_OUTSIDE_LIBS SQLite::SQLite3 nlohmann_json::nlohmann_json bullet_deps CURL::libcurl
  OpenSSL::Crypto OpenSSL::SSL Threads::Threads)
get_property(quill_layers GLOBAL PROPERTY QUILL_STATIC_LAYERS)
set(quill_layer_files "")
foreach(l ${quill_layers})
  list(APPEND quill_layer_files "$<TARGET_FILE:${l}>")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/quill_all.cpp "// Every layer, linked whole into one library.\n")
add_library(quill_all SHARED ${CMAKE_BINARY_DIR}/quill_all.cpp)
add_dependencies(quill_all ${quill_layers})
target_link_libraries(quill_all PRIVATE -Wl,--whole-archive ${quill_layer_files}
  -Wl,--no-whole-archive ${QUILL_OUTSIDE_LIBS})
target_include_directories(quill_all PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(quill_all INTERFACE ${QUILL_OUTSIDE_LIBS})
# Its calls to its own functions bind inside it when it is linked, not by the dynamic loader at
# each start (about 4000 look-ups). Data (inline statics the programs also write) still binds
# to the one copy the program sees.
target_link_options(quill_all PRIVATE -Wl,-Bsymbolic-functions)
set_target_properties(quill_all PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${QUILL_LIB_SUBDIR})

# The windowed module. Its static initialiser installs the windowed loop into the runner; it
# keeps Dear ImGui (a static library) to itself, so programs linking it see ImGui's headers but
# use the module's one copy of its state. SDL, epoxy and stb are shared libraries, which tests
# also call directly.
add_library(quill_window SHARED ${QUILL_WINDOWED_SOURCES})
target_link_libraries(quill_window PUBLIC quill_all PRIVATE window_deps)
target_include_directories(quill_window SYSTEM PUBLIC ${IMGUI_INCLUDE_DIRS})
target_link_libraries(quill_window PUBLIC SDL2::SDL2 $<LINK_ONLY:PkgConfig::SDL2_MIXER>
  PkgConfig::EPOXY $<LINK_ONLY:PkgConfig::TEXT_SHAPING> stb)
set_target_properties(quill_window PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${QUILL_LIB_SUBDIR}
  INSTALL_RPATH "$ORIGIN")
quill_unity(quill_window)
