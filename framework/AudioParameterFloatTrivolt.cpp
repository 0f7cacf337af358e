/*
 * Builds parameters that the host sees only as a plain 0..1 value, while each object keeps its own
 * display range, unit type, label and, for lists, step names. The base class is built first. The
 * constructor bodies then fill in these fields, set the starting value and record the normalised
 * default. The value-to-text function from makeAttributes holds the parameter's address and calls
 * formatValue, which reads those fields. getChoiceIndexForValue turns a normalised value into a
 * list step and guards against values a host may send outside 0..1.
 */
#include "framework/AudioParameterFloatTrivolt.h"

#include <cmath>
#include <limits>

namespace juce
{

namespace
{
    // Spreads the steps evenly over 0..1. For example, index 2 of 5 steps gives 2 / 4 = 0.5. One
    // step or none gives 0, which avoids a division by zero.
    float normalisedDefaultForIndex (int defaultIndex, int numberOfSteps) noexcept
    {
        return numberOfSteps > 1 ? (float) defaultIndex / (float) (numberOfSteps - 1) : 0.0f;
    }

    // The host sees every parameter as a plain 0..1 value; the display range lives in the
    // value text only.
    NormalisableRange<float> normalisedRange() { return { 0.0f, 1.0f, 0.0f, 1.0f, false }; }
} // namespace

//==============================================================================
AudioParameterFloatTrivolt::AudioParameterFloatTrivolt (const String& parameterID,
                                                        const String& parameterName,
                                                        float minimum,
                                                        float maximum,
                                                        float defaultNormalisedValue,
                                                        int unit,
                                                        const std::string& labelText)
    : AudioParameterFloat (ParameterID { parameterID, 0 },
                           parameterName,
                           normalisedRange(),
                           defaultNormalisedValue,
                           makeAttributes (this))
{
    unitType = unit;
    minValue = minimum;
    maxValue = maximum;
    // An empty label falls back to the unit's default, so unit type 4 gets "dB".
    setUnitLabel (labelText.empty() ? defaultLabelFor (unit).toStdString() : labelText);
    // Puts the parameter at its default through the normal host path. normalisedDefault then keeps
    // a copy of that value for getNormalisedDefault.
    setValueNotifyingHost (defaultNormalisedValue);
    normalisedDefault = defaultNormalisedValue;
}

AudioParameterFloatTrivolt::AudioParameterFloatTrivolt (const String& parameterID,
                                                        const String& parameterName,
                                                        float minimum,
                                                        float maximum,
                                                        int defaultIndex,
                                                        const std::vector<std::string>& stepNames,
                                                        int numberOfSteps)
    : AudioParameterFloat (ParameterID { parameterID, 0 },
                           parameterName,
                           normalisedRange(),
                           normalisedDefaultForIndex (defaultIndex, numberOfSteps),
                           makeAttributes (this))
{
    unitType = listUnitType;
    minValue = minimum;
    maxValue = maximum;
    stepCount = numberOfSteps;
    choiceNames = stepNames;

    // This is the same value the base class received, so the starting value and the stored default
    // match.
    const auto defaultValue = normalisedDefaultForIndex (defaultIndex, numberOfSteps);
    setValueNotifyingHost (defaultValue);
    normalisedDefault = defaultValue;
}

AudioParameterFloatTrivolt::~AudioParameterFloatTrivolt() = default;

AudioParameterFloatAttributes AudioParameterFloatTrivolt::makeAttributes (const AudioParameterFloatTrivolt* parameter)
{
    // Only the address is taken here, before the parameter is built; the text is asked for later.
    // The host's requested maximum length is ignored: the text is the same whatever it asks.
    return AudioParameterFloatAttributes().withStringFromValueFunction (
        [parameter] (float normalisedValue, int) { return String (parameter->formatValue (normalisedValue)); });
}

//==============================================================================
int AudioParameterFloatTrivolt::getChoiceIndex() const noexcept
{
    // The range is 0..1, so get() already returns the normalised value here.
    return getChoiceIndexForValue (get());
}

int AudioParameterFloatTrivolt::getChoiceIndexForValue (float normalisedValue) const noexcept
{
    // A parameter that is not a list, or a list of fewer than two steps, only ever has step 0.
    if (unitType != listUnitType || stepCount <= 1)
        return 0;

    // Rounds to the nearest step. With 5 steps, 0.6 gives round(2.4) = 2 and 0.63 gives
    // round(2.52) = 3.
    const auto step = std::round ((float) (stepCount - 1) * normalisedValue);

    // A host can hand over any float; a step that is no number or beyond int must not become
    // an arbitrary index.
    if (! (std::abs (step) < (float) std::numeric_limits<int>::max()))
        return step > 0.0f ? std::numeric_limits<int>::max() : (step < 0.0f ? std::numeric_limits<int>::min() : 0);

    // At this point the step is a finite whole number inside the int range, so the cast is well
    // defined.
    return (int) step;
}

void AudioParameterFloatTrivolt::setUnitLabel (const std::string& labelText)
{
    // The label text is read as UTF-8.
    unitLabel = String::fromUTF8 (labelText.c_str());
}

String AudioParameterFloatTrivolt::defaultLabelFor (int unit)
{
    // Any unit type not listed here gets an empty label. Types 4 and 5 share "dB", and ":1" is
    // appended without a space when a ratio is formatted.
    switch (unit)
    {
        case 2: return "%";
        case 4:
        case 5: return "dB";
        case 6: return "Hz";
        case 9: return "oct";
        case 12: return ":1";
        default: return {};
    }
}

} // namespace juce
