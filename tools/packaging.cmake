# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB in the build folder makes
# velanti_<version>-<release>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velanti)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn to read notes and play them on a piano keyboard")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Velanti teaches beginners to read notes and to play them on a piano keyboard.\n"
  "A treble staff on which notes are written by clicking and a five-octave\n"
  "keyboard played with the mouse, with General MIDI sound; four modes: free\n"
  "play, recording, ear training and a note-reading game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Whoever builds a package to hand out names themselves; the default names
# no person and a domain that can never be registered.
set(VELANTI_PACKAGE_MAINTAINER "Velanti packager <packager@velanti.invalid>" CACHE STRING
  "The Maintainer of the Debian package: Name <address>")
set(VELANTI_PACKAGE_HOMEPAGE "" CACHE STRING "The Homepage of the Debian package; none when empty")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELANTI_PACKAGE_MAINTAINER}")
if(VELANTI_PACKAGE_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELANTI_PACKAGE_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries the program links (Qt 6 Widgets, FluidSynth, the C++ runtime)
# are read off the binary by dpkg-shlibdeps. What it loads at run time is
# named here: Qt's platform plugins (the X11 window), a General MIDI
# soundfont, and the Japanese fonts of its texts. With Qt's Wayland plugin it
# runs natively on a Wayland desktop; without it, through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fluid-soundfont-gm | timgm6mb-soundfont, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# The copyright file and the changelog, in /usr/share/doc/velanti, and the
# one lintian tag that does not apply: in the package only.
set(VELANTI_RELEASE_DATE "Sun, 20 Dec 2026 12:00:00 +0000")
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${debian_dir}/copyright COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides ${debian_dir}/lintian-overrides COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${debian_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${debian_dir}/changelog.Debian.gz
  COMMAND gzip -9 -n -c ${debian_dir}/changelog > ${debian_dir}/changelog.Debian.gz
  DEPENDS ${debian_dir}/changelog
  VERBATIM)
add_custom_target(velanti_debian_changelog ALL DEPENDS ${debian_dir}/changelog.Debian.gz)
set(debian_sources ${CMAKE_CURRENT_LIST_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/package_files.cmake.in ${debian_dir}/package_files.cmake @ONLY)
set(CPACK_INSTALL_SCRIPTS ${debian_dir}/package_files.cmake)
include(CPack)
