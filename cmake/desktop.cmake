# The application's icon, drawn in data/desktop/qzlaby-icon.txt: PNG files for the
# desktop's icon theme, and the table the window display gives the window.

set(app_icon_dir ${CMAKE_BINARY_DIR}/app_icon)
set(app_icon_sizes 32 48 64 128 256)
set(app_icon_pngs ${app_icon_sizes})
list(TRANSFORM app_icon_pngs REPLACE "(.+)" "${app_icon_dir}/qzlaby-\\1.png")

add_executable(make_app_icon ${CMAKE_SOURCE_DIR}/tools/make_app_icon.cpp ${CMAKE_SOURCE_DIR}/platform/graphics/screen.cpp
               ${CMAKE_SOURCE_DIR}/platform/graphics/png_writer.cpp)
target_link_libraries(make_app_icon PRIVATE PNG::PNG)
target_include_directories(make_app_icon PRIVATE $<TARGET_PROPERTY:platform,INTERFACE_INCLUDE_DIRECTORIES>)
add_custom_command(
  OUTPUT ${app_icon_dir}/app_icon_table.cpp ${app_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${app_icon_dir}
  COMMAND make_app_icon ${CMAKE_SOURCE_DIR}/data/desktop/qzlaby-icon.txt ${app_icon_dir}
  DEPENDS make_app_icon ${CMAKE_SOURCE_DIR}/data/desktop/qzlaby-icon.txt)
add_custom_target(app_icon ALL DEPENDS ${app_icon_dir}/app_icon_table.cpp ${app_icon_pngs})

# The window display's icon table (platform/displays/sdl/window_icon.h).
target_sources(platform PRIVATE ${app_icon_dir}/app_icon_table.cpp)
add_dependencies(platform app_icon)

# The AppStream metadata, named after the component id: reverse-DNS under the
# reserved top-level domain "invalid", as the game has no domain of its own.
set(APPSTREAM_ID "invalid.qzlaby.labyrinthe")
set(LABYRINTHE_SCREENSHOT_URL "" CACHE STRING
    "Address where the source tree is published, ending in \"/\"; the metadata names the screenshots in docs/ under it")
set(METAINFO_FILE ${CMAKE_BINARY_DIR}/${APPSTREAM_ID}.metainfo.xml)
include(${CMAKE_SOURCE_DIR}/cmake/metainfo.cmake)
