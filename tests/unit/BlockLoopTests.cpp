/*
 * Tests the framework's block loop through ProbeProcessor, whose recorded inputs, counters and
 * latency show how the loop drove the per-sample code. The tests cover input limiting and NaN
 * handling, how mono, stereo and wider layouts map to the left and right results, how long blocks
 * are cut for the oversampler, when the control-rate update runs, and how each oversampling factor
 * changes latency and loop-sample counts. Each test builds its own processor, pushes buffers
 * through process, and compares the results with numbers worked out by hand.
 */
#include "support/AudioBlocks.h"
#include "support/BlockLoopProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace trivolt::test;

namespace
{

// The whole-sample latencies of JUCE's half-band equiripple oversampler at maximum quality
// (49, 59.5, 64.25, 66.125 and 66.875 samples for one to five stages), rounded down.
struct FactorLatency
{
    int factor;
    int latency;
};

// One processor runs these in order, so the trailing factor 1 checks that the latency drops back
// to 0 after 32x.
constexpr FactorLatency factorLatencies[] = { { 2, 49 }, { 4, 59 }, { 8, 64 }, { 16, 66 }, { 32, 66 }, { 1, 0 } };

} // namespace

//==============================================================================
TEST (BlockLoopInput, StereoInputIsLimitedAsymmetricallyPerSide)
{
    struct Case { float in; float expectedLeft; float expectedRight; };
    // Taken together, the cases pin the left side to -30 to 20 and the right side to -20 to 20.
    // For example, -25 passes on the left but becomes -20 on the right.
    const Case cases[] = { { -25.0f, -25.0f, -20.0f }, { 25.0f, 20.0f, 20.0f }, { -35.0f, -30.0f, -20.0f }, { 0.5f, 0.5f, 0.5f } };

    for (const auto& c : cases)
    {
        // A fresh processor each time, so inputs holds only this case's single frame.
        ProbeProcessor processor;
        auto buffer = constantBuffer (2, 1, c.in);
        process (processor, buffer);

        ASSERT_EQ (processor.inputs.size(), 1u);
        EXPECT_EQ (processor.inputs[0].left, c.expectedLeft) << "input " << c.in;
        EXPECT_EQ (processor.inputs[0].right, c.expectedRight) << "input " << c.in;
    }
}

TEST (BlockLoopInput, MonoInputFeedsBothSidesWithTheLeftLimits)
{
    ProbeProcessor processor (busesOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()));
    // -25 reaches the right side unchanged, which shows that the left side's limits apply to both
    // sides. The right side's own limits would have made it -20.
    auto buffer = constantBuffer (1, 2, -25.0f);
    buffer.setSample (0, 1, 40.0f);
    process (processor, buffer);

    ASSERT_EQ (processor.inputs.size(), 2u);
    EXPECT_EQ (processor.inputs[0].left, -25.0f);
    EXPECT_EQ (processor.inputs[0].right, -25.0f);
    EXPECT_EQ (processor.inputs[1].left, 20.0f);
    EXPECT_EQ (processor.inputs[1].right, 20.0f);
}

TEST (BlockLoopInput, NaNBecomesSilenceAndInfinityIsLimited)
{
    ProbeProcessor processor;
    auto buffer = constantBuffer (2, 3, 0.25f);
    buffer.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 0, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (0, 1, std::numeric_limits<float>::infinity());
    buffer.setSample (1, 1, -std::numeric_limits<float>::infinity());
    // NaN becomes 0 on both sides. Plus and minus infinity are clamped to the side's limit: 20 on
    // the left and -20 on the right.
    process (processor, buffer);

    ASSERT_EQ (processor.inputs.size(), 3u);
    EXPECT_EQ (processor.inputs[0].left, 0.0f);
    EXPECT_EQ (processor.inputs[0].right, 0.0f);
    EXPECT_EQ (processor.inputs[1].left, 20.0f);
    EXPECT_EQ (processor.inputs[1].right, -20.0f);
    EXPECT_EQ (buffer.getSample (0, 2), 0.25f) << "the samples after a NaN still come through";
}

//==============================================================================
TEST (BlockLoopOutput, MonoOutputTakesOnlyTheLeftResult)
{
    ProbeProcessor processor (busesOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()));
    // The output is the input plus the offset: 0.5 + 1 = 1.5 on the left, while the right result
    // (0.5 + 5) is dropped because there is no second output.
    processor.leftOffset = 1.0f;
    processor.rightOffset = 5.0f;
    auto buffer = constantBuffer (1, 4, 0.5f);
    process (processor, buffer);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (buffer.getSample (0, i), 1.5f);
}

