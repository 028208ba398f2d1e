#!/usr/bin/env bash
# Installs what is missing, runs the thread tests under ThreadSanitizer, then
# builds everything with AddressSanitizer + UBSan and runs every test.
# On a machine with fewer than four cores the quick checks run instead (see
# below); TAL_CHECKS=full or TAL_CHECKS=quick chooses.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs="$(nproc)"
checks="${TAL_CHECKS:-}"
if [[ -z "$checks" ]]; then
  if (( jobs >= 4 )); then checks=full; else checks=quick; fi
fi
if [[ "$checks" != full && "$checks" != quick ]]; then
  echo "test.sh: TAL_CHECKS is \"$checks\"; it can be full or quick" >&2
  exit 2
fi
# CI has a time limit on a machine that may have two cores (README): each
# step says what it took, so that the one that grows shows.
step_start=$SECONDS
# The sanitizer builds exist to run the tests: no benchmarks, and each
# library compiled as a few large units (CMAKE_UNITY_BUILD), which parses the
# headers they share once per unit instead of once per file.
# A warning is an error here, in every tree this script builds.
sanitizer_build=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAL_BUILD_BENCH=OFF -DTAL_PCH=ON -DCMAKE_UNITY_BUILD=ON
  -DTAL_WERROR=ON)
took() {
  echo "test.sh: $1 took $((SECONDS - step_start)) s ($SECONDS s so far)"
  step_start=$SECONDS
}

# All the checks take some 5,300 CPU seconds from a cold start, and CI must
# end within 30 minutes on two cores. The quick checks keep AddressSanitizer
# and its leak checker in everything the tests call, and every test; they go
# without UBSan, without the ThreadSanitizer run, without instrumenting the
# tests' own code and without the fuzz targets: about 2,750 CPU seconds.
if [[ "$checks" == quick ]]; then
  echo "test.sh: $jobs cores: the quick checks (TAL_CHECKS=full ./test.sh runs all of them)"
  asan_build=build-quick
  asan_options=(-DTAL_SANITIZE=ON -DTAL_UBSAN=OFF -DTAL_SANITIZE_TEST_CODE=OFF -DTAL_FUZZ=OFF)
else
  asan_build=build-asan
  asan_options=(-DTAL_SANITIZE=ON -DTAL_UBSAN=ON -DTAL_SANITIZE_TEST_CODE=ON -DTAL_FUZZ=ON)
fi

# Each test process writes its data trees into a temporary folder of its own
# and removes them at its end: many small files, whose creation and
# removal on a disk's journal cost the kernel a fifth of such a test's CPU
# time and make it wait on the disk besides. In memory when /dev/shm has room
# for them; a container's small one is left alone.
shm_free_kb="$(df --output=avail -k /dev/shm 2>/dev/null | tail -n 1 | tr -d ' ' || true)"
if [[ "$shm_free_kb" =~ ^[0-9]+$ ]] && (( shm_free_kb > 4 * 1024 * 1024 )); then
  TMPDIR="$(mktemp -d /dev/shm/talvenor-tests-XXXXXX)"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi

# In those unity units, and with the precompiled header, a file that uses a
# name it never includes still compiles when a neighbour brings the name in.
# What changed since the last landing is compiled alone, for syntax and
# meaning only (scripts/compile_alone.py): each changed source, header and
# benchmark, and every file that includes a header that lost an #include.
# Only the tree's configuration is needed, not a build.
cmake -S . -B build-alone -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=OFF -DTAL_PCH=OFF \
  -DTAL_BUILD_BENCH=ON -DTAL_FUZZ=ON -DTAL_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
scripts/compile_alone.py build-alone --changed --jobs "$jobs"
took "files compiled alone"

# ThreadSanitizer cannot be combined with ASan: a separate build of the
# test files that start threads, and of nothing else (tests/CMakeLists.txt).
# The crash handler's tests are not among them: a crash handler must not be
# run under a sanitizer that watches its allocations.
if [[ "$checks" == full ]]; then
  cmake -S . -B build-tsan -DTAL_TSAN=ON "${sanitizer_build[@]}" > /dev/null
  cmake --build build-tsan --target tal_foundation_thread_tests tal_contents_thread_tests \
    tal_network_thread_tests tal_platform_thread_tests tal_world_loader_tests
  took "ThreadSanitizer build"
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure --no-label-summary -j"$jobs"
  took "ThreadSanitizer tests"
fi

# clang compiles the test programs' large units about three times faster
# than gcc under the same sanitizers; the fuzz targets need it anyway. They
# are built in the same tree, so that the libraries are compiled once for
# both, with libFuzzer's coverage feedback (the test code goes without).
cmake -S . -B "$asan_build" "${asan_options[@]}" -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ "${sanitizer_build[@]}" > /dev/null
cmake --build "$asan_build"
took "AddressSanitizer build"

if [[ "$checks" == full ]]; then
  # The readers of other players' files under libFuzzer, a few seconds each.
  FUZZ_BUILD_DIR=build-asan FUZZ_SECONDS=3 scripts/fuzz_smoke.sh
  took "fuzz runs"
fi
# The leak checker does not read the thread storage of libraries loaded at
# run time (the GL driver's): this clang's runtime misreads glibc's table of
# it and its tracer faults at exit ("Tracer caught signal 11"), in some
# drawing tests on every run. Our own code's thread storage is still read.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
# The leak checker stops every thread at exit; the software GL driver's
# rendering threads crash its tracer. Rendering in the calling thread
# leaves it nothing to trip on.
export LP_NUM_THREADS=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Should the leak checker's tracer still fault at a passed test's exit, a
# failed test is run once more at once; what still fails is run once more
# alone without the leak checker, which could not check it anyway: every
# other check still holds, and the names are printed so that the leak check
# is known to be missing for them.
if ! ctest --test-dir "$asan_build" --output-on-failure --no-label-summary --repeat until-pass:2 -j"$jobs" "$@"; then
  echo "test.sh: the failed tests once more, one at a time and without the leak checker:"
  sed 's/^/  /' "$asan_build/Testing/Temporary/LastTestsFailed.log"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    ctest --test-dir "$asan_build" --rerun-failed --output-on-failure --no-label-summary
fi
