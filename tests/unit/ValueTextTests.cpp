/*
 * Pins down the exact text shown for a value, through formatValue, formatDuration and
 * formatFrequencyText. Two helpers drive most tests: expectContinuousTexts builds a throwaway
 * parameter per case from a unit type, range and label, and expectProductTexts reads the
 * processor's own parameters through member pointers. The cases cover halves rounding away from
 * zero, the band a frequency or duration falls in, list steps with missing names, NaN input, and a
 * decimal-comma locale that must still yield decimal points.
 */
#include "framework/AudioParameterFloatTrivoltValueText.h"
#include "processor/MainAudioProcessor.h"
#include "support/DecimalCommaLocale.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Parameter = juce::AudioParameterFloatTrivolt;
using ParameterMember = Parameter* MainAudioProcessor::*;

// Fed to formatValue to check that each unit type has a fixed text for a value with no number.
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();

// Nine significant digits are enough to write any float distinctly, so a failure message shows the
// exact input, such as 0.005, apart from its neighbours.
std::string describe (float value)
{
    std::ostringstream text;
    text << std::setprecision (9) << value;
    return text.str();
}

/** A continuous parameter with the given unit type, display range and label. */
struct ContinuousCase
{
    int unitType;
    float minimum;
    float maximum;
    const char* label;
    float value;
    const char* expected;
};

// A new parameter with a default of 0 is built for each case, and only the range, unit type and
// label vary, so one case cannot affect another.
void expectContinuousTexts (std::initializer_list<ContinuousCase> cases)
{
    for (const auto& c : cases)
    {
        const Parameter parameter ("test", "Test", c.minimum, c.maximum, 0.0f, c.unitType, c.label);
        EXPECT_EQ (parameter.formatValue (c.value), c.expected)
            << "unit type " << c.unitType << ", range " << c.minimum << " to " << c.maximum << ", label \""
            << c.label << "\", value " << describe (c.value);
    }
}

struct ProductCase
{
    ParameterMember parameter;
    float value;
    const char* expected;
};

// Reads the parameter through a pointer to member, so one table can list cases for several of the
// processor's parameters.
void expectProductTexts (const MainAudioProcessor& processor, std::initializer_list<ProductCase> cases)
{
    for (const auto& c : cases)
    {
        const auto& parameter = *(processor.*c.parameter);
        EXPECT_EQ (parameter.formatValue (c.value), c.expected)
            << parameter.getParameterID() << " at " << describe (c.value);
    }
}
} // namespace

//==============================================================================
TEST (ValueText, ProductParametersShowTheirUnits)
{
    const MainAudioProcessor processor;

    // Low and high cut follow a logarithmic sweep between the ends shown. Low cut at 0.5 is 20
    // times the square root of 100, which is 200 Hz. High cut at 0.75 is 200 times 100 to the
    // 0.75, about 6324 Hz, shown as 6.3 kHz. Amount at 0.125 is 12.5, which rounds away from zero
    // to 13 %.
    expectProductTexts (processor,
                        {
                            { &MainAudioProcessor::inputGainParameter, 0.0f, "OFF" },
                            { &MainAudioProcessor::inputGainParameter, 0.5f, "-8.1 dB" },
                            // The default: a tiny negative number keeps its sign through the rounding.
                            { &MainAudioProcessor::inputGainParameter, 0.68f, "-0.0 dB" },
                            { &MainAudioProcessor::inputGainParameter, 1.0f, "+10.0 dB" },

                            { &MainAudioProcessor::amountParameter, 0.0f, "0 %" },
                            { &MainAudioProcessor::amountParameter, 0.33f, "33 %" },
                            { &MainAudioProcessor::amountParameter, 0.125f, "13 %" },
                            { &MainAudioProcessor::amountParameter, 1.0f, "100 %" },

                            { &MainAudioProcessor::lowCutParameter, 0.0f, "20.0 Hz" },
                            { &MainAudioProcessor::lowCutParameter, 0.5f, "200 Hz" },
                            { &MainAudioProcessor::lowCutParameter, 1.0f, "2.0 kHz" },

                            { &MainAudioProcessor::tweakParameter, 0.0f, "-10 " },
                            { &MainAudioProcessor::tweakParameter, 0.5f, "  0 " },
                            { &MainAudioProcessor::tweakParameter, 0.75f, "+5 " },
                            { &MainAudioProcessor::tweakParameter, 1.0f, "+10 " },

                            { &MainAudioProcessor::highCutParameter, 0.0f, "200 Hz" },
                            { &MainAudioProcessor::highCutParameter, 0.75f, "6.3 kHz" },
                            { &MainAudioProcessor::highCutParameter, 1.0f, "20 kHz" },

                            // Halfway between two steps (2.5) rounds away from zero.
                            { &MainAudioProcessor::qualityParameter, 0.5f, "8x" },
                            { &MainAudioProcessor::qualityParameter, 0.8f, "16x" },
                        });
}

