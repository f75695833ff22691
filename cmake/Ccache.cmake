# Use ccache when installed. The base directory makes paths relative so that a
# clone in another folder still hits the cache.
find_program(RFCAL_CCACHE ccache)
if(RFCAL_CCACHE)
  set(_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros
      ${RFCAL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
  message(STATUS "ccache: ${RFCAL_CCACHE}")
endif()
