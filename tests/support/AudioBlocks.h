#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace trivolt::test
{

/** Runs one block through the processor, as a host's audio callback does, without MIDI. */
inline void process (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

/** Runs one block through the processor as a host's audio callback does while its bypass is on. */
inline void processBypassed (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);
}

/** One silent stereo sample through the block loop, which takes up and clears a pending update. */
inline void runOneSample (juce::AudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.clear();
    process (processor, buffer);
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

    process (processor, buffer);
    return buffer;
}

//==============================================================================
/** The largest magnitude in the buffer, or infinity when any sample is not finite. */
inline float peakOrInfinity (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = buffer.getSample (channel, i);
            if (! std::isfinite (sample))
                return std::numeric_limits<float>::infinity();
            peak = std::max (peak, std::abs (sample));
        }

    return peak;
}

/** The RMS level of length samples from start on, over every channel. */
inline double rootMeanSquare (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    double sum = 0.0;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = start; i < start + length; ++i)
            sum += juce::square ((double) buffer.getSample (channel, i));

    const auto count = buffer.getNumChannels() * length;
    return count > 0 ? std::sqrt (sum / count) : 0.0;
}

inline double rootMeanSquare (const juce::AudioBuffer<float>& buffer)
{
    return rootMeanSquare (buffer, 0, buffer.getNumSamples());
}

inline std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

/** Whether two blocks hold the same samples, bit for bit; the failure names the first that differs. */
inline ::testing::AssertionResult sameAudio (const juce::AudioBuffer<float>& actual,
                                             const juce::AudioBuffer<float>& expected)
{
    if (actual.getNumChannels() != expected.getNumChannels()
        || actual.getNumSamples() != expected.getNumSamples())
        return ::testing::AssertionFailure() << actual.getNumChannels() << " x " << actual.getNumSamples()
                                             << " samples against " << expected.getNumChannels() << " x "
                                             << expected.getNumSamples();

    for (int channel = 0; channel < actual.getNumChannels(); ++channel)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            if (bitsOf (actual.getSample (channel, i)) != bitsOf (expected.getSample (channel, i)))
                return ::testing::AssertionFailure() << "channel " << channel << ", sample " << i << ": "
                                                     << actual.getSample (channel, i) << " against "
                                                     << expected.getSample (channel, i);

    return ::testing::AssertionSuccess() << "the same " << actual.getNumChannels() << " x "
                                         << actual.getNumSamples() << " samples";
}

} // namespace trivolt::test
