/*
 * Tests ParameterSlider, the knob bound to a parameter. The knob takes its maximum and interval
 * from the parameter's steps and shows the parameter's text in a read-only box. A drag covers the
 * whole range in 250 pixels, or a tenth of it when Alt is held at the press. A double-click or a
 * Ctrl-click returns the knob to the parameter's default, and none of this ever writes the
 * parameter. BoundKnob gives each knob real bounds, so the simulated mouse events have an area to
 * land on.
 */
#include "support/EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
    using Parameter = juce::AudioParameterFloatTrivolt;

    /** A knob bound to a parameter, sized like one of the editor's. */
    struct BoundKnob
    {
        explicit BoundKnob (Parameter* parameter)
        {
            knob.setParameter (parameter);
            knob.setBounds (0, 0, 117, 117);
        }

        ParameterSlider knob;
    };
} // namespace

//==============================================================================
TEST (ParameterSlider, StartsUnboundAsAVerticalDragKnob)
{
    ParameterSlider knob;
    EXPECT_EQ (knob.parameter, nullptr);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
}

TEST (ParameterSlider, TakesItsRangeAndStepsFromTheParameter)
{
    MainAudioProcessor processor;
    Parameter twoNames ("two", "Two", 0.0f, 1.0f, 0, makeNames (2), 2);
    Parameter oneName ("one", "One", 0.0f, 1.0f, 0, makeNames (1), 5);
    Parameter noSteps ("none", "None", 0.0f, 1.0f, 0, makeNames (3), 1);
    Parameter steppedPercent ("steps", "Steps", 0.0f, 100.0f, 0.5f, 2, "%");
    steppedPercent.stepCount = 5;

    struct Case
    {
        const char* name;
        Parameter* parameter;
        double maximum;
        double interval;
    };

    // Mode stops at step index 13 of 20, with one step as its interval. Quality has 6 steps, so
    // its interval is 1/5 = 0.2 and it stops at 0.8, index 4. Two names give an interval of 1. A
    // stepCount of 5 on a non-list gives 0.25. One name over 5 steps keeps the full range with
    // 0.25 steps, and a single step means no interval at all.
    const Case cases[] {
        { "mode: stops at the 14th of 20 steps", processor.modeParameter, modeKnobValue (13), modeKnobValue (1) },
        { "quality: stops at 16x, the 5th of 6 steps", processor.qualityParameter, 0.8, 0.2 },
        { "continuous input gain", processor.inputGainParameter, 1.0, 0.0 },
        { "continuous high cut", processor.highCutParameter, 1.0, 0.0 },
        { "list of two names", &twoNames, 1.0, 1.0 },
        { "stepped non-list", &steppedPercent, 1.0, 0.25 },
        // Lists too short to have a last named step fall back on the plain rule.
        { "list of one name", &oneName, 1.0, 0.25 },
        { "list of one step", &noSteps, 1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        BoundKnob bound (c.parameter);
        EXPECT_EQ (bound.knob.parameter, c.parameter) << c.name;
        EXPECT_EQ (bound.knob.getMinimum(), 0.0) << c.name;
        EXPECT_NEAR (bound.knob.getMaximum(), c.maximum, 1e-12) << c.name;
        EXPECT_NEAR (bound.knob.getInterval(), c.interval, 1e-12) << c.name;
    }
}

TEST (ParameterSlider, ValueBoxShowsTheParametersTextReadOnlyBelowTheKnob)
{
    MainAudioProcessor processor;

    struct Case
    {
        Parameter* parameter;
        double value;
        const char* text;
    };

    const Case cases[] {
        { processor.modeParameter, 0.0, "Red crust" },
        { processor.modeParameter, modeKnobValue (3), "Cratered" },
        { processor.modeParameter, modeKnobValue (12), "Cannon" },
        { processor.modeParameter, modeKnobValue (13), "Halberd" },
        { processor.qualityParameter, 0.0, "1x" },
        { processor.qualityParameter, 0.8, "16x" },
    };

    for (const auto& c : cases)
    {
        BoundKnob bound (c.parameter);
        // dontSendNotification moves only the knob, so the check reads the displayed text alone.
        bound.knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (bound.knob.getTextFromValue (bound.knob.getValue()), c.text) << c.value;
        // Whatever the value, the knob's text matches the parameter's own formatValue for it.
        EXPECT_EQ (bound.knob.getTextFromValue (c.value),
                   juce::String (c.parameter->formatValue ((float) c.value)));
    }

    BoundKnob mode (processor.modeParameter);
    EXPECT_EQ (mode.knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (mode.knob.getTextBoxWidth(), 100);
    EXPECT_EQ (mode.knob.getTextBoxHeight(), 20);
    EXPECT_FALSE (mode.knob.isTextBoxEditable());
    // The knob's value box uses its own text colour and a fully transparent outline.
    EXPECT_EQ (mode.knob.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff909090));
    EXPECT_EQ (mode.knob.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00000000));

    // The knob's own colour wins over the look and feel's value-box colour.
    TrivoltLookAndFeel lookAndFeel;
    mode.knob.setLookAndFeel (&lookAndFeel);
    EXPECT_EQ (mode.knob.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff909090));
    mode.knob.setLookAndFeel (nullptr);
}