TEST (ValueText, EveryListStepShowsItsNameOrNothing)
{
    const MainAudioProcessor processor;

    // The six steps after the named modes show nothing.
    std::vector<std::string> modeTexts (std::begin (trivolt::test::modeNames), std::end (trivolt::test::modeNames));
    // Resizing pads the 14 mode names with empty strings, giving the six blank steps.
    modeTexts.resize (20);
    const std::vector<std::string> qualityTexts { "1x", "2x", "4x", "8x", "16x", "" };

    struct ListCase
    {
        ParameterMember parameter;
        const std::vector<std::string>& texts;
    };

    for (const auto& list : { ListCase { &MainAudioProcessor::modeParameter, modeTexts },
                              ListCase { &MainAudioProcessor::qualityParameter, qualityTexts } })
    {
        const auto& parameter = *(processor.*list.parameter);
        // Dividing each step index by the last index gives the value of that step; quality step 3,
        // for example, is 3/5 = 0.6.
        const auto lastStep = (float) (list.texts.size() - 1);

        for (size_t step = 0; step < list.texts.size(); ++step)
            EXPECT_EQ (parameter.formatValue ((float) step / lastStep), list.texts[step])
                << parameter.getParameterID() << " step " << step;
    }
}

//==============================================================================
TEST (ValueText, CubicAndDecibelTypesShowOffUpToZero)
{
    // Values at or below zero show OFF rather than a dB figure. For unit type 5, 1.0 gives 8, and
    // 20 times log10 of 8 is about 18.06, shown as +18.1 dB.
    expectContinuousTexts ({
        { 3, 0.0f, 10.0f, "dB", 0.0f, "OFF" },
        { 3, 0.0f, 10.0f, "dB", -0.5f, "OFF" },
        { 3, 0.0f, 10.0f, "dB", 0.6f, "+2.2 dB" },
        { 3, 0.0f, 10.0f, "dB", 1.0f, "+10.0 dB" },
        { 3, -20.0f, 0.0f, "dB", 0.5f, "-17.5 dB" },

        { 4, 0.0f, 10.0f, "dB", -0.25f, "OFF" },
        { 4, 0.0f, 10.0f, "dB", 0.25f, "-26.1 dB" },

        { 5, 0.0f, 1.0f, "dB", 0.0f, "OFF" },
        // 8 times a half cubed is exactly 1: no gain, shown with its plus sign.
        { 5, 0.0f, 1.0f, "dB", 0.5f, "+0.0 dB" },
        { 5, 0.0f, 1.0f, "dB", 1.0f, "+18.1 dB" },
    });
}

TEST (ValueText, PercentRoundsHalvesAwayFromZero)
{
    // 0.125 gives 12.5 and -0.125 gives -12.5, which round away from zero to 13 and -13, while
    // 0.994 gives 99.4 and stays 99. Values beyond 1 are not limited, and the label follows a
    // space whatever its length.
    expectContinuousTexts ({
        { 2, 0.0f, 100.0f, "%", 0.125f, "13 %" },
        { 2, 0.0f, 100.0f, "%", 0.994f, "99 %" },
        { 2, 0.0f, 100.0f, "%", -0.125f, "-13 %" },
        // 100 times 0.005f, worked in single precision, is exactly one half.
        { 2, 0.0f, 100.0f, "%", 0.005f, "1 %" },
        { 2, 0.0f, 100.0f, "%", 1.5f, "150 %" },
        { 2, 0.0f, 100.0f, "percent of the full drive", 0.5f, "50 percent of the full drive" },
    });
}

