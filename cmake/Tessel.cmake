# Shared build settings and helper functions for every target of the project.

set(TESSEL_ROOT ${CMAKE_SOURCE_DIR})

add_library(tessel_options INTERFACE)
target_compile_options(tessel_options INTERFACE -Wall -Wextra)
target_include_directories(tessel_options INTERFACE ${CMAKE_SOURCE_DIR})
if(TESSEL_WERROR)
  target_compile_options(tessel_options INTERFACE -Werror)
endif()
if(TESSEL_SANITIZE)
  # float-cast-overflow too: a double out of an integer's range (or NaN) converted is no defined value.
  target_compile_options(tessel_options INTERFACE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(tessel_options INTERFACE -fsanitize=address,undefined)
endif()
if(TESSEL_TSAN)
  if(TESSEL_SANITIZE OR TESSEL_FUZZ)
    message(FATAL_ERROR "TESSEL_TSAN cannot be combined with TESSEL_SANITIZE or TESSEL_FUZZ")
  endif()
  target_compile_options(tessel_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tessel_options INTERFACE -fsanitize=thread)
endif()
if(TESSEL_FUZZ)
  # Undefined behaviour stops the run like a crash, so the fuzzer keeps the input and reports it.
  target_compile_options(tessel_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=undefined)
  target_link_options(tessel_options INTERFACE -fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)

# Adds every subfolder of the calling folder that has a CMakeLists.txt, in name order.
function(tessel_add_children)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tessel_library(NAME [LIBS ...] [PRIVATE_LIBS ...])
# A static library made of every .cpp file of the calling folder but a program's main.cpp; every public
# header is included as "folder/File.h". LIBS are the libraries its headers need; PRIVATE_LIBS
# (SDL, FreeType, FFmpeg: platform/ only) give no include path to the libraries above it.
function(tessel_library name)
  cmake_parse_arguments(T "" "" "LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/[Mm]ain\\.cpp$")
  if(NOT sources)
    # A subsystem whose library holds headers only so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tessel_options ${T_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC tessel_options ${T_LIBS})
  if(T_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${T_PRIVATE_LIBS})
  endif()
endfunction()

# tessel_engine_sources()
# The calling subsystem's files that need the whole engine view (its command handlers, timer
# jobs and start-up steps, in its view/ folder) join the engine target built in host/.
function(tessel_engine_sources)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/view/*.cpp)
  set_property(GLOBAL APPEND PROPERTY TESSEL_ENGINE_SOURCES ${sources})
endfunction()

# tessel_test(NAME SOURCES ... [LIBS ...] [LABELS ...] [ENVIRONMENT VAR=value ...] [SHARDS N]
#             [SLOW Suite.Case plain-seconds sanitizer-seconds ...])
# One GoogleTest executable, registered with CTest as N shards (GoogleTest's own: every Nth case),
# NAME.shard-I-of-N (NAME alone when N is 1), so a program spreads over the cores while each shard
# pays the program's start-up (the sample data it makes) once. Each SLOW case is a test of its own, NAME.Suite.Case,
# with its own limits in the plain and in the sanitizer builds, and no shard runs it; a sanitizer
# limit of 0 keeps the case to the plain build. A test that runs no case fails, so a renamed slow
# case is not lost.
find_package(GTest REQUIRED)
# A shard's limit: the longest shard took 11 s in the plain build and 127 s in the sanitizer build
# on a machine loaded twice over; the limits leave room for a smaller, busier one.
if(TESSEL_SANITIZE OR TESSEL_TSAN)
  set(TESSEL_SHARD_TIMEOUT 600)
else()
  set(TESSEL_SHARD_TIMEOUT 120)
endif()
function(tessel_test name)
  cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS;LABELS;ENVIRONMENT;SLOW" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tessel_options tessel_test_support ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  list(PREPEND T_ENVIRONMENT TESSEL_BINARY_DIR=${CMAKE_BINARY_DIR} SDL_AUDIODRIVER=dummy)
  set(slow_cases)
  set(tests)
  while(T_SLOW)
    list(POP_FRONT T_SLOW case plain sanitizer)
    list(APPEND slow_cases ${case})
    set(limit ${plain})
    if(TESSEL_SANITIZE OR TESSEL_TSAN)
      set(limit ${sanitizer})
    endif()
    if(limit EQUAL 0)
      continue()
    endif()
    add_test(NAME ${name}.${case} COMMAND ${name} --gtest_brief=1 --gtest_filter=${case})
    set_tests_properties(${name}.${case} PROPERTIES TIMEOUT ${limit} ENVIRONMENT "${T_ENVIRONMENT}")
    list(APPEND tests ${name}.${case})
  endwhile()
  set(filter)
  if(slow_cases)
    list(JOIN slow_cases ":" slow_filter)
    set(filter --gtest_filter=-${slow_filter})
  endif()
  foreach(index RANGE 1 ${T_SHARDS})
    set(shard ${name}.shard-${index}-of-${T_SHARDS})
    if(T_SHARDS EQUAL 1)
      set(shard ${name})
    endif()
    math(EXPR gtest_index "${index} - 1")
    add_test(NAME ${shard} COMMAND ${name} --gtest_brief=1 ${filter})
    set_tests_properties(${shard} PROPERTIES TIMEOUT ${TESSEL_SHARD_TIMEOUT}
      ENVIRONMENT "${T_ENVIRONMENT};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${gtest_index}")
    list(APPEND tests ${shard})
  endforeach()
  set_tests_properties(${tests} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from")
  if(T_LABELS)
    set_tests_properties(${tests} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# tessel_tree_tmpdir(TEST ...)
# The programs take their single-instance locks in the temp folder: tests that run them get this
# build tree's own, so a copy run at the same time by another tree's tests, or by a player, does not
# make theirs a second copy; within the tree they run one at a time, for the same reason.
function(tessel_tree_tmpdir)
  set(tmp ${CMAKE_BINARY_DIR}/tmp)
  file(MAKE_DIRECTORY ${tmp})
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT TMPDIR=${tmp})
  set_property(TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK program_instance)
endfunction()

# tessel_bench(NAME SOURCES ... [LIBS ...])
function(tessel_bench name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tessel_options ${T_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY TESSEL_BENCHES ${name})
endfunction()

# tessel_fuzzer(NAME SOURCES ... [LIBS ...])
# With TESSEL_FUZZ a libFuzzer target; otherwise the same entry point driven by a small
# main that replays the seed corpus fuzz/corpus/NAME, registered as a test.
function(tessel_fuzzer name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tessel_options ${T_LIBS})
  if(TESSEL_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY TESSEL_FUZZERS ${name})
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
    add_test(NAME ${name}_replay COMMAND ${name} ${corpus})
    set_tests_properties(${name}_replay PROPERTIES LABELS fuzz-replay TIMEOUT 300)
  endif()
endfunction()
