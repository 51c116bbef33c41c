# The Debian package: `cpack -G DEB` in a build tree (or `./tavinel.sh package`) makes
# tavinel_<version>_<arch>.deb from the install rules of packaging/CMakeLists.txt, under /usr.
#
# Depends: the shared libraries' packages (dpkg-shlibdeps, at packaging time) and the font packages
# the four families are drawn with (src/glyph/tavinel-fonts.conf). The desktop database, the icon
# cache and the manual-page index are brought up to date by Debian's own triggers on the folders the
# package fills, so the package has no maintainer scripts.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavinel)
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvane <tavinel@quorvane.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/StripStaged.cmake)
# Nothing but the reader's own install rules (no test or tool of the build tree has any).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Tavinel;ALL;/")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAVINEL_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-unfonts-core, fonts-nanum, fonts-lexi-gulim")
# Qt's dialogs in Korean, and xdg-open for the help page and the home page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The summary and the description come from the reader's own table (written by tav_docgen at build
# time), read when cpack runs.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "see package-description.txt")
set(TAVINEL_PACKAGE_TEXT ${CMAKE_CURRENT_BINARY_DIR}/package-description.txt)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/CPackOptions.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackOptions.cmake)

include(CPack)
