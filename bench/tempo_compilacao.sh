#!/usr/bin/env bash
# Times a clean build and the whole test run of the committed tree on a given number of cores
# (default 2), as a small CI machine would see them:  bench/tempo_compilacao.sh [cores]
set -euo pipefail
cores=${1:-2}
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tmp=$(mktemp -d /tmp/quorvane-tempo.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
git clone -q "$src" "$tmp/src"
cpus="0-$((cores - 1))"
cd "$tmp/src"
start=$(date +%s)
taskset -c "$cpus" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
taskset -c "$cpus" ninja -C build -j "$cores" >/dev/null
built=$(date +%s)
QUORVANE_BUILD_DIR="$tmp/src/build" taskset -c "$cpus" bash scripts/test -j "$cores" >"$tmp/test.log" 2>&1 ||
  { tail -30 "$tmp/test.log"; exit 1; }
done_=$(date +%s)
echo "núcleos: $cores"
echo "compilação limpa: $((built - start)) s"
echo "testes: $((done_ - built)) s"
echo "total: $((done_ - start)) s (limite: 2700 s)"
