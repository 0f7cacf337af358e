/*
 * Checks how the plug-in behaves when the host switches its bypass parameter. While bypassed, the
 * output must equal the input delayed by exactly the latency reported at the current oversampling
 * factor. A factor change made during the bypass moves that delay from the following block on.
 * Leaving the bypass must not drop the level. InputHistory records every block the plug-in is
 * given, so isInputDelayedBy can look up any earlier input sample. For that reason every block has
 * to go through playBlock to keep the history and the host in step.
 */
#include "support/AudioBlocks.h"
#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace trivolt::test;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;

    /** Everything the host has handed the plug-in, channel by channel, so that any output sample
        can be compared with the input sample it should be. */
    struct InputHistory
    {
        // Appends both channels, so the history expects two-channel blocks.
        void add (const juce::AudioBuffer<float>& block)
        {
            for (int channel = 0; channel < 2; ++channel)
                channels[(size_t) channel].insert (channels[(size_t) channel].end(),
                                                   block.getReadPointer (channel),
                                                   block.getReadPointer (channel) + block.getNumSamples());
        }

        // Counts channel 0 only; add grows both channels by the same amount.
        long long size() const { return (long long) channels[0].size(); }

        std::vector<float> channels[2];
    };

    /** Plays a block through the host, keeping its input; returns its output. */
    juce::AudioBuffer<float> playBlock (HostedPlugin& host, InputHistory& history, const juce::AudioBuffer<float>& input)
    {
        // The input is recorded before processing, so a block's own samples are already in the
        // history when isInputDelayedBy looks back.
        history.add (input);
        juce::AudioBuffer<float> output;
        // The plug-in processes a copy, which leaves the caller's input unchanged.
        output.makeCopyOf (input);
        host.process (output);
        return output;
    }

    /** Whether a block that ended the history holds the input of delay samples earlier, exactly. */
    ::testing::AssertionResult isInputDelayedBy (const juce::AudioBuffer<float>& output, const InputHistory& history, int delay)
    {
        // Assumes output belongs to the last block played; after five blocks of 256, the history
        // holds 1280 samples and start is 1024.
        const auto start = history.size() - output.getNumSamples();

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
            {
                const auto source = start + i - delay;
                // Samples from before the first block count as silence: with a delay of 66, start
                // 0 and i of 10, source is -56, so 0 is expected.
                const auto expected = source < 0 ? 0.0f : history.channels[channel][(size_t) source];

                // Exact comparison: the bypassed path must pass samples through unchanged, with no
                // gain or filtering.
                if (output.getSample (channel, i) != expected)
                    return ::testing::AssertionFailure() << "channel " << channel << ", sample " << i << ": "
                                                         << output.getSample (channel, i) << " instead of " << expected;
            }

        return ::testing::AssertionSuccess();
    }

    juce::AudioBuffer<float> silentBlock()
    {
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        return block;
    }

    juce::AudioBuffer<float> impulseBlock (int position, float value)
    {
        auto block = silentBlock();
        block.setSample (0, position, value);
        // Channel 1 gets the negated value, so a swapped or mixed channel fails the check.
        block.setSample (1, position, -value);
        return block;
    }

    /** A loaded, prepared instance that has played a few blocks unbypassed at a factor. */
    void startAtFactor (HostedPlugin& host, InputHistory& history, TestSignal& signal, int factor, int latency)
    {
        host.prepare();
        host.automate (qualityIndex, qualityValueForFactor (factor));
        host.automate (amountIndex, 1.0f);

        juce::AudioBuffer<float> input (2, blockSize);

        for (int block = 0; block < 3; ++block)
        {
            signal.fill (input);
            const auto output = playBlock (host, history, input);
            // Output that differs from its input shows the effect is active, so a later match with
            // delayed input comes from the bypass and not from a transparent setting.
            ASSERT_FALSE (sameAudio (output, input)) << "the effect must change the audio before it is bypassed";
        }

        // The latency the host sees may change only once messages have been handled, so messages
        // are pumped until it matches.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return host.plugin->getLatencySamples() == latency; }))
            << "host latency " << host.plugin->getLatencySamples() << ", expected " << latency;
    }
} // namespace

//==============================================================================
TEST (HostBypass, AfterTheSwitchAnImpulseComesOutExactlyTheReportedLatencyLate)
{
    struct Case
    {
        int factor;
        int latency;
    };

    // Factor 1 reports no latency; the others report the latency each case expects.
    for (const auto& c : { Case { 1, 0 }, Case { 2, 49 }, Case { 4, 59 }, Case { 32, 66 } })
    {
        SCOPED_TRACE (std::to_string (c.factor) + "x");
        HostedPlugin host (rate, blockSize);
        ASSERT_TRUE (host.isLoaded()) << host.loadError;
        InputHistory history;
        TestSignal signal (rate, 0.8f);
        ASSERT_NO_FATAL_FAILURE (startAtFactor (host, history, signal, c.factor, c.latency));

        host.automate (bypassIndex, 1.0f);

        // The first bypassed block opens with the end of the last processed block's input, so the
        // switch keeps the time the host compensates for; the impulse lands exactly the latency late.
        constexpr int impulseAt = 100;
        const auto output = playBlock (host, history, impulseBlock (impulseAt, 0.75f));
        EXPECT_TRUE (isInputDelayedBy (output, history, c.latency));
        // With impulseAt 100 and the largest latency 66, the impulse lands at sample 166, inside
        // this 256-sample block.
        EXPECT_EQ (output.getSample (0, impulseAt + c.latency), 0.75f);
        EXPECT_EQ (output.getSample (1, impulseAt + c.latency), -0.75f);

        // Because the impulse sits at 100, the last latency samples of the previous block are
        // zero, so this whole block must be silent.
        const auto silence = playBlock (host, history, silentBlock());
        EXPECT_TRUE (isInputDelayedBy (silence, history, c.latency)) << "nothing is left over after the impulse";
        EXPECT_EQ (host.plugin->getLatencySamples(), c.latency);
    }
}

