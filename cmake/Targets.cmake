# Helpers that keep every folder's CMakeLists.txt short and alike.

set(TARNWOOD_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# Floating-point results are the same on every architecture: no multiply and add fused into one rounding, which
# the compiler would do on aarch64 (it has the instruction) and not on x86-64.
set(TARNWOOD_FLOAT_OPTIONS -ffp-contract=off)

function(tarnwood_apply_common target)
  target_compile_options(${target} PRIVATE ${TARNWOOD_WARNINGS} ${TARNWOOD_FLOAT_OPTIONS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(TARNWOOD_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(TARNWOOD_FUZZ)
    # Coverage for libFuzzer everywhere; undefined behaviour stops the run as a crash would.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined)
  endif()
endfunction()

# Our own libraries are linked whole into executables, so that component classes registered by static
# initialisers (and named only by data files) are never dropped by the linker. Libraries and executables name
# their dependencies plainly; each executable also gets every library of ours it reaches exactly once inside one
# --whole-archive group (a second whole copy would define everything twice; the plain occurrences then add
# nothing).
function(_tarnwood_collect_ours out)
  get_property(ours GLOBAL PROPERTY TARNWOOD_LIBRARIES)
  set(seen)
  set(stack ${ARGN})
  while(stack)
    list(POP_BACK stack item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT item IN_LIST ours OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(deps ${item} LINK_LIBRARIES)
    if(deps)
      list(APPEND stack ${deps})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_tarnwood_link_whole target)
  _tarnwood_collect_ours(libs ${ARGN})
  if(NOT libs)
    return()
  endif()
  set(files)
  foreach(lib ${libs})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  target_link_libraries(${target} PRIVATE "-Wl,--whole-archive" ${files} "-Wl,--no-whole-archive")
endfunction()

# tarnwood_library(<target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# A static library of every .cpp below the calling folder (not recursing into folders that have their own
# CMakeLists.txt).
function(tarnwood_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  tarnwood_apply_common(${target})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY TARNWOOD_LIBRARIES ${target})
endfunction()

# tarnwood_test(<name> SOURCES <files...> LIBS <targets...> LABELS <label>)
# One GoogleTest executable, its cases registered with CTest.
function(tarnwood_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/common/TestEnvironment.cpp)
  tarnwood_apply_common(${name})
  _tarnwood_link_whole(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TARNWOOD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TARNWOOD_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # gtest_discover_tests cannot pass a list through PROPERTIES (the separators are lost), so each test gets the
  # first label only; the headless environment comes from tests/common/TestEnvironment.cpp.
  set(label tests)
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 label)
  endif()
  if(TARNWOOD_PORTABLE_ONLY)
    # Without GL libraries these tests have no context to draw with (the README names them).
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${label}"
                         TEST_FILTER "-${TARNWOOD_GL_CONTEXT_TESTS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${label}")
  endif()
endfunction()

# The tests that draw through a real GL context (a HeadlessGlContext), as a GoogleTest filter: the portable build
# has none, so they are not run there. A new test of that kind adds its suite here (and to the README).
set(TARNWOOD_GL_CONTEXT_TESTS
    "GlScene.*:GlSprites.*:GlUiTest.*:DemoScreenTest.*:DemoEffectTest.*:CameraDemoTest.PicturesOf*"
    ":FrameworkScreenTest.*:CoinFlightScreenTest.*:TextureScaleGlTest.*:ScreenShotTest.*:SpotlightPixelsTest.*"
    ":MainPagePixelsTest.*:ProgressionPicturesTest.*:WeaponScreensPicturesTest.*:ShopPixelsTest.*"
    ":BattlePicturesTest.*:LobbyPreviewPixelsTest.*:TaskPicturesTest.*")
string(JOIN "" TARNWOOD_GL_CONTEXT_TESTS ${TARNWOOD_GL_CONTEXT_TESTS})

# tarnwood_bench(<name> [ASSETS] SOURCES <files...> LIBS <targets...>)
# ASSETS: the benchmark reads the build's assets (TARNWOOD_BENCH_ASSETS names their folder) and builds after them.
function(tarnwood_bench name)
  cmake_parse_arguments(ARG "ASSETS" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  tarnwood_apply_common(${name})
  _tarnwood_link_whole(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  if(ARG_ASSETS)
    target_compile_definitions(${name} PRIVATE TARNWOOD_BENCH_ASSETS="${TARNWOOD_ASSETS_DIR}")
    if(TARGET game_assets)
      add_dependencies(${name} game_assets)
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY TARNWOOD_BENCHMARKS ${name})
endfunction()

# tarnwood_executable(<name> SOURCES <files...> LIBS <targets...>)
function(tarnwood_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tarnwood_apply_common(${name})
  _tarnwood_link_whole(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
