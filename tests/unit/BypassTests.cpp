#include "framework/BypassDelayLine.h"
#include "processor/MainAudioProcessor.h"
#include "support/AudioBlocks.h"
#include "support/BlockLoopProbe.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

using namespace trivolt::test;

namespace
{
    // JUCE's half-band equiripple oversampler at maximum quality, rounded down: 2x, 4x and 32x.
    constexpr int latencyAt2x = 49;
    constexpr int latencyAt4x = 59;
    constexpr int latencyAt32x = 66;

    /** A stream of distinct samples, different on each channel, cut into blocks on demand. */
    struct NumberedStream
    {
        static float sampleAt (int channel, long long index)
        {
            return (channel == 0 ? 1.0f : -1.0f) * (float) (index + 1);
        }

        juce::AudioBuffer<float> nextBlock (int numChannels, int length)
        {
            juce::AudioBuffer<float> block (numChannels, length);
            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < length; ++i)
                    block.setSample (channel, i, sampleAt (channel, next + i));
            next += length;
            return block;
        }

        long long next = 0;
    };

    /** Checks that a block that started at stream position start holds the stream delayed by delay,
        with silence before the stream began. */
    void expectDelayedStream (const juce::AudioBuffer<float>& block, int numChannels, long long start, int delay, const char* what)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto source = start + i - delay;
                const auto expected = source < 0 ? 0.0f : NumberedStream::sampleAt (channel, source);
                ASSERT_EQ (block.getSample (channel, i), expected)
                    << what << ": channel " << channel << ", sample " << i << " of the block at " << start;
            }
    }

    /** A probe warmed up at a factor: the first block asks for it, the second builds it. */
    void runAtFactor (ProbeProcessor& processor, NumberedStream& stream, int factor)
    {
        processor.requestedFactor = factor;
        processor.parametersChanged = true;

        for (int block = 0; block < 2; ++block)
        {
            auto buffer = stream.nextBlock (2, 128);
            process (processor, buffer);
        }
    }

    //==============================================================================
    /** Two tones and a little noise, different on each channel, the same for every instance. */
    juce::AudioBuffer<float> twoTonesWithNoise (int length)
    {
        juce::Random random (2718);
        juce::AudioBuffer<float> signal (2, length);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                signal.setSample (channel, i,
                                  0.4f * std::sin (0.031f * (float) i + (float) channel)
                                      + 0.25f * std::sin (0.217f * (float) i)
                                      + 0.05f * (random.nextFloat() * 2.0f - 1.0f));

        return signal;
    }

    /** Plays a signal through a processor, one slice after the other, each processed or bypassed. */
    struct SignalPlayer
    {
        juce::AudioBuffer<float> play (int length, bool bypassed)
        {
            juce::AudioBuffer<float> block (2, length);
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, signal, channel, position, length);

            if (bypassed)
                processBypassed (processor, block);
            else
                process (processor, block);

            position += length;
            return block;
        }

        juce::AudioProcessor& processor;
        const juce::AudioBuffer<float>& signal;
        int position = 0;
    };

    /** A part of the stretch: bypassed, when the stretch is, or processed either way. */
    struct Segment
    {
        int length;
        bool bypassable;
    };

    /** What the host changes with the first block processed after the stretch. */
    enum class ChangeOnResume
    {
        nothing,
        amount,
        factor
    };

    /** The product in one mode at one factor, fed in the host's 64-sample blocks: a stretch, bypassed or
        processed, between a processed past and a processed continuation. */
    struct StretchInTheProduct
    {
        static constexpr int hostBlock = 64;
        static constexpr int pastLength = 24 * hostBlock;

        int modeIndex;
        int factor;
        std::vector<Segment> stretch;
        ChangeOnResume change = ChangeOnResume::nothing;

        /** The output of the continuation, which comes in blocks of assorted lengths, an empty one first. */
        juce::AudioBuffer<float> continuationAfter (bool bypassTheStretch) const
        {
            const int continuationBlocks[] { 0, 1, 37, 200, 2560 };
            const auto continuationLength = std::accumulate (std::begin (continuationBlocks), std::end (continuationBlocks), 0);
            const auto stretchLength = std::accumulate (stretch.begin(), stretch.end(), 0,
                                                        [] (int sum, const Segment& segment) { return sum + segment.length; });
            const auto signal = twoTonesWithNoise (pastLength + stretchLength + continuationLength);

            MainAudioProcessor processor;
            processor.setRateAndBufferSizeDetails (48000.0, hostBlock);
            processor.modeParameter->setValueNotifyingHost (modeValue (modeIndex));
            processor.qualityParameter->setValueNotifyingHost (qualityValueForFactor (factor));
            processor.amountParameter->setValueNotifyingHost (0.7f);

            SignalPlayer player { processor, signal };

            // The past's first block asks for the factor, the second builds the oversampler.
            while (player.position < pastLength)
                player.play (hostBlock, false);

            // An empty segment is still a block the host plays.
            for (const auto& segment : stretch)
            {
                const auto end = player.position + segment.length;
                do
                    player.play (juce::jmin (hostBlock, end - player.position), bypassTheStretch && segment.bypassable);
                while (player.position < end);
            }

            if (change == ChangeOnResume::amount)
                processor.amountParameter->setValueNotifyingHost (0.4f);
            else if (change == ChangeOnResume::factor)
                processor.qualityParameter->setValueNotifyingHost (qualityValueForFactor (factor == 2 ? 4 : 16));

            juce::AudioBuffer<float> continuation (2, continuationLength);
            int written = 0;

            for (const auto length : continuationBlocks)
            {
                const auto block = player.play (length, false);
                for (int channel = 0; channel < 2; ++channel)
                    continuation.copyFrom (channel, written, block, channel, 0, length);
                written += length;
            }

            return continuation;
        }
    };

    constexpr int phobosIndex = 1;
    constexpr int crunchIndex = 10;
} // namespace

