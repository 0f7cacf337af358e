#include "framework/FixedPointText.h"

#include <array>
#include <charconv>

namespace juce
{

std::string formatFixedPoint (double value, int decimals)
{
    // Wide enough for the largest double in fixed notation: a sign, 309 digits, the point and
    // the few decimals callers ask for.
    std::array<char, 400> buffer;
    const auto written = std::to_chars (buffer.data(), buffer.data() + buffer.size(), value,
                                        std::chars_format::fixed, decimals);

    if (written.ec != std::errc())
        return {};

    return std::string (buffer.data(), written.ptr);
}

} // namespace juce
