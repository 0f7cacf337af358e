#pragma once

// Force-included into the Windows builds of the test suites: the POSIX calls they use that the
// Windows C runtime spells differently. (MinGW declares gmtime_r and localtime_r itself once
// _POSIX_THREAD_SAFE_FUNCTIONS is defined, which the build does.)

#ifdef __cplusplus

#include <cstdlib>

inline int setenv (const char* name, const char* value, int overwrite)
{
    if (overwrite == 0 && std::getenv (name) != nullptr)
        return 0;

    return _putenv_s (name, value) == 0 ? 0 : -1;
}

// An empty value removes the variable from the C runtime's environment.
inline int unsetenv (const char* name)
{
    return _putenv_s (name, "") == 0 ? 0 : -1;
}

#endif
