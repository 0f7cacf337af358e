/*
 * Checks the parameters as the host sees them: names, defaults, flags and the bypass. It also
 * checks the value texts the plug-in returns for chosen normalised values at several requested
 * lengths, and that those texts keep decimal points under a decimal-comma locale. Finally, an
 * automation event made during one block must be heard from the first sample of the next.
 * parameterFaces and valueTexts follow the plug-in's parameter order; the value texts are tied to
 * parameters through the index constants.
 */
#include "support/DecimalCommaLocale.h"
#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
    constexpr double testRate = 48000.0;
    constexpr int testBlock = 512;

    // Expected name and default normalised value for one of the first seven parameters.
    struct ParameterFace
    {
        const char* name;
        float defaultValue;
    };

    // Defaults are the normalised values a host resets to; the list parameters' are step / (steps - 1).
    const ParameterFace parameterFaces[] = {
        { "Input gain", 0.68f },
        { "Amount", 0.33f },
        { "Mode", modeValue (3) },
        { "Low cut", 0.0f },
        { "Cannon", 0.5f },
        { "High cut", 1.0f },
        { "Oversampling", 0.0f },
    };

    struct ValueTextCase
    {
        int parameterIndex;
        float value;
        const char* text;
    };

    // An empty expected text means the plug-in returns nothing for that value, as with mode values
    // past the last named mode and quality at 1.0.
    const ValueTextCase valueTexts[] = {
        { inputGainIndex, 0.0f, "OFF" },
        { inputGainIndex, 0.5f, "-8.1 dB" },
        { inputGainIndex, 0.68f, "-0.0 dB" },
        { inputGainIndex, 1.0f, "+10.0 dB" },
        { amountIndex, 0.33f, "33 %" },
        { amountIndex, 0.125f, "13 %" },
        { modeIndex, 0.0f, "Red crust" },
        { modeIndex, modeValue (3), "Cratered" },
        { modeIndex, modeValue (12), "Cannon" },
        { modeIndex, modeValue (13), "Halberd" },
        { modeIndex, modeValue (14), "" },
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
TEST (HostParameters, HostSeesSevenContinuousParametersAndTheBypass)
{
    HostedPlugin host (testRate, testBlock);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;

    const auto& parameters = host.plugin->getParameters();
    ASSERT_EQ (parameters.size(), 8);

    // Only the first seven are checked here; the eighth, the bypass, is checked below.
    for (int i = 0; i < 7; ++i)
    {
        const auto& face = parameterFaces[i];
        auto& parameter = *parameters[i];
        SCOPED_TRACE (face.name);

        EXPECT_EQ (parameter.getName (100), face.name);
        EXPECT_NEAR (parameter.getDefaultValue(), face.defaultValue, 1.0e-6f);
        // At load the current value has to equal the default.
        EXPECT_NEAR (parameter.getValue(), face.defaultValue, 1.0e-6f);
        EXPECT_EQ (parameter.getLabel(), "");
        EXPECT_TRUE (parameter.isAutomatable());
        // Every one of the seven reports itself as continuous, including list parameters such as
        // Mode.
        EXPECT_FALSE (parameter.isDiscrete());
        EXPECT_FALSE (parameter.isMetaParameter());
    }

    auto* bypass = host.plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // The bypass JUCE reports must be the very parameter at bypassIndex.
    EXPECT_EQ (bypass, parameters[bypassIndex]);
    EXPECT_EQ (bypass->getValue(), 0.0f);
}

TEST (HostParameters, HostGetsTheValueTextsWhateverLengthItAsksFor)
{
    HostedPlugin host (testRate, testBlock);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;

    // The VST3 interface carries no length: the plug-in hands over its whole text, and JUCE's
    // host side then cuts it to the length its caller asked for.
    for (const auto& testCase : valueTexts)
    {
        auto& parameter = host.parameter (testCase.parameterIndex);
        SCOPED_TRACE (parameter.getName (100) + " at " + juce::String (testCase.value));

        // For example, "-8.1 dB" at length 2 must come back as "-8", and at 8 or more as the whole
        // text; substring clamps, so an empty text stays empty at every length.
        for (const auto maximumLength : { 2, 8, 128, 1024 })
            EXPECT_EQ (parameter.getText (testCase.value, maximumLength),
                       juce::String (testCase.text).substring (0, maximumLength))
                << "length " << maximumLength;
    }

    // The current texts reflect the defaults: Cratered mode and 1x.
    EXPECT_EQ (host.parameter (modeIndex).getCurrentValueAsText(), "Cratered");
    EXPECT_EQ (host.parameter (qualityIndex).getCurrentValueAsText(), "1x");
}

TEST (HostParameters, HostInADecimalCommaLocaleStillGetsDecimalPoints)
{
    ScopedDecimalCommaLocale locale;

    // Skipped rather than failed when the machine has no decimal-comma locale to switch to.
    if (! locale.isActive())
        GTEST_SKIP() << "this machine has no locale that writes a decimal comma";

    HostedPlugin host (testRate, testBlock);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;

    // The same texts as in the default locale, with points, not commas.
    EXPECT_EQ (host.parameter (inputGainIndex).getText (0.5f, 1024), "-8.1 dB");
    EXPECT_EQ (host.parameter (lowCutIndex).getText (0.0f, 1024), "20.0 Hz");
    EXPECT_EQ (host.parameter (highCutIndex).getText (0.75f, 1024), "6.3 kHz");
}

TEST (HostParameters, AutomationWithinABlockIsHeardFromTheNextBlock)
{
    // Two instances run the same audio; only one of them gets an automation event while its
    // first block plays. The difference must show from the very first sample of the next block.
    HostedPlugin automated (testRate, testBlock);
    HostedPlugin untouched (testRate, testBlock);
    ASSERT_TRUE (automated.isLoaded() && untouched.isLoaded()) << automated.loadError;
    automated.prepare();
    untouched.prepare();

    TestSignal signal (testRate, 0.5f);
    juce::AudioBuffer<float> input (2, testBlock), first (2, testBlock), second (2, testBlock);

    const auto runBlock = [&] (HostedPlugin& host, juce::AudioBuffer<float>& buffer)
    {
        buffer.makeCopyOf (input);
        host.process (buffer);
    };

    signal.fill (input);
    runBlock (untouched, first);
    runBlock (automated, second);
    // Identical output before the event shows that any later difference comes from the automation
    // alone.
    ASSERT_TRUE (sameAudio (first, second)) << "the two instances must start alike";

    // "Amount" at 0 makes the default mode's shaper give exactly 0, whatever its input.
    automated.automate (amountIndex, 0.0f);

    signal.fill (input);
    runBlock (untouched, first);
    runBlock (automated, second);

    // The untouched instance still outputs a clearly audible signal, so the silence of the other
    // one comes from the automation.
    EXPECT_GT (rootMeanSquare (first), 0.1);
    // Exactly zero over the whole block, so the new amount applies from sample 0, not partway
    // through.
    EXPECT_EQ (peakOrInfinity (second), 0.0f) << "the whole block after the automation event must hear it";
    EXPECT_EQ (automated.parameter (amountIndex).getValue(), 0.0f);
}