TEST (ParameterSlider, DragCoversTheRangeIn250PixelsAndATenthWithAlt)
{
    MainAudioProcessor processor;

    struct Case
    {
        const char* name;
        Parameter* parameter;
        float pixels;
        juce::ModifierKeys keys;
        double expected;
    };

    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const auto shiftCtrl = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);
    const auto ctrlAltCommand = juce::ModifierKeys (juce::ModifierKeys::ctrlAltCommandModifiers);

    // A full drag is 250 pixels, so 125 pixels gives 0.5 and 400 pixels clamps at 1. Alt scales
    // the drag to a tenth. On quality, whose interval is 0.2, the 0.1 reached with Alt lands on
    // the first step, and 500 pixels (0.2) lands on the second.
    const Case cases[] {
        { "full drag, continuous", processor.amountParameter, 250.0f, {}, 1.0 },
        { "half drag, continuous", processor.amountParameter, 125.0f, {}, 0.5 },
        { "full drag, mode list", processor.modeParameter, 250.0f, {}, modeKnobValue (13) },
        { "beyond the end stays at the end", processor.amountParameter, 400.0f, {}, 1.0 },
        { "Alt: a tenth, continuous", processor.amountParameter, 250.0f, alt, 0.1 },
        { "Alt: a tenth of the quality range is its first step", processor.qualityParameter, 250.0f, alt, 0.0 },
        { "Alt: 500 px, a fifth of the quality range", processor.qualityParameter, 500.0f, alt, 0.2 },
        // No key swaps into a velocity drag, not even JUCE's usual ones.
        { "Shift+Ctrl: plain drag", processor.amountParameter, 250.0f, shiftCtrl, 1.0 },
        { "Ctrl+Alt+Command: fine drag", processor.amountParameter, 250.0f, ctrlAltCommand, 0.1 },
    };

    for (const auto& c : cases)
    {
        BoundKnob bound (c.parameter);
        bound.knob.setValue (0.0, juce::dontSendNotification);
        SimulatedMouse (bound.knob).dragUp (c.pixels, c.keys);
        EXPECT_NEAR (bound.knob.getValue(), c.expected, 1e-9) << c.name;
    }
}

