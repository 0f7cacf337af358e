#pragma once

#include "support/AudioChecks.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>

namespace trivolt::test
{

/** Host indices of the plug-in's parameters, in the order the host lists them. */
enum HostParameter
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

/** The normalised "Oversampling" value that selects a factor: index / 5 of its six steps. */
inline float qualityValueForFactor (int factor)
{
    int index = 0;
    for (int f = factor; f > 1; f /= 2)
        ++index;
    return (float) index / 5.0f;
}

/** A hosted instance of the built plug-in, driven through the host side of JUCE's VST3 hosting. */
struct ConformanceHost
{
    ConformanceHost (double rate, int blockSize) : sampleRate (rate), maximumBlockSize (blockSize)
    {
        juce::String error;
        plugin = loadBuiltPlugin (rate, blockSize, error);
        loadError = error;
    }

    ~ConformanceHost()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    bool isLoaded() const { return plugin != nullptr; }

    /** What a host does before it starts its audio callbacks. */
    void prepare() { plugin->prepareToPlay (sampleRate, maximumBlockSize); }

    juce::AudioProcessorParameter& parameter (int index) { return *plugin->getParameters()[index]; }

    /** Sets a parameter as host automation does: the plug-in receives it with the next block. */
    void automate (int index, float normalisedValue) { parameter (index).setValue (normalisedValue); }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
    }

    double sampleRate;
    int maximumBlockSize;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::String loadError;
};

/** A deterministic test signal: a 220 Hz sine under a little noise, different on each side. */
class TestSignal
{
public:
    TestSignal (double sampleRate, float level) : phaseStep (2.0 * juce::MathConstants<double>::pi * 220.0 / sampleRate),
                                                  amplitude (level)
    {
    }

    void fill (juce::AudioBuffer<float>& buffer)
    {
        std::uniform_real_distribution<float> noise (-0.05f, 0.05f);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sine = amplitude * (float) std::sin (phase);
            phase += phaseStep;

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, (channel == 0 ? sine : -0.5f * sine) + amplitude * noise (random));
        }
    }

private:
    double phase = 0.0;
    double phaseStep;
    float amplitude;
    std::mt19937 random { 1234 };
};

inline double rootMeanSquare (const juce::AudioBuffer<float>& buffer)
{
    double sum = 0.0;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += juce::square ((double) buffer.getSample (channel, i));

    const auto count = buffer.getNumChannels() * buffer.getNumSamples();
    return count > 0 ? std::sqrt (sum / count) : 0.0;
}

/** What came out of a run of blocks: the loudest sample (infinity when one was not finite) and the
    sum of the blocks' RMS levels. */
struct PlayedAudio
{
    float peak = 0.0f;
    double energy = 0.0;
};

/** Plays consecutive blocks of the signal through the instance. */
inline PlayedAudio play (ConformanceHost& host, TestSignal& signal, int numChannels, int blockSize, int numBlocks)
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    PlayedAudio played;

    for (int block = 0; block < numBlocks; ++block)
    {
        signal.fill (buffer);
        host.process (buffer);
        played.peak = std::max (played.peak, peakOrInfinity (buffer));
        played.energy += rootMeanSquare (buffer);
    }

    return played;
}

inline bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

} // namespace trivolt::test
