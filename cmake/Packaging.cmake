# The Debian package (./package.sh): the program, its desktop entry, icons and
# file type, its copyright and changelog (packaging/), with the shared-library
# dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME interpolation)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "example.org")
set(CPACK_PACKAGE_CONTACT "${INTERP_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${INTERP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Steel property table: interpolation by temperature and allowable stresses")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop tool (Russian interface) for strength engineers of pressure\n"
    "equipment: it keeps a steel's yield and tensile strength at several\n"
    "temperatures, interpolates them to an intermediate temperature, derives\n"
    "allowable stresses with the safety factors of a design code and keeps the\n"
    "table in *.ani files.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its window-system plugins and its translations at run time, so
# dpkg-shlibdeps cannot see them. The translations are needed: the toolkit's
# dialogs and buttons speak Russian, as the program does, under any locale.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_STRIP_FILES ON)
include(CPack)
