/*
 * Checks the plug-in's saved state through the host. A restore must be heard from the next block
 * exactly like an instance automated to the same settings, and a state must move between instances
 * and sample rates. Damaged or foreign chunks must leave the instance processing, and the stored
 * chunk must have the expected byte layout. record plays blocks and joins them into one buffer,
 * and bothReportLatency pumps messages until two instances report a given latency. Each comparison
 * feeds its two instances from separate TestSignals built with the same arguments, so their filter
 * and delay state match sample for sample.
 */
#include "support/AudioBlocks.h"
#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"
#include "support/StateChunks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace trivolt::test;

namespace
{
    constexpr double testRate = 48000.0;
    constexpr int testBlock = 512;

    /** Plays blocks of the signal through the instance and returns all that came out. */
    juce::AudioBuffer<float> record (HostedPlugin& host, TestSignal& signal, int numBlocks)
    {
        // One stereo block is reused, and each result is copied in at offset i * testBlock; with 4
        // blocks the buffer holds 2048 samples and block 2 starts at 1024.
        juce::AudioBuffer<float> block (2, testBlock);
        juce::AudioBuffer<float> recorded (2, testBlock * numBlocks);

        for (int i = 0; i < numBlocks; ++i)
        {
            signal.fill (block);
            host.process (block);
            for (int channel = 0; channel < 2; ++channel)
                recorded.copyFrom (channel, i * testBlock, block, channel, 0, testBlock);
        }

        return recorded;
    }

    /** Whether the host sees the latency at both instances once the message loop has passed it on. */
    ::testing::AssertionResult bothReportLatency (HostedPlugin& a, HostedPlugin& b, int latency)
    {
        // Both instances must show the latency at the same moment, and a failure reports both
        // values.
        const auto bothThere = [&]
        { return a.plugin->getLatencySamples() == latency && b.plugin->getLatencySamples() == latency; };

        if (pumpMessagesUntil (bothThere))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "the host sees " << a.plugin->getLatencySamples() << " and "
                                             << b.plugin->getLatencySamples() << " samples, not " << latency;
    }
} // namespace

//==============================================================================
TEST (HostState, SaveChangeRestoreIsHeardFromTheNextBlockLikeTheSavedSettings)
{
    // Both instances hear the same audio throughout, so that their filters and delay lines agree;
    // the reference is automated back to the saved values where the other one restores them.
    HostedPlugin restored (testRate, testBlock);
    HostedPlugin reference (testRate, testBlock);
    ASSERT_TRUE (restored.isLoaded() && reference.isLoaded()) << restored.loadError;
    TestSignal restoredSignal (testRate, 0.6f);
    TestSignal referenceSignal (testRate, 0.6f);

    const auto playBoth = [&] (const ParameterValues& values, int numBlocks)
    {
        setParameterValues (*restored.plugin, values);
        setParameterValues (*reference.plugin, values);
        record (restored, restoredSignal, numBlocks);
        record (reference, referenceSignal, numBlocks);
    };

    // The saved settings run at 2x, with the 49 samples of latency that come with it.
    restored.prepare();
    reference.prepare();
    // Two blocks, so the new factor is taken up and the oversampler rebuilt before the latency is
    // awaited.
    playBoth (distantParameterValues, 2);
    ASSERT_TRUE (bothReportLatency (restored, reference, 49));

    // Saved only after the latency has arrived, so the state holds settings that were already
    // running.
    const auto state = saveState (*restored.plugin);
    ASSERT_GT (state.getSize(), 0u);

    // A change in every parameter, back to 1x.
    playBoth (defaultParameterValues, 2);
    // The defaults bring back 1x and zero latency, so the restore below has to change the factor
    // again.
    ASSERT_TRUE (bothReportLatency (restored, reference, 0));

    restoreState (*restored.plugin, state);
    // The restored values are visible right after the restore, before any block is processed.
    EXPECT_EQ (getParameterValues (*restored.plugin), distantParameterValues);
    setParameterValues (*reference.plugin, distantParameterValues);

    // From the first block after the restore on, and on through the block in which the restored
    // oversampling factor takes over.
    EXPECT_TRUE (sameAudio (record (restored, restoredSignal, 4), record (reference, referenceSignal, 4)));

    // The 2x latency has to come back after the restore as it did before the save.
    EXPECT_TRUE (bothReportLatency (restored, reference, 49));
}

