# SPDX-License-Identifier: GPL-3.0-or-later
# The layers as the compiler sees them. No target gets the source tree as an
# include folder: each gets a folder of its own in the build tree holding
# links to the source folders (or files) it may include, and a library's
# folder is public, so that a target sees its own headers and those of the
# libraries it links, which are the layers below it. An include of a higher
# layer's header then finds no file and the build fails.

# Gives `target` the view of the source paths given (folders or files, as
# written in the includes: "view", "platform/platform.h").
function(velanti_layer_view target)
  set(view ${PROJECT_BINARY_DIR}/layers/${target})
  foreach(path ${ARGN})
    get_filename_component(parent ${view}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${view}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${view})
endfunction()

# The program's own code builds without a warning; tests, benchmarks and
# tools may keep theirs. Off for compilers newer than the project knows,
# whose new warnings should not stop a build from source.
option(VELANTI_WARNINGS_AS_ERRORS "Build the program's code with warnings as errors" ON)
function(velanti_program_code target)
  if(VELANTI_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
