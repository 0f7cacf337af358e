#include "processor/MainAudioProcessor.h"
#include "support/AudioBlocks.h"
#include "support/ProductParameters.h"
#include "support/SignalPathProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace trivolt::test;

namespace
{
    constexpr double testRate = 48000.0;
    constexpr int testBlock = 256;
    constexpr int modeSteps = 20;
    const int factors[] = { 1, 2, 4, 8, 16, 32 };

    // The waveshaper limits its own output to +-30. With oversampling that limit acts before the
    // down-sampling filter, whose 2x stage has taps summing to 1.78 in magnitude: bursts clipped
    // at +-30 in the oversampled domain can come out at up to 53.5 at the host rate.
    constexpr float outputBoundAtHostRate = 30.0f;
    constexpr float outputBoundOversampled = 60.0f;

    struct HostileInput
    {
        const char* name;
        std::function<float (int sample, int channel)> value;
    };

    const std::vector<HostileInput>& hostileInputs()
    {
        static const std::vector<HostileInput> inputs {
            { "silence", [] (int, int) { return 0.0f; } },
            { "DC", [] (int, int channel) { return channel == 0 ? 1.0f : -1.0f; } },
            { "full-scale square", [] (int i, int) { return (i / 24) % 2 == 0 ? 1.0f : -1.0f; } },
            { "denormals", [] (int i, int) { return (i % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::denorm_min() * (float) (1 + i % 1000); } },
            { "+Inf", [] (int, int) { return std::numeric_limits<float>::infinity(); } },
            { "-Inf", [] (int, int) { return -std::numeric_limits<float>::infinity(); } },
            { "NaN", [] (int, int) { return std::numeric_limits<float>::quiet_NaN(); } },
            { "NaN and Inf bursts in a sine",
              [] (int i, int channel)
              {
                  if (i % 97 == 0)
                      return channel == 0 ? std::numeric_limits<float>::quiet_NaN() : -std::numeric_limits<float>::infinity();
                  return 0.7f * std::sin (0.03f * (float) i);
              } },
            { "values far beyond full scale", [] (int i, int) { return (i % 2 == 0 ? 1.0e30f : -3.0e38f); } },
        };
        return inputs;
    }

    /** A processor as a host prepares it, set to a mode and factor at full drive. */
    struct DrivenProcessor
    {
        DrivenProcessor (int modeIndex, int factor)
        {
            processor.setRateAndBufferSizeDetails (testRate, testBlock);
            processor.prepareToPlay (testRate, testBlock);
            processor.inputGainParameter->setValueNotifyingHost (1.0f);
            processor.amountParameter->setValueNotifyingHost (1.0f);
            processor.modeParameter->setValueNotifyingHost (modeValue (modeIndex));
            processor.qualityParameter->setValueNotifyingHost (qualityValueForFactor (factor));
        }

        void process (const std::function<float (int, int)>& input, juce::AudioBuffer<float>& buffer)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, input (samplesDone + i, channel));

            trivolt::test::process (processor, buffer);
            samplesDone += buffer.getNumSamples();
        }

        MainAudioProcessor processor;
        int samplesDone = 0;
    };

    int countSubnormals (std::initializer_list<float> values)
    {
        int count = 0;
        for (auto value : values)
            count += std::fpclassify (value) == FP_SUBNORMAL ? 1 : 0;
        return count;
    }

    int countSubnormalStates (const SignalPathProbe& probe)
    {
        const auto& pre = probe.cannonPreFilter();
        const auto& post = probe.cannonPostFilter();
        return countSubnormals ({ probe.stateLeft(), probe.stateRight(),
                                  probe.dcBlockerLeft().x1, probe.dcBlockerLeft().y1,
                                  probe.dcBlockerRight().x1, probe.dcBlockerRight().y1,
                                  probe.lowCutLeft().x1, probe.lowCutLeft().y1,
                                  probe.lowCutRight().x1, probe.lowCutRight().y1,
                                  probe.highCut().yL, probe.highCut().yR,
                                  pre.x1L, pre.x2L, pre.y1L, pre.y2L, pre.x1R, pre.x2R, pre.y1R, pre.y2R,
                                  post.x1L, post.x2L, post.y1L, post.y2L, post.x1R, post.x2R, post.y1R, post.y2R });
    }

    int countSubnormalSamples (const juce::AudioBuffer<float>& buffer)
    {
        int count = 0;
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                count += std::fpclassify (buffer.getSample (channel, i)) == FP_SUBNORMAL ? 1 : 0;
        return count;
    }
} // namespace

