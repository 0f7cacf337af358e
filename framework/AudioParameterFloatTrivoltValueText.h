#pragma once

#include <string>

namespace juce
{

/** The text of a frequency in Hz as the logarithmic-frequency unit shows it: "0" for none, a
    period below 0.3 Hz, then more or fewer decimals by band and "k" before the label above
    1000 Hz. Its band edges sit on frequencies the value text reaches only rarely, hence its own
    entry point. */
std::string formatFrequencyText (double frequency, const std::string& labelText);

} // namespace juce