TEST (ParameterSlider, DragSensitivityIsChosenWhenTheDragStarts)
{
    MainAudioProcessor processor;
    // Every drag in this test starts from 0 on the continuous amount knob, at 250 pixels for the
    // full range.
    BoundKnob bound (processor.amountParameter);
    bound.knob.setValue (0.0, juce::dontSendNotification);
    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
    SimulatedMouse mouse (bound.knob);

    // Alt pressed during a coarse drag leaves it coarse ...
    mouse.press();
    mouse.moveUp (100.0f, alt);
    // 100 of 250 pixels is 0.4. Pressing Alt mid-drag did not switch the drag to the fine scale.
    EXPECT_NEAR (bound.knob.getValue(), 0.4, 1e-9);
    mouse.release();

    // ... and Alt let go during a fine drag leaves it fine.
    mouse.press (alt);
    mouse.moveUp (100.0f);
    // A fine drag covers 100 pixels as 0.04, giving 0.44. The next step reaches 0.36, which is
    // 0.04 below the 0.4 the drag started from.
    EXPECT_NEAR (bound.knob.getValue(), 0.44, 1e-9);
    mouse.moveUp (-100.0f);
    EXPECT_NEAR (bound.knob.getValue(), 0.36, 1e-9);
    mouse.release();

    mouse.dragUp (50.0f);
    // A plain drag adds 50/250 = 0.2 to the 0.36, giving 0.56. Letting go of Alt did not leave the
    // fine scale in place.
    EXPECT_NEAR (bound.knob.getValue(), 0.56, 1e-9);
}

TEST (ParameterSlider, DoubleClickAndCtrlClickReturnToTheDefault)
{
    MainAudioProcessor processor;

    struct Case
    {
        const char* name;
        bool doubleClick;
        juce::ModifierKeys keys;
        bool resets;
    };

    // Only a double-click and Ctrl alone reset the knob. Adding Shift to Ctrl, Alt alone or a
    // plain click leaves the value where it was.
    const Case cases[] {
        { "double-click", true, {}, true },
        { "Ctrl-click", false, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), true },
        { "Shift+Ctrl-click", false, juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier), false },
        { "Alt-click", false, juce::ModifierKeys (juce::ModifierKeys::altModifier), false },
        { "plain click", false, {}, false },
    };

    for (const auto& c : cases)
    {
        BoundKnob bound (processor.modeParameter);
        const auto startValue = modeKnobValue (10);
        // Index 10 differs from the mode default at index 3, so a reset is visible as a change of
        // value.
        bound.knob.setValue (startValue, juce::dontSendNotification);

        ChangeCounter counter;
        bound.knob.addListener (&counter);

        SimulatedMouse mouse (bound.knob);
        if (c.doubleClick)
            mouse.doubleClick();
        else
            mouse.click (c.keys);

        bound.knob.removeListener (&counter);

        if (c.resets)
        {
            EXPECT_NEAR (bound.knob.getValue(), modeKnobValue (3), 1e-9) << c.name;
            EXPECT_EQ (bound.knob.getTextFromValue (bound.knob.getValue()), "Cratered") << c.name;
            // The reset reaches listeners at once, so the editor passes it on like a drag.
            EXPECT_GE (counter.changes, 1) << c.name;
        }
        else
        {
            EXPECT_NEAR (bound.knob.getValue(), startValue, 1e-9) << c.name;
        }
    }

    BoundKnob gain (processor.inputGainParameter);
    gain.knob.setValue (0.1, juce::dontSendNotification);
    SimulatedMouse (gain.knob).doubleClick();
    // A continuous knob resets to its normalised default, 0.68 for input gain.
    EXPECT_NEAR (gain.knob.getValue(), 0.68f, 1e-9);
}

TEST (ParameterSlider, NeverWritesItsParameter)
{
    MainAudioProcessor processor;
    BoundKnob bound (processor.amountParameter);
    const auto before = processor.amountParameter->get();

    SimulatedMouse (bound.knob).dragUp (100.0f);
    bound.knob.setValue (0.9);

    EXPECT_NE (bound.knob.getValue(), (double) before);
    // The knob's value has moved through both the drag and setValue, yet the parameter still holds
    // its original value.
    EXPECT_EQ (processor.amountParameter->get(), before);
}
