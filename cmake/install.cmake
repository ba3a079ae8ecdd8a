# cmake/install.cmake: the release's version, what `cmake --install` puts
# where, and the Debian package that `cpack -G DEB` makes (scripts/package).
#
#   bin/                      ropequest, chaincnv, mkwords, rqleague
#   share/ropequest/          RpQuest.Wrd, WORDLIST-COPYRIGHT, door.cfg (an example)
#   share/doc/ropequest/      SYSOP.md, the sysop's guide, and screens/web_page.png that it shows
#   share/man/man6, man1      ropequest(6), chaincnv(1), mkwords(1), rqleague(1), gzipped

include(GNUInstallDirs)

# The version is written once, in src/support/version.h, where the screens
# and the converter that show it to callers find it; --version and the package read it from there.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/support/version.h rq_version_line REGEX "kVersionText = \"v[0-9.]+\"")
string(REGEX REPLACE ".*\"v([0-9.]+)\".*" "\\1" ROPEQUEST_VERSION "${rq_version_line}")
if(NOT ROPEQUEST_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
  message(FATAL_ERROR "no version found in src/support/version.h")
endif()
set(rq_programs ropequest chaincnv mkwords rqleague)
foreach(program ${rq_programs})
  target_compile_definitions(${program} PRIVATE ROPEQUEST_VERSION="${ROPEQUEST_VERSION}")
endforeach()

install(TARGETS ${rq_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES demo/RpQuest.Wrd demo/WORDLIST-COPYRIGHT docs/examples/door.cfg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ropequest)
install(FILES docs/SYSOP.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ropequest)
install(FILES docs/screens/web_page.png DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ropequest/screens)

# Man pages are kept as roff in docs/man and installed gzipped (-n: no name
# or time stamp inside, so the same source always gives the same bytes).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(rq_man_pages ropequest.6 chaincnv.1 mkwords.1 rqleague.1)
set(rq_man_outputs)
foreach(page ${rq_man_pages})
  set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/docs/man/${page} > ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page} VERBATIM)
  list(APPEND rq_man_outputs ${out})
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${rq_man_outputs})

# Installing and packaging take what is built and build nothing more: the
# package needs only the programs (scripts/package builds just those),
# not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ropequest)
set(CPACK_PACKAGE_VERSION ${ROPEQUEST_VERSION})
set(CPACK_PACKAGE_CONTACT "RopeQuest developers <ropequest@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hangman door game for BBSes, with a CHAIN.TXT to DOOR.SYS converter")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (C++ runtime, ncursesw), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"RopeQuest is a hangman game that a BBS starts as a door for one caller.
It reads the caller from the BBS's drop file (DOOR.SYS, DOOR32.SYS,
DORINFOn.DEF, CHAIN.TXT and others), talks to the caller over standard
input and output, a socket or a serial line, keeps daily and monthly scores
shared by every node, and writes a top-ten bulletin in ANSI for the BBS.
chaincnv turns a WWIV CHAIN.TXT into a DOOR.SYS; mkwords makes the door's
word list from a plain list of words; rqleague is the hub of a league that
shares the boards' scores over an FTN mailer such as binkd.")
include(CPack)
