# The browser build's libraries, in place of the desktop's pkg-config and CMake packages: SDL2, Bullet and
# SQLite built for wasm by scripts/build-web-libs into SHELLSTACK_WEB_PREFIX, the header-only libraries
# linked there from the machine's Debian packages, and the GL header stand-in in src/render/web/.
# The targets carry the desktop's names, so the rest of the build is the same for both.
set(SHELLSTACK_WEB_PREFIX "$ENV{HOME}/.cache/shellstack-web/prefix" CACHE PATH
  "Where scripts/build-web-libs installed the wasm libraries")
set(_web ${SHELLSTACK_WEB_PREFIX})
foreach(lib libSDL2.a libBulletSoftBody.a libsqlite3.a)
  if(NOT EXISTS ${_web}/lib/${lib})
    message(FATAL_ERROR "${_web}/lib/${lib} is missing: run scripts/build-web-libs first")
  endif()
endforeach()

function(shellstack_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  if(L_INCLUDES)
    target_include_directories(${name} INTERFACE ${L_INCLUDES})
  endif()
  if(L_LIBS)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
  if(L_OPTIONS)
    target_compile_options(${name} INTERFACE ${L_OPTIONS})
  endif()
endfunction()

shellstack_web_library(PkgConfig::BULLET INCLUDES ${_web}/include/bullet
  LIBS ${_web}/lib/libBulletSoftBody.a ${_web}/lib/libBulletDynamics.a ${_web}/lib/libBulletCollision.a
       ${_web}/lib/libLinearMath.a)
shellstack_web_library(PkgConfig::SQLITE INCLUDES ${_web}/include LIBS ${_web}/lib/libsqlite3.a)
shellstack_web_library(PkgConfig::SDL2 INCLUDES ${_web}/include ${_web}/include/SDL2 LIBS ${_web}/lib/libSDL2.a)
shellstack_web_library(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/src/render/web)
# The image and font readers' implementations live in src/render/WebStbImplementations.cpp there.
shellstack_web_library(PkgConfig::STB INCLUDES ${_web}/include/stb)
shellstack_web_library(glm::glm INCLUDES ${_web}/include)
shellstack_web_library(nlohmann_json::nlohmann_json INCLUDES ${_web}/include)
shellstack_web_library(Threads::Threads)

# The game catches exceptions (the JSON reader's), which wasm builds leave out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The standard library's gaps (coroutines, bit_cast, floating-point charconv) are filled by one header,
# seen by every file; the tween pass's SSE code runs on wasm SIMD.
add_compile_options(-include ${CMAKE_SOURCE_DIR}/src/platform/Compat.h -msimd128 -msse
  -Wno-deprecated-experimental-coroutine)
