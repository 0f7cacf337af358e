/*
 * Tests the editor's look and feel: knob keys taken from slider addresses, registering colour
 * stops per key, turning stops into value arcs, choosing tick steps, and how knobs and text
 * buttons are painted. The painting tests draw into an in-memory RGB image and read pixels back at
 * polar positions. They therefore rely on the geometry that DrawnKnob fixes, and on the same
 * startAngle and endAngle reaching both drawRotarySlider and angleAt. Colours are compared with
 * tolerances, either through coloursAgree or through isGrey, so that anti-aliasing and shading do
 * not break exact matches.
 */
#include "editor/TrivoltLookAndFeel.h"
#include "support/EditorPictures.h"
#include "support/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace trivolt::test;

namespace
{
    using Stops = TrivoltLookAndFeel::ColourStops;

    // The travel spans 1.6π radians, from 1.2π to 2.8π. Every draw call and every sampling helper
    // here uses this pair, so sampled positions line up with what was drawn.
    const float startAngle = juce::MathConstants<float>::pi * 1.2f;
    const float endAngle = juce::MathConstants<float>::pi * 2.8f;

    const juce::Colour green { 0xff60d030 };
    const juce::Colour yellow { 0xffffd820 };
    const juce::Colour orange { 0xffff4000 };

    // Maps a proportion linearly onto the travel, for example 0.5 gives 1.2π + 0.8π = 2π.
    // Proportions above 1 extrapolate past the end rather than clamping.
    float angleAt (float proportion) { return startAngle + proportion * (endAngle - startAngle); }

    // Counts a pixel as grey when every pair of channels differs by at most the tolerance. This is
    // how the tests tell coloured arcs apart from the grey background, face and ring.
    bool isGrey (juce::Colour colour, int tolerance = 4)
    {
        const auto r = (int) colour.getRed(), g = (int) colour.getGreen(), b = (int) colour.getBlue();
        return std::abs (r - g) <= tolerance && std::abs (g - b) <= tolerance && std::abs (r - b) <= tolerance;
    }

    /** One knob drawn at a known place: the area (0, 0, 200, 200) gives radius 80 about (100, 106). */
    struct DrawnKnob
    {
        DrawnKnob (TrivoltLookAndFeel& lookAndFeel, juce::Slider& slider, float proportion)
        {
            // The image is cleared on construction and then painted with the editor background, so
            // any pixel the knob leaves untouched reads as that grey.
            juce::Graphics g (image);
            g.fillAll (editorBackground);
            // The colours come from the stops registered under this slider's key, which is what
            // the arc test below relies on.
            lookAndFeel.drawRotarySlider (g, 0, 0, 200, 200, proportion, startAngle, endAngle, slider);
        }

        /** The pixel at a distance from the centre, in radii, towards a position along the travel. */
        juce::Colour at (float proportion, float radii) const
        {
            // The angle runs clockwise from straight up, so sin gives the x offset and cos is
            // subtracted from y. For example, proportion 0.5 (angle 2π) lands at (100, 106 −
            // radii·80), directly above the centre.
            const auto angle = angleAt (proportion);
            const auto x = 100.0f + radii * 80.0f * std::sin (angle);
            const auto y = 106.0f - radii * 80.0f * std::cos (angle);
            return image.getPixelAt (juce::roundToInt (x), juce::roundToInt (y));
        }

        // Counts every pixel that fails isGrey at the default tolerance of 4. A result of zero
        // means no coloured arc was painted anywhere in the image.
        int countColouredPixels() const
        {
            int count = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    count += isGrey (image.getPixelAt (x, y)) ? 0 : 1;
            return count;
        }

        juce::Image image { juce::Image::RGB, 200, 200, true };
    };

    struct ExpectedArc
    {
        float from;
        float to;
        juce::Colour colour;
    };

    void expectArcs (const std::vector<TrivoltLookAndFeel::ValueArc>& actual,
                     const std::vector<ExpectedArc>& expected,
                     const char* name)
    {
        // ASSERT rather than EXPECT, so that a size mismatch stops the check before the loop
        // indexes past the end of either vector.
        ASSERT_EQ (actual.size(), expected.size()) << name;

        for (size_t i = 0; i < expected.size(); ++i)
        {
            // Expected positions are given as proportions and converted through angleAt, then
            // matched within 1e-5 radians.
            EXPECT_NEAR (actual[i].fromAngle, angleAt (expected[i].from), 1e-5) << name << ", arc " << i;
            EXPECT_NEAR (actual[i].toAngle, angleAt (expected[i].to), 1e-5) << name << ", arc " << i;
            EXPECT_EQ (actual[i].colour, expected[i].colour) << name << ", arc " << i;
        }
    }
} // namespace

