# `make package`: a Debian package of the install (cpack -G DEB in a Release
# build with the programs in games/, as Debian keeps games), its dependencies
# read from the programs' shared libraries.

# A cross build (the browser's) has nothing to install or package.
if(CMAKE_CROSSCOMPILING)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbelkan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zorbelkan II developers")
set(CPACK_PACKAGE_CONTACT ${ZORBELKAN_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZORBELKAN_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The summary line, then the long description (lines without their leading
# space; an empty line between paragraphs).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-block puzzle game for a 16-colour screen")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zorbelkan II is a single-player puzzle game: eight columns, each ten blocks
high, are filled with blocks taken from a row of three randomly coloured
candidates. A block whose colour already stands in its column wipes that
column out; a column of ten different colours is complete and stays. A round
is won when all 80 blocks stand before the timer runs out.

The package holds the game in a window (zorbelkan) and its headless twin
(zorbelkan-sim), driven by commands.")
include(CPack)
