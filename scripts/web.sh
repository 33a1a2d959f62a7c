#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site and serves it on
# the loopback address, printing the address to open.
#   scripts/web.sh [--no-serve] [--port N]
# Environment: TROVIK_WEB_DIR (build-web), TROVIK_WEB_JOBS (all cores).
# Needs Debian's emscripten, fonttools and the headers of scripts/setup.sh;
# simdjson's amalgamated source comes from Debian's source package (fetched
# once into the build directory). Nothing else is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=${TROVIK_WEB_PORT:-8080}
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--no-serve] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
scripts/setup.sh
root=$(pwd)
out=${TROVIK_WEB_DIR:-build-web}
mkdir -p "$out"
out=$(cd "$out" && pwd)
# emscripten's JavaScript tools need Debian's node modules (acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

simdjson=$(ls "$out"/debsrc/simdjson-*/singleheader/simdjson.cpp 2>/dev/null | head -1 || true)
if [ -z "$simdjson" ]; then
  tools/debian_source.sh "$out/debsrc" simdjson >/dev/null
  simdjson=$(ls "$out"/debsrc/simdjson-*/singleheader/simdjson.cpp | head -1)
fi

# Text faces holding just the characters the content uses.
/usr/bin/python3 tools/web_fonts.py content "$out/inputs/fonts" \
  --drawn-by src/backends/test_sdk/*.cpp src/app/runner/debug_panel.cpp >/dev/null

if [ ! -f "$out/cmake/build.ninja" ]; then
  emcmake cmake -S cmake/web -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTROVIK_SIMDJSON_CPP="$simdjson" >/dev/null
fi
# The content is packed at link time: new files, a new link.
if [ -f "$out/cmake/trovik.js" ] && [ -n "$(find content -newer "$out/cmake/trovik.js" -print -quit)" ]; then
  rm -f "$out/cmake/trovik.js"
fi
ninja -C "$out/cmake" -j "${TROVIK_WEB_JOBS:-$(nproc)}" trovik
mkdir -p "$out/site"
cp "$out"/cmake/trovik.js "$out"/cmake/trovik.wasm "$out"/cmake/trovik.data "$out/site/"
cp src/app/web/index.html "$out/site/index.html"
# The faces are fetched by the page, only those of the device's language.
rm -rf "$out/site/fonts"
cp -r "$out/inputs/fonts" "$out/site/fonts"
echo "Site: $out/site"
[ "$serve" = 1 ] || exit 0

echo "Open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site"
