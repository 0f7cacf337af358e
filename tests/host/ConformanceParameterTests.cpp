/*
 * Checks what a host sees of the hosted plug-in's parameters: the eight entries with their names,
 * defaults and flags, the value texts at any requested length, and that automation reaches the
 * audio from the next block. Each test loads its own ConformanceHost at 48 kHz with 512-sample
 * blocks and stops at once, printing the load error, if loading failed.
 */
#include "host/ConformanceHost.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
    constexpr double testRate = 48000.0;
    constexpr int testBlock = 512;

    // What the host should see of one continuous parameter, matched to the plug-in's list by
    // position in parameterFaces.
    struct ParameterFace
    {
        const char* name;
        float defaultValue;
    };

    // Defaults are the normalised values a host resets to; the list parameters' are step / (steps - 1).
    const ParameterFace parameterFaces[] = {
        { "Input gain", 0.68f },
        { "Amount", 0.33f },
        { "Mode", 3.0f / 19.0f },
        { "Low cut", 0.0f },
        { "Cannon", 0.5f },
        { "High cut", 1.0f },
        { "Oversampling", 0.0f },
    };

    // One expected text for a normalised value; an empty text is expected for Mode from step 14 of
    // its 20 and for the last Oversampling step.
    struct ValueTextCase
    {
        int parameterIndex;
        float value;
        const char* text;
    };

    // Oversampling values follow qualityValueForFactor: 0.4 is index 2, factor 4, and 0.8 is index
    // 4, factor 16.
    const ValueTextCase valueTexts[] = {
        { inputGainIndex, 0.0f, "OFF" },
        { inputGainIndex, 0.5f, "-8.1 dB" },
        { inputGainIndex, 0.68f, "-0.0 dB" },
        { inputGainIndex, 1.0f, "+10.0 dB" },
        { amountIndex, 0.33f, "33 %" },
        { amountIndex, 0.125f, "13 %" },
        { modeIndex, 0.0f, "Red crust" },
        { modeIndex, 3.0f / 19.0f, "Cratered" },
        { modeIndex, 12.0f / 19.0f, "Cannon" },
        { modeIndex, 13.0f / 19.0f, "Halberd" },
        { modeIndex, 14.0f / 19.0f, "" },
        { modeIndex, 1.0f, "" },
        { lowCutIndex, 0.0f, "20.0 Hz" },
        { lowCutIndex, 0.5f, "200 Hz" },
        { lowCutIndex, 1.0f, "2.0 kHz" },
        { tweakIndex, 0.0f, "-10 " },
        { tweakIndex, 0.5f, "  0 " },
        { tweakIndex, 0.75f, "+5 " },
        { tweakIndex, 1.0f, "+10 " },
        { highCutIndex, 0.0f, "200 Hz" },
        { highCutIndex, 0.75f, "6.3 kHz" },
        { highCutIndex, 1.0f, "20 kHz" },
        { qualityIndex, 0.0f, "1x" },
        { qualityIndex, 0.4f, "4x" },
        { qualityIndex, 0.8f, "16x" },
        { qualityIndex, 1.0f, "" },
    };
} // namespace

//==============================================================================
TEST (ConformanceParameters, HostSeesSevenContinuousParametersAndTheBypass)
{
    ConformanceHost host (testRate, testBlock);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;

    const auto& parameters = host.plugin->getParameters();
    // Seven continuous parameters at indices 0 to 6, with the bypass last at bypassIndex.
    ASSERT_EQ (parameters.size(), 8);

    for (int i = 0; i < 7; ++i)
    {
        const auto& face = parameterFaces[i];
        auto& parameter = *parameters[i];
        SCOPED_TRACE (face.name);

        EXPECT_EQ (parameter.getName (100), face.name);
        EXPECT_NEAR (parameter.getDefaultValue(), face.defaultValue, 1.0e-6f);
        EXPECT_NEAR (parameter.getValue(), face.defaultValue, 1.0e-6f);
        EXPECT_EQ (parameter.getLabel(), "");
        EXPECT_TRUE (parameter.isAutomatable());
        // Even the list parameters, Mode and Oversampling, must report themselves as continuous.
        EXPECT_FALSE (parameter.isDiscrete());
        EXPECT_FALSE (parameter.isMetaParameter());
    }

    // The bypass must be the very object listed eighth, and it must be off after loading.
    auto* bypass = host.plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass, parameters[bypassIndex]);
    EXPECT_EQ (bypass->getValue(), 0.0f);
}

TEST (ConformanceParameters, HostGetsTheValueTextsWhateverLengthItAsksFor)
{
    ConformanceHost host (testRate, testBlock);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;

    for (const auto& testCase : valueTexts)
    {
        auto& parameter = host.parameter (testCase.parameterIndex);
        SCOPED_TRACE (parameter.getName (100) + " at " + juce::String (testCase.value));

        // Both a generous and a shorter maximum length must give the full text, never a shortened
        // one.
        EXPECT_EQ (parameter.getText (testCase.value, 1024), juce::String (testCase.text));
        EXPECT_EQ (parameter.getText (testCase.value, 128), juce::String (testCase.text));
    }

    // Right after loading, the current values are the defaults: Mode at step 3 and Oversampling at
    // 0.
    EXPECT_EQ (host.parameter (modeIndex).getCurrentValueAsText(), "Cratered");
    EXPECT_EQ (host.parameter (qualityIndex).getCurrentValueAsText(), "1x");
}

TEST (ConformanceParameters, AutomationWithinABlockIsHeardFromTheNextBlock)
{
    // Two instances run the same audio; only one of them gets an automation event while its
    // first block plays. The difference must show from the very first sample of the next block.
    ConformanceHost automated (testRate, testBlock);
    ConformanceHost untouched (testRate, testBlock);
    ASSERT_TRUE (automated.isLoaded() && untouched.isLoaded()) << automated.loadError;
    // Both instances are prepared alike, so that their processing starts from the same state.
    automated.prepare();
    untouched.prepare();

    TestSignal signal (testRate, 0.5f);
    juce::AudioBuffer<float> input (2, testBlock), first (2, testBlock), second (2, testBlock);

    const auto runBlock = [&] (ConformanceHost& host, juce::AudioBuffer<float>& buffer)
    {
        buffer.makeCopyOf (input);
        host.process (buffer);
    };

    signal.fill (input);
    runBlock (untouched, first);
    runBlock (automated, second);
    // Unless the first blocks are identical, a later difference could not be laid on the
    // automation alone.
    ASSERT_TRUE (sameSamples (first, second)) << "the two instances must start alike";

    // "Amount" at 0 makes the default mode's shaper give exactly 0, whatever its input.
    automated.automate (amountIndex, 0.0f);

    // The automated value was set between the blocks, so every sample of this second block must
    // already hear it.
    signal.fill (input);
    runBlock (untouched, first);
    runBlock (automated, second);

    // The untouched instance still gives signal, so the other's silence comes from the automation
    // alone.
    EXPECT_GT (rootMeanSquare (first), 0.1);
    EXPECT_EQ (peakOrInfinity (second), 0.0f) << "the whole block after the automation event must hear it";
    // The parameter itself must also report the automated value.
    EXPECT_EQ (automated.parameter (amountIndex).getValue(), 0.0f);
}
