#!/usr/bin/env bash
# Installs the Debian packages Ryvane builds against, skipping the ones already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libasound2-dev libepoxy-dev libglm-dev libbullet-dev
  nlohmann-json3-dev libsqlite3-dev libtweeny-dev libstb-dev libspdlog-dev libcli11-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri python3
  libgtest-dev libgmock-dev libbenchmark-dev clang-format git sqlite3
  # the content-loader fuzzer (clang, libFuzzer) and the kill harness (util-linux setpriv)
  clang libclang-rt-14-dev util-linux
  # the web build and its browser test (scripts/build-web.sh, tests/web)
  emscripten chromium dpkg-dev tcl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exec "$(dirname "$0")/web/setup.sh"
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || { echo "setup: apt-get update failed" >&2; exit 1; }
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
exec "$(dirname "$0")/web/setup.sh"
