/*
 * Draws the editor's rotary knobs and text buttons and sets the fonts for labels and buttons. Each
 * knob is identified by a key taken from its address. setSliderColours stores colour stops under
 * that key, and drawRotarySlider looks them up to colour the travel up to the pointer as a run of
 * arcs. A knob is drawn back to front: ticks, value arcs, ticks again over the arcs, then the
 * ring, the face and the pointer, each with its drop shadow. Tick spacing follows the slider's
 * step, so a stepped knob shows one tick per step.
 */
#include "editor/TrivoltLookAndFeel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
    const juce::Colour valueBoxTextColour { 0xffa0a0a0 };
    const juce::Colour buttonFaceColour { 0xff505050 };
    const juce::Colour enabledButtonTextColour { 0xffa0a0a0 };
    const juce::Colour ringShadowColour { 0x50000000 };
    const juce::Colour faceTopColour { 0xffa0a0a0 };
    const juce::Colour faceBottomColour { 0xff707070 };
    const juce::Colour pointerColour { 0xfff0f0f0 };
    const juce::Colour tickShadowColour { 0x40ffffff };
    const juce::Colour overArcTickColour { 0x50000000 };

    // The module-wide sans-serif face.
    const char* const defaultSansSerifTypeface = "Microsoft Sans Serif";

    // Tick spacing outside these bounds, like a continuous knob's, falls back on tenths.
    constexpr float densestTickStep = 0.019f;
    constexpr float sparsestTickStep = 0.79f;
    constexpr float fallbackTickStep = 0.1f;

    // Summing tenths in float ends slightly above 1; the slack keeps the last tick.
    constexpr float lastTickPosition = 1.01f;

    constexpr float labelFontScale = 0.8f;

    // Shadow sizes are whole pixels, cut toward zero; a blur radius never drops below one.
    int truncated (double length) { return (int) length; }

    // For a knob of radius 40, a blur of 0.04 × 40 = 1.6 becomes 1. A tick's blur of 0.16 becomes
    // 0 and is raised to 1.
    juce::DropShadow makeShadow (juce::Colour colour, double blurRadius, int yOffset)
    {
        return { colour, std::max (1, truncated (blurRadius)), { 0, yOffset } };
    }
} // namespace

//==============================================================================
TrivoltLookAndFeel::TrivoltLookAndFeel()
{
    // Knobs that set their own text box colour, as ParameterSlider does, override this one.
    setColour (juce::Slider::textBoxTextColourId, valueBoxTextColour);

    // JUCE resolves every default sans-serif font through its default look and feel, not this
    // one, so the setting has to go there to reach all text of the module. Where the face is not
    // installed JUCE keeps its own default: its fallback face has no name on Linux, and asking
    // for a missing face there would leave every text of the module invisible.
    static const bool isInstalled = juce::Font::findAllTypefaceNames().contains (defaultSansSerifTypeface);

    // The installed-face check runs once per process; every later instance reuses that answer.
    if (isInstalled)
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (defaultSansSerifTypeface);
}

TrivoltLookAndFeel::~TrivoltLookAndFeel() = default;

// Uses the low 32 bits of the knob's address, so stops belong to a knob object at that address,
// not to its parameter.
int TrivoltLookAndFeel::getKnobKey (const juce::Slider& slider) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t> (&slider);
    return (int) (std::uint32_t) (address & 0xffffffffu);
}

// Positions are fractions of the knob's travel and should rise, since getValueArcs treats each one
// as the end of the arc after the previous one.
void TrivoltLookAndFeel::setSliderColours (int knobKey, ColourStops stops)
{
    colourStops.emplace (knobKey, std::move (stops));
}

TrivoltLookAndFeel::ColourStops TrivoltLookAndFeel::getSliderColours (int knobKey)
{
    // A key that was never registered yields empty stops, and getValueArcs then returns no arcs.
    // This is how the oversampling knob ends up without value arcs.
    return colourStops[knobKey];
}

// Splits the travel from startAngle to the pointer into arcs ending at each stop. With travel 0 to
// 1, stops at 0.4, 0.7 and 1.0, and the pointer at 0.5, the arcs are 0 to 0.4 and 0.4 to 0.5, and
// the third stop is skipped.
std::vector<TrivoltLookAndFeel::ValueArc> TrivoltLookAndFeel::getValueArcs (const ColourStops& stops,
                                                                          float startAngle,
                                                                          float endAngle,
                                                                          float pointerAngle)
{
    std::vector<ValueArc> arcs;
    auto previousEnd = startAngle;

    for (const auto& [position, colour] : stops)
    {
        // Once an arc reaches the pointer, later stops add nothing. With the pointer at
        // startAngle, no arc is made at all.
        if (previousEnd >= pointerAngle)
            continue;

        const auto arcEnd = std::min (startAngle + position * (endAngle - startAngle), pointerAngle);
        arcs.push_back ({ previousEnd, arcEnd, colour });
        previousEnd = arcEnd;
    }

    return arcs;
}

