#pragma once

#include "editor/MainAudioProcessorEditor.h"
#include "editor/ParameterSlider.h"
#include "processor/MainAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace trivolt::test
{

/** The editor that the processor itself hands out, as a host would get it. */
inline std::unique_ptr<MainAudioProcessorEditor> createProductEditor (MainAudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* productEditor = dynamic_cast<MainAudioProcessorEditor*> (editor.get());

    if (productEditor == nullptr)
        return {};

    editor.release();
    return std::unique_ptr<MainAudioProcessorEditor> (productEditor);
}

/** The editor's knob bound to the given parameter, or null. */
inline ParameterSlider* findKnob (juce::Component& editor, const juce::AudioProcessorParameter* parameter)
{
    for (auto* child : editor.getChildren())
        if (auto* knob = dynamic_cast<ParameterSlider*> (child))
            if (knob->parameter == parameter)
                return knob;

    return nullptr;
}

/** Sets a parameter as a host does: the value changes, no listener hears of it. */
inline void setLikeTheHost (juce::AudioParameterFloatTrivolt* parameter, float value)
{
    static_cast<juce::AudioProcessorParameter&> (*parameter).setValue (value);
}

/** Where the editor's Mode knob stands for a choice index: the knob works in double precision,
    in steps of 1 / 19. */
constexpr double modeKnobValue (int index) { return index / 19.0; }

/** Names for a list parameter: "step 0", "step 1" and so on. */
inline std::vector<std::string> makeNames (int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back ("step " + std::to_string (i));
    return names;
}

/** Counts the value changes a knob reports to its listeners. */
struct ChangeCounter final : public juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    int changes = 0;
};

//==============================================================================
/** Feeds a component the mouse events of a real pointer, without a window or a display. */
class SimulatedMouse
{
public:
    explicit SimulatedMouse (juce::Component& target) : component (target) {}

    ~SimulatedMouse() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }

    /** Presses, drags upwards by the given distance and releases, holding the keys throughout. */
    void dragUp (float pixels, juce::ModifierKeys keys = {})
    {
        press (keys);
        moveUp (pixels, keys);
        release();
    }

    /** Presses the left button in the middle of the component with the given keys held. */
    void press (juce::ModifierKeys keys = {})
    {
        held = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        juce::ModifierKeys::currentModifiers = held;
        component.mouseDown (makeEvent (pressPosition(), held, 1, false));
    }

    /** Moves the pressed pointer to the given distance above where it was pressed. */
    void moveUp (float pixels, juce::ModifierKeys keys = {})
    {
        held = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        juce::ModifierKeys::currentModifiers = held;
        lastPosition = pressPosition().translated (0.0f, -pixels);
        component.mouseDrag (makeEvent (lastPosition, held, 1, true));
    }

    void release()
    {
        component.mouseUp (makeEvent (lastPosition, held.withoutMouseButtons(), 1, true));
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    /** A single press and release in the middle, with the given keys held. */
    void click (juce::ModifierKeys keys = {})
    {
        press (keys);
        lastPosition = pressPosition();
        release();
    }

    /** Two clicks in quick succession, as the second one reports it. */
    void doubleClick()
    {
        click();
        const juce::ModifierKeys button (juce::ModifierKeys::leftButtonModifier);
        component.mouseDown (makeEvent (pressPosition(), button, 2, false));
        component.mouseUp (makeEvent (pressPosition(), {}, 2, false));
        component.mouseDoubleClick (makeEvent (pressPosition(), {}, 2, false));
    }

private:
    juce::Point<float> pressPosition() const { return component.getLocalBounds().getCentre().toFloat(); }

    juce::MouseEvent makeEvent (juce::Point<float> position,
                                juce::ModifierKeys keys,
                                int numberOfClicks,
                                bool dragged) const
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position,
                 keys,
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &component,
                 &component,
                 now,
                 pressPosition(),
                 now,
                 numberOfClicks,
                 dragged };
    }

    juce::Component& component;
    juce::ModifierKeys held;
    juce::Point<float> lastPosition;
};

} // namespace trivolt::test
