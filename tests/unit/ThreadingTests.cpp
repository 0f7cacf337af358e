#include "processor/MainAudioProcessor.h"
#include "support/AudioBlocks.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

// These tests are meant for the ThreadSanitizer build: they put the processor's threads to work
// at once, the way a host does, so that a shared value without synchronisation gets reported.
// In the other builds they check that nothing breaks while it happens.
//
// Every thread keeps working until each of them has done its share, so they overlap for as long
// as the slowest one needs, however the machine schedules them: progress is counted, not raced.

namespace
{
    constexpr double testRate = 48000.0;
    constexpr int testBlock = 128;

    /** How much each thread must at least have done before any of them stops. */
    constexpr int minimumAudioBlocks = 600;
    constexpr int minimumAutomationMoves = 200;
    constexpr int minimumStateRounds = 20;
    constexpr int minimumKnobMoves = 200;
    constexpr int minimumBypassSwitches = 100;

    /** Only a hang reaches it; the slowest sanitizer build on a loaded machine needs a fraction. */
    constexpr auto hangGuard = std::chrono::minutes (5);

    std::vector<juce::Slider*> findKnobs (juce::Component& editor)
    {
        std::vector<juce::Slider*> knobs;
        for (auto* child : editor.getChildren())
            if (auto* slider = dynamic_cast<juce::Slider*> (child))
                knobs.push_back (slider);
        return knobs;
    }

    /** What each thread has done so far, and whether all have done their share. */
    struct Progress
    {
        std::atomic<int> audioBlocks { 0 }, automationMoves { 0 }, stateRounds { 0 }, knobMoves { 0 }, bypassSwitches { 0 };
        const std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + hangGuard;

        bool everyThreadDidItsShare() const
        {
            return audioBlocks.load() >= minimumAudioBlocks
                && automationMoves.load() >= minimumAutomationMoves
                && stateRounds.load() >= minimumStateRounds
                && knobMoves.load() >= minimumKnobMoves
                && bypassSwitches.load() >= minimumBypassSwitches;
        }

        bool keepGoing() const
        {
            return ! everyThreadDidItsShare() && std::chrono::steady_clock::now() < deadline;
        }
    };

    /** The host's bypass switch: another thread asks for the next switch once the audio thread
        has played a block in the state asked for before. */
    struct BypassSwitch
    {
        bool switchIfTheLastOneWasHeard()
        {
            if (heardByAudio.load() != wanted.load())
                return false;

            wanted.store (! wanted.load());
            return true;
        }

        std::atomic<bool> wanted { false }, heardByAudio { false };
    };

    /** The host's audio thread: processes blocks, bypassed whenever the host asks, and keeps the
        loudest output it saw. */
    struct AudioThread
    {
        AudioThread (MainAudioProcessor& processorToRun, Progress& progressToReport, BypassSwitch& bypassToFollow)
            : processor (processorToRun), progress (progressToReport), bypass (bypassToFollow)
        {
        }

        void run()
        {
            juce::AudioBuffer<float> buffer (2, testBlock);
            juce::MidiBuffer midi;
            int sample = 0;

            while (progress.keepGoing())
            {
                for (int i = 0; i < testBlock; ++i, ++sample)
                    for (int channel = 0; channel < 2; ++channel)
                        buffer.setSample (channel, i, 0.7f * std::sin (0.013f * (float) sample + (float) channel));

                const auto bypassed = bypass.wanted.load();

                if (bypassed)
                    processor.processBlockBypassed (buffer, midi);
                else
                    processor.processBlock (buffer, midi);

                if (bypassed != bypass.heardByAudio.load())
                {
                    bypass.heardByAudio.store (bypassed);
                    ++progress.bypassSwitches;
                }

                loudest = std::max (loudest, trivolt::test::peakOrInfinity (buffer));

                ++progress.audioBlocks;
            }
        }

        MainAudioProcessor& processor;
        Progress& progress;
        BypassSwitch& bypass;
        float loudest = 0.0f;
    };
} // namespace

//==============================================================================
TEST (Threading, AudioRunsWhileKnobsMoveTheHostAutomatesAndBypassesAndStateIsSavedAndRestored)
{
    MainAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (testRate, testBlock);
    processor.prepareToPlay (testRate, testBlock);

    juce::MemoryBlock initialState;
    processor.getStateInformation (initialState);

    // The editor lives on the message thread (this one), with its refresh timer running.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    const auto knobs = findKnobs (*editor);
    auto* refreshTimer = dynamic_cast<juce::Timer*> (editor.get());

    Progress progress;
    BypassSwitch bypass;
    AudioThread audio (processor, progress, bypass);
    std::thread audioThread ([&] { audio.run(); });

    // The host automates from a thread of its own, with change gestures around each move, and
    // switches the bypass on and off from there as well.
    std::thread automationThread ([&]
                                  {
                                      std::mt19937 random (7);
                                      std::uniform_real_distribution<float> value (0.0f, 1.0f);
                                      const auto& parameters = processor.getParameters();

                                      while (progress.keepGoing())
                                      {
                                          auto* parameter = parameters[(int) (random() % (unsigned) parameters.size())];
                                          parameter->beginChangeGesture();
                                          parameter->setValueNotifyingHost (value (random));
                                          parameter->endChangeGesture();
                                          bypass.switchIfTheLastOneWasHeard();
                                          ++progress.automationMoves;
                                          std::this_thread::yield();
                                      }
                                  });

    // And saves and restores the state from yet another thread, as some hosts do.
    std::thread stateThread ([&]
                             {
                                 while (progress.keepGoing())
                                 {
                                     juce::MemoryBlock saved;
                                     processor.getStateInformation (saved);
                                     processor.setStateInformation (saved.getData(), (int) saved.getSize());
                                     processor.setStateInformation (initialState.getData(), (int) initialState.getSize());
                                     ++progress.stateRounds;
                                 }
                             });

    // The user turns knobs on the message thread, between the refreshes of the editor's timer.
    std::mt19937 random (11);
    while (progress.keepGoing())
    {
        if (! knobs.empty())
        {
            auto* knob = knobs[random() % knobs.size()];
            const auto proportion = (double) (random() % 1000) / 999.0;
            knob->setValue (knob->getMinimum() + proportion * (knob->getMaximum() - knob->getMinimum()), juce::sendNotificationSync);
        }
        else
        {
            auto* parameter = processor.getParameters()[(int) (random() % 7u)];
            const auto value = (float) (random() % 1000) / 999.0f;
            parameter->setValue (value);
            parameter->sendValueChangedMessageToListeners (value);
            processor.parametersChanged.store (true);
        }

        // What the editor's refresh timer does every 200 ms, here after every few moves.
        if (++progress.knobMoves % 4 == 0 && refreshTimer != nullptr)
            refreshTimer->timerCallback();

        std::this_thread::yield();
    }

    audioThread.join();
    automationThread.join();
    stateThread.join();
    editor.reset();

    EXPECT_TRUE (progress.everyThreadDidItsShare())
        << "audio blocks " << progress.audioBlocks.load() << ", automation moves " << progress.automationMoves.load()
        << ", state rounds " << progress.stateRounds.load() << ", knob moves " << progress.knobMoves.load()
        << ", bypass switches " << progress.bypassSwitches.load();
    EXPECT_LE (audio.loudest, 60.0f) << "the output must stay finite and bounded";

    // After the storm a restored state still sets every parameter, and the audio follows.
    processor.setStateInformation (initialState.getData(), (int) initialState.getSize());
    EXPECT_EQ (trivolt::test::getParameterValues (processor), trivolt::test::defaultParameterValues);
}
