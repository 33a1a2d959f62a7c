#!/usr/bin/env bash
# Serves a site folder on a free loopback port and runs a command with the
# page's address as its first argument; the server ends with the command.
#   tests/web/serve.sh SITE_DIR COMMAND [ARG...]
set -euo pipefail
site=$1
shift
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  /usr/bin/python3 -c "import urllib.request as u; u.urlopen('http://127.0.0.1:$port/index.html', timeout=1)" 2>/dev/null && break
  sleep 0.1
done
"$@" "http://127.0.0.1:$port/index.html"
