# The libraries of the web build (emscripten), under the same target names the desktop build gets
# from Debian's packages. SDL2, SDL2_mixer, Bullet and SQLite come from RYVANE_WEB_DEPS (built from
# their Debian source packages by scripts/web/deps.sh; scripts/build-web.sh passes the path); the header-only libraries are Debian's own
# headers, each directory linked into a private include tree so that no desktop system header
# (glibc's, in /usr/include) can reach the emscripten compiler.
set(RYVANE_WEB_DEPS "$ENV{HOME}/.cache/ryvane/web-deps/prefix" CACHE PATH "Libraries built for the web")
if(NOT EXISTS "${RYVANE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "web build: ${RYVANE_WEB_DEPS} lacks the libraries; run scripts/build-web.sh")
endif()

set(RYVANE_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${RYVANE_WEB_HEADERS}")
foreach(dir glm nlohmann spdlog fmt CLI tweeny stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "web build: /usr/include/${dir} is missing (scripts/setup.sh installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${RYVANE_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()

function(ryvane_web_interface name)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE "${RYVANE_WEB_HEADERS}")
endfunction()

ryvane_web_interface(glm::glm)
ryvane_web_interface(nlohmann_json::nlohmann_json)
ryvane_web_interface(CLI11::CLI11)
# spdlog and fmt header-only (Debian's spdlog is built against a shared fmt).
ryvane_web_interface(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
set(TWEENY_INCLUDE_DIR "${RYVANE_WEB_HEADERS}")
find_file(RYVANE_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_CMAKE_FIND_ROOT_PATH)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${RYVANE_WEB_DEPS}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${RYVANE_WEB_DEPS}/include/SDL2")
add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED)
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES IMPORTED_LOCATION "${RYVANE_WEB_DEPS}/lib/libSDL2_mixer.a"
  INTERFACE_INCLUDE_DIRECTORIES "${RYVANE_WEB_DEPS}/include/SDL2" INTERFACE_LINK_LIBRARIES SDL2::SDL2)
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${RYVANE_WEB_DEPS}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${RYVANE_WEB_DEPS}/include")
set(BULLET_INCLUDE_DIRS "${RYVANE_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${RYVANE_WEB_DEPS}/lib/libBulletCollision.a" "${RYVANE_WEB_DEPS}/lib/libLinearMath.a")

# OpenGL ES 3 comes with emscripten; stb's implementations (compiled into Debian's libstb on the
# desktop) are compiled here.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
add_library(ryvane_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/StbImplementation.c")
target_include_directories(ryvane_web_stb SYSTEM PUBLIC "${RYVANE_WEB_HEADERS}/stb")
add_library(PkgConfig::STB ALIAS ryvane_web_stb)

# C++ exceptions are caught where content is parsed (nlohmann::json, CLI11).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The Coroutines TS of libc++ 13 (see engine/core/Coroutine.h) is what C++20 coroutines use here.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The page: ryvane.js, ryvane.wasm, ryvane.data (content and font, packed once) and our own page.
function(ryvane_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/page")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sEXIT_RUNTIME=0 -lidbfs.js
    "SHELL:-sEXPORTED_FUNCTIONS=_main,_ryvane_summary"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
    # SDL's audio resumes the browser's audio context and calls back through these two
    # ($autoResumeAudioContext, $dynCall; listed in a file, as a "$" would not survive the build tool).
    "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${RYVANE_FONT}@/fonts/DejaVuSans.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
  # Most of a file's compile time through emcc is spent reading the standard library and glm:
  # the engine, the game and the program read them once each, from a precompiled header. (The
  # desktop build reads every header as written, so a missing include still shows there.) Not
  # with a compiler cache (CMAKE_CXX_COMPILER_LAUNCHER, e.g. ccache), which cannot share files
  # compiled against a precompiled header between checkouts.
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER AND "$ENV{CMAKE_CXX_COMPILER_LAUNCHER}" STREQUAL "")
    foreach(lib ryvane_engine ryvane_game ${target})
      target_precompile_headers(${lib} PRIVATE <algorithm> <array> <cmath> <cstdint> <functional>
        <memory> <string> <string_view> <unordered_map> <utility> <vector> <glm/glm.hpp>)
    endforeach()
  endif()
  # Our page beside it, copied again whenever it changes (without relinking the program).
  set(page_files)
  foreach(file index.html page.js)
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/page/${file}"
      COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${file}" "${CMAKE_BINARY_DIR}/page/${file}"
      DEPENDS "${CMAKE_SOURCE_DIR}/web/${file}" VERBATIM)
    list(APPEND page_files "${CMAKE_BINARY_DIR}/page/${file}")
  endforeach()
  add_custom_target(${target}_page DEPENDS ${page_files})
  add_dependencies(${target} ${target}_page)
endfunction()
