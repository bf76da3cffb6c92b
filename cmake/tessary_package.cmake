# The Debian package, built by CPack from the install rules:
#   cmake --build build --target package     (or: cd build && cpack -G DEB)
# It installs to /usr. Its dependencies are the libraries the programs link
# (dpkg-shlibdeps) plus what Qt loads at run time: without GStreamer's element
# plugins the media player cannot be created.
set(TESSARY_MAINTAINER "Tessary developers <tessary@localhost>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR Tessary)
set(CPACK_PACKAGE_CONTACT "${TESSARY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "duplicate file finder")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
     "Tessary finds zero-size files, duplicate files (same size and content,"
     "confirmed byte by byte), files with the same name and file portions in"
     "the folders you choose, and helps you review, mark and remove the copies"
     "safely. The package holds the window, tessary, and the command-line"
     "scanner, tessary-scan, which writes its results as CSV or JSON Lines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TESSARY_WITH_QT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, gstreamer1.0-libav")
endif()
include(CPack)
