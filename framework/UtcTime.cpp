#include "framework/UtcTime.h"

#include <ctime>

namespace juce
{

std::string formatCurrentUtcTime()
{
    const std::time_t now = std::time (nullptr);
    std::tm utc {};

#if defined(_WIN32)
    gmtime_s (&utc, &now);
#else
    gmtime_r (&now, &utc);
#endif

    char text[50] = {};
    // %F and %T are numeric only, so the C locale in force cannot change the text.
    std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace juce
