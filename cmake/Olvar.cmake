# Build conventions shared by every layer.
find_package(Threads REQUIRED)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The cache is keyed relative to the source root, so a fresh clone in
  # another folder hits the cache of an earlier build; pch_defines lets it
  # cache the units that use a precompiled header.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "" FORCE)
endif()
# Lean debug builds: no debug information keeps compile and link times low.
set(CMAKE_CXX_FLAGS_DEBUG "-O0")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# The interfaces are COM-like: two interfaces of one class may each have their
# own SetUp or Clear, and a class answers each through a facet of its own
# (iDynamicSQL.h). Its own SetUp is meant to hide the facets' ones; a call
# through the class would be ambiguous anyway.
# A C++ warning: the hosts and probes written in C are not told of it.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-overloaded-virtual>)
# Warnings as errors where the tree is checked (CI): a warning is read as a
# failure by whoever builds the tree next.
option(OLVAR_WERROR "Treat compiler warnings as errors" OFF)
if(OLVAR_WERROR)
  add_compile_options(-Werror)
endif()
# What is built to be shipped names no folder of the machine that built it
# (the assertions' __FILE__, debug information): its paths are relative to
# the source tree, in every configuration, since any tree may be packaged.
# The test programs keep theirs: they find their reference pictures beside
# their own __FILE__ (olvar_test_dirs takes the maps off again).
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=" "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
# Outside the debug build every function gets a section of its own, so the
# module's link can gather the functions its load runs into a few pages
# (drivers/homebank/Olvar/LoadOrder.ld): spread over the whole code, the
# few hundred unit initializations made the load read in most of it.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-ffunction-sections)
endif()

# The link: lld links the fifty-odd test programs against the static layers in
# a fraction of the time of the default linker.
option(OLVAR_LLD "Link with lld when it is installed" ON)
find_program(OLVAR_LLD_PROGRAM ld.lld)
if(OLVAR_LLD AND OLVAR_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# Unity builds: each library and test program compiles its units in batches
# of one translation unit, so the shared headers are parsed once per batch
# instead of once per unit. A unit that cannot share a batch (see
# docs/BUILD.md) is listed with olvar_unit_apart(). Sixteen units a batch:
# the four largest layers compiled in 17 % less time than with eight (one
# core each, side by side), and every tree compiles with the same batches.
option(OLVAR_UNITY "Compile the libraries in unity batches" ON)
set(OLVAR_UNITY_BATCH 16 CACHE STRING "Units per unity batch")
option(OLVAR_UNITY_TESTS "Compile the test programs in unity batches too" ON)
# Off: the test programs are built only when named (or by a tree that runs
# them). CI runs every test once, in the sanitizer tree, and builds the
# normal tree for the package, the installed-tree checks and valgrind.
option(OLVAR_TESTS_IN_ALL "Build the test programs with the default target" ON)
function(olvar_unity target)
  if(OLVAR_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${OLVAR_UNITY_BATCH})
  endif()
endfunction()
# olvar_unit_apart(<file>... [NO_PCH] REASON <why>): the files compile on
# their own, outside the unity batches; with NO_PCH also without the
# precompiled headers.
function(olvar_unit_apart)
  cmake_parse_arguments(arg "NO_PCH" "REASON" "" ${ARGN})
  if(NOT arg_REASON)
    message(FATAL_ERROR "olvar_unit_apart: say why the unit cannot join a batch")
  endif()
  set(props SKIP_UNITY_BUILD_INCLUSION ON)
  if(arg_NO_PCH)
    list(APPEND props SKIP_PRECOMPILE_HEADERS ON)
  endif()
  foreach(f ${arg_UNPARSED_ARGUMENTS})
    # A unit that moved would otherwise join a batch without a word.
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${f})
      message(FATAL_ERROR "olvar_unit_apart: ${f} does not exist")
    endif()
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${f} DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES ${props})
  endforeach()
endfunction()

# The instrumented trees link their test programs against one shared copy of
# the layers: a hundred static links of the whole instrumented framework (a
# fifth of a gigabyte each) were half of the sanitizer build's time and most
# of its disk. The shared copy exports every symbol, so the programs and the
# library see one definition of each inline function and its statics. The
# module and the tools keep their static links, as they ship.
if(OLVAR_SANITIZE OR OLVAR_TSAN)
  set(olvar_shared_default ON)
