#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz (only they and the
# libraries they reach) and runs each for a few seconds on a copy of its seed
# corpus in tests/fuzz_corpus/<target>/ (fuzz_packet_handlers: the seeds
# tools/packetseeds writes from the handler table), as many at once as there
# are cores. Any crash, hang, leak or sanitizer report fails the run; the
# failing input is kept in <build>/artifacts/.
# The targets are the tal_fuzz_target lines of fuzz/CMakeLists.txt.
#   scripts/fuzz_smoke.sh [TARGET...]     FUZZ_SECONDS (default 5) per target
# FUZZ_BUILD_DIR names another build tree configured with -DTAL_FUZZ=ON
# (./test.sh uses its AddressSanitizer tree, which builds the targets too).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${FUZZ_SECONDS:-5}"

if [ "$#" -gt 0 ]; then
  targets="$*"
else
  targets="$(sed -n 's/^tal_fuzz_target(\(fuzz_[A-Za-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt)"
fi

build="${FUZZ_BUILD_DIR:-build-fuzz}"
if [ -z "${FUZZ_BUILD_DIR:-}" ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAL_FUZZ=ON -DTAL_SANITIZE=ON -DTAL_BUILD_TESTS=OFF \
    -DTAL_BUILD_BENCH=OFF -DTAL_PCH=ON -DCMAKE_UNITY_BUILD=ON > /dev/null
elif ! grep -q '^TAL_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2> /dev/null; then
  echo "fuzz_smoke: $build is not a build tree configured with -DTAL_FUZZ=ON" >&2
  exit 2
fi
build="$(cd "$build" && pwd)"
# shellcheck disable=SC2086  # one word per target
cmake --build "$build" --target $targets

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
  local target="$1"
  mkdir -p "$work/$target"
  if [ -d "tests/fuzz_corpus/$target" ]; then cp -r "tests/fuzz_corpus/$target/." "$work/$target/"; fi
  if [ "$target" = fuzz_packet_handlers ]; then "$build/tools/packetseeds" "$work/$target" > /dev/null; fi
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
      "$work/$target" > "$work/$target.log" 2>&1; then
    echo 0 > "$work/$target.status"
  else
    echo 1 > "$work/$target.status"
  fi
}

parallel="$(nproc)"
for target in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_target "$target" &
done
wait

status=0
for target in $targets; do
  echo "fuzz_smoke: $target for ${seconds}s"
  if [ "$(cat "$work/$target.status" 2> /dev/null)" != 0 ]; then
    tail -n 60 "$work/$target.log"
    echo "fuzz_smoke: $target FAILED (input kept in $build/artifacts/)"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$work/$target.log" | tail -n 2 || true
  fi
done
exit "$status"
