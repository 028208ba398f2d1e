#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz (only they and the
# libraries they reach) and runs each for a few seconds on a copy of its seed
# corpus in tests/fuzz_corpus/<target>/ (fuzz_packet_handlers: the seeds
# tools/packetseeds writes from the handler table). Any crash, hang, leak or sanitizer
# report fails the run; the failing input is kept in build-fuzz/artifacts/.
# The targets are the tal_fuzz_target lines of fuzz/CMakeLists.txt.
#   scripts/fuzz_smoke.sh [TARGET...]     FUZZ_SECONDS (default 5) per target
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${FUZZ_SECONDS:-5}"

if [ "$#" -gt 0 ]; then
  targets="$*"
else
  targets="$(sed -n 's/^tal_fuzz_target(\(fuzz_[A-Za-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt)"
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAL_FUZZ=ON -DTAL_SANITIZE=ON -DTAL_BUILD_TESTS=OFF \
  -DTAL_BUILD_BENCH=OFF -DTAL_PCH=ON -DCMAKE_UNITY_BUILD=ON > /dev/null
# shellcheck disable=SC2086  # one word per target
cmake --build build-fuzz --target $targets

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in $targets; do
  mkdir -p "$work/$target"
  if [ -d "tests/fuzz_corpus/$target" ]; then cp -r "tests/fuzz_corpus/$target/." "$work/$target/"; fi
  if [ "$target" = fuzz_packet_handlers ]; then "$root/build-fuzz/tools/packetseeds" "$work/$target" > /dev/null; fi
  echo "fuzz_smoke: $target for ${seconds}s"
  if ! "$root/build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$root/build-fuzz/artifacts/$target-" -print_final_stats=1 \
      "$work/$target" > "$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    echo "fuzz_smoke: $target FAILED (input kept in build-fuzz/artifacts/)"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$work/$target.log" | tail -n 2 || true
  fi
done
exit "$status"