else()
  set(olvar_shared_default OFF)
endif()
option(OLVAR_SHARED_FRAMEWORK "Test programs link the layers as one shared library" ${olvar_shared_default})
if(OLVAR_SHARED_FRAMEWORK)
  set(CMAKE_CXX_VISIBILITY_PRESET default)
  set(CMAKE_VISIBILITY_INLINES_HIDDEN OFF)
  # The throw entry is the shared library's export (RaiseTracking.cpp).
  set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/rtl/RaiseTracking.cpp PROPERTIES
                              COMPILE_DEFINITIONS OLVAR_SHARED_FRAMEWORK)
endif()

# Clang checks what the locks guard (platform/rtl/ThreadSafety.h): a member
# marked as guarded and touched without its lock fails the build under
# OLVAR_WERROR, as every other warning does. The sanitizer tree is clang's.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-Wthread-safety)
  # The check is only as good as the annotations: a guarded member touched
  # without its lock must fail, and with the lock held must pass (asked at
  # every configure, so a broken macro cannot hide behind a cached answer).
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-std=c++20 -Werror=thread-safety")
  set(CMAKE_REQUIRED_INCLUDES ${CMAKE_SOURCE_DIR}/platform/rtl)
  set(CMAKE_REQUIRED_QUIET ON)
  set(olvar_tsa_probe "#include \"ThreadSafety.h\"
    struct TProbe { TZvMutex m; int v ZV_GUARDED_BY(m) = 0; void Set() { @LOCK@ v = 1; } };
    int main() { TProbe p; p.Set(); return 0; }")
  string(REPLACE "@LOCK@" "" olvar_tsa_unlocked "${olvar_tsa_probe}")
  string(REPLACE "@LOCK@" "TZvLock g(m);" olvar_tsa_locked "${olvar_tsa_probe}")
  unset(OLVAR_TSA_UNLOCKED_COMPILES CACHE)
  unset(OLVAR_TSA_LOCKED_COMPILES CACHE)
  check_cxx_source_compiles("${olvar_tsa_unlocked}" OLVAR_TSA_UNLOCKED_COMPILES)
  check_cxx_source_compiles("${olvar_tsa_locked}" OLVAR_TSA_LOCKED_COMPILES)
  if(OLVAR_TSA_UNLOCKED_COMPILES OR NOT OLVAR_TSA_LOCKED_COMPILES)
    message(FATAL_ERROR "platform/rtl/ThreadSafety.h: clang's thread-safety analysis does not see the annotations")
  endif()
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_INCLUDES)
  unset(CMAKE_REQUIRED_QUIET)
endif()
if(OLVAR_SANITIZE)
  # No optimisation: the checks are the same, and -O1 more than doubled the
  # compile time of every test file, which is most of CI's time.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(OLVAR_FUZZ)
  # Coverage instrumentation for the whole tree; the fuzz programs add the
  # libFuzzer driver. -O1 with line tables: several times the executions a
  # second of -O0, and the reports still name file and line. Undefined
  # behaviour stops the run, so it is reported as a crash with its input
  # instead of a line scrolled past.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all -O1 -gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
endif()
if(OLVAR_TSAN)
  # No optimisation, as in the AddressSanitizer tree: every load and store is
  # still instrumented (at -O0 more of them stay), and -O1 took 1.6 times the
  # compile time of each unit for a run of its tests a few seconds shorter.
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()

# Precompiled headers: the standard headers and the platform headers nearly
# every unit includes (SysUtils.h, Classes.h: some 50,000 lines after the
# preprocessor) are parsed once per library and once for all test programs.
# They are a speed-up only: every unit still includes what it uses.
option(OLVAR_PCH "Precompile the most included headers" ON)
set(OLVAR_PCH_HEADERS <algorithm> <atomic> <cstdint> <cstring> <functional> <map> <memory> <mutex>
    <set> <string> <string_view> <vector>
    ${CMAKE_SOURCE_DIR}/platform/rtl/SysUtils.h ${CMAKE_SOURCE_DIR}/platform/rtl/Classes.h)
