#include "editor/ParameterSlider.h"

namespace
{
    // Vertical drag distance, in pixels, that takes a knob across its whole range; Alt held when
    // the drag starts makes it ten times finer.
    constexpr int dragDistanceForFullRange = 250;
    constexpr int fineDragDistanceForFullRange = 2500;

    constexpr int valueBoxWidth = 100;
    constexpr int valueBoxHeight = 20;
    const juce::Colour valueBoxTextColour { 0xff909090 };
} // namespace

//==============================================================================
ParameterSlider::ParameterSlider()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

ParameterSlider::~ParameterSlider() = default;

void ParameterSlider::setParameter (juce::AudioParameterFloatTrivolt* parameterToControl)
{
    parameter = parameterToControl;

    setSliderStyle (juce::Slider::RotaryVerticalDrag);

    textFromValueFunction = [this] (double value)
    { return juce::String::fromUTF8 (parameter->formatValue ((float) value).c_str()); };

    setRangeFromParameter();

    setTextBoxStyle (juce::Slider::TextBoxBelow, true, valueBoxWidth, valueBoxHeight);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxTextColourId, valueBoxTextColour);

    // Every drag moves the knob by the mouse distance alone: no key may turn it into a velocity drag.
    setVelocityModeParameters (1.0, 1, 0.0, false);
    setVelocityBasedMode (false);

    onDragStart = [this]
    {
        const auto fine = juce::ModifierKeys::currentModifiers.isAltDown();
        setMouseDragSensitivity (fine ? fineDragDistanceForFullRange : dragDistanceForFullRange);
    };

    setDoubleClickReturnValue (true, (double) parameter->normalisedDefault, juce::ModifierKeys::ctrlModifier);
}

void ParameterSlider::setRangeFromParameter()
{
    // A list needs two names and two steps to have a last named step to stop at; anything
    // shorter gets the plain rule instead of an empty or runaway range.
    const auto isSteppedList = parameter->unitType == juce::AudioParameterFloatTrivolt::listUnitType
                               && parameter->choiceNames.size() >= 2 && parameter->stepCount >= 2;

    if (isSteppedList)
    {
        // The knob stops at the last named step: steps beyond the names are for the host alone.
        const auto lastNamedStep = (double) (parameter->choiceNames.size() - 1);
        const auto maximum = lastNamedStep / (double) (parameter->stepCount - 1);
        setRange (0.0, maximum, maximum / lastNamedStep);
        return;
    }

    const auto interval = parameter->stepCount > 1 ? 1.0 / (double) (parameter->stepCount - 1) : 0.0;
    setRange (0.0, 1.0, interval);
}
