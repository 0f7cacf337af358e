#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
    struct LatencyStep
    {
        const char* what;
        float mode;
        int factor;
        int latency;
    };

    // The whole-sample latencies of JUCE's half-band equiripple oversampler at maximum quality
    // (49, 59.5, 64.25, 66.125 and 66.875 samples for one to five stages), rounded down.
    const float cratered = modeValue (3);
    const float cannon = modeValue (12);

    const LatencyStep latencySteps[] = {
        { "4x", cratered, 4, 59 },
        { "back to 1x", cratered, 1, 0 },
        { "2x", cratered, 2, 49 },
        { "8x", cratered, 8, 64 },
        { "16x", cratered, 16, 66 },
        { "32x", cratered, 32, 66 },
        { "32x asked in the Cannon mode, which caps it at 2x", cannon, 32, 49 },
        { "back to 1x in the Cannon mode", cannon, 1, 0 },
    };
} // namespace

//==============================================================================
TEST (HostLatency, HostSeesTheOversamplerLatencyAfterEachFactorChange)
{
    constexpr int blockSize = 256;
    HostedPlugin host (48000.0, blockSize);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    host.prepare();
    EXPECT_EQ (host.plugin->getLatencySamples(), 0);

    TestSignal signal (48000.0, 0.5f);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (const auto& step : latencySteps)
    {
        SCOPED_TRACE (step.what);
        host.automate (modeIndex, step.mode);
        host.automate (qualityIndex, qualityValueForFactor (step.factor));

        // The first block takes up the new factor, the next one rebuilds the oversampler and
        // reports its latency; the report reaches the host through its message thread.
        for (int block = 0; block < 2; ++block)
        {
            signal.fill (buffer);
            host.process (buffer);
        }

        const auto arrived = pumpMessagesUntil ([&] { return host.plugin->getLatencySamples() == step.latency; });
        EXPECT_TRUE (arrived) << "host latency " << host.plugin->getLatencySamples() << ", expected " << step.latency;

        signal.fill (buffer);
        host.process (buffer);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (host.plugin->getLatencySamples(), step.latency) << "the latency must stay put while the factor does";
        EXPECT_LE (peakOrInfinity (buffer), 30.0f);
    }
}