//==============================================================================
TEST (LookAndFeel, KnobKeyIsTheSliderAddressSeenThroughAnyType)
{
    // Two members of one struct have distinct addresses, so their keys are expected to differ.
    struct TwoKnobs
    {
        ParameterSlider first;
        ParameterSlider second;
    } knobs;

    const juce::Slider& asSlider = knobs.first;
    const juce::Component& asComponent = knobs.first;

    EXPECT_EQ (TrivoltLookAndFeel::getKnobKey (knobs.first), TrivoltLookAndFeel::getKnobKey (asSlider));
    // The key is the low 32 bits of the object's address, reinterpreted as int. Reaching the same
    // knob as a Slider or as a Component therefore yields the same key.
    EXPECT_EQ (TrivoltLookAndFeel::getKnobKey (knobs.first),
               (int) (std::uint32_t) reinterpret_cast<std::uintptr_t> (&asComponent));
    EXPECT_NE (TrivoltLookAndFeel::getKnobKey (knobs.first), TrivoltLookAndFeel::getKnobKey (knobs.second));
}

TEST (LookAndFeel, FirstRegistrationOfAKeyWinsAndALookupBlocksLaterOnes)
{
    TrivoltLookAndFeel lookAndFeel;
    const Stops first { { 0.5f, green } };
    const Stops second { { 1.0f, orange } };

    // Key 1: the second registration is ignored. Key 2: a lookup made before any registration
    // enters the key with no stops. Key 3: an explicitly empty registration also blocks any later
    // one.
    lookAndFeel.setSliderColours (1, first);
    lookAndFeel.setSliderColours (1, second);
    EXPECT_EQ (lookAndFeel.getSliderColours (1), first);

    // A knob drawn before its registration is entered without stops and stays so.
    EXPECT_TRUE (lookAndFeel.getSliderColours (2).empty());
    lookAndFeel.setSliderColours (2, second);
    EXPECT_TRUE (lookAndFeel.getSliderColours (2).empty());

    lookAndFeel.setSliderColours (3, {});
    lookAndFeel.setSliderColours (3, second);
    EXPECT_TRUE (lookAndFeel.getSliderColours (3).empty());
}

TEST (LookAndFeel, EachStopColoursTheTravelUpToItsPositionCutAtThePointer)
{
    // Each stop colours the travel from the previous stop's position, or from 0 for the first
    // stop, up to its own position.
    const Stops amount { { 0.4f, green }, { 0.7f, yellow }, { 1.0f, orange } };
    const Stops inputGain { { 0.68f, green }, { 0.9f, yellow }, { 1.0f, orange } };
    const Stops shortOfTheEnd { { 0.5f, green }, { 0.9f, yellow } };

    struct Case
    {
        const char* name;
        Stops stops;
        float pointer;
        std::vector<ExpectedArc> arcs;
    };

    // The arcs are cut at the pointer. With the amount stops and the pointer at 0.55, the result
    // is green over 0–0.4 and yellow over 0.4–0.55. A pointer sitting exactly on a stop adds no
    // empty arc after it, travel past the last stop stays uncoloured, and a pointer at 0 or an
    // empty stop list gives no arcs at all.
    const Case cases[] {
        { "minimum: nothing", amount, 0.0f, {} },
        { "maximum: three stretches", amount, 1.0f, { { 0.0f, 0.4f, green }, { 0.4f, 0.7f, yellow }, { 0.7f, 1.0f, orange } } },
        { "inside the second stretch", amount, 0.55f, { { 0.0f, 0.4f, green }, { 0.4f, 0.55f, yellow } } },
        { "exactly on a stop", amount, 0.4f, { { 0.0f, 0.4f, green } } },
        { "half way, before the first stop", inputGain, 0.5f, { { 0.0f, 0.5f, green } } },
        { "input gain default", inputGain, 0.68f, { { 0.0f, 0.68f, green } } },
        { "last tenth without a stop", shortOfTheEnd, 1.0f, { { 0.0f, 0.5f, green }, { 0.5f, 0.9f, yellow } } },
        { "no stops", {}, 1.0f, {} },
    };

    for (const auto& c : cases)
        expectArcs (TrivoltLookAndFeel::getValueArcs (c.stops, startAngle, endAngle, angleAt (c.pointer)), c.arcs, c.name);
}

