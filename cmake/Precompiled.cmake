# Precompiled headers: the standard library, glm, nlohmann::json and GoogleTest are parsed once per build
# instead of once per source file. Included before the targets are made (the ccache set-up below must be
# in place when they are); shellstack_precompile() is called once they all exist.
#
# On by default in unoptimised builds (the sanitizer pass) only: with a precompiled header, GCC 12 at -O2
# inlines std::string's operator+ differently and then warns, wrongly, that it writes past the string
# (-Warray-bounds, an error here). Whether it does depends on the length of the strings, and so on the
# build folder's path (SHELLSTACK_ARTIFACT_DIR), so no list of files to leave out would hold. The warning
# needs the optimiser, so an unoptimised build never sees it.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(pch_default ON)
else()
  set(pch_default OFF)
endif()
option(SHELLSTACK_PCH "Precompile the heavy third-party headers" ${pch_default})

# ccache only caches a file built against a precompiled header when it may ignore the header's defines
# and time stamps; without these every such compile would miss the cache.
if(SHELLSTACK_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# What almost every file of the game includes, directly or through platform/Math.h and the services.
set(SHELLSTACK_PCH_HEADERS
  <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <string>
  <string_view> <unordered_map> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

function(shellstack_precompile)
  if(NOT SHELLSTACK_PCH)
    return()
  endif()
  # Targets that are built with the same flags share one precompiled header. The ones that see SDL (render/,
  # app/ and their tests) are built with its _REENTRANT, which a header made without it may not be used
  # with, so they have their own.
  shellstack_share_pch(shellstack_platform shellstack_game)
  shellstack_share_pch(shellstack_render shellstack_app)
  shellstack_share_pch(platform_tests game_tests)
  shellstack_share_pch(render_tests app_tests)
endfunction()

# Makes a precompiled header on the first of the targets that exist and lets the others reuse it. The
# header adds GoogleTest for test programs and SDL and OpenGL for targets that link SDL.
function(shellstack_share_pch)
  set(first)
  foreach(target ${ARGN})
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    if(first)
      target_precompile_headers(${target} REUSE_FROM ${first})
      continue()
    endif()
    set(first ${target})
    set(headers ${SHELLSTACK_PCH_HEADERS})
    if(target MATCHES "_tests$")
      list(APPEND headers <gtest/gtest.h>)
    endif()
    if(target STREQUAL "shellstack_render")
      list(APPEND headers <SDL2/SDL.h> <epoxy/gl.h>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
  endforeach()
endfunction()
