#!/usr/bin/env bash
# Builds the libraries the web build links that Debian ships no emscripten build of (SDL2,
# SDL2_mixer, Bullet's collision module, SQLite) from their Debian source packages, with Debian's
# emscripten, into ~/.cache/ryvane/web-deps/prefix (RYVANE_WEB_DEPS), shared by every checkout.
# Each library is built once per source version (a stamp file remembers it); run again, it does
# nothing. emscripten's own ports fetch code from the internet and are not used.
set -euo pipefail
source "$(dirname "$0")/env.sh"

SRC="$RYVANE_WEB_DEPS/src"
WORK="$RYVANE_WEB_DEPS/build"
PREFIX="$RYVANE_WEB_DEPS/prefix"

# The source package's version, as apt knows it (the stamp of what was built).
source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

# A stamp names the source version and the revision of that library's recipe below (raise it when
# the recipe changes, and that library is built again).
declare -A RECIPE=([libsdl2]=3 [libsdl2-mixer]=2 [bullet]=3 [sqlite3]=2)
built() { [ "$(cat "$PREFIX/$1.stamp" 2>/dev/null)" = "$(cat "$SRC/$1.version" 2>/dev/null) r${RECIPE[$1]}" ]; }
mark() { echo "$(cat "$SRC/$1.version") r${RECIPE[$1]}" >"$PREFIX/$1.stamp"; }

mkdir -p "$SRC" "$WORK" "$PREFIX/include" "$PREFIX/lib"
# Two checkouts building at once take turns.
exec 9>"$RYVANE_WEB_DEPS/.lock"
flock 9

# Unpacks the Debian source package into $SRC once; prints its directory.
fetch() {
  local pkg="$1" version dir
  version="$(source_version "$pkg")"
  if [ -z "$version" ]; then
    echo "web-deps: apt knows no source package '$pkg'; scripts/setup.sh adds the deb-src entry" >&2
    exit 1
  fi
  dir="$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "${pkg}-[0-9]*" | head -n1)"
  if [ -z "$dir" ] || [ "$(cat "$SRC/$pkg.version" 2>/dev/null)" != "$version" ]; then
    rm -rf "$SRC/${pkg}"-[0-9]* "$SRC/${pkg}"_[0-9]*
    echo "web-deps: fetching the Debian source of $pkg $version" >&2
    (cd "$SRC" && apt-get source -qq "$pkg=$version" >/dev/null 2>&1) ||
      { echo "web-deps: apt-get source $pkg failed" >&2; exit 1; }
    echo "$version" >"$SRC/$pkg.version"
    dir="$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "${pkg}-[0-9]*" | head -n1)"
  fi
  echo "$dir"
}

# CMake projects find our prefix first; emscripten's sysroot holds config files of its own SDL port
# (which would download), so every package directory is given explicitly.
CMAKE_COMMON=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF)

