#pragma once

namespace juce
{

/** One sample of each side of a stereo signal, the unit of the per-sample processing call. */
struct StereoFrame
{
    float left = 0.0f;
    float right = 0.0f;
};

} // namespace juce