TEST (HostBypass, AFactorChangedWhileBypassedMovesTheDelayToTheNewLatencyFromTheNextBlock)
{
    HostedPlugin host (rate, blockSize);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    InputHistory history;
    TestSignal signal (rate, 0.8f);
    // Starts processed at 2x, which reports 49 samples of latency.
    ASSERT_NO_FATAL_FAILURE (startAtFactor (host, history, signal, 2, 49));

    host.automate (bypassIndex, 1.0f);
    juce::AudioBuffer<float> input (2, blockSize);

    const auto playSignal = [&]
    {
        signal.fill (input);
        return playBlock (host, history, input);
    };

    EXPECT_TRUE (isInputDelayedBy (playSignal(), history, 49)) << "bypassed at 2x";

    // As when processing, the block that takes up the new factor still runs at the old one.
    host.automate (qualityIndex, qualityValueForFactor (32));
    // The block that requests 32x is still delayed by the 2x latency of 49.
    EXPECT_TRUE (isInputDelayedBy (playSignal(), history, 49)) << "the block that asks for 32x";

    // From the next block on, the delay is the 32x latency of 66.
    for (int block = 0; block < 3; ++block)
        EXPECT_TRUE (isInputDelayedBy (playSignal(), history, 66)) << "block " << block << " at 32x";

    EXPECT_TRUE (pumpMessagesUntil ([&] { return host.plugin->getLatencySamples() == 66; }))
        << "host latency " << host.plugin->getLatencySamples();
}

TEST (HostBypass, LeavingTheBypassBringsTheProcessedSoundBackWithoutAGap)
{
    // A steady 200 Hz sine at half scale; the host bypasses the middle third of the blocks.
    constexpr int hostBlock = 512;
    constexpr int numBlocks = 60;
    constexpr int bypassFromBlock = 20;
    constexpr int bypassUntilBlock = 40;
    constexpr int steadyFromBlock = 10;
    constexpr int window = 16;
    // Windows are checked over four latencies after resuming; at 32x that spans 264 samples, so
    // window starts run from 20480 to 20728.
    constexpr int latenciesChecked = 4;

    // A window of the always-processed render falls to about 0.7 of its steady level at worst;
    // the gap this guards against fell below 0.01.
    constexpr double weakestWindowAllowed = 0.25;

    struct Case
    {
        int factor;
        int latency;
    };

    for (const auto& c : { Case { 4, 59 }, Case { 32, 66 } })
    {
        SCOPED_TRACE (std::to_string (c.factor) + "x");

        // Each render builds a fresh host, so the two renders differ only in the bypass switching.
        const auto render = [&] (bool switchBypass)
        {
            HostedPlugin host (rate, hostBlock);
            juce::AudioBuffer<float> rendered (2, numBlocks * hostBlock);

            if (! host.isLoaded())
            {
                ADD_FAILURE() << host.loadError;
                return rendered;
            }

            host.prepare();
            host.automate (qualityIndex, qualityValueForFactor (c.factor));

            juce::AudioBuffer<float> block (2, hostBlock);
            // The phase is taken from the absolute sample index, so the sine continues unbroken
            // across block boundaries.
            const auto phaseStep = 2.0 * juce::MathConstants<double>::pi * 200.0 / rate;

            for (int index = 0; index < numBlocks; ++index)
            {
                // Bypass goes on before block 20 is processed and off before block 40.
                if (switchBypass && (index == bypassFromBlock || index == bypassUntilBlock))
                    host.automate (bypassIndex, index == bypassFromBlock ? 1.0f : 0.0f);

                for (int i = 0; i < hostBlock; ++i)
                {
                    const auto sine = 0.5f * (float) std::sin (phaseStep * (double) (index * hostBlock + i));
                    block.setSample (0, i, sine);
                    block.setSample (1, i, sine);
                }

                host.process (block);

                for (int channel = 0; channel < 2; ++channel)
                    rendered.copyFrom (channel, index * hostBlock, block, channel, 0, hostBlock);
            }

            return rendered;
        };

        const auto processedThroughout = render (false);
        const auto switched = render (true);

        const auto steadyStart = steadyFromBlock * hostBlock;
        // The reference level is the RMS of the always-processed render from block 10 to the end,
        // 25600 samples.
        const auto steadyLevel = rootMeanSquare (processedThroughout, steadyStart, numBlocks * hostBlock - steadyStart);
        ASSERT_GT (steadyLevel, 0.1);

        const auto resumedAt = bypassUntilBlock * hostBlock;

        // Windows of 16 samples slide one sample at a time, and each must keep at least a quarter
        // of the steady level.
        for (int start = resumedAt; start + window <= resumedAt + latenciesChecked * c.latency; ++start)
            ASSERT_GE (rootMeanSquare (switched, start, window), weakestWindowAllowed * steadyLevel)
                << "the 16 samples from " << start - resumedAt << " after leaving the bypass";
    }
}
