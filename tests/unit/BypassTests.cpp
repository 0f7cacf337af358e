#include "framework/BypassDelayLine.h"
#include "support/AudioBlocks.h"
#include "support/BlockLoopProbe.h"

#include <gtest/gtest.h>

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

TEST (BlockLoopBypass, LeavingTheBypassBringsBackNothingFromBeforeIt)
{
    ProbeProcessor processor;
    processor.recordInputs = false;
    NumberedStream stream;
    runAtFactor (processor, stream, 4);

    auto loud = stream.nextBlock (2, 128);
    process (processor, loud);

    auto bypassed = stream.nextBlock (2, 128);
    processBypassed (processor, bypassed);

    // The probe passes its input through, so silence in must be silence out at once.
    auto silence = constantBuffer (2, 128, 0.0f);
    process (processor, silence);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (silence.getSample (channel, i), 0.0f) << "channel " << channel << ", sample " << i;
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
