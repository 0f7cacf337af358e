#!/usr/bin/env bash
# A state saved by the Windows module restores the same sound in the Linux module, and a state
# the Linux module saves restores the same sound in the Windows module: for each case, the
# Windows module takes the parameter values and renders, the Linux module renders again from
# the state the Windows one saved, and the Windows module once more from the Linux one's state.
#   state-exchange.sh <linux tool> <linux module> <windows tool> <windows module> <emulator...>
set -euo pipefail

linux_tool=$1
linux_module=$2
windows_tool=$3
windows_module=$4
shift 4
emulator=("$@")

# A restored state must sound exactly as the settings it was saved from on the same platform.
same_platform_difference=0
# Every case must sound clearly unlike the default settings, or the state did not arrive at all.
smallest_difference_from_default=1e-2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wine gives every prefix the drive Z: for the Unix root. Naming a path on it directly spares a
# Wine process per path: on a machine busy with the other suites, starting winepath once failed
# ("ShellExecuteEx failed") and left its error message where the path belonged.
windows_path()
{
    local path=$1
    printf 'Z:%s' "${path//\//\\}"
}

render_on_linux()
{
    "$linux_tool" render "$linux_module" "$@"
}

render_on_windows()
{
    local arguments=() argument
    for argument in "$@"; do
        case "$argument" in
            /*) arguments+=("$(windows_path "$argument")") ;;
            *) arguments+=("$argument") ;;
        esac
    done
    "${emulator[@]}" "$windows_tool" render "$(windows_path "$windows_module")" "${arguments[@]}"
}

failures=0
fail()
{
    echo "FAIL: $*"
    failures=$((failures + 1))
}

render_on_linux - "$work/default.state" "$work/default.raw" "$work/default.txt"

# Normalised values in the host's order: input gain, amount, mode (choice / 19), low cut,
# cannon, high cut, oversampling (choice / 5); last, how far the two platforms' renders may lie
# apart. The C runtimes' single-precision sin, pow, exp and the like differ in the last bit, which
# most modes keep there; the "Cannon" mode's pair of peaking filters, up to 30 dB, magnifies it
# into the audio, still some 45 dB below the signal.
while read -r name input amount mode low tweak high quality platform_difference; do
    [ -n "$name" ] || continue
    values="$input $amount $mode $low $tweak $high $quality"
    case_dir="$work/$name"
    mkdir -p "$case_dir"

    # shellcheck disable=SC2086
    render_on_windows - "$case_dir/windows.state" "$case_dir/windows.raw" "$case_dir/windows.txt" $values
    render_on_linux "$case_dir/windows.state" "$case_dir/linux.state" "$case_dir/linux.raw" "$case_dir/linux.txt"
    render_on_windows "$case_dir/linux.state" "$case_dir/back.state" "$case_dir/back.raw" "$case_dir/back.txt"
    # shellcheck disable=SC2086
    render_on_linux - "$case_dir/direct.state" "$case_dir/direct.raw" "$case_dir/direct.txt" $values

    diff "$case_dir/windows.txt" "$case_dir/linux.txt" > /dev/null \
        || fail "$name: parameter values differ after Windows to Linux: $(diff "$case_dir/windows.txt" "$case_dir/linux.txt" | tr '\n' ' ')"
    diff "$case_dir/linux.txt" "$case_dir/back.txt" > /dev/null \
        || fail "$name: parameter values differ after Linux to Windows: $(diff "$case_dir/linux.txt" "$case_dir/back.txt" | tr '\n' ' ')"

    "$linux_tool" compare "$case_dir/direct.raw" "$case_dir/linux.raw" "$same_platform_difference" \
        || fail "$name: the Linux module sounds different with the Windows module's state than with the settings"
    "$linux_tool" compare "$case_dir/windows.raw" "$case_dir/back.raw" "$same_platform_difference" \
        || fail "$name: the Windows module sounds different with the Linux module's state than with the settings"
    "$linux_tool" compare "$case_dir/windows.raw" "$case_dir/linux.raw" "$platform_difference" \
        || fail "$name: the Windows and the Linux module sound different with the same settings"
    if "$linux_tool" compare "$work/default.raw" "$case_dir/linux.raw" "$smallest_difference_from_default" > /dev/null; then
        fail "$name: sounds like the default settings"
    fi
done <<'EOF_CASES'
red-crust-2x   0.8 0.6 0.0      0.3 0.5 0.7 0.2 1e-5
bruises-slew   0.7 0.9 0.368421 0.1 0.5 0.4 0.0 1e-5
cannon-capped  0.6 0.5 0.631579 0.2 0.8 0.9 0.4 5e-3
halberd-4x     0.9 0.3 0.684211 0.0 0.5 0.6 0.4 1e-5
unnamed-step   0.7 0.7 0.842105 0.0 0.5 1.0 0.0 1e-5
EOF_CASES

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "states carried between the Windows and the Linux module restore the same sound"
