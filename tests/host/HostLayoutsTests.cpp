/*
 * Checks how a hosted instance answers JUCE's bus-layout negotiation. Mono-to-mono and
 * stereo-to-stereo are accepted, every other pair in layoutCases is refused, and a refused request
 * leaves the buses unchanged. The accepted layouts must go on producing bounded, non-silent audio
 * at several oversampling factors, including while the channel count alternates. Every request is
 * built with makeLayout from one input set and one output set. Processing tests change the layout
 * and then call prepare, so the instance is prepared for the channel count it then plays.
 */
#include "support/BusLayouts.h"
#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
    // One requested pair of main buses and whether negotiation must accept it.
    struct LayoutCase
    {
        const char* what;
        juce::AudioChannelSet input;
        juce::AudioChannelSet output;
        bool accepted;
    };

    // Only the first two entries are acceptable; all the others must be refused.
    std::vector<LayoutCase> layoutCases()
    {
        using Set = juce::AudioChannelSet;
        return {
            { "mono in, mono out", Set::mono(), Set::mono(), true },
            { "stereo in, stereo out", Set::stereo(), Set::stereo(), true },
            { "mono in, stereo out", Set::mono(), Set::stereo(), false },
            { "stereo in, mono out", Set::stereo(), Set::mono(), false },
            { "5.1 in, 5.1 out", Set::create5point1(), Set::create5point1(), false },
            { "stereo in, 5.1 out", Set::stereo(), Set::create5point1(), false },
            { "quadraphonic in and out", Set::quadraphonic(), Set::quadraphonic(), false },
        };
    }
} // namespace

//==============================================================================
TEST (HostLayouts, HostNegotiationAcceptsMonoAndStereoAndRefusesTheRest)
{
    for (const auto& testCase : layoutCases())
    {
        SCOPED_TRACE (testCase.what);
        // A fresh instance for each case, so one case's result cannot carry over into the next.
        HostedPlugin host (48000.0, 256);
        ASSERT_TRUE (host.isLoaded()) << host.loadError;
        auto& plugin = *host.plugin;

        // Copied before the request so that a refusal can be compared against it.
        const auto before = plugin.getBusesLayout();
        const auto requested = makeLayout ({ testCase.input }, { testCase.output });

        // The query and the actual change must give the same verdict.
        EXPECT_EQ (plugin.checkBusesLayoutSupported (requested), testCase.accepted);
        EXPECT_EQ (plugin.setBusesLayout (requested), testCase.accepted);

        const auto& now = plugin.getBusesLayout();
        if (testCase.accepted)
        {
            EXPECT_EQ (now.getMainInputChannelSet(), testCase.input);
            EXPECT_EQ (now.getMainOutputChannelSet(), testCase.output);
        }
        else
        {
            EXPECT_TRUE (now == before) << "a refused layout must leave the buses as they were";
        }
    }
}

TEST (HostLayouts, RefusedLayoutsLeaveTheInstanceWorkingInStereo)
{
    HostedPlugin host (48000.0, 256);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    auto& plugin = *host.plugin;

    // Every refused layout is tried in turn on one instance; the return values are ignored because
    // only the final state is checked.
    for (const auto& testCase : layoutCases())
        if (! testCase.accepted)
            plugin.setBusesLayout (makeLayout ({ testCase.input }, { testCase.output }));

    EXPECT_EQ (plugin.getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);

    host.prepare();
    TestSignal signal (48000.0, 0.5f);
    // Plays 4 stereo blocks of 256 samples; the peak must stay within 30 and the energy must be
    // above zero.
    const auto played = play (host, signal, 2, 256, 4);
    EXPECT_LE (played.peak, 30.0f);
    EXPECT_GT (played.energy, 0.0);
}

TEST (HostLayouts, MonoInstanceProcessesAtEveryFactor)
{
    // No oversampling, a middle factor and the highest factor.
    for (const int factor : { 1, 4, 32 })
    {
        SCOPED_TRACE ("factor " + juce::String (factor));
        HostedPlugin host (48000.0, 256);
        ASSERT_TRUE (host.isLoaded()) << host.loadError;
        const auto mono = juce::AudioChannelSet::mono();
        // Mono is set before prepare, so the instance is prepared for one channel.
        ASSERT_TRUE (host.plugin->setBusesLayout (makeLayout ({ mono }, { mono })));
        host.prepare();
        host.automate (qualityIndex, qualityValueForFactor (factor));

        TestSignal signal (48000.0, 0.5f);
        const auto played = play (host, signal, 1, 256, 8);
        EXPECT_LE (played.peak, 30.0f);
        EXPECT_GT (played.energy, 0.0);
    }
}

TEST (HostLayouts, SwitchingBetweenStereoAndMonoWhileOversampledKeepsWorking)
{
    // A track turned from stereo to mono and back: the oversampler was built for the other
    // channel count and the factor stays the same.
    HostedPlugin host (48000.0, 256);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    // The 32x factor is set once and kept through every layout switch below.
    host.automate (qualityIndex, qualityValueForFactor (32));

    TestSignal signal (48000.0, 0.5f);
    const juce::AudioChannelSet sets[] = { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(),
                                           juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() };

    for (const auto& set : sets)
    {
        SCOPED_TRACE (set.getDescription());
        // For each set the order is release, change the layout, then prepare; the list alternates,
        // so every step changes the channel count.
        host.plugin->releaseResources();
        ASSERT_TRUE (host.plugin->setBusesLayout (makeLayout ({ set }, { set })));
        host.prepare();

        // set.size() is 2 for stereo and 1 for mono, matching the buffer to the layout.
        const auto played = play (host, signal, set.size(), 256, 6);
        EXPECT_LE (played.peak, 30.0f);
        EXPECT_GT (played.energy, 0.0);
    }
}
