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

# The cross build takes the same Debian JUCE and build tools as the Linux one, so a fresh machine
# needs those first; the Windows side adds its compilers, libraries and Wine.
bash scripts/install-dependencies.sh
bash scripts/install-windows-dependencies.sh

jobs=$(nproc)
output="$root/build-windows"
product="Trivolt Vosk Distortion"
architectures=(x86_64-win:x86_64-w64-mingw32 x86-win:i686-w64-mingw32)

#==============================================================================
# Some kernels cannot execute 32-bit programs at all, and there 32-bit Wine cannot start. Only
# trying one tells; the 32-bit dynamic loader, which Wine's 32-bit half brings along, serves.
can_run_32_bit_programs()
{
    /lib/ld-linux.so.2 --version > /dev/null 2>&1
}

run_32_bit_tests=""
if [ -n "$linux_build" ] && can_run_32_bit_programs; then
    run_32_bit_tests=1
fi

# Wine's 64-bit loader, called directly: Debian's wine command starts the 32-bit one first.
wine64_loader=$(command -v wine64 || echo /usr/lib/wine/wine64)

wine64_run()
{
    env WINEPREFIX="$root/.cache/wine" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= "$wine64_loader" "$@"
}

#==============================================================================
# The test programs' test lists are read under Wine while they build, so the prefix comes first.
# A crashing test ends at once instead of waiting in Wine's debugger.
if [ -n "$linux_build" ]; then
    wine64_run wineboot --init
    for key in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
               'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug'; do
        wine64_run reg add "$key" /v Debugger /d '' /f > /dev/null
    done
fi

#==============================================================================
test_builds=()
for architecture in "${architectures[@]}"; do
    folder=${architecture%%:*}
    triple=${architecture##*:}
    build="$output/$folder"

    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triple.cmake" \
        -DBUILD_TESTING="$([ -n "$linux_build" ] && echo ON || echo OFF)" \
        -DTRIVOLT_LINUX_BUILD_DIR="$linux_build"

    if [ -n "$linux_build" ] && { [ "$folder" = x86_64-win ] || [ -n "$run_32_bit_tests" ]; }; then
        cmake --build "$build" --parallel "$jobs"
        test_builds+=("$build")
    else
        cmake --build "$build" --parallel "$jobs" --target TrivoltVoskDistortion_VST3
    fi

    mkdir -p "$output/$product.vst3/Contents/$folder"
    cp "$build/TrivoltVoskDistortion_artefacts/Release/VST3/$product.vst3/Contents/$folder/$product.vst3" \
        "$output/$product.vst3/Contents/$folder/"
done

echo "Windows bundle: $output/$product.vst3"
[ -n "$linux_build" ] || exit 0

#==============================================================================
# The editor tests open real windows, which Wine draws on an X display: the caller's (the test
# command starts one), or one of its own. Wine is started afresh on it (the build ran without one).
env WINEPREFIX="$root/.cache/wine" wineserver -w

source scripts/ensure-display.sh
ensure_display

status=0
for build in "${test_builds[@]}"; do
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 900 || status=1
done

# Where 32-bit programs cannot run, the 32-bit module is still checked from outside.
if [ -z "$run_32_bit_tests" ]; then
    ctest --test-dir "$output/x86-win" --output-on-failure -R '^WindowsModule\.Format' || status=1
    echo
    echo "NOTE: this kernel cannot execute 32-bit programs, so 32-bit Wine cannot start here: the"
    echo "32-bit Windows test suites did not run. The 32-bit module was built, and its exports, imports"
    echo "and version resource were checked."
fi
exit $status