// The knob's interval as a fraction of its range. A list knob with three names and five host steps
// has range 0 to 0.5 and interval 0.25, giving 0.5. A continuous knob has interval 0 and so falls
// below the densest step.
float TrivoltLookAndFeel::getTickStep (const juce::Slider& slider)
{
    const auto step = (float) (slider.getInterval() / (slider.getMaximum() - slider.getMinimum()));

    // An empty continuous range gives no number at all; it gets tenths like any continuous knob.
    if (! std::isfinite (step) || step < densestTickStep || step > sparsestTickStep)
        return fallbackTickStep;

    return step;
}

std::vector<float> TrivoltLookAndFeel::getTickPositions (float tickStep)
{
    std::vector<float> positions;

    // Counts up from 0 while not past lastTickPosition. A step of 0.5 gives 0, 0.5 and 1. A step
    // of 0.79 gives only 0 and 0.79, because 1.58 is past the limit.
    for (auto position = 0.0f; position <= lastTickPosition; position += tickStep)
        positions.push_back (position);

    return positions;
}

//==============================================================================
void TrivoltLookAndFeel::drawButtonBackground (juce::Graphics& g,
                                               juce::Button& button,
                                               const juce::Colour&,
                                               bool,
                                               bool shouldDrawButtonAsDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    // On a button under two pixels wide or high, the margin shrinks to that size.
    const auto marginX = std::min (width, 2);
    const auto marginY = std::min (height, 2);
    const auto downShift = shouldDrawButtonAsDown ? 1 : 0;

    // The black block sits at the margin and the face is drawn two pixels up and left of it, so
    // black shows along the bottom and right edges. When pressed, the face moves one pixel into
    // that black edge.
    g.setColour (juce::Colours::black);
    g.fillRect (marginX, marginY, width - marginX, height - marginY);

    g.setColour (buttonFaceColour);
    g.fillRect (marginX + downShift - 2, marginY + downShift - 2, width - marginX, height - marginY);
}

juce::Font TrivoltLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // Button text uses the fixed fontSize whatever the button's height, which getTextButtonFont is
    // given but ignores.
    return juce::Font (fontSize);
}