TEST (BlockLoopOutput, MonoInStereoOutClearsTheSecondChannelThenWritesTheRightResult)
{
    ProbeProcessor processor (busesOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo()));
    processor.rightOffset = 2.0f;
    auto buffer = constantBuffer (2, 4, 0.5f);
    // Channel 1 holds 0.5s and a 9 that would leak through unless the loop clears channels beyond
    // the inputs. The right result 0.5 + 2 = 2.5 is written into the cleared channel.
    buffer.setSample (1, 0, 9.0f); // stale data in the channel beyond the inputs

    process (processor, buffer);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (processor.inputs[(size_t) i].right, 0.5f) << "the right side comes from channel 0";
        EXPECT_EQ (buffer.getSample (0, i), 0.5f);
        EXPECT_EQ (buffer.getSample (1, i), 2.5f);
    }
}

TEST (BlockLoopOutput, ChannelsBeyondTheInputsAndTheStereoPairStaySilent)
{
    // LCR gives three output channels; the third gets neither result and must end up as zeros.
    ProbeProcessor processor (busesOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::createLCR()));
    auto buffer = constantBuffer (3, 8, 0.5f);
    process (processor, buffer);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (buffer.getSample (2, i), 0.0f);
}

//==============================================================================
TEST (BlockLoopBlocks, AnEmptyBlockRebuildsTheOversamplerButProcessesNothing)
{
    ProbeProcessor processor;
    processor.requestedFactor = 4;
    auto first = constantBuffer (2, 16, 0.1f);
    process (processor, first);
    const auto counterBefore = processor.getSampleCounter();
    const auto updatesBefore = processor.updateSampleIndices.size();
    const auto samplesBefore = processor.loopSamples;

    // A zero-length block still lets the 4x rebuild take place: latency becomes 59 and beginBlock
    // sees a count of 0. The sample counter, the updates and loopSamples stay as they were.
    juce::AudioBuffer<float> empty (2, 0);
    process (processor, empty);

    EXPECT_TRUE (processor.hasOversampler());
    EXPECT_EQ (processor.getLatencySamples(), 59);
    EXPECT_EQ (processor.beginBlockCounts.back(), 0);
    EXPECT_EQ (processor.getSampleCounter(), counterBefore);
    EXPECT_EQ (processor.updateSampleIndices.size(), updatesBefore);
    EXPECT_EQ (processor.loopSamples, samplesBefore);
}

TEST (BlockLoopBlocks, TheFirstBlockIsNeverOversampledTheSecondIs)
{
    ProbeProcessor processor;
    processor.requestedFactor = 4;

    // The update at the first loop sample asks for 4x, but the block already running finishes at
    // 1x. From the next block on, 64 host samples become 256 loop samples.
    auto first = sineBuffer (2, 64);
    process (processor, first);
    EXPECT_EQ (processor.loopSamples, 64);
    EXPECT_EQ (processor.beginBlockCounts.back(), 64);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    auto second = sineBuffer (2, 64);
    process (processor, second);
    EXPECT_EQ (processor.loopSamples, 64 + 4 * 64);
    EXPECT_EQ (processor.beginBlockCounts.back(), 256);
    EXPECT_EQ (processor.getLatencySamples(), 59);
}

