#pragma once

// The few <dlfcn.h> calls the test suites make, on Windows' loader, so that tests reaching for
// a Linux library (Xlib's error handler) compile for Windows and simply find no such library.

#include <windows.h>

#define RTLD_LAZY 0x0001
#define RTLD_NOW 0x0002
#define RTLD_LOCAL 0x0000
#define RTLD_GLOBAL 0x0100

inline void* dlopen (const char* file, int)
{
    return (void*) LoadLibraryA (file);
}

inline void* dlsym (void* library, const char* name)
{
    return (void*) GetProcAddress ((HMODULE) library, name);
}

inline int dlclose (void* library)
{
    return FreeLibrary ((HMODULE) library) ? 0 : 1;
}
