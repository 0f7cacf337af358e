#include "editor/MainAudioProcessorEditor.h"

#include "framework/ProductInfo.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace
{
    constexpr int initialSize = 410;
    constexpr int minimumSize = 250;
    constexpr int maximumSize = 720;
    constexpr int refreshIntervalMs = 200;

    constexpr int cannonModeNumber = MainAudioProcessor::cannonModeNumber;
    constexpr int cannonModeIndex = cannonModeNumber - 1;

    // Knob layout, as proportions of the window's side.
    constexpr float knobSizeRatio = 0.2857143f;
    constexpr float modeKnobScale = 1.3333334f;
    constexpr float topRowY = 60.0f;
    constexpr float oversamplingKnobInset = 5.0f;

    constexpr int captionOffsetAboveKnob = 15;
    constexpr int titleBarExtraHeight = 11;
    constexpr int textLeft = 7;
    constexpr int titleTop = 6;
    constexpr int versionLineTop = 27;
    constexpr float versionFontHeight = 12.5f;

    const juce::Colour backgroundColour { 0xff282828 };
    const juce::Colour captionColour { 0xffe0e0e0 };
    const juce::Colour titleColour { 0xffa0a0a0 };

    const char* const title = "Trivolt's Vosk Distortion";

    std::string makeVersionLine()
    {
        char text[128];
        std::snprintf (text,
                       sizeof (text),
                       "v%d - %s",
                       juce::TrivoltProductInfo::buildNumber,
                       juce::TrivoltProductInfo::webAddress);
        return text;
    }
} // namespace

//==============================================================================
MainAudioProcessorEditor::MainAudioProcessorEditor (MainAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit), audioProcessor (processorToEdit)
{
    setResizable (true, true);
    sizeConstrainer.setSizeLimits (minimumSize, minimumSize, maximumSize, maximumSize);
    setConstrainer (&sizeConstrainer);
    setSize (initialSize, initialSize);
    setLookAndFeel (&editorLookAndFeel);

    const std::pair<ParameterSlider*, juce::AudioParameterFloatTrivolt*> bindings[] {
        { &inputGainSlider, audioProcessor.inputGainParameter },
        { &amountSlider, audioProcessor.amountParameter },
        { &modeSlider, audioProcessor.modeParameter },
        { &lowCutSlider, audioProcessor.lowCutParameter },
        { &tweakSlider, audioProcessor.tweakParameter },
        { &highCutSlider, audioProcessor.highCutParameter },
        { &qualitySlider, audioProcessor.qualityParameter },
    };

    for (const auto& [knob, parameter] : bindings)
    {
        knob->setParameter (parameter);
        knob->addListener (this);
        addAndMakeVisible (*knob);
    }

    using Stops = TrivoltLookAndFeel::ColourStops;
    const Stops filterStops { { 1.0f, juce::Colour (0xff30c0c0) } };
    const Stops gainStops { { 0.68f, juce::Colour (0xff60d030) },
                            { 0.9f, juce::Colour (0xffffd820) },
                            { 1.0f, juce::Colour (0xffff4000) } };
    const Stops amountStops { { 0.4f, juce::Colour (0xff60d030) },
                              { 0.7f, juce::Colour (0xffffd820) },
                              { 1.0f, juce::Colour (0xffff4000) } };
    const Stops cannonStops { { 0.5f, juce::Colour (0xff30a0f0) }, { 1.0f, juce::Colour (0xff00d080) } };

    // The oversampling knob has no stops, so it is drawn without value arcs.
    editorLookAndFeel.setSliderColours (TrivoltLookAndFeel::getKnobKey (lowCutSlider), filterStops);
    editorLookAndFeel.setSliderColours (TrivoltLookAndFeel::getKnobKey (highCutSlider), filterStops);
    editorLookAndFeel.setSliderColours (TrivoltLookAndFeel::getKnobKey (modeSlider), filterStops);
    editorLookAndFeel.setSliderColours (TrivoltLookAndFeel::getKnobKey (inputGainSlider), gainStops);
    editorLookAndFeel.setSliderColours (TrivoltLookAndFeel::getKnobKey (amountSlider), amountStops);
    editorLookAndFeel.setSliderColours (TrivoltLookAndFeel::getKnobKey (tweakSlider), cannonStops);

    startTimer (refreshIntervalMs);
}

MainAudioProcessorEditor::~MainAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

