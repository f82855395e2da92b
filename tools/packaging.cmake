# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB in the build folder makes velanti_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velanti)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn to read notes and play them on a piano keyboard")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Velanti teaches beginners to read notes and to play them on a piano keyboard.\n"
  "A treble staff on which notes are written by clicking and a five-octave\n"
  "keyboard played with the mouse, with General MIDI sound; four modes: free\n"
  "play, recording, ear training and a note-reading game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Velanti developers <maintainers@velanti.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velanti.org/)
# The libraries the program links (Qt 6 Widgets, FluidSynth, the C++ runtime)
# are read off the binary by dpkg-shlibdeps. What it loads at run time is
# named here: Qt's platform plugins (the X11 window), a General MIDI
# soundfont, and the Japanese fonts of its texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fluid-soundfont-gm | timgm6mb-soundfont, fonts-ipafont-gothic")
include(CPack)
