#!/usr/bin/env bash
# The test command: builds the plug-in and every test, and runs them all through CTest, in the
# plain Release build and again under the sanitizers, then fuzzes the state reader and builds and
# tests the Windows modules under Wine. Any failure or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
stage_started=$SECONDS
stage_done()
{
    echo "== $1: $((SECONDS - stage_started)) s (total $((SECONDS - started)) s)"
    stage_started=$SECONDS
}

bash scripts/install-dependencies.sh
bash scripts/install-windows-dependencies.sh
stage_done "dependencies"

jobs=$(nproc)

#==============================================================================
# The on-screen editor tests need a display.
source scripts/ensure-display.sh
ensure_display

#==============================================================================
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"
stage_done "Release build and tests"

# The whole suite once more under AddressSanitizer (with LeakSanitizer) and UndefinedBehavior-
# Sanitizer, and under ThreadSanitizer. Each is a configuration of its own (JUCE compiled once in
# each). No suppressions: the suite runs clean, JUCE's singletons included, since the test main
# shuts JUCE down before exit.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
sanitized=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIVOLT_BUILD_BENCHMARKS=OFF)

sanitizer_pass()
{
    local sanitizer=$1 build=$2
    shift 2
    cmake -S . -B "$build" "${sanitized[@]}" -DTRIVOLT_SANITIZER="$sanitizer"
    cmake --build "$build" --parallel "$jobs" --target trivolt_unit_tests trivolt_host_tests
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" "$@"
    stage_done "$sanitizer sanitizer build and tests"
}

sanitizer_pass address build-asan
# ThreadSanitizer looks at what threads share. The costliest tests drive the plug-in from one
# thread only, so they give it nothing to look at, and the other passes run them (under it, the
# processing grid alone would take minutes).
sanitizer_pass thread build-tsan \
    --exclude-regex '^(HostProcessing\.|Robustness\.(HostileInput|SilenceAfterLoudInput))'

bash scripts/run-fuzz.sh 60
stage_done "state fuzzer"

# The Windows modules, cross-built, and their tests under Wine.
bash scripts/build-windows.sh --test build
stage_done "Windows modules and their tests"
