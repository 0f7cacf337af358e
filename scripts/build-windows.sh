#!/usr/bin/env bash
# Cross-builds the Windows VST3 modules, 64-bit and 32-bit, and puts both into one bundle,
#   build-windows/Trivolt Vosk Distortion.vst3/Contents/{x86_64-win,x86-win}/Trivolt Vosk Distortion.vst3
#
#   build-windows.sh                      the two modules
#   build-windows.sh --test <linux build> also the test programs, and runs them under Wine; the
#                                         Linux build (scripts/run-tests.sh's) is the other side
#                                         of the state exchange test
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

linux_build=""
if [ "${1:-}" = "--test" ]; then
    [ -n "${2:-}" ] || { echo "usage: $0 [--test <linux build directory>]" >&2; exit 2; }
    linux_build=$(cd "$2" && pwd)
fi

bash scripts/install-windows-dependencies.sh

jobs=$(nproc)
output="$root/build-windows"
product="Trivolt Vosk Distortion"
architectures=(x86_64-win:x86_64-w64-mingw32 x86-win:i686-w64-mingw32)

#==============================================================================
# The test programs' test lists are read under Wine while they build, so the prefix comes first.
# A crashing test ends at once instead of waiting in Wine's debugger.
wine_run()
{
    env WINEPREFIX="$root/.cache/wine" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= wine "$@"
}

if [ -n "$linux_build" ]; then
    wine_run wineboot --init
    for key in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
               'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug'; do
        wine_run reg add "$key" /v Debugger /d '' /f > /dev/null
    done
fi

#==============================================================================
for architecture in "${architectures[@]}"; do
    folder=${architecture%%:*}
    triple=${architecture##*:}
    build="$output/$folder"

    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triple.cmake" \
        -DBUILD_TESTING="$([ -n "$linux_build" ] && echo ON || echo OFF)" \
        -DTRIVOLT_LINUX_BUILD_DIR="$linux_build"

    if [ -n "$linux_build" ]; then
        cmake --build "$build" --parallel "$jobs"
    else
        cmake --build "$build" --parallel "$jobs" --target TrivoltVoskDistortion_VST3
    fi

    mkdir -p "$output/$product.vst3/Contents/$folder"
    cp "$build/TrivoltVoskDistortion_artefacts/Release/VST3/$product.vst3/Contents/$folder/$product.vst3" \
        "$output/$product.vst3/Contents/$folder/"
done

echo "Windows bundle: $output/$product.vst3"

#==============================================================================
# The editor tests open real windows, which Wine draws on an X display: one display for both
# runs, and a Wine started afresh on it (the build ran Wine without one).
if [ -n "$linux_build" ]; then
    env WINEPREFIX="$root/.cache/wine" wineserver -w
    xvfb-run -a bash -c '
        status=0
        for build in "${@:2}"; do
            ctest --test-dir "$build" --output-on-failure --parallel "$1" --timeout 300 || status=1
        done
        exit $status' run-windows-tests "$jobs" "$output/x86_64-win" "$output/x86-win"
fi
