# Installation: the program and its data files together in one directory (the
# program looks for them beside itself), a link to it on the PATH, the desktop
# entry, the icon in the hicolor theme, the AppStream metadata, the manual pages
# and the copyright file.
#
#   cmake --install build --prefix ~/.local      (a normal user)
#   sudo cmake --install build                    (system-wide, /usr/local)
#
# A build configured for the prefix /usr (a distribution's package, see
# cmake/package.cmake) puts a game where Debian puts games: the program with its
# data files in lib/games/qzlaby, the link in games/.

include(GNUInstallDirs)
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(game_dir_default "lib/games/qzlaby")
  set(launcher_dir_default "games")
else()
  set(game_dir_default "lib/qzlaby")
  set(launcher_dir_default "${CMAKE_INSTALL_BINDIR}")
endif()
set(LABYRINTHE_GAME_DIR "${game_dir_default}" CACHE STRING
    "Directory under the prefix for the installed program and its data files")
set(LABYRINTHE_LAUNCHER_DIR "${launcher_dir_default}" CACHE STRING
    "Directory under the prefix for the link that starts the program")

install(TARGETS qzlaby RUNTIME DESTINATION ${LABYRINTHE_GAME_DIR})
install(FILES ${CMAKE_BINARY_DIR}/STDICONS.QZI DESTINATION ${LABYRINTHE_GAME_DIR})
install(FILES ${CMAKE_BINARY_DIR}/qzlaby.HLP DESTINATION ${LABYRINTHE_GAME_DIR})

# The launcher: a relative symbolic link, so that a staged (DESTDIR) or moved
# tree still works. The program resolves links to find its own directory.
file(RELATIVE_PATH launcher_target /${LABYRINTHE_LAUNCHER_DIR} /${LABYRINTHE_GAME_DIR}/qzlaby)
install(CODE "
  set(bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${LABYRINTHE_LAUNCHER_DIR}\")
  file(MAKE_DIRECTORY \"\${bin_dir}\")
  message(STATUS \"Installing: \${bin_dir}/qzlaby -> ${launcher_target}\")
  file(CREATE_LINK \"${launcher_target}\" \"\${bin_dir}/qzlaby\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin_dir}/qzlaby\")")

# The desktop entry names the launcher by its full path, known only at install time.
install(CODE "
  set(DESKTOP_ENTRY_TEMPLATE \"${CMAKE_SOURCE_DIR}/data/desktop/qzlaby.desktop.in\")
  set(DESKTOP_BINDIR \"${LABYRINTHE_LAUNCHER_DIR}\")
  set(DESKTOP_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/desktop_entry.cmake\")")

foreach(size IN LISTS app_icon_sizes)
  install(FILES ${app_icon_dir}/qzlaby-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME qzlaby.png)
endforeach()

install(FILES ${METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages, French and English, compressed as man finds them.
set(man_pages)
foreach(page man6/qzlaby.6 fr/man6/qzlaby.6)
  set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  get_filename_component(packed_dir ${packed} DIRECTORY)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packed_dir}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/man/${page} ${packed}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page} VERBATIM)
  list(APPEND man_pages ${packed})
  get_filename_component(page_dir ${page} DIRECTORY)
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${page_dir})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${man_pages})

# What a player may do with the game, where Debian looks for it; the release
# notes beside it.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/qzlaby)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/cmake/debian/changelog ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/debian/changelog VERBATIM)
add_custom_target(release_notes ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})
