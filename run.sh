#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration and starts the client.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAL_BUILD_TESTS=OFF > /dev/null
cmake --build build
# Sample data made by our own tools: the client opens data.dvx in its folder.
if [ ! -f build/sample/data.dvx ]; then
  rm -rf build/sample-src
  build/tools/maptool sample build/sample-src
  mkdir -p build/sample
  build/tools/dvxtool pack build/sample/data.dvx build/sample-src > /dev/null
fi
cd build/sample
# The launcher passes a launch word (and its -t: token); "1tal1" starts the
# client by hand. Other words given to run.sh follow it.
exec ../src/talvenor 1tal1 "$@"