TEST (HostState, AStateMovesToASecondInstanceEvenFromAnotherSampleRate)
{
    struct RateCase
    {
        double savedAt;
        double restoredAt;
    };

    // The same rate, a rise, and a large drop from 192 kHz to 22.05 kHz.
    for (const auto& rates : { RateCase { 48000.0, 48000.0 }, RateCase { 44100.0, 96000.0 }, RateCase { 192000.0, 22050.0 } })
    {
        SCOPED_TRACE ("saved at " + juce::String (rates.savedAt) + " Hz, restored at " + juce::String (rates.restoredAt) + " Hz");

        HostedPlugin source (rates.savedAt, testBlock);
        ASSERT_TRUE (source.isLoaded()) << source.loadError;
        source.prepare();
        setParameterValues (*source.plugin, distantParameterValues);
        TestSignal sourceSignal (rates.savedAt, 0.6f);
        record (source, sourceSignal, 2);
        const auto state = saveState (*source.plugin);

        HostedPlugin target (rates.restoredAt, testBlock);
        HostedPlugin reference (rates.restoredAt, testBlock);
        ASSERT_TRUE (target.isLoaded() && reference.isLoaded());
        target.prepare();
        reference.prepare();

        // Restored before the target has processed any audio.
        restoreState (*target.plugin, state);
        EXPECT_EQ (getParameterValues (*target.plugin), distantParameterValues);
        setParameterValues (*reference.plugin, distantParameterValues);

        TestSignal targetSignal (rates.restoredAt, 0.6f);
        TestSignal referenceSignal (rates.restoredAt, 0.6f);
        EXPECT_TRUE (sameAudio (record (target, targetSignal, 4), record (reference, referenceSignal, 4)));

        // What the second instance saves brings the same settings back once more.
        HostedPlugin third (rates.restoredAt, testBlock);
        ASSERT_TRUE (third.isLoaded());
        // A state saved by a restored instance must itself restore the same values in a third
        // instance.
        restoreState (*third.plugin, saveState (*target.plugin));
        EXPECT_EQ (getParameterValues (*third.plugin), distantParameterValues);
    }
}

TEST (HostState, ForeignAndDamagedStatesLeaveTheInstanceWorking)
{
    HostedPlugin host (testRate, testBlock);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    host.prepare();
    setParameterValues (*host.plugin, distantParameterValues);

    const auto good = saveState (*host.plugin);

    // Four bad inputs: an empty block, the first half of a good state, a copy with every seventh
    // byte from offset 8 XORed with a fixed mask, and a foreign chunk.
    std::vector<juce::MemoryBlock> damaged;
    damaged.emplace_back();
    damaged.emplace_back (good.getData(), good.getSize() / 2);
    {
        juce::MemoryBlock flipped (good);
        for (size_t i = 8; i < flipped.getSize(); i += 7)
            flipped[i] = (char) (flipped[i] ^ 0x5a);
        damaged.push_back (flipped);
    }
    {
        juce::MemoryBlock foreign;
        // JUCE's binary XML wrapper around an element that carries nothing else.
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("VST3PluginState"), foreign);
        damaged.push_back (foreign);
    }

    for (size_t i = 0; i < damaged.size(); ++i)
    {
        SCOPED_TRACE ("damaged state " + juce::String ((int) i));
        // All restores hit the same instance one after another, so each must cope with what the
        // previous one left.
        restoreState (*host.plugin, damaged[i]);

        TestSignal signal (testRate, 0.5f);
        EXPECT_LE (play (host, signal, 2, testBlock, 3).peak, 30.0f);
    }

    // After all the damaged attempts, the good state must still restore every value.
    restoreState (*host.plugin, good);
    EXPECT_EQ (getParameterValues (*host.plugin), distantParameterValues);
}

TEST (HostState, TheStoredChunkIsTheFramedSettingsFollowedByJucePrivateData)
{
    HostedPlugin host (testRate, testBlock);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    host.prepare();

    // The host keeps the plug-in's chunk base64-encoded inside its own element.
    const auto hostElement = elementOf (saveState (*host.plugin));
    ASSERT_NE (hostElement, nullptr);
    // The host keeps the plug-in's chunk as base64 text in this child element.
    const auto* component = hostElement->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    juce::MemoryBlock chunk;
    ASSERT_TRUE (chunk.fromBase64Encoding (component->getAllSubText().trim()));

    const auto* bytes = static_cast<const unsigned char*> (chunk.getData());
    const auto size = chunk.getSize();
    // At least ten bytes: the 4-byte tag, the 4-byte length, a terminating zero and something
    // more.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);

    // Bytes 4 to 7 hold the settings text's length; for example, a length of 300 puts the text at
    // bytes 8 to 307, its zero at 308, and private data from 309.
    const auto textLength = (size_t) readLittleEndian (bytes + 4);
    // The terminating zero has to lie inside the chunk before it is read.
    ASSERT_LT (8 + textLength, size);
    EXPECT_EQ (bytes[8 + textLength], 0);

    const std::string text (reinterpret_cast<const char*> (bytes) + 8, textLength);
    const auto settings = juce::parseXML (juce::String (juce::CharPointer_UTF8 (text.c_str())));
    ASSERT_NE (settings, nullptr) << text;
    EXPECT_EQ (settings->getTagName(), "settings");
    EXPECT_EQ (settings->getStringAttribute ("plugin"), "Trivolt Vosk Distortion");
    // The sample rate written is the one the instance was prepared at, with no fractional part.
    EXPECT_EQ (settings->getStringAttribute ("samplerate"), "48000");

    // The private data starts just after the text's terminating zero.
    const auto privateDataStart = 8 + textLength + 1;
    const std::string privateData (reinterpret_cast<const char*> (bytes) + privateDataStart, size - privateDataStart);
    const std::string marker = "JUCEPrivateData";
    ASSERT_GT (privateData.size(), marker.size());
    // The chunk must end with the JUCE marker string.
    EXPECT_EQ (privateData.substr (privateData.size() - marker.size()), marker);
    EXPECT_NE (privateData.find ("Bypass"), std::string::npos) << "the private data carries the bypass state";
}
