# `cmake --install` and the .deb: the executable, its content and its menu entry laid out by the
# freedesktop conventions, so that a desktop's menu finds the game and the game finds its content
# beside itself (<prefix>/share/portal-legions/content; see cli::DefaultContentDir). Saves are no
# concern of the package: the game keeps them in $XDG_DATA_HOME/portal-legions of each player.
include(GNUInstallDirs)

install(TARGETS portal-legions RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/portal-legions/content)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/portal-legions.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The commander's portrait doubles as the application icon (256 x 256, the generated art's size).
install(FILES ${PROJECT_SOURCE_DIR}/content/Sprites/Commanders/0.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME portal-legions.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME portal-legions)
set(CPACK_PACKAGE_VENDOR "Portal Legions")
set(CPACK_PACKAGE_CONTACT "Portal Legions developers <dev@portal-legions.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Real-time army battle game")
set(CPACK_PACKAGE_DESCRIPTION "Command a human army against orcs, the dead and a jungle force: portals and towers produce troops, which march across a 3D battlefield and fight while you order formations, attacks and commander skills.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the executable links (SDL2, SDL2_ttf, SDL2_mixer, epoxy, the C++ runtime)
# become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