//==============================================================================
TEST (BypassDelayLine, DelaysEachChannelByTheAskedLengthWhateverTheBlockSizes)
{
    struct Case
    {
        int delay;
        std::vector<int> blockSizes;
    };

    const Case cases[] {
        { 0, { 1, 7, 300 } },
        { 1, { 1, 1, 5, 64 } },
        { latencyAt2x, { 1, 48, 49, 50, 500 } },
        { latencyAt32x, { 66, 67, 65, 1, 3000 } },
    };

    for (const auto& c : cases)
    {
        juce::BypassDelayLine delayLine;
        delayLine.prepare (2, latencyAt32x);
        NumberedStream stream;

        for (const auto size : c.blockSizes)
        {
            const auto start = stream.next;
            auto block = stream.nextBlock (2, size);
            delayLine.process (block, 2, c.delay);
            expectDelayedStream (block, 2, start, c.delay, ("delay " + std::to_string (c.delay)).c_str());
        }
    }
}

TEST (BypassDelayLine, RecordedBlocksAreWhatTheFirstDelayedBlockStartsWith)
{
    struct Case
    {
        const char* what;
        std::vector<int> recordedSizes;
    };

    const Case cases[] {
        { "one block longer than the delay", { 1000 } },
        { "short blocks that wrap around the ring", { 5, 30, 17, 40, 3 } },
        { "a block that only just fills it", { latencyAt32x + 1 } },
    };

    for (const auto& c : cases)
    {
        juce::BypassDelayLine delayLine;
        delayLine.prepare (2, latencyAt32x);
        NumberedStream stream;

        for (const auto size : c.recordedSizes)
        {
            const auto block = stream.nextBlock (2, size);
            delayLine.record (block, 2);
        }

        for (const auto delay : { latencyAt32x, latencyAt2x })
        {
            const auto start = stream.next;
            auto block = stream.nextBlock (2, 100);
            delayLine.process (block, 2, delay);
            expectDelayedStream (block, 2, start, delay, c.what);
        }
    }
}

TEST (BypassDelayLine, OnlyTheAskedChannelsAreTouchedAndPreparingForgetsTheHistory)
{
    juce::BypassDelayLine delayLine;
    delayLine.prepare (2, 10);
    NumberedStream stream;

    auto first = stream.nextBlock (2, 20);
    delayLine.process (first, 1, 10);
    expectDelayedStream (first, 1, 0, 10, "channel 0");
    EXPECT_EQ (first.getSample (1, 0), NumberedStream::sampleAt (1, 0)) << "channel 1 was not asked for";

    delayLine.prepare (2, 10);
    auto second = stream.nextBlock (2, 20);
    delayLine.process (second, 2, 10);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ (second.getSample (0, i), 0.0f) << "sample " << i;
    EXPECT_EQ (second.getSample (0, 10), NumberedStream::sampleAt (0, 20));
}

