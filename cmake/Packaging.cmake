# Where the game finds its assets, how it installs, and the Debian package.
# The game looks for its assets at run time (runtime/Assets.h): next to the binary, then in
# PREFIX/share/quarrytrek beside PREFIX/bin. A link in the build folder makes build runs work.
include(GNUInstallDirs)

if(NOT EMSCRIPTEN)
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_BINARY_DIR}/assets" SYMBOLIC)
endif()

install(TARGETS quarrytrek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quarrytrek)

if(QT_TESTS)
  add_test(NAME Packaging.InstallAndRunFromAnotherFolder
           COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/InstallRunTest.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Packaging.InstallAndRunFromAnotherFolder PROPERTIES
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
