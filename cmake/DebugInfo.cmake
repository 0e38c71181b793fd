# How much debug information the compiler writes: "full" (what the build type asks for), "lines" (line
# tables only: sanitizer reports and backtraces still name file and line; at -O2 it takes about a quarter
# off each file's compile time, as the variable tracking of -g is skipped) or "none". `make test` builds
# its optimised pass with none (a failing check names its line itself) and its sanitizer pass with lines.
set(SHELLSTACK_DEBUG_INFO full CACHE STRING "Debug information: full, lines or none")
set_property(CACHE SHELLSTACK_DEBUG_INFO PROPERTY STRINGS full lines none)
if(SHELLSTACK_DEBUG_INFO STREQUAL "lines")
  add_compile_options(-g1)
elseif(SHELLSTACK_DEBUG_INFO STREQUAL "none")
  add_compile_options(-g0)
elseif(NOT SHELLSTACK_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "SHELLSTACK_DEBUG_INFO must be full, lines or none, not '${SHELLSTACK_DEBUG_INFO}'")
endif()
