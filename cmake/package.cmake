# The Debian package, made by "cpack -G DEB" in a Release build configured for
# the prefix /usr (scripts/package does both): qzlaby_<version>_<arch>.deb with
# the files of cmake/install.cmake and the dependencies dpkg-shlibdeps finds.

set(LABYRINTHE_MAINTAINER "Labyrinthe maintainers <maintainers@users.noreply.c-seed-d78c90c9.example>"
    CACHE STRING "Maintainer of the Debian package, as \"name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qzlaby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vardelin Software")
set(CPACK_PACKAGE_CONTACT ${LABYRINTHE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LABYRINTHE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis, then the long text in English and in French.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze game for one player, with French texts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Labyrinthe is a maze game for one player. Pick a level, from 10 x 8 cells up
to 100 x 90 or a size of your own, watch the maze being built, then walk from
the top left corner to the opening in the right border with the arrow keys or
the mouse. The game keeps the look of a 16-colour EGA/VGA program for DOS:
menus, dialogs, a help viewer, a screen saver and settings.

Labyrinthe est un jeu de labyrinthe pour un joueur. Choisissez un niveau, de
10 x 8 cases jusqu'à 100 x 90 ou une taille à votre idée, regardez le
labyrinthe se construire, puis allez du coin en haut à gauche jusqu'à
l'ouverture du bord droit avec les flèches du clavier ou la souris. Le jeu
garde l'allure d'un programme EGA/VGA en 16 couleurs pour DOS : menus, boîtes
de dialogue, aide, économiseur d'écran et réglages.")

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  # Checked when cpack runs, so that a build for another prefix still configures.
  file(WRITE ${CMAKE_BINARY_DIR}/package_check.cmake
       "message(FATAL_ERROR \"The package needs a build configured with -DCMAKE_INSTALL_PREFIX=/usr \"
        \"(this one installs under ${CMAKE_INSTALL_PREFIX}); scripts/package makes one.\")\n")
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package_check.cmake)
endif()

include(CPack)