TEST (ValueText, LogarithmicFrequencyPicksItsBandAndShowsVerySlowOnesAsPeriods)
{
    // Each value maps to the minimum times (maximum/minimum) to the value. 20 times 100 to the
    // quarter is about 63.2 Hz, and 200 times 10 is 2000 Hz, shown in kHz. At 0.25 Hz the period
    // is 4 sec, and 0.0001 Hz is 10000 s, about 2.8 hours, written as a whole 2 hours.
    expectContinuousTexts ({
        { 6, 20.0f, 2000.0f, "Hz", 0.25f, "63 Hz" },
        { 6, 200.0f, 20000.0f, "Hz", 0.5f, "2.0 kHz" },
        { 6, 1.0f, 100.0f, "Hz", 0.0f, "1.00 Hz" },
        { 6, 1.0f, 100.0f, "Hz", 0.5f, "10.0 Hz" },
        { 6, 1000.0f, 100000.0f, "Hz", 1.0f, "100 kHz" },

        // Below 0.3 Hz the period shows, without the label.
        { 6, 0.25f, 20000.0f, "Hz", 0.0f, "4 sec" },
        { 6, 0.0001f, 1.0f, "Hz", 0.0f, "2 hours" },

        // A range reaching zero or below has no logarithm, and an exponential can run out to zero.
        { 6, 0.0f, 1000.0f, "Hz", 0.5f, "0 Hz" },
        { 6, -5.0f, 1000.0f, "Hz", 0.5f, "0 Hz" },
        { 6, 1.0f, 2.0f, "Hz", -1000.0f, "0 Hz" },
    });
}

