# Where the game finds its assets, how it installs, and the Debian package.
# The game looks for its assets at run time (runtime/core/Assets.h): next to the binary, then in
# PREFIX/share/quarrytrek beside PREFIX/bin. A link in the build folder makes build runs work.
include(GNUInstallDirs)

if(EMSCRIPTEN)
  qt_web_page(quarrytrek)  # a folder of static files, nothing to install
  return()
endif()

file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_BINARY_DIR}/assets" SYMBOLIC)

install(TARGETS quarrytrek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quarrytrek)
# The menu entry and its icon: the SVG for any size, the page's square PNGs beside it.
install(FILES cmake/quarrytrek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME quarrytrek.svg)
foreach(size 192 512)
  install(FILES web/icons/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME quarrytrek.png)
endforeach()

if(QT_TESTS)
  add_test(NAME Packaging.InstallAndRunFromAnotherFolder
           COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/InstallRunTest.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Packaging.InstallAndRunFromAnotherFolder PROPERTIES
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()

# The Debian package: `cpack -G DEB` in a release build folder (README "Building for release").
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarrytrek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quarrytrek Studio")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D physics game: a slingshot on a car that drives itself up a mountain")
set(CPACK_PACKAGE_CONTACT "Quarrytrek Studio <games@quarrytrek.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages come from what the binary links (dpkg-shlibdeps); the font is read at run time.
find_program(QT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libbox2d2, libsqlite3-0, libfmt9, fonts-dejavu-core")
endif()
include(CPack)
