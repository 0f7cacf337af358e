#pragma once

#include "editor/ParameterSlider.h"
#include "editor/SquareSizeConstrainer.h"
#include "editor/TrivoltLookAndFeel.h"
#include "processor/MainAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

/**
    The effect's window: seven rotary knobs bound to the processor's parameters, a caption above
    each, a title bar and a version line. It stays square whatever size the host asks for.

    Knob moves go straight to the parameters and the audio path; the other way the editor only
    polls, copying the parameter values into the knobs on a timer.
*/
class MainAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                       public juce::Slider::Listener,
                                       public juce::Timer
{
public:
    explicit MainAudioProcessorEditor (MainAudioProcessor& processorToEdit);
    ~MainAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    void sliderValueChanged (juce::Slider* slider) override;

    //==============================================================================
    void timerCallback() override;

    /** The strip above a knob in which paint writes its caption. */
    juce::Rectangle<int> getCaptionBounds (const juce::Component& knob) const;

private:
    void updateKnobVisibility();
    void refreshKnobs();
    void placeKnob (ParameterSlider& knob, float x, float y, float size);
    void announceSizeToParentLater();

    ParameterSlider inputGainSlider;
    ParameterSlider amountSlider;
    ParameterSlider modeSlider;
    ParameterSlider lowCutSlider;
    ParameterSlider tweakSlider;
    ParameterSlider highCutSlider;
    ParameterSlider qualitySlider;

    MainAudioProcessor& audioProcessor;

    // Destroyed before the knobs: the destructor detaches it from them first.
    TrivoltLookAndFeel editorLookAndFeel;

    // Answers the host's and the corner grip's proposed sizes with the square the editor takes.
    SquareSizeConstrainer sizeConstrainer;

    const int margin = 15;
    const int fontHeight = 16;
    bool inResize = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAudioProcessorEditor)
};
