#!/usr/bin/env bash
# Builds everything (tests and benchmarks included) and runs every test; then, with
# clang, the tests again under AddressSanitizer and UndefinedBehaviorSanitizer and
# the fuzz targets briefly over their seeds, and the threaded parts under ThreadSanitizer.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"

tools/setup.sh
jobs="${JOBS:-$(nproc)}"
source tools/compiler-cache.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DZANTOR_BENCH=ON \
  -DZANTOR_TEST_SHARDS=ON "${compiler_cache[@]}"
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

if command -v clang++ >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DZANTOR_BENCH=OFF -DZANTOR_SANITIZE=address,undefined \
    -DZANTOR_TEST_SHARDS=ON -DZANTOR_GTEST_FILTER='-WindowHostTest.*:WindowInputTest.*:WindowTextInputTest.*' \
    "${compiler_cache[@]}"
  cmake --build build-sanitize -j"$jobs" --target platform_tests zantor-sample-service \
    ValueJsonFuzz PropertyListFuzz ModelBuilderFuzz \
    PictureHeaderFuzz XmppStanzaFuzz HtmlNestingFuzz
  # Within the time budget: the platform tests and the fuzz targets (app and chat tests: by hand).
  # The window tests (the window's own and its input's) stay out: SDL's video drivers
  # leak from modules unloaded before the leak check, which no suppression can name.
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -E "^app_tests\.|^chat_tests$"
  # The parts that run on several threads, under ThreadSanitizer.
  CC=clang CXX=clang++ cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DZANTOR_BENCH=OFF -DZANTOR_FUZZ=OFF -DZANTOR_SANITIZE=thread \
    "${compiler_cache[@]}"
  cmake --build build-tsan -j"$jobs" --target thread_tests
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/sanitizers/tsan.supp" \
    build-tsan/tests/thread_tests
fi
