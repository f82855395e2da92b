# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its packages with, from dpkg-buildflags:
# fortified functions, the stack protector, format checks and read-only
# relocations bound at start. The optimisation and debugging flags stay the
# build type's.
option(VELANTI_DEBIAN_BUILDFLAGS "Build with the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(VELANTI_DEBIAN_BUILDFLAGS AND DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      continue()
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f[a-z]*-prefix-map=.*)$")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    elseif(kind STREQUAL CPPFLAGS)
      # Fortified functions need the optimiser: none in a Debug build.
      add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flags}>")
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()
