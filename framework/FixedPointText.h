#pragma once

#include <string>

namespace juce
{

/** A number in fixed notation with the given decimals, as printf's "%.Nf" writes it in the "C"
    locale, whatever locale the host process runs in: saved states and value texts must read the
    same everywhere. */
std::string formatFixedPoint (double value, int decimals);

} // namespace juce
