#!/usr/bin/env bash
# Set-up of the web build and its browser test (called by scripts/setup.sh; idempotent):
#  - a deb-src entry for the machine's own Debian mirror, so scripts/web/deps.sh can apt-get source
#    SDL2, SDL2_mixer, Bullet and SQLite (Debian has no emscripten build of them);
#  - puppeteer-core from npm into tests/web/node_modules, for the browser test. Without network
#    this only warns: the browser test then says it is skipped and why.
# The Debian packages themselves (emscripten, chromium, dpkg-dev, tcl) are in scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."

SUDO=""
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
fi

# deb-src: the URIs, suites and components of the Debian entries apt already uses.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  src=/etc/apt/sources.list.d/ryvane-deb-src.sources
  entries="$(python3 - <<'PY'
import glob, re
out = []
def add(uri, suites, comps, keyring):
    if 'debian' not in uri:
        return
    block = "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n" % (uri, suites, comps)
    if keyring:
        block += "Signed-By: %s\n" % keyring
    if block not in out:
        out.append(block)
for path in glob.glob('/etc/apt/sources.list.d/*.sources'):
    for stanza in open(path).read().split('\n\n'):
        f = dict((k.strip(), v.strip()) for k, v in (l.split(':', 1) for l in stanza.splitlines() if ':' in l and not l.startswith('#')))
        if 'deb' in f.get('Types', '').split() and 'deb-src' not in f.get('Types', '').split():
            add(f.get('URIs', ''), f.get('Suites', ''), f.get('Components', ''), f.get('Signed-By', ''))
for path in ['/etc/apt/sources.list'] + glob.glob('/etc/apt/sources.list.d/*.list'):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for l in lines:
        m = re.match(r'^deb\s+(\[[^]]*\]\s+)?(\S+)\s+(\S+)\s+(.+)$', l.strip())
        if m:
            add(m.group(2), m.group(3), m.group(4), '')
print('\n'.join(out))
PY
)"
  if [ -z "$entries" ]; then
    echo "web-setup: found no Debian mirror in apt's sources to add a deb-src entry for" >&2
    exit 1
  fi
  echo "web-setup: adding the deb-src entries of the Debian mirror ($src)"
  echo "$entries" | $SUDO tee "$src" >/dev/null
  $SUDO apt-get update -qq || { echo "web-setup: apt-get update failed" >&2; exit 1; }
fi

# puppeteer-core for the browser test, at the version package.json pins.
pinned="$(sed -n 's/.*"puppeteer-core": *"\([^"]*\)".*/\1/p' tests/web/package.json)"
installed="$(sed -n 's/^  "version": *"\([^"]*\)".*/\1/p' tests/web/node_modules/puppeteer-core/package.json 2>/dev/null || true)"
if [ "$pinned" != "$installed" ]; then
  if ! command -v npm >/dev/null 2>&1; then
    echo "web-setup: warning: npm is missing; the browser test will be skipped" >&2
  elif ! (cd tests/web && timeout 300 npm ci --no-audit --no-fund --loglevel=error >/dev/null 2>&1); then
    echo "web-setup: warning: npm could not install puppeteer-core (no network?); the browser test will be skipped" >&2
  fi
fi
exit 0
