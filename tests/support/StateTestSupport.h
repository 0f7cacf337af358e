#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace trivolt::test
{

/** The seven normalised parameter values, in parameter order. */
using ParameterValues = std::array<float, 7>;

/** The values of a new instance. */
inline const ParameterValues defaultParameterValues { 0.68f, 0.33f, 3.0f / 19.0f, 0.0f, 0.5f, 1.0f, 0.0f };

/** Mode "Bruises" at 2x, with every control away from its default, so that each stage sounds
    different from a new instance. */
inline const ParameterValues distantParameterValues { 0.9f, 0.8f, 7.0f / 19.0f, 0.3f, 0.2f, 0.4f, 0.2f };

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

inline std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

/** Runs one stereo block of a tone (frequency in radians per sample) through the processor. */
inline juce::AudioBuffer<float> processTone (juce::AudioProcessor& processor,
                                             float frequency,
                                             int numSamples = 512)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        buffer.setSample (0, i, 0.7f * std::sin (frequency * (float) i));
        buffer.setSample (1, i, 0.4f * std::cos (frequency * (float) i));
    }

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    return buffer;
}

inline bool isAllFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

/** Expects two blocks to hold the same samples, bit for bit. */
inline void expectSameAudio (const juce::AudioBuffer<float>& actual,
                             const juce::AudioBuffer<float>& expected,
                             const std::string& context)
{
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels()) << context;
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples()) << context;

    for (int channel = 0; channel < actual.getNumChannels(); ++channel)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ (bitsOf (actual.getSample (channel, i)), bitsOf (expected.getSample (channel, i)))
                << context << ", channel " << channel << ", sample " << i << ": "
                << actual.getSample (channel, i) << " instead of " << expected.getSample (channel, i);
}

} // namespace trivolt::test