//==============================================================================
void MainAudioProcessorEditor::paint (juce::Graphics& g)
{
    updateKnobVisibility();

    g.fillAll (backgroundColour);

    g.setColour (captionColour);
    g.setFont ((float) fontHeight);

    const auto drawCaption = [&] (const char* text, const juce::Component& knob)
    { g.drawFittedText (text, getCaptionBounds (knob), juce::Justification::centred, 1); };

    drawCaption ("Input gain", inputGainSlider);
    drawCaption ("Amount", amountSlider);
    drawCaption ("Mode", modeSlider);
    drawCaption ("Low cut", lowCutSlider);
    drawCaption ("High cut", highCutSlider);

    // The caption follows what the audio path has taken up, the knob what the parameter holds:
    // until the next update they may disagree.
    if (audioProcessor.modeNumber.load (std::memory_order_relaxed) == cannonModeNumber)
        drawCaption ("Cannon", tweakSlider);
    else
        drawCaption ("Oversampling", qualitySlider);

    const auto textWidth = getWidth() - textLeft;

    g.setColour (juce::Colours::black);
    g.fillRect (0, 0, getWidth(), fontHeight + titleBarExtraHeight);

    g.setFont (versionFontHeight);
    g.drawFittedText (juce::String::fromUTF8 (makeVersionLine().c_str()),
                      textLeft,
                      versionLineTop,
                      textWidth,
                      fontHeight,
                      juce::Justification::centred,
                      1);

    g.setColour (titleColour);
    g.setFont ((float) fontHeight);
    g.drawFittedText (title, textLeft, titleTop, textWidth, fontHeight, juce::Justification::centred, 1);
}

void MainAudioProcessorEditor::resized()
{
    // A size set without asking the constrainer may have any shape; the window answers with a
    // square by the constrainer's own rule, and the nested resized call from setBounds lays that
    // square out.
    if (! inResize && getWidth() != getHeight())
    {
        const auto side = SquareSizeConstrainer::getSquareSide (getWidth(), getHeight());
        {
            const juce::ScopedValueSetter<bool> squaring (inResize, true);
            setBounds (getX(), getY(), side, side);
        }
        announceSizeToParentLater();
        return;
    }

    const auto side = (float) std::min (getWidth(), getHeight());
    const auto knobSize = side * knobSizeRatio;
    const auto modeKnobSize = knobSize * modeKnobScale;
    const auto offset = ((float) getWidth() - side) * 0.5f;
    const auto edge = (float) margin;
    const auto bottomRowY = (side - edge) - knobSize;
    const auto centredX = (side * 0.5f - knobSize * 0.5f) + offset;

    placeKnob (inputGainSlider, edge + offset, topRowY, knobSize);
    placeKnob (amountSlider, (side - edge - knobSize) + offset, topRowY, knobSize);
    placeKnob (modeSlider, (side * 0.5f - modeKnobSize * 0.5f) + offset, topRowY, modeKnobSize);
    placeKnob (lowCutSlider, edge + offset, bottomRowY, knobSize);
    placeKnob (tweakSlider, centredX, bottomRowY, knobSize);
    placeKnob (qualitySlider,
               centredX + oversamplingKnobInset,
               bottomRowY + oversamplingKnobInset,
               knobSize - 2.0f * oversamplingKnobInset);
    placeKnob (highCutSlider, bottomRowY + offset, bottomRowY, knobSize);
}

void MainAudioProcessorEditor::placeKnob (ParameterSlider& knob, float x, float y, float size)
{
    knob.setBounds ((int) x, (int) y, (int) size, (int) size);
}

void MainAudioProcessorEditor::announceSizeToParentLater()
{
    // A plug-in wrapper that sets the editor's size need not hear that the editor squared it:
    // JUCE 7's VST3 client ignores its child's bounds while it resizes it, so the host's frame
    // would keep the shape the host asked for. Told again once that resize is over, the client
    // asks the host for the square.
    if (getParentComponent() == nullptr)
        return;

    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<MainAudioProcessorEditor> (this)]
    {
        if (editor != nullptr)
            if (auto* parent = editor->getParentComponent())
                parent->childBoundsChanged (editor.getComponent());
    });
}

juce::Rectangle<int> MainAudioProcessorEditor::getCaptionBounds (const juce::Component& knob) const
{
    const auto knobBounds = knob.getBounds();
    return { knobBounds.getX(), knobBounds.getY() - captionOffsetAboveKnob, knobBounds.getWidth(), fontHeight };
}

void MainAudioProcessorEditor::updateKnobVisibility()
{
    // Read from the parameter, not the knob: a host change shows at the next paint.
    const auto modeIndex = audioProcessor.modeParameter->getChoiceIndex();
    tweakSlider.setVisible (modeIndex == cannonModeIndex);
    qualitySlider.setVisible (modeIndex != cannonModeIndex);
}

//==============================================================================
void MainAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == nullptr)
        return;

    // The editor listens to its own seven knobs only.
    auto* knob = static_cast<ParameterSlider*> (slider);

    if (knob->parameter != nullptr)
    {
        const auto value = (float) knob->getValue();

        // What setValueNotifyingHost does, without a change gesture around it.
        juce::AudioProcessorParameter& parameter = *knob->parameter;
        parameter.setValue (value);
        parameter.sendValueChangedMessageToListeners (value);
    }

    audioProcessor.parametersChanged.store (true, std::memory_order_release);
}

//==============================================================================
void MainAudioProcessorEditor::timerCallback()
{
    refreshKnobs();
    repaint();
}

void MainAudioProcessorEditor::refreshKnobs()
{
    // The knob limits a host value beyond its travel; nothing goes back to the parameter.
    for (auto* knob : { &inputGainSlider, &amountSlider, &modeSlider, &lowCutSlider, &highCutSlider, &tweakSlider, &qualitySlider })
        knob->setValue ((double) knob->parameter->get(), juce::dontSendNotification);
}
