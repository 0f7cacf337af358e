/*
 * Checks which of the two knobs sharing one place, Cannon (the tweak parameter) or Oversampling
 * (quality), is visible, and which caption is drawn there. Knob visibility follows the mode
 * parameter directly. The caption follows the processor's modeNumber, which changes only when the
 * audio path processes samples after parametersChanged is raised. Captions are checked by
 * comparing a rendering of the editor with renderings of each caption alone, inside an area that
 * covers both strips. modeValueWithProduct makes host values whose product with 19 lands exactly
 * on a half step, so the rounding can be pinned down.
 */
#include "support/AudioBlocks.h"
#include "support/EditorPictures.h"
#include "support/EditorTestSupport.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace trivolt::test;

namespace
{
    using Rect = juce::Rectangle<int>;

    // Caption strips of the two shared-place knobs at the opening 410 px size; they overlap.
    const Rect cannonCaption { 146, 262, 117, 16 };
    const Rect oversamplingCaption { 151, 267, 107, 16 };

    // Both caption strips and a margin around them; no knob reaches into it.
    const Rect sharedCaptionArea { 140, 256, 130, 32 };

    /** The float nearest to target / 19 whose product with 19, in float, is exactly the target. */
    float modeValueWithProduct (float target)
    {
        auto value = target / 19.0f;

        // target/19 rounded to float need not multiply back to the target, so the value is moved
        // one float step at a time, up if the product is low and down if it is high, for at most
        // eight steps.
        for (int attempt = 0; attempt < 8 && value * 19.0f != target; ++attempt)
            value = std::nextafter (value, value * 19.0f < target ? 1.0f : 0.0f);

        // If eight steps are not enough the value is returned anyway; the test asserts the product
        // before using it.
        return value;
    }

    enum class SharedCaption
    {
        cannon,
        oversampling
    };

    ::testing::AssertionResult showsCaption (MainAudioProcessorEditor& editor, SharedCaption expected)
    {
        const auto picture = renderComponent (editor);
        const auto cannon = renderCaptionAlone (editor.getLocalBounds(), "Cannon", cannonCaption);
        const auto oversampling = renderCaptionAlone (editor.getLocalBounds(), "Oversampling", oversamplingCaption);

        // The comparison covers only sharedCaptionArea, so knob drawing outside it cannot change
        // the result.
        const auto showsCannon = picturesAgree (picture, cannon, sharedCaptionArea);
        const auto showsOversampling = picturesAgree (picture, oversampling, sharedCaptionArea);

        // Success needs the expected caption to match and the other not to, so an area matching
        // both or neither fails.
        if (expected == SharedCaption::cannon && showsCannon && ! showsOversampling)
            return ::testing::AssertionSuccess();
        if (expected == SharedCaption::oversampling && showsOversampling && ! showsCannon)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "matches Cannon: " << showsCannon
                                             << ", matches Oversampling: " << showsOversampling;
    }
} // namespace

//==============================================================================
TEST (EditorModeDisplay, VisibleKnobOfTheSharedPlaceFollowsTheModeParameter)
{
    const auto elevenAndAHalf = modeValueWithProduct (11.5f);
    const auto twelveAndAHalf = modeValueWithProduct (12.5f);
    ASSERT_EQ (elevenAndAHalf * 19.0f, 11.5f);
    ASSERT_EQ (twelveAndAHalf * 19.0f, 12.5f);

    struct Case
    {
        const char* name;
        float hostValue;
        bool cannonShown;
    };

    // Mode value times 19 rounds half up to an index, and only index 12 shows the Cannon knob:
    // 11.5 does, while 12.5 and anything just below 11.5 do not.
    const Case cases[] {
        { "index 12, the Cannon mode", modeValue (12), true },
        { "11.5 rounds up to 12", elevenAndAHalf, true },
        { "12.5 rounds up to 13", twelveAndAHalf, false },
        { "just below 11.5", std::nextafter (elevenAndAHalf, 0.0f), false },
        { "default, Cratered", modeValue (3), false },
        { "Halberd", modeValue (13), false },
        { "first mode", 0.0f, false },
        { "last unnamed step", 1.0f, false },
    };

    for (const auto& c : cases)
    {
        MainAudioProcessor processor;
        auto editor = createProductEditor (processor);
        ASSERT_NE (editor, nullptr);
        auto* cannonKnob = findKnob (*editor, processor.tweakParameter);
        auto* oversamplingKnob = findKnob (*editor, processor.qualityParameter);
        auto* modeKnob = findKnob (*editor, processor.modeParameter);

        setLikeTheHost (processor.modeParameter, c.hostValue);
        // Visibility is checked after a render, with no timer refresh run.
        renderComponent (*editor);

        EXPECT_EQ (cannonKnob->isVisible(), c.cannonShown) << c.name;
        EXPECT_EQ (oversamplingKnob->isVisible(), ! c.cannonShown) << c.name;

        // The parameter decides, not the knob, which no refresh has reached yet.
        EXPECT_EQ (modeKnob->getValue(), 0.0) << c.name;
    }
}

