# What an integrator installs (cmake --install build --prefix P) and the
# Debian package made of the same files (cpack -G DEB):
#   P/lib/olvar/Olvar.hbd            the module
#   P/lib/olvar/Styles, fonts        links to its data in P/share/olvar, so
#                                    the module finds them beside itself
#   P/bin/hbd-host                   the host tool
#   P/include/olvar/hbd.h            the exports' C header
#   P/share/olvar/                   style files and the pinned font set-up
#   P/share/doc/olvar/               README, INTEGRATION.md, copyright, examples
#   P/share/man/man1/hbd-host.1.gz   the host tool's manual page
#   P/share/man/man3/olvar-hbd.3.gz  the exports' manual page
#   P/lib/olvar/VERSION              the module's version, beside it
#   P/lib/pkgconfig/olvar-hbd.pc     pkg-config: the header's flags, the module's path
#   P/lib/cmake/OlvarHbd/            find_package(OlvarHbd)
# No static library and no test program is installed.

include(${CMAKE_SOURCE_DIR}/cmake/OlvarVersion.cmake)

install(TARGETS Olvar LIBRARY DESTINATION lib/olvar)
install(TARGETS hbd-host RUNTIME DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/drivers/homebank/Olvar/include/olvar/hbd.h DESTINATION include/olvar)
# What an integrator of a C library looks for: the version beside the
# module (its name answers are fixed), pkg-config and CMake packages.
file(WRITE ${CMAKE_BINARY_DIR}/install/VERSION "${OLVAR_PACKAGE_VERSION}\n")
install(FILES ${CMAKE_BINARY_DIR}/install/VERSION DESTINATION lib/olvar)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/olvar-hbd.pc.in ${CMAKE_BINARY_DIR}/install/olvar-hbd.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/olvar-hbd.pc DESTINATION lib/pkgconfig)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/OlvarHbdConfig.cmake.in ${CMAKE_BINARY_DIR}/install/OlvarHbdConfig.cmake
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/OlvarHbdConfigVersion.cmake.in
               ${CMAKE_BINARY_DIR}/install/OlvarHbdConfigVersion.cmake @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/OlvarHbdConfig.cmake ${CMAKE_BINARY_DIR}/install/OlvarHbdConfigVersion.cmake
        DESTINATION lib/cmake/OlvarHbd)