TEST (ValueText, LogarithmicFrequencyBandEdgesBelongToTheRightBand)
{
    // The single-precision exponential behind the frequency lands exactly on few of these
    // edges, so the band choice is checked on the frequency itself: the edge and the nearest
    // single-precision frequency on its other side.
    const auto below = [] (float edge) { return (double) std::nextafter (edge, 0.0f); };
    const auto above = [] (float edge) { return (double) std::nextafter (edge, 1.0e9f); };

    struct FrequencyCase
    {
        double frequency;
        const char* expected;
    };

    // Read as bands: below 0.3 Hz comes a period, then two decimals up to 3 Hz, one decimal up to
    // 30 Hz, whole hertz up to 1000 Hz, kHz with one decimal above that, and whole kHz above 19000
    // Hz. NaN and zero both give 0 Hz.
    const FrequencyCase cases[] = {
        { below (0.3f), "3 sec" },
        { 0.3f, "0.30 Hz" },
        { below (3.0f), "3.00 Hz" },
        { 3.0, "3.0 Hz" },
        { below (30.0f), "30.0 Hz" },
        { 30.0, "30 Hz" },
        { 1000.0, "1000 Hz" },
        { above (1000.0f), "1.0 kHz" },
        { 19000.0, "19.0 kHz" },
        { above (19000.0f), "19 kHz" },

        { 0.25, "4 sec" },
        { 0.0, "0 Hz" },
        { std::numeric_limits<double>::quiet_NaN(), "0 Hz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (juce::formatFrequencyText (c.frequency, "Hz"), c.expected)
            << std::setprecision (9) << c.frequency << " Hz";
}

TEST (ValueText, LogarithmicTypesWithoutKiloOrPeriod)
{
    // Type 7 uses the same sweep but keeps its label and never switches to kilo, so 100000 ms
    // stays in ms, and 0.01 ms shows two decimals. Type 13 turns seconds into a duration: 0.25 s
    // is 250 ms, and 100000 s fills 1 whole day.
    expectContinuousTexts ({
        { 7, 1.0f, 100.0f, "ms", 0.0f, "1.00 ms" },
        { 7, 1.0f, 100.0f, "ms", 0.5f, "10.0 ms" },
        { 7, 1.0f, 100.0f, "ms", 1.0f, "100 ms" },
        { 7, 1000.0f, 100000.0f, "ms", 1.0f, "100000 ms" },
        { 7, 0.01f, 1.0f, "ms", 0.0f, "0.01 ms" },
        { 7, 0.0f, 100.0f, "ms", 0.5f, "0 ms" },

        // Time shows as a duration, whatever the label.
        { 13, 0.25f, 100000.0f, "s", 0.0f, "250 ms" },
        { 13, 0.25f, 100000.0f, "s", 1.0f, "1 day" },
        { 13, 0.0f, 10.0f, "s", 0.5f, "0 s" },
        { 13, 1.0f, 2.0f, "s", -1000.0f, "0 s" },
    });
}

TEST (ValueText, ScaleAndOctaveTypes)
{
    // Type 8 scales linearly and keeps its sign, so -0.5 gives -7.5 dB, half of the 15 dB reached
    // at 1.0.
    expectContinuousTexts ({
        { 8, 0.0f, 1.0f, "dB", 0.0f, "+0.0 dB" },
        { 8, 0.0f, 1.0f, "dB", 0.1f, "+1.5 dB" },
        { 8, 0.0f, 1.0f, "dB", 1.0f, "+15.0 dB" },
        { 8, 0.0f, 1.0f, "dB", -0.5f, "-7.5 dB" },

        { 9, 0.0f, 1.0f, "oct", 0.0f, "0.1 oct" },
        { 9, 0.0f, 1.0f, "oct", 0.5f, "1.3 oct" },
        { 9, 0.0f, 1.0f, "oct", 1.0f, "5.0 oct" },
    });
}

TEST (ValueText, SignedLinearShowsWholeStepsOnWideRangesAndTenthsOnNarrowOnes)
{
    // On -8 to 8, 0.46875 maps to -8 + 0.46875 times 16 = -0.5, which rounds away from zero to -1.
    // On -1 to 1, 0.52 gives 0.04, under a tenth, so it shows the padded 0.0 with no sign. A range
    // of 0 to 10.9 keeps tenths, while 0 to 11 gets whole numbers.
    expectContinuousTexts ({
        // Wide ranges: whole numbers, halves away from zero, a padded zero without sign.
        { 11, -8.0f, 8.0f, "dB", 0.46875f, "-1 dB" },
        { 11, -8.0f, 8.0f, "dB", 0.53125f, "+1 dB" },
        { 11, -8.0f, 8.0f, "dB", 0.5f, "  0 dB" },
        { 11, 0.0f, 11.0f, "", 1.0f, "+11 " },
        { 11, 0.0f, 11.0f, "", 0.0f, "  0 " },

        // Narrow ranges: tenths, and below a tenth a padded "0.0".
        { 11, -1.0f, 1.0f, "dB", 0.5f, "  0.0 dB" },
        { 11, -1.0f, 1.0f, "dB", 0.55f, "+0.1 dB" },
        { 11, -1.0f, 1.0f, "dB", 0.45f, "-0.1 dB" },
        { 11, -1.0f, 1.0f, "dB", 0.52f, "  0.0 dB" },
        { 11, -1.0f, 1.0f, "dB", 0.0f, "-1.0 dB" },
        { 11, -1.0f, 1.0f, "dB", 1.0f, "+1.0 dB" },
        { 11, 0.0f, 10.9f, "", 1.0f, "+10.9 " },
    });
}

TEST (ValueText, RatioFollowsTheReciprocalWithTheLabelAttached)
{
    // A range of 4 to 4 shows 4.0 at any value, and with zero at one end or both a text still
    // comes out without a division by zero.
    expectContinuousTexts ({
        { 12, 1.0f, 20.0f, ":1", 0.0f, "1.0:1" },
        { 12, 1.0f, 20.0f, ":1", 0.25f, "1.9:1" },
        { 12, 1.0f, 20.0f, ":1", 1.0f, "20:1" },
        { 12, 4.0f, 4.0f, ":1", 0.5f, "4.0:1" },
        // Zero has no reciprocal: it counts as one of zero, and never divides.
        { 12, 0.0f, 20.0f, ":1", 0.0f, "0.0:1" },
        { 12, 0.0f, 20.0f, ":1", 1.0f, "20:1" },
        { 12, 0.0f, 0.0f, ":1", 0.5f, "0.0:1" },
    });
}

TEST (ValueText, LinearRuleChoosesDecimalsByTheRange)
{
    // A maximum of 2.9 gives two decimals, 3 to 29 give one, and 30 gives whole numbers. On -1 to
    // 1, the value 0.5 lands on zero and still shows +0.00 because the minimum is negative. Unit
    // type 99 on 0 to 29.5 turns 14.75 into a whole 15.
    expectContinuousTexts ({
        // 0 to 1: one decimal of the value limited to 0..1, for whole-number parameters too.
        { 0, 0.0f, 1.0f, "", 0.3f, "0.3 " },
        { 0, 0.0f, 1.0f, "", 1.5f, "1.0 " },
        { 0, 0.0f, 1.0f, "", -0.2f, "0.0 " },
        { 1, 0.0f, 1.0f, "", 0.3f, "0.3 " },
        { 14, 0.0f, 1.0f, "dB", 0.7f, "0.7 dB" },

        // Other ranges: decimals by the maximum, with a sign whenever the minimum is negative.
        { 0, -1.0f, 1.0f, "", 1.0f, "+1.00 " },
        { 0, -1.0f, 1.0f, "", 0.5f, "+0.00 " },
        { 0, -1.0f, 1.0f, "", 0.0f, "-1.00 " },
        { 0, 0.0f, 2.0f, "", 1.0f, "2.00 " },
        { 0, 0.0f, 2.9f, "", 1.0f, "2.90 " },
        { 0, 0.0f, 3.0f, "", 1.0f, "3.0 " },
        { 0, 0.0f, 20.0f, "", 1.0f, "20.0 " },
        { 0, 0.0f, 29.0f, "", 1.0f, "29.0 " },
        { 0, 0.0f, 30.0f, "", 1.0f, "30 " },
        { -1, -30.0f, 30.0f, "ms", 0.25f, "-15 ms" },
        { 99, 0.0f, 29.5f, "", 0.5f, "15 " },

        // Whole numbers for every range but 0 to 1.
        { 1, 0.0f, 10.0f, "", 0.3f, "3 " },
        { 1, -5.0f, 5.0f, "", 0.5f, "+0 " },
        { 1, 0.0f, 2.0f, "", 1.0f, "2 " },
    });
}

TEST (ValueText, ListsWithoutNamesOrWithFewerNamesThanSteps)
{
    const std::vector<std::string> names { "zero", "one", "two" };

    struct ListCase
    {
        std::vector<std::string> names;
        int steps;
        float value;
        const char* expected;
    };

    // With five steps the index is the value times 4, with halves rounded away from zero. 0.125
    // gives 0.5 and the name one, 0.375 gives 1.5 and two, -0.125 gives -0.5 and index -1, which
    // has no name, while -0.1 gives -0.4 and index 0. Indexes past the three names show nothing,
    // and with no names at all every value, NaN included, shows the fixed warning.
    const ListCase cases[] = {
        { {}, 6, 0.0f, "Modes not set!" },
        { {}, 6, 0.5f, "Modes not set!" },
        { {}, 0, 1.0f, "Modes not set!" },
        { {}, 6, notANumber, "Modes not set!" },

        // Five steps: a step is a quarter; halves round away from zero.
        { names, 5, 0.125f, "one" },
        { names, 5, 0.375f, "two" },
        { names, 5, 0.25f, "one" },
        { names, 5, 0.5f, "two" },
        { names, 5, 0.75f, "" },
        { names, 5, 1.0f, "" },
        { names, 5, -0.125f, "" },
        { names, 5, -0.1f, "zero" },
        { names, 5, 1.0e12f, "" },

        // One step or none: always the first.
        { names, 1, 1.0f, "zero" },
        { names, 0, 0.9f, "zero" },

        // A name longer than a text is meant to be is shown whole, not cut.
        { { "a name far longer than the forty-nine bytes a value text is meant to hold" },
          2,
          0.0f,
          "a name far longer than the forty-nine bytes a value text is meant to hold" },
    };

    for (const auto& c : cases)
    {
        // The list constructor takes the names and the step count after the range and default, in
        // place of a unit type and label.
        const Parameter parameter ("test", "Test", 0.0f, 1.0f, 0, c.names, c.steps);
        EXPECT_EQ (parameter.formatValue (c.value), c.expected)
            << c.names.size() << " names, " << c.steps << " steps, value " << describe (c.value);
    }
}

TEST (ValueText, ValuesWithoutANumberGetFixedTexts)
{
    expectContinuousTexts ({
        { 2, 0.0f, 100.0f, "%", notANumber, "0 %" },
        { 3, 0.0f, 10.0f, "dB", notANumber, "OFF" },
        { 4, 0.0f, 10.0f, "dB", notANumber, "OFF" },
        { 5, 0.0f, 10.0f, "dB", notANumber, "OFF" },
        { 6, 20.0f, 2000.0f, "Hz", notANumber, "0 Hz" },
        { 7, 20.0f, 2000.0f, "Hz", notANumber, "0 Hz" },
        { 11, -10.0f, 10.0f, "", notANumber, "  0 " },
        { 11, -1.0f, 1.0f, "dB", notANumber, "  0.0 dB" },
        { 13, 1.0f, 10.0f, "s", notANumber, "0 s" },
    });

    const Parameter list ("test", "Test", 0.0f, 1.0f, 0, { "zero", "one" }, 2);
    // A list parameter shows an empty text for NaN instead of any of its names.
    EXPECT_EQ (list.formatValue (notANumber), "");
}

//==============================================================================
TEST (ValueText, DurationCountsItsLargestWholeUnit)
{
    constexpr auto day = 86400.0;

    struct DurationCase
    {
        double seconds;
        const char* expected;
    };

    // Each value is cut down, not rounded, in its largest whole unit: 59.999 s is 59 sec, and
    // 0.0025 s is 2 ms. A month counts as 30 days and a year as 365, so 400 days is still 1 year.
    // 1e20 s divided by 31536000 s is about 3.17e12, which is written in full.
    const DurationCase cases[] = {
        { 1.0, "1 sec" },
        { 3.5, "3 sec" },
        { 59.999, "59 sec" },
        { 60.0, "1 minute" },
        { 119.999, "1 minute" },
        { 120.0, "2 minutes" },
        { 3600.0, "1 hour" },
        { 7200.0, "2 hours" },
        { day, "1 day" },
        { 29.0 * day, "29 days" },
        { 30.0 * day, "1 month" },
        { 60.0 * day, "2 months" },
        { 365.0 * day, "1 year" },
        { 400.0 * day, "1 year" },
        { 730.0 * day, "2 years" },
        { 0.25, "250 ms" },
        { 0.001, "1 ms" },
        { 0.0025, "2 ms" },
        { 0.000001, "1 micros" },
        { 0.0000025, "2 micros" },

        // Outside the durations a caller may hand over: a count beyond an int is written whole,
        // and anything under a microsecond is none of it.
        { 1.0e20, "3170979198376 years" },
        { 0.0000005, "0 micros" },
        { 0.0, "0 micros" },
        { -5.0, "0 micros" },
        { std::numeric_limits<double>::quiet_NaN(), "0 micros" },
    };

    // formatDuration does not use the parameter's range or unit, so any parameter serves.
    const Parameter parameter ("test", "Test", 0.0f, 1.0f, 0.0f, 0, "");

    for (const auto& c : cases)
        EXPECT_EQ (parameter.formatDuration (c.seconds), c.expected) << c.seconds << " seconds";
}

//==============================================================================
TEST (ValueText, DecimalCommaLocaleStillGetsDecimalPoints)
{
    // On a machine with no locale that writes a decimal comma, the test is skipped rather than
    // passing without ever running under one.
    trivolt::test::ScopedDecimalCommaLocale locale;

    if (! locale.isActive())
        GTEST_SKIP() << "this machine has no locale that writes a decimal comma";

    const MainAudioProcessor processor;

    expectProductTexts (processor,
                        {
                            { &MainAudioProcessor::inputGainParameter, 0.5f, "-8.1 dB" },
                            { &MainAudioProcessor::lowCutParameter, 0.0f, "20.0 Hz" },
                            { &MainAudioProcessor::highCutParameter, 0.75f, "6.3 kHz" },
                        });

    // One case each from the linear, octave, signed and ratio types, so every formatting path that
    // writes a decimal is checked under the comma locale.
    expectContinuousTexts ({
        { 0, -1.0f, 1.0f, "", 1.0f, "+1.00 " },
        { 9, 0.0f, 1.0f, "oct", 1.0f, "5.0 oct" },
        { 11, -1.0f, 1.0f, "dB", 0.55f, "+0.1 dB" },
        { 12, 1.0f, 20.0f, ":1", 0.25f, "1.9:1" },
    });
}