TEST (BypassDelayLine, ReadsBackTheLatestSamplesHeardOldestFirstAndSilenceBeyondThem)
{
    struct Case
    {
        const char* what;
        std::vector<int> recordedSizes;
        std::vector<int> delayedSizes;
        int readLength;
    };

    constexpr int maximumDelay = 132;

    const Case cases[] {
        { "one long recorded block", { 1000 }, {}, 132 },
        { "recorded and delayed blocks wrapping around the ring", { 50, 60 }, { 40, 7 }, 100 },
        { "fewer samples heard than read", { 20 }, { 10 }, 64 },
        { "more read than the longest delay", { 1000 }, {}, 200 },
    };

    for (const auto& c : cases)
    {
        juce::BypassDelayLine delayLine;
        delayLine.prepare (2, maximumDelay);
        NumberedStream stream;

        for (const auto size : c.recordedSizes)
            delayLine.record (stream.nextBlock (2, size), 2);

        for (const auto size : c.delayedSizes)
        {
            auto block = stream.nextBlock (2, size);
            delayLine.process (block, 2, 66);
        }

        // A third channel that was never heard, and a second one not asked for. What was there
        // before is no sample of the stream, so every silence read back has been written.
        auto latest = constantBuffer (3, c.readLength, 0.25f);
        delayLine.readLatest (latest, 1);

        for (int i = 0; i < c.readLength; ++i)
        {
            const auto source = stream.next - c.readLength + i;
            const auto expected = source < 0 || i < c.readLength - maximumDelay ? 0.0f : NumberedStream::sampleAt (0, source);
            ASSERT_EQ (latest.getSample (0, i), expected) << c.what << ", sample " << i;
            ASSERT_EQ (latest.getSample (1, i), 0.0f) << c.what << ", sample " << i;
            ASSERT_EQ (latest.getSample (2, i), 0.0f) << c.what << ", sample " << i;
        }
    }
}

//==============================================================================
TEST (BlockLoopBypass, BypassedBlocksGoOnFromTheProcessedOnesTheReportedLatencyLate)
{
    struct Case
    {
        int factor;
        int latency;
    };

    for (const auto& c : { Case { 1, 0 }, Case { 2, latencyAt2x }, Case { 4, latencyAt4x }, Case { 32, latencyAt32x } })
    {
        ProbeProcessor processor;
        processor.recordInputs = false;
        NumberedStream stream;
        runAtFactor (processor, stream, c.factor);
        ASSERT_EQ (processor.getLatencySamples(), c.latency) << c.factor << "x";

        for (const auto size : { 30, 256, 1 })
        {
            const auto start = stream.next;
            auto block = stream.nextBlock (2, size);
            processBypassed (processor, block);
            expectDelayedStream (block, 2, start, c.latency, (std::to_string (c.factor) + "x").c_str());
        }
    }
}

TEST (BlockLoopBypass, AFactorAskedForWhileBypassedDelaysByItsLatencyFromTheNextBlock)
{
    ProbeProcessor processor;
    processor.recordInputs = false;
    NumberedStream stream;
    runAtFactor (processor, stream, 2);

    auto bypassed = [&] (int expectedDelay, const char* what)
    {
        const auto start = stream.next;
        auto block = stream.nextBlock (2, 100);
        processBypassed (processor, block);
        expectDelayedStream (block, 2, start, expectedDelay, what);
        EXPECT_EQ (processor.getLatencySamples(), expectedDelay) << what;
    };

    bypassed (latencyAt2x, "bypassed at 2x");

    const auto loopSamplesBefore = processor.loopSamples;
    const auto counterBefore = processor.getSampleCounter();
    processor.requestedFactor = 32;
    processor.parametersChanged = true;

    bypassed (latencyAt2x, "the block whose update asks for 32x");
    EXPECT_FALSE (processor.parametersChanged.load()) << "the bypassed block took up the update";
    bypassed (latencyAt32x, "the next block");
    bypassed (latencyAt32x, "the one after");

    EXPECT_EQ (processor.loopSamples, loopSamplesBefore) << "nothing is processed while bypassed";
    EXPECT_EQ (processor.getSampleCounter(), counterBefore);
}

