# Run by "cmake --install": writes the desktop entry with the launcher's full path.
# Given DESKTOP_ENTRY_TEMPLATE, DESKTOP_BINDIR and DESKTOP_DATADIR; the prefix and
# DESTDIR are those of the install.
set(apps_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${DESKTOP_DATADIR}/applications")
set(LAUNCHER "${CMAKE_INSTALL_PREFIX}/${DESKTOP_BINDIR}/qzlaby")
# Exec takes the path as a quoted argument when it holds a blank or a character
# with a meaning there: inside the quotes '"', '`', '$' and '\' get a backslash,
# and every backslash is doubled again by the string escapes of the file.
set(EXEC "${LAUNCHER}")
if(LAUNCHER MATCHES "[ \t\"'`$\\\\]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\\\\\1" EXEC "${LAUNCHER}")
  set(EXEC "\"${EXEC}\"")
endif()
file(MAKE_DIRECTORY "${apps_dir}")
message(STATUS "Installing: ${apps_dir}/qzlaby.desktop")
configure_file("${DESKTOP_ENTRY_TEMPLATE}" "${apps_dir}/qzlaby.desktop" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${apps_dir}/qzlaby.desktop")
