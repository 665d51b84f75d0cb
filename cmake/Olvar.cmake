# Build conventions shared by every layer.
find_package(Threads REQUIRED)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The cache is keyed relative to the source root, so a fresh clone in
  # another folder hits the cache of an earlier build.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "" FORCE)
endif()
# Lean debug builds: no debug information keeps compile and link times low.
set(CMAKE_CXX_FLAGS_DEBUG "-O0")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(OLVAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(OLVAR_FUZZ)
  # Coverage instrumentation for the whole tree; the fuzz programs add the
  # libFuzzer driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(OLVAR_TSAN)
  add_compile_options(-fsanitize=thread -O1)
  add_link_options(-fsanitize=thread)
endif()

# olvar_layer(<target> <dir> <deps...>): a static library of every .cpp below
# <dir>; every folder below <dir> that holds headers is on the include path,
# so units include each other by their unit name ("uError.h").
# <dir> may be a list of folders ("base/lib/Core;adopted/zal").
function(olvar_layer target dir)
  set(srcs)
  set(hdrs)
  set(incs)
  foreach(one ${dir})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${one}/*.cpp)
    file(GLOB_RECURSE h CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${one}/*.h)
    list(APPEND srcs ${s})
    list(APPEND hdrs ${h})
    list(APPEND incs ${CMAKE_SOURCE_DIR}/${one})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/Olvar/")
  foreach(h ${hdrs})
    get_filename_component(d ${h} DIRECTORY)
    list(APPEND incs ${d})
  endforeach()
  list(REMOVE_DUPLICATES incs)
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stub_${target}.cpp)
    file(WRITE ${stub} "// empty layer\n")
    set(srcs ${stub})
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${incs})
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

# The helpers of tests/support beside the common main (the in-process test
# backend among them): one library the test programs and benchmarks link.
function(olvar_test_support)
  if(TARGET olvar_testsupport)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/TestMain.cpp$")
  add_library(olvar_testsupport STATIC ${srcs})
  target_include_directories(olvar_testsupport PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(olvar_testsupport PUBLIC olvar_multicash olvar_zcl)
endfunction()

# Every folder tests/<name> becomes one test program test_<name>.
function(olvar_test_dirs)
  olvar_test_support()
  # The shared data (schemas) stands beside the source tree; a linked git
  # worktree has it beside its main checkout instead.
  set(shared "${CMAKE_SOURCE_DIR}/../shared")
  if(NOT EXISTS "${shared}")
    execute_process(COMMAND git rev-parse --path-format=absolute --git-common-dir
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE common
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(common AND EXISTS "${common}/../../shared")
      set(shared "${common}/../../shared")
    endif()
  endif()
  cmake_path(NORMAL_PATH shared)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(d ${dirs})
    if(IS_DIRECTORY ${d})
      get_filename_component(name ${d} NAME)
      file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
      if(srcs AND NOT name STREQUAL "support")
        add_executable(test_${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
        list(REMOVE_DUPLICATES srcs)
        target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
        target_link_libraries(test_${name} PRIVATE olvar_testsupport olvar_multicash GTest::gtest GTest::gmock)
        target_compile_definitions(test_${name} PRIVATE OLVAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                   OLVAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                   OLVAR_SHARED_DIR="${shared}")
        # Tests read the shipped style files beside the binaries.
        add_dependencies(test_${name} olvar_styles)
        if(name STREQUAL "hbd" OR name STREQUAL "startup")
          # These tests load the built module and run the host tool.
          add_dependencies(test_${name} Olvar hbd-host)
        endif()
        add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES LABELS ${name} ENVIRONMENT "OLVAR_TEST=1")
      endif()
    endif()
  endforeach()
  if(TARGET test_sepa)
    # The pain.001 tests validate the written files against the schemas.
    target_link_libraries(test_sepa PRIVATE LibXml2::LibXml2)
  endif()
endfunction()

function(olvar_bench_dir)
  olvar_test_support()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(s ${srcs})
    get_filename_component(name ${s} NAME_WE)
    add_executable(${name} ${s})
    target_link_libraries(${name} PRIVATE olvar_testsupport olvar_multicash benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(${name} PRIVATE OLVAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               OLVAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
    if(name STREQUAL "bench_startup")
      # Loads the built module in child processes.
      add_dependencies(${name} Olvar)
    endif()
  endforeach()
endfunction()

function(olvar_fuzz_dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(s ${srcs})
    get_filename_component(name ${s} NAME_WE)
    add_executable(${name} ${s})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE olvar_multicash)
  endforeach()
endfunction()
