#!/usr/bin/env bash
# Checks a built Windows VST3 module as a host and Windows Explorer see it from outside: its
# machine type, its exported entry points, that it needs no DLL beyond Windows' own, and its
# version resource.
#   check-module.sh <x86_64|x86> <objdump> <module file>
set -euo pipefail

architecture=$1
objdump=$2
module=$3

failures=0
fail()
{
    echo "FAIL: $*"
    failures=$((failures + 1))
}

#==============================================================================
case "$architecture" in
    x86_64)
        expected_format="pei-x86-64"
        expected_exports="ExitDll GetPluginFactory InitDll"
        ;;
    x86)
        expected_format="pei-i386"
        # GetPluginFactory@0 is the stdcall name MinGW gives the function itself;
        # _GetPluginFactory@0 is how an MSVC-built module shows it.
        expected_exports="ExitDll GetPluginFactory GetPluginFactory@0 InitDll _GetPluginFactory@0"
        ;;
    *)
        echo "unknown architecture '$architecture'" >&2
        exit 2
        ;;
esac

headers=$("$objdump" -p "$module")

format=$("$objdump" -f "$module" | sed -n 's/.*file format \(.*\)$/\1/p')
[ "$format" = "$expected_format" ] || fail "file format is '$format', expected '$expected_format'"

# The name table lists every exported name, sorted; anything beyond the entry points would mean
# the linker exported the module's internals.
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$headers" \
    | sed -n 's/^[[:space:]]*\[ *[0-9]*\] \(.*\)$/\1/p' | sort | tr '\n' ' ' | sed 's/ $//')
[ "$exports" = "$expected_exports" ] || fail "exports are '$exports', expected '$expected_exports'"

# Every name of GetPluginFactory must lead to the same function. objdump numbers the names by
# their index into the address table.
address_of()
{
    local index
    index=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$headers" \
        | sed -n "s/^[[:space:]]*\[ *\([0-9]*\)\] $1\$/\1/p")
    [ -n "$index" ] || return 0
    sed -n '/^Export Address Table -- /,/^$/p' <<< "$headers" \
        | sed -n "s/^[[:space:]]*\[ *$index\] +base\[ *[0-9]*\] \([0-9a-f]*\) Export RVA\$/\1/p"
}
factory_addresses=$(for name in $expected_exports; do
    case "$name" in *GetPluginFactory*) address_of "$name" ;; esac
done | sort -u)
[ "$(wc -l <<< "$factory_addresses")" -eq 1 ] && [ -n "$factory_addresses" ] \
    || fail "the names of GetPluginFactory lead to different addresses: $(tr '\n' ' ' <<< "$factory_addresses")"

# The C and C++ runtimes, winpthread and the image libraries are linked in: a module that
# imports one of their DLLs does not load on a machine without MinGW.
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$headers")
[ -n "$imports" ] || fail "no imported DLLs found"
foreign=$(grep -Ei '^(lib.*|zlib.*|.*gcc.*|.*stdc\+\+.*|.*pthread.*)\.dll$' <<< "$imports" || true)
[ -z "$foreign" ] || fail "imports non-system DLLs: $(tr '\n' ' ' <<< "$foreign")"

#==============================================================================
# The version resource (type 16): VS_FIXEDFILEINFO starts with the signature 0xFEEF04BD, followed
# by the structure version and then the file and product versions as two 32-bit words each,
# the high word of each holding the first two of its four numbers.
resource=$(mktemp)
trap 'rm -f "$resource"' EXIT
wrestool --extract --raw --type=16 "$module" > "$resource"
[ -s "$resource" ] || fail "no version resource"

words=$(od -An -v -tx4 -w4 "$resource" | tr -d ' ')
fixed=$(grep -A 5 -m 1 '^feef04bd$' <<< "$words" | tail -n 4 | tr '\n' ' ' | sed 's/ $//')
version_of()
{
    local high=$((16#$1)) low=$((16#$2))
    echo "$((high >> 16)).$((high & 0xffff)).$((low >> 16)).$((low & 0xffff))"
}
read -r file_high file_low product_high product_low <<< "$fixed"
file_version=$(version_of "$file_high" "$file_low")
product_version=$(version_of "$product_high" "$product_low")
[ "$file_version" = "0.0.30.242" ] || fail "numeric file version is $file_version, expected 0.0.30.242"
[ "$product_version" = "0.0.0.0" ] || fail "numeric product version is $product_version, expected 0.0.0.0"

# The string table is UTF-16: each key is followed by its value.
strings_in_resource=$(strings -el "$resource")
while IFS='|' read -r key expected; do
    value=$(grep -A 1 -x -m 1 "$key" <<< "$strings_in_resource" | tail -n +2)
    [ "$value" = "$expected" ] || fail "$key is '$value', expected '$expected'"
done <<'EOF'
CompanyName|Trivolt
FileDescription|Trivolt Vosk Distortion
FileVersion|30.242
ProductName|Trivolt Vosk Distortion
ProductVersion|30.242
EOF

#==============================================================================
if [ "$failures" -gt 0 ]; then
    echo "$module: $failures check(s) failed"
    exit 1
fi
echo "$module: format, exports, imports and version resource as expected"
