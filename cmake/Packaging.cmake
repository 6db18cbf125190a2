# Installation (cmake --install) and the Debian package (cmake --build BUILD --target package).
#
# Included at the end of the top CMakeLists.txt, after every program target exists.

include(GNUInstallDirs)

# The programs, and a manual page for each; each companion tool only once its target exists.
set(cassette_programs cassette-label)
foreach(tool cassette-label-preview cassette-label-make cassette-label-card)
  if(TARGET ${tool})
    list(APPEND cassette_programs ${tool})
  endif()
endforeach()

install(TARGETS ${cassette_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program loses its .comment section too (the compilers' names), as Debian's
# own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${cassette_programs})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# Manual pages are installed gzipped, as Debian keeps them; -n leaves the name and the
# time out of the gzip header, so the same page always gives the same bytes.
find_program(CASSETTE_GZIP gzip REQUIRED)
set(cassette_man_pages_gz)
foreach(program IN LISTS cassette_programs)
  set(page ${PROJECT_SOURCE_DIR}/man/${program}.1)
  set(page_gz ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(
    OUTPUT ${page_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CASSETTE_GZIP} -9 -n -c ${page} > ${page_gz}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${program}.1"
    VERBATIM)
  list(APPEND cassette_man_pages_gz ${page_gz})
endforeach()
add_custom_target(cassette-man-pages ALL DEPENDS ${cassette_man_pages_gz})

install(FILES ${cassette_man_pages_gz}
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The card's layouts, where the card finds them from its place in bin/.
if(TARGET cassette-label-card)
  install(FILES ${PROJECT_SOURCE_DIR}/tools/card/card-layouts
    DESTINATION ${CMAKE_INSTALL_DATADIR}/cassette-label
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

# The licence as Debian's machine-readable copyright file, and the changelog,
# gzipped as a native package keeps it.
set(cassette_changelog_gz ${PROJECT_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${cassette_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
  COMMAND ${CASSETTE_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/debian/changelog > ${cassette_changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(cassette-changelog ALL DEPENDS ${cassette_changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${cassette_changelog_gz}
  DESTINATION ${CMAKE_INSTALL_DOCDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# What lintian says of the package and is not so (debian/lintian-overrides says why).
install(FILES ${PROJECT_SOURCE_DIR}/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME cassette-label
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Everything that cmake --install installs, and nothing more: what scripts/run.sh builds.
add_custom_target(installable DEPENDS ${cassette_programs} cassette-man-pages cassette-changelog)

# The Debian package. Its Depends field comes from dpkg-shlibdeps, which reads the
# libraries that the installed programs are linked with.
set(CASSETTE_PACKAGE_MAINTAINER "Cassette Label Works <maintainers@cassette-label.invalid>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cassette-label)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Cassette Label Works")
set(CPACK_PACKAGE_CONTACT ${CASSETTE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compose and print audio cassette labels")
# The long description, in lines short enough for the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Cassette Label is an interactive text-mode program on a 25x80 PC colour"
  "text screen drawn in the terminal. It composes a label for an audio"
  "cassette (a cassette name, up to 30 song titles packed into six lines,"
  "the side and two bottom lines), saves it as a small .lbl file, and prints"
  "copies on pin-feed label stock through an Epson MX-80 compatible printer"
  "on a parallel or USB port, a CUPS queue or a capture file."
  "cassette-label-preview turns a printer capture into a PDF, PNG or SVG"
  "picture of the printed labels, or lays them out on sheets of labels from"
  "the gLabels template database for any printer."
  "cassette-label-make writes the label files from a playlist (M3U, CUE"
  "sheet), a folder of tagged audio files or a list of titles, splitting the"
  "tracks into sides A and B by the length of the tape, and can print them."
  "cassette-label-card draws the J-card for the cassette's"
  "case from the same label files, as a PDF, PNG or SVG with fold lines and"
  "cut marks, at true size on Letter or A4.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CASSETTE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The card's default font; the libraries' own dependencies come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# The preview's sheets of labels come from the gLabels template database.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS glabels-data)

# package_source: the source tree as one archive, without the repository and build trees.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME cassette-label-${PROJECT_VERSION})
# The patterns are regular expressions written once more into CPackSourceConfig.cmake,
# so a literal dot is "[.]": a backslash would need escaping twice.
set(CPACK_SOURCE_IGNORE_FILES
  "/[.]git(/|$)" "/[.]cache/" "/build[^/]*/" "/out/" "/fuzz-[^/]*/" "/__pycache__/" "[.]pyc$")

include(CPack)

# The package check builds the package and inspects it (in the C locale and in UTF-8);
# the check as a user follows the README's commands as a user without root, from a copy
# of the sources, once with LANG=C.UTF-8 and once without LANG. They need the Debian
# packaging tools, lintian, tmux and CUPS, so only a run that asks for them
# (-DCASSETTE_PACKAGE_TEST=ON) registers them.
option(CASSETTE_PACKAGE_TEST "Register the tests of the Debian package and of the README as a user" OFF)
if(CASSETTE_PACKAGE_TEST)
  enable_testing()
  add_test(NAME package
    COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-package.sh
      ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
  add_test(NAME readme_as_user
    COMMAND ${PROJECT_SOURCE_DIR}/tests/as_user/check-as-user.sh ${PROJECT_SOURCE_DIR} C.UTF-8)
  add_test(NAME readme_as_user_c_locale
    COMMAND ${PROJECT_SOURCE_DIR}/tests/as_user/check-as-user.sh ${PROJECT_SOURCE_DIR} C)
  set_tests_properties(package readme_as_user readme_as_user_c_locale PROPERTIES
    TIMEOUT 900 RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
endif()