TEST (LookAndFeel, TicksFollowTheKnobsStepsOrFallBackOnTenths)
{
    MainAudioProcessor processor;
    juce::AudioParameterFloatTrivolt twoNames ("two", "Two", 0.0f, 1.0f, 0, makeNames (2), 2);
    juce::AudioParameterFloatTrivolt fiftyThreeNames ("many", "Many", 0.0f, 1.0f, 0, makeNames (53), 60);
    juce::AudioParameterFloatTrivolt fiftyFourNames ("more", "More", 0.0f, 1.0f, 0, makeNames (54), 60);

    struct Case
    {
        const char* name;
        juce::AudioParameterFloatTrivolt* parameter;
        size_t ticks;
    };

    // Tick positions run from 0 to 1 inclusive, so n ticks mean a step of 1/(n−1). Continuous
    // knobs fall back on tenths, which gives 11 ticks. Lists give one tick per step up to the
    // named end. A step of 1 (only 2 ticks) is rejected, as is a step of 1/53, while a step of
    // 1/52 is still accepted.
    const Case cases[] {
        { "continuous", processor.amountParameter, 11 },
        { "mode: one per named mode", processor.modeParameter, 14 },
        { "quality: one per named factor", processor.qualityParameter, 5 },
        { "two names: step of 1 is too sparse", &twoNames, 11 },
        { "53 names: step of 1/52 still shown", &fiftyThreeNames, 53 },
        { "54 names: step of 1/53 is too dense", &fiftyFourNames, 11 },
    };

    for (const auto& c : cases)
    {
        ParameterSlider knob;
        knob.setParameter (c.parameter);
        const auto positions = TrivoltLookAndFeel::getTickPositions (TrivoltLookAndFeel::getTickStep (knob));
        ASSERT_EQ (positions.size(), c.ticks) << c.name;
        EXPECT_EQ (positions.front(), 0.0f) << c.name;
        EXPECT_NEAR (positions.back(), 1.0f, 1e-5) << c.name;
    }

    juce::Slider emptyRange;
    // A zero-width range has no step to follow, so the tenth fallback is used.
    emptyRange.setRange (0.5, 0.5, 0.0);
    EXPECT_EQ (TrivoltLookAndFeel::getTickStep (emptyRange), 0.1f);
}

TEST (LookAndFeel, KnobShowsItsArcsInTheRegisteredColoursOnly)
{
    TrivoltLookAndFeel lookAndFeel;
    juce::Slider withStops, withoutStops;
    // Only withStops is registered, so withoutStops is entered with no stops on its first draw and
    // is never coloured afterwards.
    lookAndFeel.setSliderColours (TrivoltLookAndFeel::getKnobKey (withStops),
                                  { { 0.4f, green }, { 0.7f, yellow }, { 1.0f, orange } });

    const DrawnKnob full (lookAndFeel, withStops, 1.0f);
    // The samples are taken at 0.91 radii, inside the arc band, at one point in each of the three
    // stretches. The expected colour is the stop colour as seen under the ring's shadow, within a
    // tolerance of 12.
    EXPECT_TRUE (coloursAgree (full.at (0.25f, 0.91f), underRingShadow (green), 12)) << full.at (0.25f, 0.91f).toString();
    EXPECT_TRUE (coloursAgree (full.at (0.55f, 0.91f), underRingShadow (yellow), 12)) << full.at (0.55f, 0.91f).toString();
    EXPECT_TRUE (coloursAgree (full.at (0.85f, 0.91f), underRingShadow (orange), 12)) << full.at (0.85f, 0.91f).toString();

    const DrawnKnob half (lookAndFeel, withStops, 0.5f);
    EXPECT_TRUE (coloursAgree (half.at (0.45f, 0.91f), underRingShadow (yellow), 12));
    // With the pointer at 0.5, the positions 0.65 and 0.85 lie beyond it and must keep the
    // background grey.
    EXPECT_TRUE (isGrey (half.at (0.65f, 0.91f)));
    EXPECT_TRUE (isGrey (half.at (0.85f, 0.91f)));

    // At the minimum, the arc list is empty, so not a single pixel may be coloured.
    EXPECT_EQ (DrawnKnob (lookAndFeel, withStops, 0.0f).countColouredPixels(), 0);
    EXPECT_EQ (DrawnKnob (lookAndFeel, withoutStops, 1.0f).countColouredPixels(), 0);
}

TEST (LookAndFeel, KnobHasAGreyFaceAndALightPointerAtItsValue)
{
    TrivoltLookAndFeel lookAndFeel;
    juce::Slider slider;

    for (const auto proportion : { 0.0f, 0.3f, 1.0f })
    {
        const DrawnKnob knob (lookAndFeel, slider, proportion);
        // At 0.52 radii along the pointer's own angle, the pixel must be close to the light
        // pointer colour, within 3 per channel.
        const auto pointer = knob.at (proportion, 0.52f);
        EXPECT_TRUE (coloursAgree (pointer, juce::Colour (0xfff0f0f0), 3)) << proportion << " " << pointer.toString();

        // Opposite the pointer the face shows its gradient, between the two greys.
        const auto face = knob.at (proportion + 0.5f, 0.52f);
        EXPECT_TRUE (isGrey (face, 1));
        EXPECT_GE (face.getRed(), 0x70);
        EXPECT_LE (face.getRed(), 0xa0);

        // The ring lies just outside the arcs.
        EXPECT_LE (knob.at (proportion + 0.05f, 1.02f).getRed(), 0x20);
    }
}

