/*
 * Runs the plug-in through every pairing of sample rate, block size and oversampling factor in the
 * tables below, with input gain and amount at full. Each run must keep its output peak under
 * outputBound and must produce some energy. One host serves each rate and factor, and it is
 * re-prepared for each block size before the test signal is played.
 */
#include "host/ConformanceHost.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
    const double sampleRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    const int blockSizes[] = { 1, 7, 64, 512, 4096, 32768, 100000 };
    const int factors[] = { 1, 4, 32 };

    // Enough audio for the factor to be taken up (first block) and the oversampled path to run
    // (every later block), however small the blocks are.
    constexpr int minimumBlocks = 3;
    constexpr int minimumSamples = 6000;

    constexpr float outputBound = 30.0f;
} // namespace

//==============================================================================
TEST (ConformanceProcessing, EveryRateBlockSizeAndFactorGivesFiniteBoundedAudio)
{
    for (const auto rate : sampleRates)
        for (const auto factor : factors)
        {
            // The host is created with the last table entry, 100000, which is the largest block
            // size; each actual size is then set by prepareToPlay below.
            ConformanceHost host (rate, blockSizes[std::size (blockSizes) - 1]);
            ASSERT_TRUE (host.isLoaded()) << host.loadError;

            // Full drive, so that the clamp and the oversampler's filters both get work.
            host.automate (inputGainIndex, 1.0f);
            host.automate (amountIndex, 1.0f);
            host.automate (qualityIndex, qualityValueForFactor (factor));

            for (const auto blockSize : blockSizes)
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (factor) + "x, blocks of "
                              + juce::String (blockSize));

                // Releasing before preparing makes each block size start from a fresh prepare at
                // that size.
                host.plugin->releaseResources();
                host.plugin->prepareToPlay (rate, blockSize);

                TestSignal signal (rate, 0.9f);
                juce::AudioBuffer<float> buffer (2, blockSize);
                double energy = 0.0;
                float peak = 0.0f;

                // Runs until both limits are met: blocks of 1 take 6000 passes, blocks of 512 take
                // 12 (6144 samples), and blocks of 4096 or 100000 take 3.
                for (int block = 0, done = 0; block < minimumBlocks || done < minimumSamples; ++block, done += blockSize)
                {
                    signal.fill (buffer);
                    host.process (buffer);
                    peak = std::max (peak, peakOrInfinity (buffer));
                    // Summed per-block RMS; it is only checked for being above zero.
                    energy += rootMeanSquare (buffer);
                }

                EXPECT_LE (peak, outputBound);
                EXPECT_GT (energy, 0.0) << "the effect must not fall silent";
            }
        }
}
