# Writes the AppStream metadata METAINFO_FILE from data/desktop/ for APPSTREAM_ID,
# PROJECT_VERSION and RELEASE_DATE; with LABYRINTHE_SCREENSHOT_URL (the address
# where the source tree is published, ending in "/") it names the screenshots
# in docs/ under it, without one it leaves them out: AppStream takes only web
# addresses for them. Included at configure time, or run with "cmake -P".
set(metainfo_source_dir ${CMAKE_CURRENT_LIST_DIR}/../data/desktop)
set(SCREENSHOTS "")
if(LABYRINTHE_SCREENSHOT_URL)
  file(READ ${metainfo_source_dir}/screenshots.xml.in SCREENSHOTS)
  string(CONFIGURE "${SCREENSHOTS}" SCREENSHOTS @ONLY)
endif()
configure_file(${metainfo_source_dir}/qzlaby.metainfo.xml.in ${METAINFO_FILE} @ONLY)
