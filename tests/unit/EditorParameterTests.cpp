/*
 * Checks both directions between editor knobs and processor parameters. Moving a knob writes its
 * parameter, notifies processor listeners without any gesture, and raises parametersChanged, which
 * the audio path clears at its next block once it has taken up the new values. The editor's timer
 * goes the other way, copying parameter values into the knobs without notifying slider listeners,
 * the host or the audio path. HostSide records parameter notifications as a host-side listener
 * would, and processSamples drives one continuous sine through the processor.
 */
#include "support/EditorTestSupport.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace trivolt::test;

namespace
{
    /** Stands in for JUCE's VST3 client, which hears of parameter changes as a processor listener. */
    struct HostSide final : public juce::AudioProcessorListener
    {
        // Records the index and new normalised value of each notification; the last one is
        // compared with the knob.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            changes.push_back ({ index, value });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // Begin and end share one counter, which the tests expect to stay at 0.
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

        struct Change
        {
            int index;
            float value;
        };

        std::vector<Change> changes;
        int gestures = 0;
    };

    std::vector<float> processSamples (MainAudioProcessor& processor, int numSamples, int& phase)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        // phase carries across calls, so successive blocks continue one sine; the right channel is
        // its negation.
        for (int i = 0; i < numSamples; ++i, ++phase)
        {
            const auto x = 0.3f * std::sin (0.07f * (float) phase);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, -x);
        }

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        // Only the processed left channel is returned.
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples };
    }
} // namespace

