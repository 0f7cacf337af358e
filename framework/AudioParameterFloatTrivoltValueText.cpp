#include "framework/AudioParameterFloatTrivolt.h"

namespace juce
{

// Placeholder until the unit formats land: a plain number and the label.
std::string AudioParameterFloatTrivolt::formatValue (float normalisedValue) const
{
    return (String (normalisedValue, 3) + " " + unitLabel).toStdString();
}

std::string AudioParameterFloatTrivolt::formatDuration (double seconds) const
{
    return String (seconds).toStdString() + " sec";
}

} // namespace juce
