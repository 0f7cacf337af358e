#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace trivolt::test
{

/** The parameters' indices, in the order the processor adds them and a host lists them; a hosted
    instance has JUCE's bypass after them. */
enum ParameterIndex
{
    inputGainIndex,
    amountIndex,
    modeIndex,
    lowCutIndex,
    tweakIndex,
    highCutIndex,
    qualityIndex,
    bypassIndex
};

/** The normalised "Mode" value of a choice index: index / 19 of its twenty steps. */
constexpr float modeValue (int index) { return (float) index / 19.0f; }

/** The normalised "Oversampling" value of a choice index: index / 5 of its six steps. */
constexpr float qualityValue (int index) { return (float) index / 5.0f; }

/** The normalised "Oversampling" value that selects a factor from 1 to 32. */
constexpr float qualityValueForFactor (int factor)
{
    int index = 0;
    for (int f = factor; f > 1; f /= 2)
        ++index;
    return qualityValue (index);
}

/** The names of the fourteen modes, by choice index. */
inline const char* const modeNames[] = { "Red crust",  "Phobos",  "Deimos",  "Cratered", "God of iron",
                                         "Battle axe", "Scarred", "Bruises", "Rusty",    "Steel pain",
                                         "Crunch",     "Shatter", "Cannon",  "Halberd" };

//==============================================================================
/** The seven normalised parameter values, in parameter order. */
using ParameterValues = std::array<float, 7>;

/** The values of a new instance. */
inline const ParameterValues defaultParameterValues { 0.68f, 0.33f, modeValue (3), 0.0f, 0.5f, 1.0f, 0.0f };

/** Mode "Bruises" at 2x, with every control away from its default, so that each stage sounds
    different from a new instance. */
inline const ParameterValues distantParameterValues { 0.9f, 0.8f, modeValue (7), 0.3f, 0.2f, 0.4f, 0.2f };

/** Sets the first seven parameters without telling anyone; a hosted instance hands them to the
    plug-in with its next block, as automation does. */
inline void setParameterValues (juce::AudioProcessor& processor, const ParameterValues& values)
{
    const auto& parameters = processor.getParameters();

    for (size_t i = 0; i < values.size(); ++i)
        parameters[(int) i]->setValue (values[i]);
}

inline ParameterValues getParameterValues (const juce::AudioProcessor& processor)
{
    ParameterValues values {};
    const auto& parameters = processor.getParameters();

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = parameters[(int) i]->getValue();

    return values;
}

} // namespace trivolt::test
