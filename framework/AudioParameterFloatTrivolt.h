#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace juce
{

/**
    The framework's parameter: to JUCE and the host a float running continuously from 0 to 1,
    beside which it keeps what the product needs to show and interpret that value: a display
    range, a unit type with its label and, for a list parameter, the names of its steps.
*/
class AudioParameterFloatTrivolt : public AudioParameterFloat
{
public:
    /** The unit type of a list parameter, whose value stands for one of stepCount steps. */
    static constexpr int listUnitType = 10;

    /** A continuous parameter with a display range and a unit; an empty label text takes the
        unit type's default label. */
    AudioParameterFloatTrivolt (const String& parameterID,
                                const String& parameterName,
                                float minimum,
                                float maximum,
                                float defaultNormalisedValue,
                                int unit,
                                const std::string& labelText);

    /** A list parameter of stepCount steps, the first of them named by stepNames. */
    AudioParameterFloatTrivolt (const String& parameterID,
                                const String& parameterName,
                                float minimum,
                                float maximum,
                                int defaultIndex,
                                const std::vector<std::string>& stepNames,
                                int numberOfSteps);

    ~AudioParameterFloatTrivolt() override;

    /** The step of the current value, for a list parameter; 0 otherwise. */
    int getChoiceIndex() const noexcept;

    /** The step that the given normalised value stands for, for a list parameter; 0 otherwise. */
    int getChoiceIndexForValue (float normalisedValue) const noexcept;

    int getStepCount() const noexcept { return stepCount; }
    float getNormalisedDefault() const noexcept { return normalisedDefault; }
    std::vector<std::string> getChoiceNames() const { return choiceNames; }

    void setUnitLabel (const std::string& labelText);

    /** The text the user sees for a normalised value: a number with its unit, "OFF", a name
        from the list or a duration. */
    std::string formatValue (float normalisedValue) const;

    /** A number of seconds (at least a microsecond) as a count of its largest whole time unit. */
    std::string formatDuration (double seconds) const;

    //==============================================================================
    int unitType = 0;
    float normalisedDefault = 0.0f;
    int stepCount = 0;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    std::vector<std::string> choiceNames;
    String unitLabel;

private:
    static AudioParameterFloatAttributes makeAttributes (const AudioParameterFloatTrivolt* parameter);
    static String defaultLabelFor (int unit);

    std::string formatListStep (float normalisedValue) const;
    std::string formatLinear (float normalisedValue, const std::string& labelText) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParameterFloatTrivolt)
};

} // namespace juce
