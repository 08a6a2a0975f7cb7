# One static library per layer, built from every .cpp below its folder, so adding a file
# needs no edit here. Dependencies point downwards only.
function(quill_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    set_property(GLOBAL APPEND PROPERTY QUILL_STATIC_LAYERS ${name})
  endif()
endfunction()

# Component types register themselves from static initialisers, so programs keep every object
# file of every layer.
function(quill_link_all target)
  get_property(layers GLOBAL PROPERTY QUILL_STATIC_LAYERS)
  set(files "")
  foreach(l ${layers})
    list(APPEND files "$<TARGET_FILE:${l}>")
  endforeach()
  add_dependencies(${target} ${layers})
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive
    quill_game)
endfunction()

quill_layer(quill_engine src/engine
  SQLite::SQLite3 nlohmann_json::nlohmann_json bullet_deps CURL::libcurl OpenSSL::Crypto
  OpenSSL::SSL Threads::Threads window_deps)
quill_layer(quill_packages src/packages quill_engine)
quill_layer(quill_services src/services quill_engine)
quill_layer(quill_kit src/kit quill_services quill_engine)
quill_layer(quill_game src/game quill_kit quill_packages quill_services quill_engine)
