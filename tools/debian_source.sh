#!/usr/bin/env bash
# Fetches and unpacks Debian source packages into WORKDIR through an APT
# configuration of its own (the system's package sources with deb-src added),
# leaving the system's APT set-up untouched.
#   tools/debian_source.sh WORKDIR PACKAGE...
set -euo pipefail
mkdir -p "$1"
work=$(cd "$1" && pwd)
shift
apt="$work/apt"
mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/cache" "$apt/parts"
: >"$apt/parts/src.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types: deb$/Types: deb deb-src/' "$f" >>"$apt/parts/src.sources"
  echo >>"$apt/parts/src.sources"
done
: >"$apt/src.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  grep -E '^deb ' "$f" | sed 's/^deb /deb-src /' >>"$apt/src.list" || true
  grep -E '^deb ' "$f" >>"$apt/src.list" || true
done
cat >"$apt/apt.conf" <<CONF
Dir::Etc::sourcelist "$apt/src.list";
Dir::Etc::sourceparts "$apt/parts";
Dir::State::lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::Cache::archives "$apt/archives";
CONF
export APT_CONFIG="$apt/apt.conf"
apt-get update -qq
cd "$work" && apt-get source -qq "$@"