function(olvar_pch target)
  if(OLVAR_PCH)
    target_precompile_headers(${target} PRIVATE ${OLVAR_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# olvar_layer(<target> <dir> <deps...>): a static library of every .cpp below
# <dir>; every folder below <dir> that holds headers is on the include path,
# so units include each other by their unit name ("uError.h").
# <dir> may be a list of folders ("base/lib/Core;adopted/zal"); an entry
# naming a .cpp file takes that unit alone. EXCLUDE <unit>... leaves those
# units of the folders out (a unit another library builds).
function(olvar_layer target dir)
  cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
  set(srcs)
  set(hdrs)
  set(incs)
  foreach(one ${dir})
    if(one MATCHES "\\.cpp$")
      get_filename_component(d ${one} DIRECTORY)
      list(APPEND srcs ${CMAKE_SOURCE_DIR}/${one})
      list(APPEND incs ${CMAKE_SOURCE_DIR}/${d})
      continue()
    endif()
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${one}/*.cpp)
    file(GLOB_RECURSE h CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${one}/*.h)
    list(APPEND srcs ${s})
    list(APPEND hdrs ${h})
    list(APPEND incs ${CMAKE_SOURCE_DIR}/${one})
  endforeach()
  foreach(unit ${arg_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${unit}\\.cpp$")
    list(FILTER hdrs EXCLUDE REGEX "/${unit}\\.h$")
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/Olvar/")
  # A nested layer's folder belongs to that layer only.
  foreach(nested ${OLVAR_NESTED_LAYERS})
    if(NOT nested IN_LIST dir)
      list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${nested}/")
      list(FILTER hdrs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${nested}/")
    endif()
  endforeach()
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
  target_link_libraries(${target} PUBLIC ${arg_UNPARSED_ARGUMENTS})
  olvar_unity(${target})
  olvar_pch(${target})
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
  # The picture comparison answers GoogleTest's assertion results, so the
  # benchmarks that link the support link GoogleTest too.
  find_package(GTest REQUIRED)
  target_link_libraries(olvar_testsupport PUBLIC olvar_multicash olvar_qrpt olvar_zcl GTest::gtest)
  olvar_unity(olvar_testsupport)
  olvar_pch(olvar_testsupport)
endfunction()

# The layers whole in one shared library (OLVAR_SHARED_FRAMEWORK), listed
# before the static layers on a test program's link line: the linker then
# takes every symbol of the layers from it and no member of their archives.
function(olvar_shared_framework)
  if(TARGET olvar_framework OR NOT OLVAR_SHARED_FRAMEWORK)
    return()
  endif()
  set(layers olvar_platform olvar_db olvar_vcl olvar_zrl olvar_core olvar_zvcl olvar_zcl olvar_cmplvcl olvar_sites olvar_objrepos
      olvar_integrations olvar_qrpt olvar_hbd olvar_rolls olvar_profilerw olvar_cmpb olvar_multicash)
  set(files)
  foreach(l ${layers})
    list(APPEND files $<TARGET_FILE:${l}>)
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/stub_framework.cpp "// the layers, linked whole\n")
  add_library(olvar_framework SHARED ${CMAKE_BINARY_DIR}/stub_framework.cpp)
  target_link_libraries(olvar_framework PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${layers})
endfunction()

# The flags every test program compiles with.
function(olvar_test_flags target shared)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  if(OLVAR_SHARED_FRAMEWORK)
    olvar_shared_framework()
    target_link_libraries(${target} PRIVATE olvar_framework)
  endif()
  target_link_libraries(${target} PRIVATE olvar_testsupport olvar_multicash GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE OLVAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             OLVAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
                             OLVAR_SHARED_DIR="${shared}")
  # Linked as fixed-address programs: each of the eighty-odd test programs
  # carries the whole framework, and as position-independent programs every
  # pointer in their data needs a load-time relocation (about a third of an
  # instrumented program, some 12 GB over the sanitizer tree). The race
  # detector keeps position-independent programs, which its runtime expects.
  if(NOT OLVAR_TSAN AND NOT OLVAR_SHARED_FRAMEWORK)
    target_link_options(${target} PRIVATE -no-pie)
  endif()
endfunction()

# Every folder tests/<name> becomes one test program test_<name>.
function(olvar_test_dirs)
  get_directory_property(opts COMPILE_OPTIONS)
  list(FILTER opts EXCLUDE REGEX "file-prefix-map")
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${opts}")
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
  # The common main, compiled once for all test programs; it also holds the
  # precompiled headers they all reuse (GoogleTest and the test support).
  add_library(olvar_testmain OBJECT ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  olvar_test_flags(olvar_testmain "${shared}")
  # Compiled as the programs' own units are (-fPIE, not a library's -fPIC):
  # a precompiled header is only used with the flags it was made with.
  set_target_properties(olvar_testmain PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(olvar_testmain PRIVATE -fPIE)
  olvar_pch(olvar_testmain <gtest/gtest.h> <gmock/gmock.h> ${CMAKE_SOURCE_DIR}/tests/support/TestSupport.h)
  # The Firebird peer's tests need the client library and its header.
  find_library(OLVAR_FBCLIENT fbclient)
  find_path(OLVAR_IBASE_INCLUDE ibase.h)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(d ${dirs})
    if(IS_DIRECTORY ${d})
      get_filename_component(name ${d} NAME)
      if(name STREQUAL "dynsql_fbpeer" AND NOT (OLVAR_FBCLIENT AND OLVAR_IBASE_INCLUDE))
        # CI must run the SQL on the second engine: without it the tree is incomplete.
        if("$ENV{CI}" STREQUAL "true")
          message(FATAL_ERROR "tests/dynsql_fbpeer needs the fbclient library and ibase.h "
                              "(scripts/install-deps.sh installs them)")
        endif()
        message(STATUS "tests/dynsql_fbpeer left out: no fbclient library or ibase.h")
        continue()
      endif()
      file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
      if(srcs AND NOT name STREQUAL "support")
        add_executable(test_${name} ${srcs} $<TARGET_OBJECTS:olvar_testmain>)
        olvar_test_flags(test_${name} "${shared}")
        if(NOT OLVAR_TESTS_IN_ALL)
          set_target_properties(test_${name} PROPERTIES EXCLUDE_FROM_ALL ON)
        endif()
        if(OLVAR_UNITY_TESTS)
          olvar_unity(test_${name})
          # A test file's fixtures live in an anonymous namespace; in a batch the
          # file is an included one, and gcc would warn of every TEST_F on such a fixture.
          target_compile_options(test_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        endif()
        if(OLVAR_PCH)
          target_precompile_headers(test_${name} REUSE_FROM olvar_testmain)
        endif()
        # Tests read the shipped style files beside the binaries.
        add_dependencies(test_${name} olvar_styles)
        if(name STREQUAL "http" OR name STREQUAL "report_pictures")
          # The test server (tests/http/TestHttpServer.h) speaks https too.
          target_link_libraries(test_${name} PRIVATE OpenSSL::SSL)
        endif()
        if(name STREQUAL "hbd" OR name STREQUAL "startup")
          # These tests load the built module and run the host tool.
          add_dependencies(test_${name} Olvar hbd-host)
          target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/drivers/homebank/Olvar/include)
          get_target_property(lazy Olvar OLVAR_LAZY_BIND)
          if(lazy)
            target_compile_definitions(test_${name} PRIVATE OLVAR_LAZY_BIND)
          endif()
        endif()
        add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES LABELS ${name} ENVIRONMENT "OLVAR_TEST=1")
      endif()
    endif()
  endforeach()
  if(OLVAR_SANITIZE AND NOT OLVAR_FUZZ)
    olvar_fuzz_seed_tests("${shared}")
  endif()
  if(TARGET test_exportdef)
    # The export definitions' headers (the other programs link the layer only).
    target_link_libraries(test_exportdef PRIVATE olvar_rolls)
  endif()
  if(TARGET test_dynsql_fbpeer)
    target_include_directories(test_dynsql_fbpeer PRIVATE ${OLVAR_IBASE_INCLUDE})
    target_link_libraries(test_dynsql_fbpeer PRIVATE ${OLVAR_FBCLIENT})
    # A peer that did not open skips its tests: ctest counts the program as
    # skipped, not passed (scripts/check-fbpeer.sh fails CI on it).
    set_tests_properties(dynsql_fbpeer PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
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
    if(name STREQUAL "bench_exportdef")
      target_link_libraries(${name} PRIVATE olvar_rolls)
    endif()
    if(name STREQUAL "bench_camt_parsers")
      # The XML libraries the statement receive was weighed against.
      find_package(pugixml REQUIRED)
      target_link_libraries(${name} PRIVATE pugixml::pugixml EXPAT::EXPAT LibXml2::LibXml2)
    endif()
    if(name STREQUAL "bench_startup")
      # Loads the built module in child processes.
      add_dependencies(${name} Olvar)
    endif()
  endforeach()
endfunction()

# The sanitizer tree replays every fuzz target over its own seeds as a test
# (fuzz_seeds_<name>): the target's source with a plain main that runs each
# seed once, linked as the test programs are (the shared layers, so each
# program is small and quick to link).
function(olvar_fuzz_seed_tests shared)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  add_library(olvar_fuzzreplay OBJECT ${CMAKE_SOURCE_DIR}/fuzz/replay/FuzzSeedReplay.cpp)
  set(scratch ${CMAKE_BINARY_DIR}/fuzz-seeds)
  file(MAKE_DIRECTORY ${scratch})
  foreach(s ${srcs})
    get_filename_component(name ${s} NAME_WE)
    string(REGEX REPLACE "^fuzz_" "" short ${name})
    file(GLOB_RECURSE seeds CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/corpus/${short}/*)
    if(NOT seeds)
      continue()
    endif()
    list(SORT seeds)
    add_executable(seeds_${short} ${s} $<TARGET_OBJECTS:olvar_fuzzreplay>)
    olvar_test_flags(seeds_${short} "${shared}")
    if(name STREQUAL "fuzz_host_blob")
      target_sources(seeds_${short} PRIVATE ${CMAKE_SOURCE_DIR}/tools/hbd-host/Blob.cpp)
      target_include_directories(seeds_${short} PRIVATE ${CMAKE_SOURCE_DIR}/tools/hbd-host)
    endif()
    if(NOT OLVAR_TESTS_IN_ALL)
      set_target_properties(seeds_${short} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    # Run where the scratch folders some targets make cannot land in the checkout.
    add_test(NAME fuzz_seeds_${short} COMMAND seeds_${short} ${seeds} WORKING_DIRECTORY ${scratch})
    set_tests_properties(fuzz_seeds_${short} PROPERTIES LABELS fuzz_seeds)
  endforeach()
endfunction()

function(olvar_fuzz_dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  # Targets whose input reaches only the core library link that alone, so
  # one of them builds without the window layers.
  set(core_only fuzz_datetime_scanner fuzz_paspar fuzz_showgrid_def)
  set(platform_only fuzz_registry)
  foreach(s ${srcs})
    get_filename_component(name ${s} NAME_WE)
    add_executable(${name} ${s})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    if(name IN_LIST platform_only)
      target_link_libraries(${name} PRIVATE olvar_platform)
    elseif(name IN_LIST core_only)
      target_link_libraries(${name} PRIVATE olvar_core)
    elseif(name STREQUAL "fuzz_dynsql_prepare" OR name STREQUAL "fuzz_roll_filter" OR name STREQUAL "fuzz_resdef_import")
      # Prepares whole statements of a definition: the statement tests' rig;
      # the import of restriction definitions runs over the tests' fake host.
      olvar_test_support()
      target_link_libraries(${name} PRIVATE olvar_testsupport)
    elseif(name STREQUAL "fuzz_host_blob")
      # hbd-host's own reader of the blob, which links nothing of the module.
      target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/hbd-host/Blob.cpp)
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/hbd-host)
    else()
      target_link_libraries(${name} PRIVATE olvar_multicash olvar_qrpt)
    endif()
    if(name STREQUAL "fuzz_order_roads" OR name STREQUAL "fuzz_mt940" OR name STREQUAL "fuzz_camt_roads")
      # The exchange tests' description of an order's rows, the binding to
      # one processor (headers alone).
      target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    endif()
  endforeach()
endfunction()
