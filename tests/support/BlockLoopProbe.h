/*
 * Gives the tests a minimal product on the Trivolt framework that records what the block loop
 * hands it, plus helpers that build bus layouts and test buffers. The loop calls updateParameters,
 * beginBlock and processSample. The probe stores the sample count at each update, the oversampled
 * count of each block, every input frame while recordInputs is set, and the highest latency seen.
 * Its output is the input times a gain read only in updateParameters, plus per-channel offsets, so
 * a test hears exactly when an update took effect. Tests set the public fields directly and read
 * them back after processing.
 */
#pragma once

#include "framework/AudioParameterFloatTrivolt.h"
#include "framework/AudioProcessorTrivolt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace trivolt::test
{

/** A product on the framework that records what the block loop hands it. Its sound is a gain
    read at control rate, so that a test hears when an update has happened. */
class ProbeProcessor final : public juce::AudioProcessorTrivolt
{
public:
    using BusesProperties = juce::AudioProcessor::BusesProperties;

    explicit ProbeProcessor (const BusesProperties& buses = stereoBuses())
        : AudioProcessorTrivolt (buses)
    {
        addParameter (gainParameter = new juce::AudioParameterFloatTrivolt ("gain", "Gain", 0.0f, 1.0f, 1.0f, 0, ""));
        // Reserves room for 1 << 20 frames so recording inputs does not reallocate inside
        // processSample until that many are stored.
        inputs.reserve (1 << 20);
    }

    static BusesProperties stereoBuses()
    {
        return BusesProperties()
            .withInput ("Input", juce::AudioChannelSet::stereo(), true)
            .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    }

    const juce::String getName() const override { return "Probe"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    void updateParameters() override
    {
        // loopSamples counts the processSample calls so far, so this records the loop sample at
        // which each update landed.
        updateSampleIndices.push_back (loopSamples);
        gain = gainParameter->get();
        // A change to requestedFactor reaches getFactor only at the next update.
        oversamplingFactor = requestedFactor;
    }

    juce::StereoFrame processSample (juce::StereoFrame input) override
    {
        ++loopSamples;
        highestLatencySeen = std::max (highestLatencySeen, getLatencySamples());
        if (recordInputs)
            inputs.push_back (input);
        return { input.left * gain + leftOffset, input.right * gain + rightOffset };
    }

    void beginBlock (juce::AudioBuffer<float>&, int oversampledCount) override
    {
        beginBlockCounts.push_back (oversampledCount);
    }

    int getSampleCounter() const { return sampleCounter; }
    int getFactor() const { return oversamplingFactor; }
    bool hasOversampler() const { return oversampler != nullptr; }

    juce::AudioParameterFloatTrivolt* gainParameter = nullptr;
    int requestedFactor = 1;
    float gain = 1.0f;
    float leftOffset = 0.0f;
    float rightOffset = 0.0f;
    bool recordInputs = true;
    long long loopSamples = 0;
    int highestLatencySeen = 0;
    std::vector<long long> updateSampleIndices;
    std::vector<int> beginBlockCounts;
    std::vector<juce::StereoFrame> inputs;
};

inline ProbeProcessor::BusesProperties busesOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    return ProbeProcessor::BusesProperties().withInput ("Input", in, true).withOutput ("Output", out, true);
}

inline juce::AudioBuffer<float> constantBuffer (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, samples);
    return buffer;
}

inline juce::AudioBuffer<float> sineBuffer (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    // Each channel is shifted by one radian, so the channels differ from each other.
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel, i, 0.5f * std::sin (0.01f * (float) i + (float) channel));
    return buffer;
}

} // namespace trivolt::test
