# Installation: the program and its data files together in one directory (the
# program looks for them beside itself), a link to it on the PATH, the desktop
# entry and the icon in the hicolor theme.
#
#   cmake --install build --prefix ~/.local      (a normal user)
#   sudo cmake --install build                    (system-wide, /usr/local)

include(GNUInstallDirs)
set(LABYRINTHE_GAME_DIR "lib/qzlaby" CACHE STRING
    "Directory under the prefix for the installed program and its data files")

if(TARGET qzlaby)
  install(TARGETS qzlaby RUNTIME DESTINATION ${LABYRINTHE_GAME_DIR})
  install(FILES ${CMAKE_BINARY_DIR}/STDICONS.QZI DESTINATION ${LABYRINTHE_GAME_DIR})
  # Built by the help tool when the help source is there.
  install(FILES ${CMAKE_BINARY_DIR}/qzlaby.HLP DESTINATION ${LABYRINTHE_GAME_DIR} OPTIONAL)

  # The launcher: a relative symbolic link, so that a staged (DESTDIR) or moved
  # tree still works. The program resolves links to find its own directory.
  file(RELATIVE_PATH launcher_target /${CMAKE_INSTALL_BINDIR} /${LABYRINTHE_GAME_DIR}/qzlaby)
  install(CODE "
    set(bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin_dir}\")
    message(STATUS \"Installing: \${bin_dir}/qzlaby -> ${launcher_target}\")
    file(CREATE_LINK \"${launcher_target}\" \"\${bin_dir}/qzlaby\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin_dir}/qzlaby\")")

  # The desktop entry names the launcher by its full path, known only at install time.
  install(CODE "
    set(DESKTOP_ENTRY_TEMPLATE \"${CMAKE_SOURCE_DIR}/data/desktop/qzlaby.desktop.in\")
    set(DESKTOP_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(DESKTOP_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/desktop_entry.cmake\")")

  foreach(size IN LISTS app_icon_sizes)
    install(FILES ${app_icon_dir}/qzlaby-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME qzlaby.png)
  endforeach()
endif()

# The install itself, into temporary prefixes: see tests/install/.
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
