#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace trivolt::test
{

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

} // namespace trivolt::test
