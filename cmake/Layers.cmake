# One static library per layer, built from every .cpp below its folder, so adding a file
# needs no edit here. Dependencies point downwards only. Programs link all of them as one shared
# library (quill_all): the dozens of test programs then share one copy instead of each carrying
# every layer.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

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
    quill_unity(${name})
  endif()
endfunction()

# Component types register themselves from static initialisers, so programs get every object
# file of every layer: through quill_all, which whole-archives them.
function(quill_link_all target)
  target_link_libraries(${target} PRIVATE quill_all)
endfunction()

quill_layer(quill_engine src/engine
  SQLite::SQLite3 nlohmann_json::nlohmann_json bullet_deps CURL::libcurl OpenSSL::Crypto
  OpenSSL::SSL Threads::Threads window_deps)
quill_layer(quill_packages src/packages quill_engine)
quill_layer(quill_services src/services quill_engine)
quill_layer(quill_kit src/kit quill_services quill_engine)
quill_layer(quill_game src/game quill_kit quill_packages quill_services quill_engine)

# The layers as one shared library, with the outside libraries they use. Programs see the
# layers' headers and the outside libraries' headers through it.
set(QUILL_OUTSIDE_LIBS SQLite::SQLite3 nlohmann_json::nlohmann_json bullet_deps CURL::libcurl
  OpenSSL::Crypto OpenSSL::SSL Threads::Threads window_deps)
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
