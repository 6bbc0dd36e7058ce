# Where the game finds its assets, how it installs, and the Debian package.
# The game looks for its assets at run time (runtime/core/Assets.h): next to the binary, then in
# PREFIX/share/quarrytrek beside the binary's folder. A link in the build folder makes build runs work.
include(GNUInstallDirs)

if(EMSCRIPTEN)
  qt_web_page(quarrytrek)  # a folder of static files, nothing to install
  return()
endif()

file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_BINARY_DIR}/assets" SYMBOLIC)

# Debian keeps games in /usr/games; PREFIX/games/../share/quarrytrek is still found.
set(QT_INSTALL_GAMESDIR games CACHE STRING "Where the game's binary installs, under the prefix")
set(qt_share ${CMAKE_INSTALL_DATADIR})
set(qt_doc ${qt_share}/doc/quarrytrek)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
install(TARGETS quarrytrek RUNTIME DESTINATION ${QT_INSTALL_GAMESDIR})
install(DIRECTORY assets/ DESTINATION ${qt_share}/quarrytrek PATTERN README.md EXCLUDE)  # notes for artists

# The desktop's own files: the menu entry, the software centre's description, the icon in the
# hicolor sizes (the SVG for any other), the manual page, and the package's documents.
set(linux ${CMAKE_BINARY_DIR}/linux)
configure_file(linux/quarrytrek.6.in ${linux}/quarrytrek.6 @ONLY)
configure_file(linux/com.quarrytrek.game.metainfo.xml.in ${linux}/com.quarrytrek.game.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${linux}/quarrytrek.6.gz ${linux}/changelog.gz
                   COMMAND gzip -9n -c ${linux}/quarrytrek.6 > ${linux}/quarrytrek.6.gz
                   COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/linux/changelog > ${linux}/changelog.gz
                   DEPENDS ${linux}/quarrytrek.6 linux/changelog VERBATIM)
add_custom_command(OUTPUT ${linux}/copyright
                   COMMAND ${CMAKE_COMMAND} -DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE
                           -DHEADER=${CMAKE_SOURCE_DIR}/linux/copyright.in -DOUT=${linux}/copyright
                           -P ${CMAKE_SOURCE_DIR}/cmake/DebianCopyright.cmake
                   DEPENDS LICENSE linux/copyright.in cmake/DebianCopyright.cmake VERBATIM)
add_custom_target(quarrytrek-linux-files ALL DEPENDS ${linux}/quarrytrek.6.gz ${linux}/changelog.gz ${linux}/copyright)

install(FILES linux/quarrytrek.desktop DESTINATION ${qt_share}/applications)
install(FILES ${linux}/com.quarrytrek.game.metainfo.xml DESTINATION ${qt_share}/metainfo)
install(FILES assets/icon.svg DESTINATION ${qt_share}/icons/hicolor/scalable/apps RENAME quarrytrek.svg)
foreach(size 16 24 32 48 64 128 256)
  install(FILES linux/icons/quarrytrek-${size}.png DESTINATION ${qt_share}/icons/hicolor/${size}x${size}/apps
          RENAME quarrytrek.png)
endforeach()
install(FILES web/icons/icon-512.png DESTINATION ${qt_share}/icons/hicolor/512x512/apps RENAME quarrytrek.png)
install(FILES ${linux}/quarrytrek.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${linux}/copyright ${linux}/changelog.gz DESTINATION ${qt_doc})
install(FILES linux/lintian-overrides DESTINATION ${qt_share}/lintian/overrides RENAME quarrytrek)

if(QT_TESTS)
  add_test(NAME Packaging.InstallAndRunFromAnotherFolder
           COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/InstallRunTest.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(Packaging.InstallAndRunFromAnotherFolder PROPERTIES
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()

# The Debian package: `cpack -G DEB` in a release build folder (README "Building for release");
# scripts/lint-deb builds one and runs lintian on it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarrytrek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quarrytrek Studio")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slingshot physics game on a car that climbs a mountain")
set(CPACK_PACKAGE_DESCRIPTION
    "A car drives itself up a mountain path; pull back the stone in the slingshot
on its roof and let it fly at the props standing on the path. Clear every prop
before the car runs into one and the level is complete: cash, the next of 50
levels through five seasons, and six cars to buy. Stones that miss cost stars;
a run of hits brings a bomb.
.
A second game comes with it: smash the boulders rolling at a castle with a
hammer.")
set(CPACK_PACKAGE_CONTACT "Quarrytrek Studio <games@quarrytrek.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quarrytrek.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries' packages come from what the binary links (dpkg-shlibdeps); the font is read at run time.
find_program(QT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libbox2d2, libsqlite3-0, libfmt9, fonts-dejavu-core")
endif()
# A source package: the tree as checked out, none of what builds, tests or tools leave in it.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME quarrytrek-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build/" "/build-[^/]*/" "/node_modules/" "/\\\\.cache/"
                              "/\\\\.ccache/" "/__pycache__/" "/\\\\.gradle/" "/android/app/build/" "/\\\\.cxx/"
                              "~$" "\\\\.swp$" "\\\\.pyc$")
include(CPack)
