#include "support/DecimalCommaLocale.h"
#include "support/HostedPlugin.h"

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

// Parameter indices as the host sees them: the product's seven in their order, then JUCE's bypass.
constexpr int inputGain = 0, amount = 1, mode = 2, lowCut = 3, tweak = 4, highCut = 5, quality = 6;
} // namespace

TEST (HostValueText, HostGetsTheWholeTextWhateverLengthItAsksFor)
{
    juce::String error;
    auto plugin = loadBuiltPlugin (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto& parameters = plugin->getParameters();
    ASSERT_GT (parameters.size(), quality);

    const HostTextCase cases[] = {
        { inputGain, 0.0f, "OFF" },
        { inputGain, 0.5f, "-8.1 dB" },
        { amount, 0.125f, "13 %" },
        { mode, 3.0f / 19.0f, "Cratered" },
        { mode, 13.0f / 19.0f, "Halberd" },
        { mode, 1.0f, "" },
        { lowCut, 1.0f, "2.0 kHz" },
        { tweak, 0.5f, "  0 " },
        { tweak, 0.75f, "+5 " },
        { highCut, 0.75f, "6.3 kHz" },
        { quality, 0.8f, "16x" },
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

    if (! locale.isActive())
        GTEST_SKIP() << "this machine has no locale that writes a decimal comma";

    juce::String error;
    auto plugin = loadBuiltPlugin (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto& parameters = plugin->getParameters();
    ASSERT_GT (parameters.size(), quality);

    EXPECT_EQ (parameters[inputGain]->getText (0.5f, 1024), "-8.1 dB");
    EXPECT_EQ (parameters[lowCut]->getText (0.0f, 1024), "20.0 Hz");
    EXPECT_EQ (parameters[highCut]->getText (0.75f, 1024), "6.3 kHz");
}
