# Browser builds take X_web.cpp in place of the X.cpp beside it (the same
# interface, made for the browser); every other build leaves the _web files out.
function(nimbora_select_platform_sources var)
  set(sources ${${var}})
  set(web ${sources})
  list(FILTER web INCLUDE REGEX "_web\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "_web\\.cpp$")
  if(EMSCRIPTEN)
    foreach(file IN LISTS web)
      string(REGEX REPLACE "_web\\.cpp$" ".cpp" replaced "${file}")
      list(REMOVE_ITEM sources "${replaced}")
    endforeach()
    list(APPEND sources ${web})
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# One static library per layer, built from every .cpp below the layer's folder.
# New files are picked up at the next build (CONFIGURE_DEPENDS), so adding a
# source never needs an edit here.
function(nimbora_layer target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  nimbora_select_platform_sources(sources)
  if(NOT sources)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${stub}" "// this layer has no sources yet\n")
    set(sources "${stub}")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# One test executable per folder of tests/, linked with the libraries it names.
function(nimbora_test_dir name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    NIMBORA_ASSET_DIR="${NIMBORA_ASSET_DIR}"
    NIMBORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NIMBORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
