# Native Linux build: the plug-in's code against the stand-in, tests with sanitizers.
find_package(LibXml2 REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)

set(RAVELIN_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
# The native benchmark (preset "bench", scripts/bench.sh) measures optimised code: no sanitizers.
option(RAVELIN_BENCH "Build only the native benchmark" OFF)
if(RAVELIN_BENCH)
  set(RAVELIN_SANITIZE)
endif()
add_compile_definitions(RAVELIN_HOST_PACKING=8)
add_compile_options(-Wall -Wextra -Wno-unused-parameter ${RAVELIN_SANITIZE})
add_link_options(${RAVELIN_SANITIZE})

file(GLOB STANDIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/standin/src/*.cpp)
add_library(standin STATIC ${STANDIN_SOURCES})
target_include_directories(standin PUBLIC ${CMAKE_SOURCE_DIR}/standin/include)

set(RAVELIN_NATIVE_SOURCES ${RAVELIN_ALL_SOURCES})
list(FILTER RAVELIN_NATIVE_SOURCES INCLUDE REGEX "_libxml2\\.cpp$")
add_library(ravelin_parts STATIC ${RAVELIN_SOURCES} ${RAVELIN_NATIVE_SOURCES})
target_include_directories(ravelin_parts PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(ravelin_parts PUBLIC standin LibXml2::LibXml2)

# The matching step against a bare loop over the same texts, with Google Benchmark; not a test.
if(RAVELIN_BENCH)
  find_package(benchmark REQUIRED)
  add_executable(match_benchmark ${CMAKE_SOURCE_DIR}/tools/bench/match_benchmark.cpp)
  target_link_libraries(match_benchmark PRIVATE ravelin_parts benchmark::benchmark)
  return()
endif()

# Fuzz targets (preset "fuzz", clang's libFuzzer): each runs a bounded number of inputs as a
# test, from a corpus in the build tree and its seeds: the target's folder in tests/fuzz/seeds
# and, for config.xml, the fixtures; tests/fuzz/NAME.dict is its dictionary.
# RAVELIN_FUZZ_COVERAGE builds them with clang's source coverage instead (scripts/fuzz_coverage.sh).
option(RAVELIN_FUZZ "Build only the libFuzzer targets" OFF)
option(RAVELIN_FUZZ_COVERAGE "Build the fuzz targets for a coverage report" OFF)
set(RAVELIN_FUZZ_RUNS 20000 CACHE STRING "Inputs each fuzz test runs")
# A whole life of the module per input, run twice: fewer inputs in the bounded run.
set(RAVELIN_FUZZ_RUNS_panel_record_fuzz 4000 CACHE STRING "Inputs of the panel record fuzz test")
set(RAVELIN_FUZZ_RUNS_wide_panel_fuzz 4000 CACHE STRING "Inputs of the FAR 3 panel fuzz test")
if(RAVELIN_FUZZ)
  # The plug-in's code is instrumented too, so the fuzzer sees the branches it reaches there.
  target_compile_options(ravelin_parts PRIVATE -fsanitize=fuzzer-no-link)
  if(RAVELIN_FUZZ_COVERAGE)
    target_compile_options(ravelin_parts PRIVATE -fprofile-instr-generate -fcoverage-mapping)
  endif()
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  file(GLOB CONFIG_FIXTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/config/*.xml)
  foreach(source ${FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    if(RAVELIN_FUZZ_COVERAGE)
      target_compile_options(${name} PRIVATE -fprofile-instr-generate -fcoverage-mapping)
      target_link_options(${name} PRIVATE -fprofile-instr-generate -fcoverage-mapping)
    endif()
    target_link_libraries(${name} PRIVATE ravelin_parts)
    # The host's side of the Unicode interface (host/farw_host_api.h), for the FAR 3 target.
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/host)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus/${name})
    set(seeds ${CMAKE_BINARY_DIR}/seeds/${name})
    file(REMOVE_RECURSE ${seeds})
    file(MAKE_DIRECTORY ${seeds})
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${name})
      file(GLOB own_seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${name}/*)
      file(COPY ${own_seeds} DESTINATION ${seeds})
    endif()
    if(name STREQUAL "config_file_fuzz")
      file(COPY ${CONFIG_FIXTURES} DESTINATION ${seeds})
    endif()
    set(dict)
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.dict)
      set(dict -dict=${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.dict)
    endif()
    set(runs ${RAVELIN_FUZZ_RUNS})
    if(DEFINED RAVELIN_FUZZ_RUNS_${name})
      set(runs ${RAVELIN_FUZZ_RUNS_${name}})
    endif()
    add_test(NAME fuzz.${name}
             COMMAND ${name} -runs=${runs} -seed=1 -max_len=4096 ${dict}
                     ${CMAKE_BINARY_DIR}/corpus/${name} ${seeds})
  endforeach()
  return()
endif()

# The console host double, linking the plug-in's code directly.
file(GLOB HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*.cpp)
list(FILTER HOST_SOURCES EXCLUDE REGEX "(_win32|main)\\.cpp$")
add_library(host_double STATIC ${HOST_SOURCES})
target_include_directories(host_double PUBLIC ${CMAKE_SOURCE_DIR}/host)
target_link_libraries(host_double PUBLIC ravelin_parts)
# The plug-in ravelin-host loads without --dll: the language files of the source tree.
target_compile_definitions(host_double PRIVATE RAVELIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_executable(ravelin-host ${CMAKE_SOURCE_DIR}/host/main.cpp)
target_link_libraries(ravelin-host PRIVATE host_double)
add_test(NAME host.info COMMAND ravelin-host --dll ${CMAKE_SOURCE_DIR}/lang/Ravelin.dll info)
set_tests_properties(host.info PROPERTIES
                     PASS_REGULAR_EXPRESSION "PluginMenuStringsNumber=1.*plug-in menu \"Ravelin\".*unloaded")
# The demo and the interactive host (driven in tmux) on the stand-in's demo machine, and
# the package's sample configuration read by the plug-in.
add_test(NAME host.demo COMMAND bash ${CMAKE_SOURCE_DIR}/tests/demo/demo_test.sh
         $<TARGET_FILE:ravelin-host>)
add_test(NAME host.interactive_terminal
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/terminal/interactive_test.sh native
                 $<TARGET_FILE:ravelin-host>)
add_test(NAME package.sample_config
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/sample_config_test.sh native
                 ${CMAKE_SOURCE_DIR}/lang ${CMAKE_SOURCE_DIR}/package/config.sample.xml
                 $<TARGET_FILE:ravelin-host>)
set_tests_properties(host.demo package.sample_config PROPERTIES TIMEOUT 120)
# A loaded machine can take minutes over the screens; the limit is there for a test that hangs.
set_tests_properties(host.interactive_terminal PROPERTIES TIMEOUT 300)
# The terminal test gives up by itself before ctest kills it, and ends its tmux server then.
set_tests_properties(host.interactive_terminal PROPERTIES ENVIRONMENT RAVELIN_TERMINAL_SECONDS=280)

file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES})
target_include_directories(unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit)
target_compile_definitions(unit_tests PRIVATE RAVELIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(unit_tests PRIVATE ravelin_parts GTest::gtest GTest::gtest_main)
target_link_libraries(unit_tests PRIVATE host_double)
# The UTF-8 language files, checked against the OEM ones they are made from.
target_compile_definitions(unit_tests PRIVATE RAVELIN_LANG_UTF8_DIR="${RAVELIN_LANG_UTF8_DIR}")
add_dependencies(unit_tests ravelin_lang_utf8)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
