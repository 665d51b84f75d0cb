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
# No static library and no test program is installed.

# The package's version is the framework's own (the version helper's
# constants), so the two cannot differ.
file(STRINGS ${CMAKE_SOURCE_DIR}/base/lib/Core/helpers/uVers.cpp vers REGEX "constexpr int32_t k(Major|Minor|Release) =")
foreach(part Major Minor Release)
  string(REGEX MATCH "k${part} = ([0-9]+)" _ "${vers}")
  set(OLVAR_VERSION_${part} "${CMAKE_MATCH_1}")
  if(OLVAR_VERSION_${part} STREQUAL "")
    message(FATAL_ERROR "cannot read k${part} of the version helper (uVers.cpp)")
  endif()
endforeach()
set(OLVAR_PACKAGE_VERSION "${OLVAR_VERSION_Major}.${OLVAR_VERSION_Minor}.${OLVAR_VERSION_Release}")

install(TARGETS Olvar LIBRARY DESTINATION lib/olvar)
install(TARGETS hbd-host RUNTIME DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/drivers/homebank/Olvar/include/olvar/hbd.h DESTINATION include/olvar)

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
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/INTEGRATION.md ${CMAKE_SOURCE_DIR}/docs/copyright
        ${CMAKE_BINARY_DIR}/install/changelog.gz DESTINATION share/doc/olvar)
install(FILES ${CMAKE_SOURCE_DIR}/examples/order.xml ${CMAKE_SOURCE_DIR}/examples/statement.sta
        DESTINATION share/doc/olvar/examples)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/examples/roundtrip.sh DESTINATION share/doc/olvar/examples)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/install/hbd-host.1.gz
                   COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/docs/hbd-host.1 > ${CMAKE_BINARY_DIR}/install/hbd-host.1.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/docs/hbd-host.1)
add_custom_target(olvar_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/install/hbd-host.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/install/hbd-host.1.gz DESTINATION share/man/man1)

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
function(olvar_install_tests)
  add_executable(hbd_abi ${CMAKE_SOURCE_DIR}/tests/install/hbd_abi.c)
  set_target_properties(hbd_abi PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_compile_options(hbd_abi PRIVATE -Wall -Wextra -Werror -pedantic)
  target_include_directories(hbd_abi PRIVATE ${CMAKE_SOURCE_DIR}/drivers/homebank/Olvar/include)
  target_link_libraries(hbd_abi PRIVATE ${CMAKE_DL_LIBS})
  if(OLVAR_SANITIZE AND CMAKE_C_COMPILER_ID MATCHES "Clang")
    # The instrumented module needs the sanitizers' C++ runtime, which
    # clang links into a program only when it links it as C++.
    set_target_properties(hbd_abi PROPERTIES LINKER_LANGUAGE CXX)
  endif()
  add_dependencies(hbd_abi Olvar)
  add_test(NAME hbd_abi COMMAND hbd_abi $<TARGET_FILE:Olvar>)
  add_test(NAME installed COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  add_test(NAME settings_table COMMAND hbd-keys --check ${CMAKE_SOURCE_DIR}/docs/INTEGRATION.md)
  add_test(NAME build_checks COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/buildchecks.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(build_checks PROPERTIES LABELS install)
  # The manual page renders without a warning, where man is installed.
  add_test(NAME manpage COMMAND bash -c "command -v man >/dev/null || exit 77; \
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \"$0\" 2>&1 >/dev/null); \
[ -z \"$out\" ] || { echo \"$out\"; exit 1; }" ${CMAKE_SOURCE_DIR}/docs/hbd-host.1)
  set_tests_properties(manpage PROPERTIES SKIP_RETURN_CODE 77)
  set_tests_properties(hbd_abi installed settings_table manpage PROPERTIES LABELS install ENVIRONMENT "OLVAR_TEST=1")
  if(OLVAR_SANITIZE OR OLVAR_TSAN)
    # A sanitizer's instrumentation records the source file of every global,
    # and a unity batch is a file of the build folder; such a build is never
    # packaged, so only its path check is left out.
    set_tests_properties(installed PROPERTIES ENVIRONMENT "OLVAR_TEST=1;OLVAR_INSTRUMENTED=1")
  endif()
endfunction()
