#pragma once

#include <clocale>
#include <initializer_list>
#include <string>

namespace trivolt::test
{

/** Switches the process's C locale to one that writes numbers with a decimal comma, as a host
    running in such a language may do, and puts the previous locale back when it goes.
    isActive() tells whether this machine has such a locale at all. */
class ScopedDecimalCommaLocale
{
public:
    ScopedDecimalCommaLocale()
        : previous (std::setlocale (LC_ALL, nullptr))
    {
        // POSIX names first, then the names the Windows C runtime knows.
        for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "de-DE" })
        {
            if (std::setlocale (LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',')
            {
                active = true;
                return;
            }
        }

        std::setlocale (LC_ALL, previous.c_str());
    }

    ~ScopedDecimalCommaLocale() { std::setlocale (LC_ALL, previous.c_str()); }

    ScopedDecimalCommaLocale (const ScopedDecimalCommaLocale&) = delete;
    ScopedDecimalCommaLocale& operator= (const ScopedDecimalCommaLocale&) = delete;

    bool isActive() const noexcept { return active; }

private:
    std::string previous;
    bool active = false;
};

} // namespace trivolt::test
