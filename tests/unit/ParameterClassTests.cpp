/*
 * Tests AudioParameterFloatTrivolt through its two constructors: a continuous one (range,
 * normalised default, unit type, label) and a list one (range, default index, names, step count).
 * It checks default unit labels, how defaults become normalised values, what the host sees, how
 * values round to choice indices, and that the text ignores the host's maximum length. hostView
 * goes through the base-class reference, so calls resolve as they would for the plug-in client.
 */
#include "framework/AudioParameterFloatTrivolt.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using Parameter = juce::AudioParameterFloatTrivolt;

namespace
{
    const std::vector<std::string> threeNames { "one", "two", "three" };

    /** The parameter as JUCE's plug-in client, and so the host, reaches it. */
    const juce::AudioProcessorParameter& hostView (const Parameter& parameter) { return parameter; }
}

TEST (ParameterLabels, AnEmptyLabelTakesTheUnitTypesDefault)
{
    struct Case { int unitType; const char* expected; };
    // Only unit types 2, 4, 5, 6, 9 and 12 have a non-empty default label. Unit type 0 and the
    // rest stay empty.
    const Case cases[] = { { 1, "" },  { 2, "%" },  { 3, "" },  { 4, "dB" }, { 5, "dB" },   { 6, "Hz" }, { 7, "" },
                           { 8, "" },  { 9, "oct" }, { 10, "" }, { 11, "" },  { 12, ":1" }, { 13, "" },  { 0, "" } };

    for (const auto& c : cases)
    {
        Parameter parameter ("p", "P", 0.0f, 1.0f, 0.5f, c.unitType, "");
        EXPECT_EQ (parameter.unitLabel, c.expected) << "unit type " << c.unitType;
    }
}

TEST (ParameterLabels, AGivenLabelIsKeptForEveryUnitType)
{
    // The loop runs from 0 to 14, past the highest type listed above, to show that a given label
    // is never replaced.
    for (int unitType = 0; unitType <= 14; ++unitType)
    {
        Parameter parameter ("p", "P", 0.0f, 1.0f, 0.5f, unitType, "ms");
        EXPECT_EQ (parameter.unitLabel, "ms") << "unit type " << unitType;
    }
}

TEST (ParameterDefaults, TheValueAndTheHostDefaultAreTheNormalisedDefault)
{
    Parameter continuous ("c", "C", 0.0f, 10.0f, 0.68f, 4, "dB");
    EXPECT_EQ (continuous.get(), 0.68f);
    EXPECT_EQ (hostView (continuous).getDefaultValue(), 0.68f);
    EXPECT_EQ (continuous.getNormalisedDefault(), 0.68f);

    // A default index of 3 over 20 steps normalises to 3/19, because the steps are spread over
    // 0..1 with steps − 1 gaps between them.
    Parameter list ("l", "L", 0.0f, 1.0f, 3, threeNames, 20);
    EXPECT_EQ (list.get(), 3.0f / 19.0f);
    EXPECT_EQ (hostView (list).getDefaultValue(), 3.0f / 19.0f);
    EXPECT_EQ (list.unitType, Parameter::listUnitType);
    EXPECT_TRUE (list.unitLabel.isEmpty());

    Parameter firstStep ("f", "F", 0.0f, 1.0f, 0, threeNames, 6);
    EXPECT_EQ (hostView (firstStep).getDefaultValue(), 0.0f);
}

TEST (ParameterDefaults, TheHostSeesAContinuousAutomatableZeroToOneValue)
{
    Parameter list ("l", "L", 0.0f, 1.0f, 1, threeNames, 3);

    EXPECT_EQ (list.paramID, "l");
    EXPECT_EQ (list.getName (100), "L");
    // Although this is a list of named steps, the host is told neither its step count nor that it
    // is discrete.
    EXPECT_EQ (hostView (list).getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps());
    EXPECT_FALSE (list.isDiscrete());
    EXPECT_TRUE (list.isAutomatable());
    EXPECT_FALSE (list.isMetaParameter());
    EXPECT_EQ (list.getLabel(), "");
    EXPECT_EQ (list.getNormalisableRange().start, 0.0f);
    EXPECT_EQ (list.getNormalisableRange().end, 1.0f);
}

TEST (ParameterChoiceIndex, ListsRoundHalvesAwayFromZero)
{
    struct Case { int steps; float value; int expected; };
    // The index is value × (steps − 1), rounded half away from zero. For example, 3 steps at 0.25
    // gives 0.5, which rounds to 1, and 20 steps at 11.5/19 gives 11.5, which rounds to 12.
    const Case cases[] = {
        { 3, 0.0f, 0 },  { 3, 0.2f, 0 },  { 3, 0.25f, 1 }, { 3, 0.75f, 2 },     { 3, 1.0f, 2 },
        { 6, 0.5f, 3 },  { 20, 1.0f, 19 }, { 20, 11.5f / 19.0f, 12 }, { 20, 12.5f / 19.0f, 13 },
        { 3, -0.25f, -1 }, // outside 0..1 is not limited, and rounds on its magnitude
    };

    for (const auto& c : cases)
    {
        Parameter parameter ("l", "L", 0.0f, 1.0f, 0, threeNames, c.steps);
        EXPECT_EQ (parameter.getChoiceIndexForValue (c.value), c.expected) << c.steps << " steps, value " << c.value;

        // Only values inside 0..1 are pushed through setValueNotifyingHost, so the stored-value
        // path is tested on in-range input only.
        if (c.value >= 0.0f && c.value <= 1.0f)
        {
            parameter.setValueNotifyingHost (c.value);
            EXPECT_EQ (parameter.getChoiceIndex(), c.expected) << c.steps << " steps, value " << c.value;
        }
    }
}

TEST (ParameterChoiceIndex, IsZeroForListsOfOneStepContinuousParametersAndNaN)
{
    // With 0 or 1 steps there are no gaps to divide by. The default index of 4 normalises to 0,
    // and every value maps to index 0.
    for (const int steps : { 0, 1 })
    {
        Parameter list ("l", "L", 0.0f, 1.0f, 4, threeNames, steps);
        EXPECT_EQ (list.getNormalisedDefault(), 0.0f);
        for (const float value : { 0.0f, 0.5f, 1.0f })
            EXPECT_EQ (list.getChoiceIndexForValue (value), 0) << steps << " steps";
    }

    Parameter list ("l", "L", 0.0f, 1.0f, 0, threeNames, 20);
    // NaN maps to 0, and huge magnitudes saturate at the int limits instead of overflowing.
    EXPECT_EQ (list.getChoiceIndexForValue (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (list.getChoiceIndexForValue (1.0e30f), std::numeric_limits<int>::max());
    EXPECT_EQ (list.getChoiceIndexForValue (-1.0e30f), std::numeric_limits<int>::min());

    // A continuous parameter has no list, so its index is always 0.
    Parameter continuous ("c", "C", 0.0f, 1.0f, 1.0f, 2, "");
    EXPECT_EQ (continuous.getChoiceIndex(), 0);
    EXPECT_EQ (continuous.getChoiceIndexForValue (0.9f), 0);
}

TEST (ParameterText, TheHostsMaximumLengthDoesNotChangeTheText)
{
    Parameter parameter ("c", "C", 0.0f, 10.0f, 0.5f, 4, "dB");

    // Every length, including 1, returns the full "-8.1 dB" without truncation.
    for (const int maximumLength : { 1, 4, 16, 1024 })
        EXPECT_EQ (hostView (parameter).getText (0.5f, maximumLength), "-8.1 dB") << "length " << maximumLength;
}