TEST (BlockLoopBlocks, AOneTimesBlockRunsWholeUpTo524288SamplesSoTheFirstUpdatesFactorWaits)
{
    struct Case
    {
        const char* what;
        int length;
        std::vector<int> beginBlockCounts;
        long long loopSamples;
        int latencyAfter;
    };

    // The first update asks for 4x (latency 59). Only a 1x block too long for the loop's
    // oversampled count is cut; the rest of it runs at 4x in pieces of 32,768 host samples.
    const Case cases[] {
        { "100,000 samples", 100000, { 100000 }, 100000, 0 },
        { "524,288 samples", 524288, { 524288 }, 524288, 0 },
        { "600,000 samples", 600000, { 524288, 131072, 131072, 40704 }, 524288 + 4 * 75712, 59 },
    };

    for (const auto& c : cases)
    {
        ProbeProcessor processor;
        // Stops the per-sample recording so these long blocks do not fill the inputs list.
        processor.recordInputs = false;
        processor.requestedFactor = 4;

        auto buffer = sineBuffer (2, c.length);
        process (processor, buffer);

        EXPECT_EQ (processor.beginBlockCounts, c.beginBlockCounts) << c.what;
        EXPECT_EQ (processor.loopSamples, c.loopSamples) << c.what;
        EXPECT_EQ (processor.getLatencySamples(), c.latencyAfter) << c.what;

        // When the whole block ran at 1x, the requested 4x must take effect with the following
        // block.
        if (c.latencyAfter == 0)
        {
            EXPECT_EQ (processor.highestLatencySeen, 0) << c.what << ": no latency while the block runs";

            auto next = sineBuffer (2, 64);
            process (processor, next);
            EXPECT_EQ (processor.loopSamples, c.loopSamples + 4 * 64) << c.what << ": the next block runs at 4x";
            EXPECT_EQ (processor.getLatencySamples(), 59) << c.what;
        }
    }
}

TEST (BlockLoopBlocks, BlocksWithoutChannelsAreLeftAlone)
{
    ProbeProcessor processor;
    juce::AudioBuffer<float> noChannels (0, 64);
    // With no channels, nothing reaches the per-sample loop.
    process (processor, noChannels);
    EXPECT_EQ (processor.loopSamples, 0);
}

//==============================================================================
TEST (BlockLoopUpdates, UpdatesComeAtTheFirstLoopSampleAndEvery65536th)
{
    ProbeProcessor processor;
    processor.recordInputs = false;
    auto buffer = constantBuffer (2, 4096, 0.0f);

    // 33 blocks of 4,096 make 135,168 loop samples, enough for updates after 0, 65,535 and 131,071
    // samples, and not for a fourth.
    for (int block = 0; block < 33; ++block)
        process (processor, buffer);

    // Indices count the samples processed before the update: the 1st, the 65,536th and the
    // 131,072nd loop sample.
    EXPECT_EQ (processor.updateSampleIndices, (std::vector<long long> { 0, 65535, 131071 }));
}

TEST (BlockLoopUpdates, PeriodicUpdatesCountOversampledLoopSamples)
{
    ProbeProcessor processor;
    processor.recordInputs = false;
    processor.requestedFactor = 2;
    auto buffer = constantBuffer (2, 1024, 0.0f);

    // 1,024 + 39 × 2,048 = 80,896 loop samples. That passes 65,535 once but falls short of
    // 131,071.
    for (int block = 0; block < 40; ++block) // 1,024 host samples at 1x, then 39 blocks at 2x
        process (processor, buffer);

    ASSERT_GE (processor.updateSampleIndices.size(), 2u);
    EXPECT_EQ (processor.updateSampleIndices[1], 65535);
    EXPECT_EQ (processor.updateSampleIndices.size(), 2u) << "79,872 loop samples hold one periodic update";
}

TEST (BlockLoopUpdates, AHostParameterChangeIsHeardAtTheNextBlock)
{
    ProbeProcessor processor;
    // The warm-up block uses up the first update, so the change below is the only thing that can
    // alter the gain.
    auto warmUp = constantBuffer (2, 256, 0.5f);
    process (processor, warmUp);

    // What JUCE's VST3 client does for host automation.
    processor.gainParameter->setValueNotifyingHost (0.25f);

    auto buffer = constantBuffer (2, 8, 0.5f);
    process (processor, buffer);

    // The expected 0.125 is the new gain 0.25 times the 0.5 input.
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (buffer.getSample (0, i), 0.125f);
}

TEST (BlockLoopUpdates, PrepareToPlayRequestsAnUpdate)
{
    ProbeProcessor processor;
    auto warmUp = constantBuffer (2, 16, 0.5f);
    // The warm-up clears the initial change flag, so the flag seen afterwards can only come from
    // prepareToPlay.
    process (processor, warmUp);
    ASSERT_FALSE (processor.parametersChanged.load());

    processor.prepareToPlay (44100.0, 512);
    EXPECT_TRUE (processor.parametersChanged.load());
}