dir="$(fetch libsdl2)"
if ! built libsdl2; then
  # What the engine uses: video (GL), audio, events, game controllers, timers. No 2D renderer,
  # haptics, sensors, power, locale, HID or disk audio: less to build and to download.
  echo "web-deps: building SDL2" >&2
  rm -rf "$WORK/sdl2"
  # SDL's configure asks the compiler some 160 questions, each a compile and a link through emcc
  # (seconds each; most of the library's build time on 2 cores). The answers depend only on SDL's
  # source version, this recipe and emscripten's version, so they are kept in
  # scripts/web/sdl2-checks.cmake and given to the configure when those match; otherwise it asks.
  key="libsdl2 $(cat "$SRC/libsdl2.version") r${RECIPE[libsdl2]} $(emcc --version | awk 'NR == 1')"
  answers="$(dirname "$0")/sdl2-checks.cmake"
  seed=()
  if [ "$(sed -n 's/^# key: //p' "$answers" 2>/dev/null)" = "$key" ]; then
    seed=(-C "$answers")
  else
    echo "web-deps: SDL2's configure checks run in full (no answers kept for: $key)" >&2
  fi
  emcmake cmake "${seed[@]}" -S "$dir" -B "$WORK/sdl2" "${CMAKE_COMMON[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_RENDER=OFF \
    -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
    -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF -DSDL_LOADSO=OFF >"$WORK/sdl2.log" 2>&1 ||
    { tail -30 "$WORK/sdl2.log" >&2; exit 1; }
  if [ ${#seed[@]} -eq 0 ]; then
    # The answers this configure found, in the form the next one takes them.
    {
      echo "# SDL2's configure checks as Debian's emscripten answers them (scripts/web/deps.sh gives"
      echo "# them to SDL's configure when the key matches; written by it after a configure in full)."
      echo "# key: $key"
      awk '/^\/\/(Have|Test) / { doc = substr($0, 3); next }
        /^[A-Za-z0-9_]+:INTERNAL=/ && doc != "" {
          n = index($0, ":INTERNAL="); printf "set(%s \"%s\" CACHE INTERNAL \"%s\")\n", substr($0, 1, n - 1), substr($0, n + 10), doc }
        { doc = "" }' "$WORK/sdl2/CMakeCache.txt"
    } >"$WORK/sdl2-checks.cmake"
    echo "web-deps: its answers are in $WORK/sdl2-checks.cmake (copy it to scripts/web/ to keep them)" >&2
  fi
  cmake --build "$WORK/sdl2" -j"$RYVANE_WEB_JOBS" >>"$WORK/sdl2.log" 2>&1 &&
    cmake --install "$WORK/sdl2" >>"$WORK/sdl2.log" 2>&1 || { tail -30 "$WORK/sdl2.log" >&2; exit 1; }
  mark libsdl2
fi

dir="$(fetch libsdl2-mixer)"
if ! built libsdl2-mixer; then
  echo "web-deps: building SDL2_mixer (WAV only: the game's sounds are WAV)" >&2
  rm -rf "$WORK/mixer"
  emcmake cmake -S "$dir" -B "$WORK/mixer" "${CMAKE_COMMON[@]}" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF >"$WORK/mixer.log" 2>&1 ||
    { tail -30 "$WORK/mixer.log" >&2; exit 1; }
  cmake --build "$WORK/mixer" -j"$RYVANE_WEB_JOBS" >>"$WORK/mixer.log" 2>&1 &&
    cmake --install "$WORK/mixer" >>"$WORK/mixer.log" 2>&1 || { tail -30 "$WORK/mixer.log" >&2; exit 1; }
  mark libsdl2-mixer
fi

dir="$(fetch bullet)"
if ! built bullet; then
  # Bullet's source has each module as one file that includes all of its sources; the two modules
  # the engine uses are compiled that way (two compiles instead of a hundred, with Bullet's own
  # release flags).
  echo "web-deps: building Bullet (collision module and linear math)" >&2
  rm -rf "$WORK/bullet"
  mkdir -p "$WORK/bullet"
  for module in BulletCollision LinearMath; do
    em++ -O3 -DNDEBUG -DBT_USE_EGL -DNO_OPENGL3 -I"$dir/src" -c "$dir/src/bt${module}All.cpp" \
      -o "$WORK/bullet/$module.o" >"$WORK/bullet/$module.log" 2>&1 &
  done
  for module in BulletCollision LinearMath; do
    wait -n || { cat "$WORK"/bullet/*.log >&2; exit 1; }
  done
  rm -rf "$PREFIX/include/bullet"
  mkdir -p "$PREFIX/include/bullet"
  (cd "$dir/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
  for module in BulletCollision LinearMath; do
    rm -f "$PREFIX/lib/lib$module.a"
    emar rcs "$PREFIX/lib/lib$module.a" "$WORK/bullet/$module.o"
  done
  mark bullet
fi

dir="$(fetch sqlite3)"
if ! built sqlite3; then
  # No write-ahead log: the store is one file with a rollback journal, which is what the page copies
  # to IndexedDB after each commit (the browser has no shared memory for the -shm file either).
  echo "web-deps: building SQLite" >&2
  rm -rf "$WORK/sqlite"
  mkdir -p "$WORK/sqlite"
  # The amalgamation is generated by the source tree's own host tools, then compiled with emcc.
  (cd "$WORK/sqlite" && "$dir/configure" --disable-tcl >"$WORK/sqlite.log" 2>&1 &&
    make sqlite3.c >>"$WORK/sqlite.log" 2>&1) || { tail -30 "$WORK/sqlite.log" >&2; exit 1; }
  emcc -O2 -c "$WORK/sqlite/sqlite3.c" -o "$WORK/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL >>"$WORK/sqlite.log" 2>&1 ||
    { tail -30 "$WORK/sqlite.log" >&2; exit 1; }
  rm -f "$PREFIX/lib/libsqlite3.a"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite/sqlite3.o"
  cp "$WORK/sqlite/sqlite3.h" "$WORK/sqlite/sqlite3ext.h" "$PREFIX/include/"
  mark sqlite3
fi
