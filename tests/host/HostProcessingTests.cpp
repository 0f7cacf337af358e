#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"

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
TEST (HostProcessing, EveryRateBlockSizeAndFactorGivesFiniteBoundedAudio)
{
    for (const auto rate : sampleRates)
        for (const auto factor : factors)
        {
            HostedPlugin host (rate, blockSizes[std::size (blockSizes) - 1]);
            ASSERT_TRUE (host.isLoaded()) << host.loadError;

            // Full drive, so that the clamp and the oversampler's filters both get work.
            host.automate (inputGainIndex, 1.0f);
            host.automate (amountIndex, 1.0f);
            host.automate (qualityIndex, qualityValueForFactor (factor));

            for (const auto blockSize : blockSizes)
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (factor) + "x, blocks of "
                              + juce::String (blockSize));

                host.plugin->releaseResources();
                host.plugin->prepareToPlay (rate, blockSize);

                TestSignal signal (rate, 0.9f);
                const auto numBlocks = std::max (minimumBlocks, (minimumSamples + blockSize - 1) / blockSize);
                const auto played = play (host, signal, 2, blockSize, numBlocks);

                EXPECT_LE (played.peak, outputBound);
                EXPECT_GT (played.energy, 0.0) << "the effect must not fall silent";
            }
        }
}

TEST (HostProcessing, ASampleRateChangeByTheHostReachesTheSignalPath)
{
    // "Crunch" at amount 0 is a plain delay of (1,024 samples per 48 kHz) - 1: where an impulse
    // comes out tells which sample rate the signal path works at.
    struct RateCase
    {
        double rate;
        int delay;
    };

    constexpr int blockSize = 4096;
    HostedPlugin host (48000.0, blockSize);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    host.automate (modeIndex, modeValue (10));
    host.automate (amountIndex, 0.0f);

    for (const auto& testCase : { RateCase { 48000.0, 1023 }, RateCase { 96000.0, 2047 }, RateCase { 44100.0, 940 } })
    {
        SCOPED_TRACE (juce::String (testCase.rate) + " Hz");
        host.plugin->releaseResources();
        host.plugin->prepareToPlay (testCase.rate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        int loudestAt = -1;
        float loudest = 0.0f;

        for (int block = 0; block < 2; ++block)
        {
            buffer.clear();
            if (block == 0)
                buffer.setSample (0, 0, 1.0f);

            host.process (buffer);

            for (int i = 0; i < blockSize; ++i)
                if (std::abs (buffer.getSample (0, i)) > loudest)
                {
                    loudest = std::abs (buffer.getSample (0, i));
                    loudestAt = block * blockSize + i;
                }
        }

        EXPECT_EQ (loudestAt, testCase.delay);
        EXPECT_GT (loudest, 0.5f);
    }
}