TEST (BlockLoopBypass, LeavingTheBypassGoesOnFromTheBypassedAudioAndNeverFromBeforeIt)
{
    // The probe passes its input through, so processed audio is the oversampler's filtering of
    // it. Leaving the bypass must sound exactly as if the bypassed stretch had been processed
    // too: no gap while the filters fill again, no moment of what came before the bypass. A
    // stretch longer than the oversampler's memory leaves nothing at all of the time before it,
    // so an instance that heard only silence until then sounds the same.
    struct Case
    {
        int factor;
        int bypassedLength;
    };

    constexpr int longerThanAnyMemory = 300;
    const Case cases[] { { 2, longerThanAnyMemory }, { 4, longerThanAnyMemory }, { 8, longerThanAnyMemory },
                        { 16, longerThanAnyMemory }, { 32, longerThanAnyMemory }, { 4, 16 }, { 32, 1 } };

    const auto signalAt = [] (int channel, int index) { return 0.5f * std::sin (0.05f * (float) index + (float) channel); };
    const auto makeBlock = [&] (int start, int length, float level)
    {
        juce::AudioBuffer<float> block (2, length);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                block.setSample (channel, i, level * signalAt (channel, start + i));
        return block;
    };

    constexpr int pastLength = 512;
    constexpr float loudPast = 8.0f;
    const int continuationLengths[] { 1, 37, 200 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.factor) + "x after " + std::to_string (c.bypassedLength) + " bypassed samples");

        /** Plays the past, the stretch and the continuation; returns the continuation's output. */
        const auto play = [&] (float pastLevel, bool bypassTheStretch)
        {
            ProbeProcessor processor;
            processor.recordInputs = false;
            processor.requestedFactor = c.factor;

            for (int block = 0; block < 2; ++block)
            {
                auto silence = constantBuffer (2, 64, 0.0f);
                process (processor, silence);
            }

            auto past = makeBlock (0, pastLength, pastLevel);
            process (processor, past);

            auto stretch = makeBlock (pastLength, c.bypassedLength, 1.0f);
            if (bypassTheStretch)
                processBypassed (processor, stretch);
            else
                process (processor, stretch);

            std::vector<juce::AudioBuffer<float>> continuation;
            auto start = pastLength + c.bypassedLength;

            for (const auto length : continuationLengths)
            {
                continuation.push_back (makeBlock (start, length, 1.0f));
                process (processor, continuation.back());
                start += length;
            }

            return continuation;
        };

        const auto resumed = play (loudPast, true);
        const auto processedThroughout = play (loudPast, false);

        ASSERT_GT (peakOrInfinity (processedThroughout.back()), 0.1f) << "the continuation is sound";

        for (size_t block = 0; block < resumed.size(); ++block)
            EXPECT_TRUE (sameAudio (resumed[block], processedThroughout[block])) << "continuation block " << block;

        if (c.bypassedLength >= longerThanAnyMemory)
        {
            const auto silentPast = play (0.0f, false);

            for (size_t block = 0; block < resumed.size(); ++block)
                EXPECT_TRUE (sameAudio (resumed[block], silentPast[block])) << "continuation block " << block;
        }
    }
}

TEST (BlockLoopBypass, AShortBypassResumesExactlyAsIfItsSamplesHadBeenProcessed)
{
    // The product's integrator ("Phobos") and delay line ("Crunch") remember what they heard. A
    // bypass shorter than the oversampler's memory must leave them, and the oversampler, exactly
    // where processing the bypassed samples would have: nothing heard twice, nothing missed, and
    // a change the host makes as it leaves the bypass heard from then on, as it would have been.
    struct Case
    {
        const char* what;
        std::vector<Segment> stretch;
        ChangeOnResume change;
    };

    const Case cases[] {
        { "an empty bypassed block", { { 0, true } }, ChangeOnResume::nothing },
        { "1 bypassed sample", { { 1, true } }, ChangeOnResume::nothing },
        { "37 bypassed samples", { { 37, true } }, ChangeOnResume::nothing },
        { "64 bypassed samples", { { 64, true } }, ChangeOnResume::nothing },
        { "two bypasses of 37 samples with a processed block between them",
          { { 37, true }, { 64, false }, { 37, true } },
          ChangeOnResume::nothing },
        { "37 bypassed samples, the amount changed on leaving", { { 37, true } }, ChangeOnResume::amount },
        { "37 bypassed samples, the factor changed on leaving", { { 37, true } }, ChangeOnResume::factor },
    };

    for (const auto modeIndex : { phobosIndex, crunchIndex })
        for (const auto factor : { 2, 32 })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (std::string (modeNames[modeIndex]) + " at " + std::to_string (factor) + "x after " + c.what);

                const StretchInTheProduct run { modeIndex, factor, c.stretch, c.change };
                const auto resumed = run.continuationAfter (true);
                const auto processedThroughout = run.continuationAfter (false);

                ASSERT_GT (rootMeanSquare (processedThroughout), 0.05) << "the continuation is sound";
                EXPECT_TRUE (sameAudio (resumed, processedThroughout));
            }
}

