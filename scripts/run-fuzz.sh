#!/usr/bin/env bash
# Builds the state fuzzer with clang (libFuzzer, ASan and UBSan) in build-fuzz and runs it for a
# bounded time from a seed corpus of chunks the processor and its VST3 component save themselves.
# Any crash, sanitizer report or leak fails the run. Usage: scripts/run-fuzz.sh [seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTRIVOLT_SANITIZER=address -DTRIVOLT_FUZZ=ON -DBUILD_TESTING=OFF -DTRIVOLT_BUILD_BENCHMARKS=OFF
cmake --build build-fuzz --parallel "$jobs" --target trivolt_state_fuzzer trivolt_state_seed_writer

corpus=build-fuzz/state-corpus
rm -rf "$corpus" build-fuzz/findings
mkdir -p build-fuzz/findings
build-fuzz/trivolt_state_seed_writer "$corpus"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
build-fuzz/trivolt_state_fuzzer "$corpus" -max_total_time="$seconds" -max_len=16384 -timeout=120 \
    -rss_limit_mb=2048 -artifact_prefix=build-fuzz/findings/ -print_final_stats=1
