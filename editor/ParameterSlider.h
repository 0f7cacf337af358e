#pragma once

#include "framework/AudioParameterFloatTrivolt.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A rotary knob bound to one of the processor's parameters. Binding gives it the parameter's
    range and steps, its value text and its default; the knob never writes the parameter itself,
    the editor listens to it and passes the user's changes on.
*/
class ParameterSlider final : public juce::Slider
{
public:
    ParameterSlider();
    ~ParameterSlider() override;

    /** Binds the knob to a parameter (never null) and sets it up from that parameter. */
    void setParameter (juce::AudioParameterFloatTrivolt* parameterToControl);

    /** The bound parameter, owned by the processor; null until setParameter. */
    juce::AudioParameterFloatTrivolt* parameter = nullptr;

private:
    void setRangeFromParameter();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