//==============================================================================
TEST (EditorToHost, MovingAKnobWritesItsParameterNotifiesTheHostAndFlagsTheAudioPath)
{
    struct Case
    {
        const char* name;
        int parameterIndex;
        std::function<void (ParameterSlider&)> move;
        float expected;
    };

    // Drags move about 250 px per full range: 50 px takes input gain from 0.68 to 0.88, 300 px
    // clamps amount at 1, and 125 px down takes high cut from 1 to 0.5.
    const Case cases[] {
        { "input gain dragged 50 px up", 0, [] (ParameterSlider& k) { SimulatedMouse (k).dragUp (50.0f); }, 0.88f },
        { "amount dragged to the top", 1, [] (ParameterSlider& k) { SimulatedMouse (k).dragUp (300.0f); }, 1.0f },
        { "mode dragged a full knob up", 2, [] (ParameterSlider& k) { SimulatedMouse (k).dragUp (250.0f); }, modeValue (13) },
        { "high cut dragged down", 5, [] (ParameterSlider& k) { SimulatedMouse (k).dragUp (-125.0f); }, 0.5f },
        { "quality reset by Ctrl-click", 6,
          [] (ParameterSlider& k)
          {
              // Quality is moved away from its default first, so the Ctrl-click reset to 0 can be
              // seen.
              k.setValue (0.6);
              SimulatedMouse (k).click (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
          },
          0.0f },
    };

    for (const auto& c : cases)
    {
        MainAudioProcessor processor;
        auto editor = createProductEditor (processor);
        ASSERT_NE (editor, nullptr);
        // A first refresh brings the knobs to the parameter values before they are moved.
        editor->timerCallback();

        auto* parameter = processor.getParameters()[c.parameterIndex];
        auto* knob = findKnob (*editor, parameter);
        ASSERT_NE (knob, nullptr) << c.name;

        HostSide host;
        processor.addListener (&host);
        // Cleared so that only the knob move can raise it.
        processor.parametersChanged.store (false);

        c.move (*knob);

        processor.removeListener (&host);

        EXPECT_NEAR (knob->getValue(), c.expected, 1e-6) << c.name;
        EXPECT_EQ (parameter->getValue(), (float) knob->getValue()) << c.name;
        ASSERT_FALSE (host.changes.empty()) << c.name;
        EXPECT_EQ (host.changes.back().index, c.parameterIndex) << c.name;
        EXPECT_EQ (host.changes.back().value, (float) knob->getValue()) << c.name;
        // No begin or end gesture is sent around the move.
        EXPECT_EQ (host.gestures, 0) << c.name;
        EXPECT_TRUE (processor.parametersChanged.load()) << c.name;
    }
}

TEST (EditorToHost, AKnobMoveIsHeardAtTheNextProcessedSample)
{
    MainAudioProcessor moved, untouched;
    int movedPhase = 0, untouchedPhase = 0;

    for (auto* processor : { &moved, &untouched })
        processor->prepareToPlay (48000.0, 256);

    auto editor = createProductEditor (moved);
    ASSERT_NE (editor, nullptr);
    editor->timerCallback();

    // Before any move both processors give identical output, so any later difference comes from
    // the move alone.
    EXPECT_EQ (processSamples (moved, 256, movedPhase), processSamples (untouched, 256, untouchedPhase));

    // Moved while no audio runs: the request waits for the next block.
    SimulatedMouse (*findKnob (*editor, moved.inputGainParameter)).dragUp (80.0f);
    EXPECT_TRUE (moved.parametersChanged.load());

    // A one-sample block must already carry the new gain and clear the flag; the 80 px drag takes
    // input gain from 0.68 to 1.
    const auto first = processSamples (moved, 1, movedPhase);
    const auto reference = processSamples (untouched, 1, untouchedPhase);
    EXPECT_FALSE (moved.parametersChanged.load());
    EXPECT_GT (std::abs (first[0]), std::abs (reference[0]) + 1e-4f) << first[0] << " vs " << reference[0];
}

TEST (EditorToHost, OnlyAKnobsOwnChangeCounts)
{
    MainAudioProcessor processor;
    auto editor = createProductEditor (processor);
    ASSERT_NE (editor, nullptr);

    processor.parametersChanged.store (false);
    // A null slider is ignored and leaves the flag down.
    editor->sliderValueChanged (nullptr);
    EXPECT_FALSE (processor.parametersChanged.load());

    // A knob bound to nothing still asks the audio path for an update.
    ParameterSlider unbound;
    editor->sliderValueChanged (&unbound);
    EXPECT_TRUE (processor.parametersChanged.load());
}

//==============================================================================
TEST (EditorRefresh, TimerCopiesParameterValuesIntoTheKnobsWithoutNotifying)
{
    MainAudioProcessor processor;
    auto editor = createProductEditor (processor);
    ASSERT_NE (editor, nullptr);

    struct Case
    {
        const char* name;
        juce::AudioParameterFloatTrivolt* parameter;
        float hostValue;
        double knobValue;
    };

    // Mode 17 lies beyond the knob's named steps and shows as the step-13 knob value; quality 1.0,
    // the 32x setting, shows as 0.8 on the knob.
    const Case cases[] {
        { "input gain", processor.inputGainParameter, 0.25f, 0.25 },
        { "amount", processor.amountParameter, 0.75f, 0.75 },
        { "mode beyond the named steps", processor.modeParameter, modeValue (17), modeKnobValue (13) },
        { "low cut", processor.lowCutParameter, 0.125f, 0.125 },
        { "cannon", processor.tweakParameter, 0.375f, 0.375 },
        { "high cut", processor.highCutParameter, 0.625f, 0.625 },
        { "quality at the host-only 32x", processor.qualityParameter, 1.0f, 0.8 },
    };

    for (const auto& c : cases)
        setLikeTheHost (c.parameter, c.hostValue);

    ChangeCounter counter;

    HostSide host;
    processor.addListener (&host);
    processor.parametersChanged.store (false);

    for (const auto& c : cases)
        findKnob (*editor, c.parameter)->addListener (&counter);

    // One refresh copies all seven values, and the counter, the host and the flag must all see
    // nothing.
    editor->timerCallback();

    for (const auto& c : cases)
    {
        findKnob (*editor, c.parameter)->removeListener (&counter);
        EXPECT_NEAR (findKnob (*editor, c.parameter)->getValue(), c.knobValue, 1e-7) << c.name;
        // The copy leaves each parameter as the host set it.
        EXPECT_EQ (c.parameter->get(), c.hostValue) << c.name;
    }

    processor.removeListener (&host);
    EXPECT_EQ (counter.changes, 0);
    EXPECT_TRUE (host.changes.empty());
    EXPECT_FALSE (processor.parametersChanged.load());
}
