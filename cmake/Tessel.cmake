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

# tessel_test(NAME SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest executable, registered with CTest as one test.
find_package(GTest REQUIRED)
function(tessel_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tessel_options tessel_test_support ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TESSEL_BINARY_DIR=${CMAKE_BINARY_DIR};SDL_AUDIODRIVER=dummy"
    TIMEOUT 600)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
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
