/*
 * Loads the built plug-in at 48 kHz with 512-sample blocks and checks the text its parameters give
 * the host for chosen values. The first test asks for each text at several maximum lengths and
 * expects the whole text cut to that length. The second switches the C locale to one with a
 * decimal comma and expects the numbers still to use a point. Both stop before indexing when the
 * plug-in exposes no parameter at qualityIndex.
 */
#include "support/DecimalCommaLocale.h"
#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
struct HostTextCase
{
    int parameterIndex;
    float value;
    const char* expected;
};
} // namespace

TEST (HostValueText, HostGetsTheWholeTextWhateverLengthItAsksFor)
{
    juce::String error;
    auto plugin = loadBuiltPlugin (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto& parameters = plugin->getParameters();
    ASSERT_GT (parameters.size(), qualityIndex);

    // For a length of 2, "-8.1 dB" is expected as "-8" and "2.0 kHz" as "2.".
    const HostTextCase cases[] = {
        { inputGainIndex, 0.0f, "OFF" },
        { inputGainIndex, 0.5f, "-8.1 dB" },
        { amountIndex, 0.125f, "13 %" },
        { modeIndex, modeValue (3), "Cratered" },
        { modeIndex, modeValue (13), "Halberd" },
        { modeIndex, 1.0f, "" },
        { lowCutIndex, 1.0f, "2.0 kHz" },
        { tweakIndex, 0.5f, "  0 " },
        { tweakIndex, 0.75f, "+5 " },
        { highCutIndex, 0.75f, "6.3 kHz" },
        { qualityIndex, 0.8f, "16x" },
    };

    // The VST3 interface carries no length: the plug-in hands over its whole text, and JUCE's
    // host side then cuts it to the length its caller asked for.
    for (const auto& c : cases)
        for (const auto maximumLength : { 2, 8, 128, 1024 })
            EXPECT_EQ (parameters[c.parameterIndex]->getText (c.value, maximumLength),
                       juce::String (c.expected).substring (0, maximumLength))
                << "parameter " << c.parameterIndex << " at " << c.value << ", length " << maximumLength;
}

TEST (HostValueText, HostInADecimalCommaLocaleStillGetsDecimalPoints)
{
    ScopedDecimalCommaLocale locale;

    // Without such a locale the test would only repeat the first test's checks, so it is skipped.
    if (! locale.isActive())
        GTEST_SKIP() << "this machine has no locale that writes a decimal comma";

    juce::String error;
    auto plugin = loadBuiltPlugin (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto& parameters = plugin->getParameters();
    ASSERT_GT (parameters.size(), qualityIndex);

    EXPECT_EQ (parameters[inputGainIndex]->getText (0.5f, 1024), "-8.1 dB");
    EXPECT_EQ (parameters[lowCutIndex]->getText (0.0f, 1024), "20.0 Hz");
    EXPECT_EQ (parameters[highCutIndex]->getText (0.75f, 1024), "6.3 kHz");
}
