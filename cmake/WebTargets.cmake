# The browser build's programs, from the same libraries as the desktop's:
#   page/index.html (+ .js, .wasm, .data)  the game in a page: WebGL2, touch, the data directory on IDBFS
#   shellstack_node.js                     the same program for node, with direct file access (headless)
#   platform_tests.js, game_tests.js       the platform and game suites under node (SHELLSTACK_WEB_TESTS)
set(_web_dir ${CMAKE_SOURCE_DIR}/web)
set(_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

set(_common_link -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=8MB)

# The page. Files the game reads keep their desktop paths inside the page's file system, so the program
# needs no second set of paths.
set_target_properties(shellstack PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
# SHELL: keeps each repeated flag with its value (CMake folds repeated link options otherwise).
set(_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/levels@${CMAKE_SOURCE_DIR}/content/levels")
foreach(f ${_fonts})
  list(APPEND _preload "SHELL:--preload-file ${f}@${f}")
endforeach()
target_link_options(shellstack PRIVATE ${_common_link} -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web_dir}/sdl-runtime-functions.json # what SDL's audio calls
  -sMINIFY_HTML=0 "SHELL:--shell-file ${_web_dir}/shell.html" "SHELL:--pre-js ${_web_dir}/page.js" ${_preload})
set_property(TARGET shellstack APPEND PROPERTY LINK_DEPENDS ${_web_dir}/shell.html ${_web_dir}/page.js
  ${CMAKE_SOURCE_DIR}/content/levels)

# Node programs: the host's files directly; fsync goes to the host's file (web/node-files.js).
set(_node_link ${_common_link} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "SHELL:--js-library ${_web_dir}/node-files.js" "SHELL:--pre-js ${_web_dir}/node-pre.js")
add_executable(shellstack_node ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(shellstack_node PRIVATE shellstack_app)
target_link_options(shellstack_node PRIVATE ${_node_link})
set_property(TARGET shellstack_node APPEND PROPERTY LINK_DEPENDS ${_web_dir}/node-files.js ${_web_dir}/node-pre.js)

# Both programs under one name, so that one build links them side by side.
add_custom_target(web_programs)
add_dependencies(web_programs shellstack shellstack_node)

option(SHELLSTACK_WEB_TESTS "Build the platform and game suites for node" OFF)
if(SHELLSTACK_WEB_TESTS)
  set(_gtest ${SHELLSTACK_WEB_PREFIX}/lib/libgtest.a ${SHELLSTACK_WEB_PREFIX}/lib/libgmock.a)
  if(NOT EXISTS ${SHELLSTACK_WEB_PREFIX}/lib/libgtest.a)
    message(FATAL_ERROR "GoogleTest for wasm is missing: WEB_WITH_GTEST=1 scripts/build-web-libs")
  endif()
  function(shellstack_web_test name)
    cmake_parse_arguments(T "" "" "DIRS;LIBS" ${ARGN})
    shellstack_sources(srcs ${T_DIRS})
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${T_LIBS} ${_gtest} ${SHELLSTACK_WEB_PREFIX}/lib/libgtest_main.a)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}
      ${SHELLSTACK_WEB_PREFIX}/include)
    target_compile_definitions(${name} PRIVATE SHELLSTACK_BINARY="$<TARGET_FILE:shellstack_node>"
      SHELLSTACK_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/artifacts" SHELLSTACK_SOURCE_DIR="${CMAKE_SOURCE_DIR}/src")
    target_link_options(${name} PRIVATE ${_node_link})
  endfunction()
  shellstack_web_test(platform_tests DIRS tests/platform LIBS shellstack_platform)
  shellstack_web_test(game_tests DIRS tests/core tests/player tests/course tests/drawing tests/finale
    tests/skills tests/ui tests/monetisation tests/content tests/architecture LIBS shellstack_game)
  add_custom_target(web_tests)
  add_dependencies(web_tests web_programs platform_tests game_tests)
endif()
