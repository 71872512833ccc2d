# Third-party libraries, all from Debian 12 packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED CONFIG)                        # glm::glm
find_package(nlohmann_json 3.11 REQUIRED CONFIG)         # nlohmann_json::nlohmann_json
find_path(BOOST_STACKTRACE_INCLUDE_DIR boost/stacktrace.hpp REQUIRED)
find_library(BOOST_STACKTRACE_BACKTRACE_LIB boost_stacktrace_backtrace)
add_library(boost_stacktrace INTERFACE)
target_include_directories(boost_stacktrace SYSTEM INTERFACE ${BOOST_STACKTRACE_INCLUDE_DIR})
if(BOOST_STACKTRACE_BACKTRACE_LIB)
  # libbacktrace gives file and line of each frame.
  target_compile_definitions(boost_stacktrace INTERFACE BOOST_STACKTRACE_LINK BOOST_STACKTRACE_USE_BACKTRACE)
  target_link_libraries(boost_stacktrace INTERFACE ${BOOST_STACKTRACE_BACKTRACE_LIB} ${CMAKE_DL_LIBS})
else()
  target_compile_definitions(boost_stacktrace INTERFACE BOOST_STACKTRACE_GNU_SOURCE_NOT_REQUIRED)
  target_link_libraries(boost_stacktrace INTERFACE ${CMAKE_DL_LIBS})
endif()

if(NOT TARNWOOD_PORTABLE_ONLY)
  find_package(SDL2 REQUIRED CONFIG)                     # SDL2::SDL2
  find_package(SDL2_mixer REQUIRED CONFIG)               # SDL2_mixer::SDL2_mixer
  find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)    # OpenGL::OpenGL, OpenGL::EGL
  find_package(benchmark QUIET CONFIG)                   # benchmark::benchmark
endif()
find_package(OpenSSL 3 REQUIRED)                         # OpenSSL::Crypto
find_package(CURL REQUIRED)                              # CURL::libcurl
find_package(simdjson QUIET CONFIG)                      # simdjson::simdjson
if(NOT TARGET simdjson::simdjson)
  # Debian's libsimdjson-dev is not multiarch, so a cross build links the target's runtime library with the
  # host's header (one amalgamated header for every architecture).
  find_path(SIMDJSON_INCLUDE_DIR simdjson.h REQUIRED)
  find_library(SIMDJSON_LIB NAMES simdjson libsimdjson.so.14 REQUIRED)
  add_library(simdjson::simdjson UNKNOWN IMPORTED)
  set_target_properties(simdjson::simdjson PROPERTIES IMPORTED_LOCATION ${SIMDJSON_LIB}
                                                      INTERFACE_INCLUDE_DIRECTORIES ${SIMDJSON_INCLUDE_DIR})
endif()
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)      # PkgConfig::STB (libstb.so holds the implementations)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet) # PkgConfig::BULLET
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8) # PkgConfig::PCRE2 (regular expressions)
find_package(pugixml REQUIRED CONFIG)                    # pugixml::pugixml

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(recastnav INTERFACE)
target_include_directories(recastnav SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnav INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

if(TARNWOOD_BUILD_TESTS)
  if(CMAKE_CROSSCOMPILING)
    # GoogleTest for the target architecture, built from the sources Debian ships.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(t gtest gtest_main gmock)
      if(NOT TARGET GTest::${t})
        add_library(GTest::${t} ALIAS ${t})
      endif()
    endforeach()
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
endif()