//==============================================================================
TEST (Robustness, HostileInputGivesFiniteBoundedOutputInEveryModeAndFactor)
{
    const auto sine = [] (int i, int channel) { return 0.5f * std::sin (0.02f * (float) i + (float) channel); };

    for (int modeIndex = 0; modeIndex < modeSteps; ++modeIndex)
        for (const auto factor : factors)
        {
            DrivenProcessor driven (modeIndex, factor);
            juce::AudioBuffer<float> buffer (2, testBlock);
            const auto bound = factor == 1 ? outputBoundAtHostRate : outputBoundOversampled;

            for (const auto& input : hostileInputs())
            {
                SCOPED_TRACE ("mode step " + juce::String (modeIndex) + ", " + juce::String (factor) + "x, " + input.name);

                for (int block = 0; block < 3; ++block)
                {
                    driven.process (input.value, buffer);
                    ASSERT_LE (peakOrInfinity (buffer), bound) << "block " << block;
                }
            }

            // Whatever came before, ordinary audio must still come out as sound: a NaN or an
            // infinity that got into a filter history would silence or poison everything after it.
            SCOPED_TRACE ("mode step " + juce::String (modeIndex) + ", " + juce::String (factor) + "x, sine afterwards");
            float loudest = 0.0f;
            for (int block = 0; block < 8; ++block)
            {
                driven.process (sine, buffer);
                const auto peak = peakOrInfinity (buffer);
                ASSERT_LE (peak, bound);
                loudest = std::max (loudest, peak);
            }
            EXPECT_GT (loudest, 1.0e-3f);
        }
}

TEST (Robustness, SilenceAfterLoudInputLeavesNoSubnormalOutputOrState)
{
    // Loud audio fills every filter history; the silence that follows lets them decay for
    // longer than the slowest of them takes to reach the subnormal range without a guard.
    constexpr int silentSamples = 98304;
    const auto loud = [] (int i, int channel) { return (channel == 0 ? 0.9f : -0.9f) * std::sin (0.05f * (float) i); };
    const auto silence = [] (int, int) { return 0.0f; };

    for (int modeIndex = 0; modeIndex < modeSteps; ++modeIndex)
        for (const int factor : { 1, 4 })
        {
            SCOPED_TRACE ("mode step " + juce::String (modeIndex) + ", " + juce::String (factor) + "x");
            DrivenProcessor driven (modeIndex, factor);

            // The slowest high cut and a mid low cut keep long one-pole tails in every mode.
            driven.processor.highCutParameter->setValueNotifyingHost (0.0f);
            driven.processor.lowCutParameter->setValueNotifyingHost (0.3f);
            driven.processor.amountParameter->setValueNotifyingHost (0.33f);

            juce::AudioBuffer<float> buffer (2, testBlock);
            for (int block = 0; block < 16; ++block)
                driven.process (loud, buffer);

            int subnormalOutputs = 0;
            for (int done = 0; done < silentSamples; done += testBlock)
            {
                driven.process (silence, buffer);
                subnormalOutputs += countSubnormalSamples (buffer);
            }

            EXPECT_EQ (subnormalOutputs, 0);
            EXPECT_EQ (countSubnormalStates (SignalPathProbe (driven.processor)), 0);
        }
}

TEST (Robustness, ZeroLengthAndSingleSampleBlocksBetweenHostileOnesAreHarmless)
{
    DrivenProcessor driven (10, 32);
    const auto nan = [] (int, int) { return std::numeric_limits<float>::quiet_NaN(); };
    const auto sine = [] (int i, int) { return 0.5f * std::sin (0.02f * (float) i); };

    for (const int length : { 0, 1, 0, 7, 1, 64, 0 })
    {
        SCOPED_TRACE ("block of " + juce::String (length));
        juce::AudioBuffer<float> buffer (2, length);
        driven.process (length % 2 == 0 ? nan : sine, buffer);
        EXPECT_LE (peakOrInfinity (buffer), outputBoundOversampled);
    }
}

TEST (Robustness, DamagedStatesNeitherHangNorOverrunTheReader)
{
    // Texts the state reader must refuse or read, but never hang on or read beyond (the address
    // sanitizer build sees that): a host loads the state on its message thread, and a damaged
    // project must not freeze or crash it. Each runs on a thread of its own so that a hang fails
    // this test instead of stalling the suite.
    constexpr auto hangGuard = std::chrono::seconds (60);
    const char* const texts[] = {
        "<e><?" "?>l", // split, since "??>" would be a trigraph
        "<settings inputgain=\"0.5\"><?x?>text</settings>",
        "<settings><?x?> <?y?>a</settings>",
        "<?xml version=\"1.0\"?><settings amount=\"0.25\"><!--c-->x</settings>",
        // Unterminated character references at the very end: the reader must not run past it.
        "<1el>9&#x",
        "<settings>&#x4",
        "<settings amount=\"&#x41",
    };

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        juce::MemoryBlock chunk;
        const auto length = (juce::uint32) std::strlen (text);
        chunk.append ("VC2!", 4);
        chunk.append (&length, 4);
        chunk.append (text, length);
        chunk.append ("", 1);

        auto driven = std::make_unique<DrivenProcessor> (3, 1);
        auto finished = std::make_shared<std::atomic<bool>> (false);
        std::thread loader ([chunk, finished, target = &driven->processor]
                            {
                                target->setStateInformation (chunk.getData(), (int) chunk.getSize());
                                finished->store (true);
                            });

        // A hang never returns; a busy machine only delays the return. The guard is for the first.
        const auto deadline = std::chrono::steady_clock::now() + hangGuard;
        while (! finished->load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        if (! finished->load())
        {
            ADD_FAILURE() << "setStateInformation did not return within a minute";
            loader.detach();
            driven.release(); // still in use by the stuck thread
            continue;
        }

        loader.join();
        juce::AudioBuffer<float> buffer (2, testBlock);
        driven->process ([] (int i, int) { return 0.5f * std::sin (0.02f * (float) i); }, buffer);
        EXPECT_LE (peakOrInfinity (buffer), outputBoundAtHostRate);
    }
}
