/*
 * Two quick checks on the built plug-in. The scanner's description must carry the product's name,
 * vendor, version, a distortion category and stereo in and out. A loaded instance must expose
 * seven named parameters plus the bypass and turn a block of audio into finite samples.
 */
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

TEST (HostLoad, ScanShowsTheProductIdentity)
{
    const auto description = describeBuiltPlugin();

    EXPECT_EQ (description.name, "Trivolt Vosk Distortion");
    EXPECT_EQ (description.manufacturerName, "Trivolt");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_TRUE (description.category.contains ("Distortion")) << description.category;
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_FALSE (description.isInstrument);
}

TEST (HostLoad, InstanceShowsSevenParametersAndBypassAndProcesses)
{
    juce::String error;
    auto plugin = loadBuiltPlugin (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto& parameters = plugin->getParameters();
    // Eight in all: the seven named below and the bypass.
    ASSERT_EQ (parameters.size(), 8);

    const char* names[] = { "Input gain", "Amount", "Mode", "Low cut", "Cannon", "High cut", "Oversampling" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (parameters[i]->getName (100), names[i]) << "parameter " << i;

    EXPECT_NE (plugin->getBypassParameter(), nullptr);

    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 512; ++i)
        buffer.setSample (0, i, 0.5f * std::sin (0.05f * (float) i)), buffer.setSample (1, i, 0.25f);

    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));

    plugin->releaseResources();
}
