#!/usr/bin/env bash
# Installs what is missing, builds the Release configuration and starts the client.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAL_BUILD_TESTS=OFF > /dev/null
cmake --build build
exec build/src/talvenor "$@"
