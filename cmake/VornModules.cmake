# Each engine module and game subsystem is one folder: its .cpp files (but the
# *_test.cpp beside them) form a static library, its tests one test binary.
# New files are picked up without editing any CMakeLists.

function(vorn_library target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;MORE_DIRS" ${ARGN})
  set(srcs "")
  foreach(d ${dir} ${ARG_MORE_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "_fuzz\\.cpp$")
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test binary per folder, registered test by test with CTest.
function(vorn_tests target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;MORE_DIRS" ${ARGN})
  if(NOT VORN_BUILD_TESTS)
    return()
  endif()
  set(srcs "")
  foreach(d ${dir} ${ARG_MORE_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${d}/*_test.cpp")
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VORN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
