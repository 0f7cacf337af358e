#!/usr/bin/env bash
# Builds the plug-in, its tests and its host-level tests, and runs them all through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"
# The on-screen editor tests need a display: without one, a virtual one on a free number serves.
if [ -z "${DISPLAY:-}" ]; then
    display_number_file=$(mktemp)
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp > "$display_number_file" 2> /dev/null &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid"; rm -f "$display_number_file"' EXIT
    for _ in $(seq 100); do [ -s "$display_number_file" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$display_number_file")"
fi

ctest --test-dir build --output-on-failure --parallel "$jobs"

# The whole suite once more under AddressSanitizer (with LeakSanitizer) and UndefinedBehavior-
# Sanitizer, the unit suite with its threading tests under ThreadSanitizer, and the state fuzzer.
# Each is a configuration of its own (JUCE compiled once in each); any report fails the run.
# No suppressions: the suite runs clean, JUCE's singletons included, since the test main shuts
# JUCE down before exit.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
sanitized=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVOLT_BUILD_BENCHMARKS=OFF)

cmake -S . -B build-asan "${sanitized[@]}" -DTRIVOLT_SANITIZER=address
cmake --build build-asan --parallel "$jobs" --target trivolt_unit_tests trivolt_host_tests
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

cmake -S . -B build-tsan "${sanitized[@]}" -DTRIVOLT_SANITIZER=thread
cmake --build build-tsan --parallel "$jobs" --target trivolt_unit_tests
ctest --test-dir build-tsan --output-on-failure --parallel "$jobs" --exclude-regex '^trivolt_host_tests'

bash scripts/run-fuzz.sh 60

# The Windows modules, cross-built, and their tests under Wine, wherever the MinGW-w64 cross
# compilers and Wine are installed (scripts/install-windows-dependencies.sh).
if command -v x86_64-w64-mingw32-g++-posix > /dev/null && command -v i686-w64-mingw32-g++-posix > /dev/null \
    && command -v wine > /dev/null; then
    bash scripts/build-windows.sh --test build
fi