TEST (LookAndFeel, TextButtonsAreFlatGreyFacesOverABlackCopy)
{
    TrivoltLookAndFeel lookAndFeel;
    juce::TextButton button ("OK");
    button.setBounds (0, 0, 40, 20);

    const juce::Colour face (0xff505050);

    // The face colour and the black copy must not depend on the red colour passed in, which never
    // appears among the expected pixels.
    for (const auto down : { false, true })
    {
        juce::Image image (juce::Image::RGB, 40, 20, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, true, down);

        // Up: the face fills (0, 0)-(37, 17); down it moves to (1, 1)-(38, 18). The black copy
        // always fills (2, 2)-(39, 19).
        EXPECT_EQ (image.getPixelAt (0, 0), down ? juce::Colours::white : face) << down;
        EXPECT_EQ (image.getPixelAt (1, 1), face) << down;
        EXPECT_EQ (image.getPixelAt (37, 17), face) << down;
        EXPECT_EQ (image.getPixelAt (38, 18), down ? face : juce::Colours::black) << down;
        EXPECT_EQ (image.getPixelAt (39, 19), juce::Colours::black) << down;
        // The pixels (39, 1) and (1, 19) lie outside both the face and the black copy in either
        // state, so the white fill shows through.
        EXPECT_EQ (image.getPixelAt (39, 1), juce::Colours::white) << down;
        EXPECT_EQ (image.getPixelAt (1, 19), juce::Colours::white) << down;
    }
}

TEST (LookAndFeel, TextButtonTextIsDimWhenEnabledAndWhiteWhenNot)
{
    TrivoltLookAndFeel lookAndFeel;

    // Measures the brightest green channel over a black background, so the result reads the peak
    // text colour directly.
    const auto brightestPixel = [&] (juce::TextButton& button, bool down)
    {
        juce::Image image (juce::Image::RGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        lookAndFeel.drawButtonText (g, button, false, down);

        juce::uint8 brightest = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                brightest = std::max (brightest, image.getPixelAt (x, y).getGreen());
        return brightest;
    };

    juce::TextButton button ("Mmmm");
    button.setBounds (0, 0, 120, 40);
    // An enabled button peaks at 0xa0 and a disabled one at full white, which is the reverse of
    // the usual dimming.
    EXPECT_EQ (brightestPixel (button, false), 0xa0);

    button.setEnabled (false);
    EXPECT_EQ (brightestPixel (button, false), 0xff);

    // Two pixels of width leave no room between the indents: nothing is drawn.
    juce::TextButton narrow ("Mmmm");
    narrow.setBounds (0, 0, 4, 40);
    EXPECT_EQ (brightestPixel (narrow, false), 0);

    // A 40-pixel button asks for an 18-pixel font. The label font does not keep the label's own
    // 30-pixel height, but it does keep its bold style.
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 40).getHeight(), 18.0f);
    juce::Label label ("label", "text");
    label.setFont (juce::Font (30.0f, juce::Font::bold));
    const auto labelFont = lookAndFeel.getLabelFont (label);
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 14.4f);
    EXPECT_TRUE (labelFont.isBold());
}

TEST (LookAndFeel, AsksForItsSansSerifFaceOnlyWhereTextStaysVisible)
{
    TrivoltLookAndFeel lookAndFeel;
    const juce::Font defaultSansSerif (16.0f);
    const auto resolved = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (defaultSansSerif);

    // The exact face name is checked only where that face is installed. Everywhere else, only the
    // visibility check below applies.
    if (juce::Font::findAllTypefaceNames().contains ("Microsoft Sans Serif"))
    {
        EXPECT_EQ (resolved->getName(), "Microsoft Sans Serif");
    }

    juce::Image image (juce::Image::RGB, 100, 30, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (defaultSansSerif);
    g.drawText ("Mode", 0, 0, 100, 30, juce::Justification::centred);

    int litPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            litPixels += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;

    // More than 20 pixels brighter than half is taken as proof that the resolved face actually
    // renders "Mode" at 16 pixels.
    EXPECT_GT (litPixels, 20);
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffa0a0a0));
}
