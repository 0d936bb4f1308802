# The Debian package, from the install rules (cmake/QbInstall.cmake):
#   cmake --build build --target package    (or: cd build && cpack -G DEB)
# makes build/quillbox-loomwright_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QB_DATA_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Loomwright developers")
set(CPACK_PACKAGE_CONTACT "The Loomwright developers <developers@loomwright.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "package Flash/AIR games and HTML5 sites for Android")
set(CPACK_PACKAGE_DESCRIPTION
  "Quillbox turns a Flash or AIR game into an Android package through the AIR\n"
  "SDK: it writes the application descriptor and a build script, runs the AIR\n"
  "packager, installs on a device with adb and previews with adl.\n"
  "\n"
  "Loomwright wraps an HTML5 site into an Android or Kindle Fire web-view\n"
  "project built with the Android SDK and the JDK, and writes Firefox OS,\n"
  "Chrome and Amazon web-app manifests with their icons.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://loomwright.example/)
# The libraries the programs link, found by dpkg-shlibdeps; the Qt platform
# plugins are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "default-jdk-headless | java-sdk-headless, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "aapt, zipalign, apksigner, adb, ant")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Everything below the prefix is the package's own; the shared folders
# (usr/share/icons/hicolor/..., usr/share/applications) belong to others.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
