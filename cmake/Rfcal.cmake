# Shared build settings and helper functions for the areas.

add_library(rfcal_options INTERFACE)
target_compile_options(rfcal_options INTERFACE -Wall -Wextra)
if(RFCAL_WERROR)
  target_compile_options(rfcal_options INTERFACE -Werror)
endif()
if(RFCAL_SANITIZE)
  target_compile_options(rfcal_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rfcal_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(rfcal_options INTERFACE ${CMAKE_SOURCE_DIR}/src)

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
  # The area libraries refer to each other in cycles; let the linker see each
  # of them often enough to resolve every reference in any build type.
  set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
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
