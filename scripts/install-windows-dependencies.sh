#!/usr/bin/env bash
# Installs what cross-building and testing the Windows modules needs on Debian 12: the MinGW-w64
# compilers, Wine (64- and 32-bit) with the OpenGL libraries without which Wine's DXGI, and so
# JUCE's first window, fails, icoutils, and static MinGW builds of libpng, libjpeg and
# GoogleTest. Debian ships no MinGW libpng or libjpeg, so those two are built from Debian's own
# source packages, fetched through a private apt source list that leaves the system's untouched.
# The builds are cached under .cache/windows-dependencies; a second run only checks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

triples=(x86_64-w64-mingw32 i686-w64-mingw32)
cache="$root/.cache/windows-dependencies"

packages=(
    cmake ninja-build dpkg-dev
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
    binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
    wine wine64 wine32:i386 xvfb xauth
    libgl1 libgl1-mesa-dri libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
    icoutils googletest
)

#==============================================================================
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    needs_update=1
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ] || [ -n "${needs_update:-}" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

#==============================================================================
# Debian's source packages, from the same archive the system installs from.
fetch_sources()
{
    local apt_dir="$cache/apt"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$cache/src"
    : > "$apt_dir/sources.list"

    # The main Debian archive's deb822 stanzas and one-line entries, turned into deb-src. The
    # security archive is left out: its pool may lack sources, and these libraries only decode
    # images the plug-in ships with (none, today).
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        awk -v RS= -v ORS='\n\n' '/URIs:[ \t]*[^ \t\n]*\/debian\/?(\n|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
            "$file" > "$apt_dir/sources.list.d/$(basename "$file")"
    done
    if [ -e /etc/apt/sources.list ]; then
        sed -n 's|^deb \(\(\[[^]]*\] \)\?[^ ]*/debian/\? .*\)$|deb-src \1|p' /etc/apt/sources.list >> "$apt_dir/sources.list"
    fi

    local options=(
        -o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache::Archives=$apt_dir/archives"
        -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
        -o "APT::Sandbox::User=root"
    )
    apt-get "${options[@]}" update -qq
    (cd "$cache/src" && apt-get "${options[@]}" source -qq "$@" > "$cache/src/unpack.log")
}

source_dir()
{
    [ -d "$cache/src" ] || return 0
    find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | sort | tail -n 1
}

if [ -z "$(source_dir libpng1.6)" ] || [ -z "$(source_dir libjpeg-turbo)" ]; then
    fetch_sources libpng1.6 libjpeg-turbo
fi

#==============================================================================
build_library()
{
    local triple=$1 name=$2 source=$3
    shift 3
    local prefix="$cache/$triple"
    local stamp="$prefix/.built-$name-$(basename "$source")"
    [ -e "$stamp" ] && return 0

    local build="$cache/build/$triple/$name"
    rm -rf "$build"
    mkdir -p "$build"
    cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triple.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "$@" > "$build.log" 2>&1 || { cat "$build.log"; return 1; }
    cmake --build "$build" >> "$build.log" 2>&1 || { cat "$build.log"; return 1; }
    cmake --install "$build" >> "$build.log" 2>&1 || { cat "$build.log"; return 1; }
    touch "$stamp"
}

for triple in "${triples[@]}"; do
    prefix="$cache/$triple"
    jpeg_source=$(source_dir libjpeg-turbo)

    build_library "$triple" libjpeg "$jpeg_source" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF

    # JUCE reads libjpeg's internals (JPEG_INTERNALS), which the install leaves out. And with
    # windows.h included first, jconfig.h skips its boolean typedef because rpcndr.h has one in
    # the global namespace, while JUCE, including jpeglib.h inside a namespace of its own, wants
    # the name there: the typedef is made unconditional (the same unsigned char as rpcndr.h's).
    cp "$jpeg_source/jpegint.h" "$prefix/include/"
    sed -i 's|^#ifndef __RPCNDR_H__ .*$|#if 1 /* boolean inside any namespace jpeglib.h is read in */|' \
        "$prefix/include/jconfig.h"

    build_library "$triple" libpng "$(source_dir libpng1.6)" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
        -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triple/include"

    build_library "$triple" googletest /usr/src/googletest \
        -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF
done