file(GLOB olvar_style_files ${CMAKE_SOURCE_DIR}/drivers/homebank/Olvar/Styles/*.vsf
     ${CMAKE_SOURCE_DIR}/drivers/homebank/Olvar/Styles/*.acl)
install(FILES ${olvar_style_files} DESTINATION share/olvar/Styles)
# The installed font set-up keeps its cache in the user's cache folder.
set(OLVAR_FONT_CACHE_DIR "<cachedir prefix=\"xdg\">olvar/fontconfig</cachedir>")
configure_file(${CMAKE_SOURCE_DIR}/platform/vcl/fonts/fonts.conf.in ${CMAKE_BINARY_DIR}/install/fonts/fonts.conf @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/fonts/fonts.conf DESTINATION share/olvar/fonts)
# Relative links, valid wherever the tree is installed.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install/links)
foreach(d Styles fonts)
  file(CREATE_LINK ../../share/olvar/${d} ${CMAKE_BINARY_DIR}/install/links/${d} SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/install/links/${d} DESTINATION lib/olvar)
endforeach()

# The package's maintainer: set it for a package that leaves the project.
set(OLVAR_PACKAGE_MAINTAINER "Olvar developers <olvar-dev@example.org>" CACHE STRING
    "Maintainer field of the Debian package")
# A native package's change log: one entry for the version being built.
string(TIMESTAMP olvar_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${CMAKE_BINARY_DIR}/install/changelog
     "olvar (${OLVAR_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Version ${OLVAR_PACKAGE_VERSION} of the module, the host tool and the guide.\n\n"
     " -- ${OLVAR_PACKAGE_MAINTAINER}  ${olvar_changelog_date}\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/install/changelog.gz
                   COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/install/changelog > ${CMAKE_BINARY_DIR}/install/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/install/changelog)
add_custom_target(olvar_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/install/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/NEWS ${CMAKE_SOURCE_DIR}/docs/INTEGRATION.md
        ${CMAKE_SOURCE_DIR}/docs/copyright ${CMAKE_BINARY_DIR}/install/changelog.gz DESTINATION share/doc/olvar)
install(FILES ${CMAKE_SOURCE_DIR}/examples/order.xml ${CMAKE_SOURCE_DIR}/examples/statement.sta
        ${CMAKE_SOURCE_DIR}/examples/statement-tatra.sta ${CMAKE_SOURCE_DIR}/examples/host.c
        DESTINATION share/doc/olvar/examples)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/examples/roundtrip.sh DESTINATION share/doc/olvar/examples)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/install/hbd-host.1.gz
                   COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/docs/hbd-host.1 > ${CMAKE_BINARY_DIR}/install/hbd-host.1.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/docs/hbd-host.1)
add_custom_target(olvar_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/install/hbd-host.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/install/hbd-host.1.gz DESTINATION share/man/man1)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/install/olvar-hbd.3.gz
                   COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/docs/olvar-hbd.3 > ${CMAKE_BINARY_DIR}/install/olvar-hbd.3.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/docs/olvar-hbd.3)
add_custom_target(olvar_manpage3 ALL DEPENDS ${CMAKE_BINARY_DIR}/install/olvar-hbd.3.gz)
install(FILES ${CMAKE_BINARY_DIR}/install/olvar-hbd.3.gz DESTINATION share/man/man3)

# The Debian package: cpack -G DEB in a build folder (scripts/package.sh
# makes it from a Release build).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME olvar)
set(CPACK_PACKAGE_VERSION ${OLVAR_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "Olvar developers")
set(CPACK_PACKAGE_CONTACT "${OLVAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "home-banking driver module (Olvar.hbd) for an ERP host")
set(CPACK_PACKAGE_DESCRIPTION "The shared object Olvar.hbd, which an ERP host loads and calls
through thirteen exported functions: it writes MultiCash and SEPA pain.001
payment-order files and reads MT940 and camt.053 bank statements. With the
host tool hbd-host, the exports' C header and the integration guide.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The pinned font set-up names these folders.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)

# The tests of the delivery: the public header from a C99 host, the
# installed tree with its round trip, the manual page, the settings table
# of the integration guide. Called after the test programs are set up.
# A C program that loads the module as a host does, built with every
# warning an error.
function(olvar_c_host name source standard)
  add_executable(${name} ${source})
  set_target_properties(${name} PROPERTIES C_STANDARD ${standard} C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Werror -pedantic)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/drivers/homebank/Olvar/include)
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  if(OLVAR_SANITIZE AND CMAKE_C_COMPILER_ID MATCHES "Clang")
    # The instrumented module needs the sanitizers' C++ runtime, which
    # clang links into a program only when it links it as C++.
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  endif()
  add_dependencies(${name} Olvar)
endfunction()

function(olvar_install_tests)
  olvar_c_host(hbd_abi ${CMAKE_SOURCE_DIR}/tests/install/hbd_abi.c 99)
  add_test(NAME hbd_abi COMMAND hbd_abi $<TARGET_FILE:Olvar>)
  # The guide's C host, built as an integrator builds it and run against
  # the built module on the examples.
  olvar_c_host(example_host ${CMAKE_SOURCE_DIR}/examples/host.c 11)
  add_test(NAME example_host COMMAND bash -c "d=$(mktemp -d) && trap 'rm -rf $d' EXIT && \
sed -E \"s|<DueDate>[0-9]{8}</DueDate>|<DueDate>$(date -d '+7 days' +%Y%m%d)</DueDate>|\" \"$2/examples/order.xml\" > $d/order.xml && \
\"$0\" \"$1\" $d/order.xml \"$2/examples/statement-tatra.sta\" $d $d/statement.xml && ls $d | grep -q 'SKI$' && \
ls $d | grep -q 'XML$' && head -c 2 $d/statement.xml | od -An -tx1 | grep -q 'ff fe'"
           $<TARGET_FILE:example_host> $<TARGET_FILE:Olvar> ${CMAKE_SOURCE_DIR})
  # A host written from the guide's blob grammar: a blob of every class
  # made and read back, and the result keys removed as the guide says.
  olvar_c_host(blob_grammar ${CMAKE_SOURCE_DIR}/tests/install/blob_grammar.c 11)
  add_test(NAME blob_grammar COMMAND bash -c "d=$(mktemp -d) && trap 'rm -rf $d' EXIT && \
sed -E \"s|<DueDate>[0-9]{8}</DueDate>|<DueDate>$(date -d '+7 days' +%Y%m%d)</DueDate>|\" \"$2/examples/order.xml\" > $d/order.xml && \
\"$0\" \"$1\" $d/order.xml $d" $<TARGET_FILE:blob_grammar> $<TARGET_FILE:Olvar> ${CMAKE_SOURCE_DIR})
  add_test(NAME installed COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  add_test(NAME settings_table COMMAND hbd-keys --check ${CMAKE_SOURCE_DIR}/docs/INTEGRATION.md)
  add_test(NAME build_checks COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/buildchecks.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(build_checks PROPERTIES LABELS install)
  # The manual page renders without a warning, where man is installed.
  add_test(NAME manpage COMMAND bash -c "command -v man >/dev/null || exit 77; for page in \"$0\" \"$1\"; do \
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \"$page\" 2>&1 >/dev/null); \
[ -z \"$out\" ] || { echo \"$page: $out\"; exit 1; }; done" ${CMAKE_SOURCE_DIR}/docs/hbd-host.1
           ${CMAKE_SOURCE_DIR}/docs/olvar-hbd.3)
  set_tests_properties(manpage PROPERTIES SKIP_RETURN_CODE 77)
  set_tests_properties(hbd_abi example_host blob_grammar installed settings_table manpage PROPERTIES LABELS install
                       ENVIRONMENT "OLVAR_TEST=1")
  if(OLVAR_SANITIZE OR OLVAR_TSAN)
    # A sanitizer's instrumentation records the source file of every global,
    # and a unity batch is a file of the build folder; such a build is never
    # packaged, so only its path check is left out.
    set_tests_properties(installed PROPERTIES ENVIRONMENT "OLVAR_TEST=1;OLVAR_INSTRUMENTED=1")
  endif()
endfunction()