TEST (EditorModeDisplay, CaptionOfTheSharedPlaceFollowsTheAudioPathsModeNumber)
{
    struct Case
    {
        int modeNumber;
        SharedCaption caption;
    };

    // modeNumber is the mode index plus one, so 13 is the Cannon mode and 12 is not.
    const Case cases[] {
        { 0, SharedCaption::oversampling },
        { 12, SharedCaption::oversampling },
        { 13, SharedCaption::cannon },
        { 14, SharedCaption::oversampling },
        { 20, SharedCaption::oversampling },
    };

    for (const auto& c : cases)
    {
        MainAudioProcessor processor;
        auto editor = createProductEditor (processor);
        ASSERT_NE (editor, nullptr);

        // Whichever knob is shown, the caption follows the mode number alone.
        for (const auto hostValue : { modeValue (12), modeValue (3) })
        {
            setLikeTheHost (processor.modeParameter, hostValue);
            // Stored directly, without the audio path, so the caption can be tested against any
            // mode number.
            processor.modeNumber.store (c.modeNumber);
            EXPECT_TRUE (showsCaption (*editor, c.caption)) << "mode number " << c.modeNumber << ", mode value " << hostValue;
        }
    }
}

TEST (EditorModeDisplay, KnobAndCaptionDisagreeUntilTheNextAudioUpdate)
{
    MainAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    auto editor = createProductEditor (processor);
    ASSERT_NE (editor, nullptr);
    auto* cannonKnob = findKnob (*editor, processor.tweakParameter);

    // Before the first block the mode number is 0.
    EXPECT_EQ (processor.modeNumber.load(), 0);
    EXPECT_TRUE (showsCaption (*editor, SharedCaption::oversampling));
    EXPECT_FALSE (cannonKnob->isVisible());

    // One sample runs the first update, which sets modeNumber to 4 for the default mode.
    runOneSample (processor);
    EXPECT_EQ (processor.modeNumber.load(), 4);

    // The parameter change shows the Cannon knob at once, but the caption still reads the old
    // modeNumber 4.
    setLikeTheHost (processor.modeParameter, modeValue (12));
    EXPECT_TRUE (showsCaption (*editor, SharedCaption::oversampling));
    EXPECT_TRUE (cannonKnob->isVisible());

    // The next update, forced rather than waiting for the periodic one.
    processor.parametersChanged.store (true);
    runOneSample (processor);
    EXPECT_EQ (processor.modeNumber.load(), 13);
    EXPECT_TRUE (showsCaption (*editor, SharedCaption::cannon));
    EXPECT_TRUE (cannonKnob->isVisible());

    // And back: the Oversampling knob under a Cannon caption until the update.
    setLikeTheHost (processor.modeParameter, modeValue (3));
    EXPECT_TRUE (showsCaption (*editor, SharedCaption::cannon));
    EXPECT_FALSE (cannonKnob->isVisible());

    processor.parametersChanged.store (true);
    runOneSample (processor);
    EXPECT_TRUE (showsCaption (*editor, SharedCaption::oversampling));
}
