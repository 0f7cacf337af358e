#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

/**
    The editor's look: rotary knobs drawn in code (two passes of tick marks, value arcs in the
    colours registered for each knob, a ring, a shaded face and a pointer, all with drop shadows),
    flat grey text buttons and the fonts of labels and buttons.
*/
class TrivoltLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    /** Colours of a knob's value arc: each position along the travel (0 = start, 1 = end) gives
        the colour of the stretch of arc that ends there. */
    using ColourStops = std::map<float, juce::Colour>;

    /** One stretch of a knob's value arc, in radians clockwise from 12 o'clock. */
    struct ValueArc
    {
        float fromAngle = 0.0f;
        float toAngle = 0.0f;
        juce::Colour colour;
    };

    TrivoltLookAndFeel();
    ~TrivoltLookAndFeel() override;

    /** The key under which a knob's colour stops are registered and found: the low 32 bits of
        the address of its juce::Slider object. */
    static int getKnobKey (const juce::Slider& slider) noexcept;

    /** Registers a knob's colour stops. The first registration of a key wins; later ones, and
        those for a knob already drawn without stops, change nothing. */
    void setSliderColours (int knobKey, ColourStops stops);

    /** The stops registered under a key. A key not yet seen is entered with no stops, so a knob
        drawn before its registration stays without arcs. */
    ColourStops getSliderColours (int knobKey);

    /** The stretches of value arc that a knob's stops give for its pointer angle: each stop
        colours the travel from the previous stop to its own position, cut off at the pointer. */
    static std::vector<ValueArc> getValueArcs (const ColourStops& stops,
                                               float startAngle,
                                               float endAngle,
                                               float pointerAngle);

    /** The spacing of a knob's tick marks as a proportion of its travel: one per step of its
        interval, or tenths when the steps would be too dense, too sparse or absent. */
    static float getTickStep (const juce::Slider& slider);

    /** The tick positions along the travel for a tick step, from 0 up to the end. */
    static std::vector<float> getTickPositions (float tickStep);

    //==============================================================================
    void drawButtonBackground (juce::Graphics& g,
                               juce::Button& button,
                               const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g,
                         juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    //==============================================================================
    juce::Font getLabelFont (juce::Label& label) override;

    //==============================================================================
    void drawRotarySlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPosProportional,
                           float rotaryStartAngle,
                           float rotaryEndAngle,
                           juce::Slider& slider) override;

    /** One pass of tick marks around a knob: the first pass black with a light shadow, drawn
        under the value arcs, the second a translucent mark over them. The unit is a 25th of the
        radius and the tick length a tenth of it. */
    void drawTicks (juce::Graphics& g,
                    juce::Slider& slider,
                    float rotaryStartAngle,
                    float rotaryEndAngle,
                    double radius,
                    double unit,
                    double centreX,
                    double centreY,
                    double tickLength,
                    bool isFirstPass);

private:
    std::map<int, ColourStops> colourStops;
    float fontSize = 18.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrivoltLookAndFeel)
};
