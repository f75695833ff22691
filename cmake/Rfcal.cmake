# Shared build settings and helper functions for the areas.

add_library(rfcal_options INTERFACE)
target_compile_options(rfcal_options INTERFACE -Wall -Wextra)
# g++ warns about members and bases of file-local types whenever the file is
# not the main file of its unit, which in a unity build is every file.
target_compile_options(rfcal_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
if(RFCAL_WERROR)
  target_compile_options(rfcal_options INTERFACE -Werror)
endif()
if(RFCAL_SANITIZE)
  target_compile_options(rfcal_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rfcal_options INTERFACE -fsanitize=address,undefined)
endif()
if(NOT RFCAL_DEBUG_INFO)
  target_compile_options(rfcal_options INTERFACE -g0)
endif()
target_include_directories(rfcal_options INTERFACE ${CMAKE_SOURCE_DIR}/src)

# A fast linker when one is installed (mold, else lld).
include(CheckLinkerFlag)
foreach(_linker mold lld)
  string(TOUPPER ${_linker} _upper)
  check_linker_flag(CXX "-fuse-ld=${_linker}" RFCAL_HAVE_${_upper})
  if(RFCAL_HAVE_${_upper})
    add_link_options(-fuse-ld=${_linker})
    message(STATUS "linker: ${_linker}")
    break()
  endif()
endforeach()

# rfcal_library(<name> [DIRS dir...] [DEPS target...])
# A static library from every .cpp below the given folders (default: the
# current source folder).
function(rfcal_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs)
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  foreach(x IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${x}")
  endforeach()
  if(NOT srcs)
    return()  # nothing built yet in this area
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC rfcal_options Threads::Threads)
  # Dependencies are linked once every area is defined (see
  # rfcal_link_libraries); a dependency that is not built yet is left out.
  set_property(GLOBAL APPEND PROPERTY RFCAL_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY RFCAL_DEPS_${name} ${ARG_DEPS})
endfunction()

# Called at the end of the top-level CMakeLists.txt.
function(rfcal_link_libraries)
  get_property(libs GLOBAL PROPERTY RFCAL_LIBRARIES)
  foreach(lib IN LISTS libs)
    get_property(deps GLOBAL PROPERTY RFCAL_DEPS_${lib})
    foreach(dep IN LISTS deps)
      if(TARGET ${dep} OR NOT dep MATCHES "^rfcal_")
        target_link_libraries(${lib} PUBLIC ${dep})
      endif()
    endforeach()
  endforeach()
endfunction()

# rfcal_test(<name> [DIRS dir...] [DEPS target...])
# One GoogleTest executable from every .cpp below the given folders, with its
# test cases registered with CTest.
function(rfcal_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs)
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  foreach(x IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${x}")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  set(deps)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    else()
      message(STATUS "${name}: ${dep} is not built yet")
    endif()
  endforeach()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE rfcal_options ${deps} GTest::gmock GTest::gtest GTest::gtest_main Threads::Threads)
  # Shared test fixtures live in testing/support.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/testing)
  if(RFCAL_PCH)
    # One precompiled GoogleTest header for every test executable.
    if(NOT TARGET rfcal_test_pch)
      file(WRITE ${CMAKE_BINARY_DIR}/rfcal_test_pch.cpp "// precompiled header holder\n")
      add_library(rfcal_test_pch OBJECT ${CMAKE_BINARY_DIR}/rfcal_test_pch.cpp)
      target_link_libraries(rfcal_test_pch PRIVATE rfcal_options GTest::gmock GTest::gtest)
      target_compile_definitions(rfcal_test_pch PRIVATE
        RFCAL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" RFCAL_BINARY_DIR="${CMAKE_BINARY_DIR}")
      set_target_properties(rfcal_test_pch PROPERTIES UNITY_BUILD OFF)
      target_precompile_headers(rfcal_test_pch PRIVATE
        <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <map> <memory> <functional> <sstream> <filesystem>)
    endif()
    target_precompile_headers(${name} REUSE_FROM rfcal_test_pch)
  endif()
  target_compile_definitions(${name} PRIVATE
    RFCAL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RFCAL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ENVIRONMENT "RFCAL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# rfcal_benchmark(<name> <sources...> DEPS target...)
function(rfcal_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE rfcal_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
