# Shared build settings and the helpers every subsystem folder uses.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(TAVINEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TAVINEL_FUZZ)
  # Instrument every library for coverage, not only the fuzz entry points, or the fuzzers search blind.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_package(PkgConfig REQUIRED)
find_package(BZip2 REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Iconv)
find_package(Threads REQUIRED)
if(TAVINEL_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAVINEL_BENCH)
  find_package(benchmark REQUIRED)
endif()

set(TAVINEL_SOURCE_ROOT ${CMAKE_SOURCE_DIR})

# The version, from project(VERSION) alone: link tav_version and include "TavVersion.h".
configure_file(${CMAKE_SOURCE_DIR}/cmake/TavVersion.h.in ${CMAKE_BINARY_DIR}/generated/TavVersion.h @ONLY)
add_library(tav_version INTERFACE)
target_include_directories(tav_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

# tav_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
# One test executable per test file group; registered with CTest under its own name.
function(tav_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TAV_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # A data folder of the test's own: the reader keeps its library there, and neither the user's
  # library nor another test running beside this one is touched.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data/${name};${T_ENV}")
endfunction()

# tav_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(tav_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/common)
  target_compile_definitions(${name} PRIVATE TAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TAV_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
endfunction()

# tav_add_fuzz(<name> SOURCES <files...> LIBS <targets...>)
# The source defines LLVMFuzzerTestOneInput. Always builds <name>_replay, an ordinary test that
# feeds every file of fuzz/corpus/<name>/ and fuzz/crashes/<name>/ through the target, so each
# crash once found stays a regression test. With TAVINEL_FUZZ (clang) also builds the libFuzzer binary.
function(tav_add_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(TAVINEL_TESTS)
    add_executable(${name}_replay ${F_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
    add_test(NAME ${name}_replay COMMAND ${name}_replay
             ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name} ${CMAKE_SOURCE_DIR}/fuzz/crashes/${name})
    # A target that starts the reader must not keep its library in the user's data folder.
    set_tests_properties(${name}_replay PROPERTIES ENVIRONMENT
      "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data/${name}_replay")
  endif()
  if(TAVINEL_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
  endif()
endfunction()
