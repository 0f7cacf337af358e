# Shared by the two Windows toolchain files, which set TRIVOLT_MINGW_TRIPLE first. Debian's
# MinGW-w64 compilers come in a win32-threads and a posix-threads flavour; only the posix one has
# std::thread and std::mutex, which JUCE needs.
set (CMAKE_SYSTEM_NAME Windows)

set (CMAKE_C_COMPILER   ${TRIVOLT_MINGW_TRIPLE}-gcc-posix)
set (CMAKE_CXX_COMPILER ${TRIVOLT_MINGW_TRIPLE}-g++-posix)
set (CMAKE_RC_COMPILER  ${TRIVOLT_MINGW_TRIPLE}-windres)

# libpng, libjpeg and GoogleTest built for this target by scripts/install-windows-dependencies.sh.
get_filename_component (TRIVOLT_REPOSITORY_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set (TRIVOLT_WINDOWS_DEPENDENCIES "${TRIVOLT_REPOSITORY_ROOT}/.cache/windows-dependencies/${TRIVOLT_MINGW_TRIPLE}")

set (CMAKE_FIND_ROOT_PATH /usr/${TRIVOLT_MINGW_TRIPLE} "${TRIVOLT_WINDOWS_DEPENDENCIES}")
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The module must load on a bare Windows: libgcc, libstdc++ and winpthread go inside it.
set (CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set (CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set (CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine, in a prefix of the project's own rather than the user's ~/.wine.
# One 64-bit prefix serves both modules. 64-bit programs go straight to Wine's 64-bit loader:
# Debian's wine command tries the 32-bit loader first, which fails outright on kernels that
# cannot execute 32-bit programs. No Mono or Gecko: nothing here needs .NET or a web view.
if (CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    find_program (TRIVOLT_WINE_LOADER wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
else()
    find_program (TRIVOLT_WINE_LOADER wine NO_CMAKE_FIND_ROOT_PATH)
endif()

set (CMAKE_CROSSCOMPILING_EMULATOR
    env "WINEPREFIX=${TRIVOLT_REPOSITORY_ROOT}/.cache/wine" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    "${TRIVOLT_WINE_LOADER}")