void TrivoltLookAndFeel::drawButtonText (juce::Graphics& g,
                                         juce::TextButton& button,
                                         bool,
                                         bool shouldDrawButtonAsDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    const auto font = getTextButtonFont (button, height);
    g.setFont (font);
    g.setColour (button.isEnabled() ? enabledButtonTextColour : juce::Colours::white);

    const auto yIndent = std::min (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = std::min (width, height) / 2;
    const auto textHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // Side indents are capped at 60% of the font height. An edge joined to a neighbouring button
    // uses a quarter of the corner size instead of half.
    const auto leftIndent = std::min (textHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = std::min (textHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = width - leftIndent - rightIndent;
    // Text is drawn one pixel right and down, three when pressed, so it moves with the face.
    const auto shift = shouldDrawButtonAsDown ? 3 : 1;

    // A button too narrow for its indents gets no text; otherwise the text may wrap to two lines.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(),
                          leftIndent + shift,
                          yIndent + shift,
                          textWidth,
                          height - yIndent * 2 - 4,
                          juce::Justification::centred,
                          2);
}

//==============================================================================
juce::Font TrivoltLookAndFeel::getLabelFont (juce::Label& label)
{
    // Labels, the knobs' value boxes among them, keep their own typeface but are drawn at 80% of
    // fontSize.
    return label.getFont().withHeight (labelFontScale * fontSize);
}

//==============================================================================
void TrivoltLookAndFeel::drawRotarySlider (juce::Graphics& g,
                                           int x,
                                           int y,
                                           int width,
                                           int height,
                                           float sliderPosProportional,
                                           float rotaryStartAngle,
                                           float rotaryEndAngle,
                                           juce::Slider& slider)
{
    // Every size is a fraction of radius, which is 0.4 of the smaller side. A 100-pixel square
    // gives radius 40, unit 1.6, ticks 4 long, value arcs on radius 36.4 with a 7.2 stroke, a ring
    // 81.6 across and a face 64 across. The centre is dropped 6 pixels below the middle.
    const auto radius = std::min (0.4 * width, 0.4 * height);
    const auto centreX = x + 0.5 * width;
    const auto centreY = y + 0.5 * height + 6.0;
    const auto unit = 0.04 * radius;
    const auto tickLength = (double) (float) (0.1 * radius);
    const auto arcRadius = (float) (radius - 2.25 * unit);
    // Angle of the current value on the travel, shared by the value arcs and the pointer.
    const auto pointerAngle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    const auto cxf = (float) centreX;
    const auto cyf = (float) centreY;

    // First pass: black ticks with a light shadow, under the arcs.
    drawTicks (g, slider, rotaryStartAngle, rotaryEndAngle, radius, unit, centreX, centreY, tickLength, true);

    const auto stops = getSliderColours (getKnobKey (slider));
    const juce::PathStrokeType arcStroke ((float) (1.8 * tickLength));

    for (const auto& arc : getValueArcs (stops, rotaryStartAngle, rotaryEndAngle, pointerAngle))
    {
        juce::Path arcPath;
        arcPath.addCentredArc (cxf, cyf, arcRadius, arcRadius, 0.0f, arc.fromAngle, arc.toAngle, true);
        g.setColour (arc.colour);
        g.strokePath (arcPath, arcStroke);
    }

    // Second pass: narrower translucent ticks redrawn on top, so the ticks stay visible through
    // the arc colour.
    drawTicks (g, slider, rotaryStartAngle, rotaryEndAngle, radius, unit, centreX, centreY, tickLength, false);

    // The ring's shadow is cast upwards, over everything drawn so far; the face covers its middle.
    juce::Path ring;
    ring.addEllipse ((float) (centreX - 1.02 * radius),
                     (float) (centreY - 1.02 * radius),
                     (float) (2.04 * radius),
                     (float) (2.04 * radius));
    g.setColour (juce::Colours::black);
    g.strokePath (ring, juce::PathStrokeType ((float) (unit * 0.5)));
    // The ring's shadow is offset upward by 0.04 of the radius, one pixel at radius 40.
    makeShadow (ringShadowColour, 0.02 * radius, -truncated (0.04 * radius)).drawForPath (g, ring);

    const auto faceX = (float) (centreX - 0.8 * radius);
    const auto faceY = (float) (centreY - 0.8 * radius);
    const auto faceSize = (float) (1.6 * radius);

    juce::Path face;
    face.addEllipse (faceX, faceY, faceSize, faceSize);
    // The face's shadow falls downward, opposite to the ring's.
    makeShadow (juce::Colours::black, 0.04 * radius, truncated (0.04 * radius)).drawForPath (g, face);

    // One-pixel white rim along the top edge, black along the bottom.
    g.setColour (juce::Colours::white);
    g.fillEllipse (faceX, faceY - 1.0f, faceSize, faceSize);
    g.setColour (juce::Colours::black);
    g.fillEllipse (faceX, faceY + 1.0f, faceSize, faceSize);
    g.setGradientFill (juce::ColourGradient (faceTopColour,
                                             cxf,
                                             (float) (centreY - 0.6 * radius),
                                             faceBottomColour,
                                             cxf,
                                             (float) (centreY + radius + 0.1),
                                             true));
    // The gradient face, filled last, leaves only the one-pixel white and black crescents of the
    // rims showing.
    g.fillEllipse (faceX, faceY, faceSize, faceSize);

    juce::Path pointer;
    // The pointer is built upright relative to the centre, from 0.72 to 0.32 of the radius above
    // it, then rotated by pointerAngle and moved onto the centre. At radius 40 it is 4.8 wide and
    // 16 long.
    pointer.addRectangle ((float) (-0.06 * radius), (float) (-0.72 * radius), (float) (0.12 * radius), (float) (0.4 * radius));
    pointer.applyTransform (juce::AffineTransform::rotation (pointerAngle).translated (cxf, cyf));
    makeShadow (juce::Colours::black, 0.02 * radius, truncated (0.04 * radius)).drawForPath (g, pointer);
    g.setColour (pointerColour);
    g.fillPath (pointer);
}

void TrivoltLookAndFeel::drawTicks (juce::Graphics& g,
                                    juce::Slider& slider,
                                    float rotaryStartAngle,
                                    float rotaryEndAngle,
                                    double radius,
                                    double unit,
                                    double centreX,
                                    double centreY,
                                    double tickLength,
                                    bool isFirstPass)
{
    // First-pass ticks are 0.707 unit wide and black; second-pass ticks are 0.4 unit wide and
    // translucent. Both passes share the right edge, so they line up.
    const auto tickWidth = (float) ((isFirstPass ? 0.707f : 0.4f) * unit);
    const auto fillColour = isFirstPass ? juce::Colours::black : overArcTickColour;

    for (const auto position : getTickPositions (getTickStep (slider)))
    {
        // Upright, the tick's right edge lies on the vertical axis, so after rotation it sits on
        // the counter-clockwise side of its radial line.
        juce::Path tick;
        // At radius 40 a tick runs from 38.4 to 34.4 pixels out from the centre. That lies inside
        // the value arc's band of 32.8 to 40, which is why the arcs hide the first pass.
        tick.addRectangle (-tickWidth, (float) -(radius - unit), tickWidth, (float) tickLength);
        tick.applyTransform (
            juce::AffineTransform::rotation (rotaryStartAngle + position * (rotaryEndAngle - rotaryStartAngle))
                .translated ((float) centreX, (float) centreY));

        // Only the first pass casts a shadow, so the translucent overlay does not darken the arcs.
        if (isFirstPass)
            makeShadow (tickShadowColour, 0.1f * unit, truncated (0.25 * unit)).drawForPath (g, tick);

        g.setColour (fillColour);
        g.fillPath (tick);
    }
}