//==============================================================================
TEST (BlockLoopOversampling, EachFactorRebuildsWithItsLatencyAndOneReturnsToZero)
{
    ProbeProcessor processor;
    processor.recordInputs = false;
    auto buffer = sineBuffer (2, 256);

    for (const auto [factor, latency] : factorLatencies)
    {
        processor.requestedFactor = factor;
        processor.parametersChanged = true;
        // The buffer is processed in place again and again, so each factor runs on the previous
        // output. The finite check guards against that output blowing up.
        process (processor, buffer); // the update asks for the factor
        const auto before = processor.loopSamples;
        process (processor, buffer); // the factor is in force

        EXPECT_EQ (processor.getLatencySamples(), latency) << "factor " << factor;
        // Each host sample becomes factor loop samples, so 256 host samples give 256 × factor.
        EXPECT_EQ (processor.loopSamples - before, 256 * factor) << "factor " << factor;

        ASSERT_TRUE (std::isfinite (peakOrInfinity (buffer))) << "factor " << factor;
    }
}

TEST (BlockLoopOversampling, ReturningToOneProcessesAtTheHostRateUnchanged)
{
    ProbeProcessor processor;
    processor.requestedFactor = 4;
    auto buffer = sineBuffer (2, 128);
    process (processor, buffer);
    process (processor, buffer);

    processor.requestedFactor = 1;
    processor.parametersChanged = true;
    // This block is where 1x is requested. The next one runs at 1x, and with no offsets it must
    // return the input bit for bit.
    process (processor, buffer);

    const auto input = sineBuffer (2, 128);
    auto passThrough = input;
    process (processor, passThrough);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 128; ++i)
            EXPECT_EQ (passThrough.getSample (channel, i), input.getSample (channel, i));
}

TEST (BlockLoopOversampling, AHugeBlockSoundsLikeTheSameAudioInPreparedSizedBlocks)
{
    auto makeProcessor = []
    {
        auto processor = std::make_unique<ProbeProcessor>();
        processor->recordInputs = false;
        processor->requestedFactor = 4;
        // The settle block makes the first update ask for 4x, so both processors start the
        // comparison already at 4x.
        auto settle = sineBuffer (2, 64);
        process (*processor, settle);
        return processor;
    };

    constexpr int length = 100000;
    constexpr int preparedBlock = 32768;
    const auto input = sineBuffer (2, length);

    auto whole = makeProcessor();
    auto wholeBuffer = input;
    process (*whole, wholeBuffer);

    auto split = makeProcessor();
    auto splitBuffer = input;
    for (int start = 0; start < length; start += preparedBlock)
    {
        const auto size = juce::jmin (preparedBlock, length - start);
        // part refers to splitBuffer's own memory from start onward, so processing it writes the
        // result in place. The pieces are 32,768, 32,768, 32,768 and 1,696 samples, and the loop
        // cuts the whole block the same way.
        juce::AudioBuffer<float> part (splitBuffer.getArrayOfWritePointers(), 2, start, size);
        process (*split, part);
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (wholeBuffer.getSample (channel, i), splitBuffer.getSample (channel, i)) << "sample " << i;
}

TEST (BlockLoopOversampling, MoreChannelsThanTheOversamplerWasBuiltForRebuildsIt)
{
    ProbeProcessor processor (busesOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()));
    processor.requestedFactor = 2;
    auto mono = sineBuffer (1, 64);
    process (processor, mono);
    process (processor, mono);

    // A host handing more channels than the layout promised must not overrun the oversampler.
    auto wider = sineBuffer (4, 64);
    // Four channels where the mono layout promised one. Loop samples count frames, not channels,
    // so this adds 2 × 64, just like the mono block before it.
    process (processor, wider);

    EXPECT_TRUE (std::isfinite (peakOrInfinity (wider)));

    EXPECT_EQ (processor.loopSamples, 64 + 2 * 64 + 2 * 64);
}

TEST (BlockLoopOversampling, AnnouncedBlockSizeSetsTheSubBlocksOfTheNextRebuild)
{
    ProbeProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.requestedFactor = 2;
    auto first = sineBuffer (2, 64);
    process (processor, first);

    auto longBlock = sineBuffer (2, 1300);
    processor.beginBlockCounts.clear();
    process (processor, longBlock);

    // prepareToPlay announced 512, so at 2x the sub-blocks are 1,024 loop samples. 1,300 × 2 =
    // 2,600 = 1,024 + 1,024 + 552.
    EXPECT_EQ (processor.beginBlockCounts, (std::vector<int> { 1024, 1024, 552 }));
}