TEST (BlockLoopBypass, ALongBypassResumesWithoutAGap)
{
    // Longer than the oversampler's memory, the bypassed stretch cannot be played back whole; the
    // memory's worth of it fills the oversampler's filters, so the sound comes back at once. The
    // gap this guards against lasted about a latency, at almost nothing.
    constexpr int window = 16;
    constexpr double weakestWindowAllowed = 0.25;

    for (const auto modeIndex : { phobosIndex, crunchIndex })
        for (const auto factor : { 2, 32 })
        {
            SCOPED_TRACE (std::string (modeNames[modeIndex]) + " at " + std::to_string (factor) + "x");

            const StretchInTheProduct run { modeIndex, factor, { { 1000, true } } };
            const auto resumed = run.continuationAfter (true);
            const auto processedLevel = rootMeanSquare (run.continuationAfter (false));
            ASSERT_GT (processedLevel, 0.05) << "the continuation is sound";

            for (int start = 0; start + window <= 4 * latencyAt32x; ++start)
            {
                const auto level = rootMeanSquare (resumed, start, window);
                EXPECT_GE (level, weakestWindowAllowed * processedLevel)
                    << "the " << window << " samples from " << start << " after leaving the bypass";

                if (level < weakestWindowAllowed * processedLevel)
                    break;
            }
        }
}

TEST (BlockLoopBypass, AnOversamplerBuiltDuringAShortBypassStartsFromTheWholeHeldInput)
{
    // The new oversampler never heard what came before the bypass, so the bypassed stretch alone
    // would not fill it: it starts from all the input it can remember, and then sounds like one
    // that was there all along. The probe passes its input through, so only the oversampler is heard.
    const auto signal = twoTonesWithNoise (1024);

    const auto play = [&] (int factorBefore)
    {
        ProbeProcessor processor;
        processor.recordInputs = false;
        processor.requestedFactor = factorBefore;
        SignalPlayer player { processor, signal };

        // The first block asks for the factor, the second builds it.
        for (int block = 0; block < 8; ++block)
            player.play (64, false);

        // The bypassed block's update asks for 32x, the next one builds it.
        processor.requestedFactor = 32;
        processor.parametersChanged = true;
        player.play (32, factorBefore != 32);
        player.play (32, factorBefore != 32);

        return player.play (200, false);
    };

    const auto resumed = play (4);
    const auto at32xAllAlong = play (32);

    ASSERT_GT (rootMeanSquare (at32xAllAlong), 0.05) << "the continuation is sound";
    EXPECT_TRUE (sameAudio (resumed, at32xAllAlong));
}

TEST (BlockLoopBypass, OutputsWithoutAnInputStaySilent)
{
    ProbeProcessor processor (busesOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo()));
    auto buffer = constantBuffer (2, 8, 0.5f);
    processBypassed (processor, buffer);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), 0.5f);
        EXPECT_EQ (buffer.getSample (1, i), 0.0f);
    }
}

TEST (BlockLoopBypass, ANewLayoutsExtraChannelsAreDelayedToo)
{
    ProbeProcessor processor (busesOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()));
    processor.recordInputs = false;

    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (stereo));

    NumberedStream stream;
    runAtFactor (processor, stream, 2);

    const auto start = stream.next;
    auto block = stream.nextBlock (2, 100);
    processBypassed (processor, block);
    expectDelayedStream (block, 2, start, latencyAt2x, "stereo after mono");
}
