/*
 * Tests that saving and restoring the plug-in's state through HostedPlugin brings back every
 * parameter value exactly. The restored instance must also sound sample for sample like one given
 * those values by automation, even across instances and sample rates. Damaged and foreign chunks
 * must leave the instance producing bounded output. Settings come from the two tables through
 * apply, and playSilenceThenSignal produces the audio that sameAudio compares. It plays one silent
 * block before the signal, so every compared instance reaches the signal after the same history.
 */
#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"
#include "support/StateChunks.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
    constexpr int testBlock = 512;

    // A parameter index paired with the normalised value that is automated onto it.
    struct Setting
    {
        int index;
        float value;
    };

    // Away from every default, and in the "Rusty" mode, whose sound depends on every control.
    const Setting savedSettings[] = {
        { inputGainIndex, 0.9f },   { amountIndex, 0.61f }, { modeIndex, modeValue (8) }, { lowCutIndex, 0.27f },
        { tweakIndex, 0.13f },      { highCutIndex, 0.58f }, { qualityIndex, 0.2f },
    };

    // Different in every parameter from the saved settings.
    const Setting otherSettings[] = {
        { inputGainIndex, 0.3f },   { amountIndex, 0.05f }, { modeIndex, modeValue (13) }, { lowCutIndex, 0.9f },
        { tweakIndex, 0.95f },      { highCutIndex, 0.1f },  { qualityIndex, 0.6f },
    };

    // Automates each setting in table order.
    template <size_t n>
    void apply (HostedPlugin& host, const Setting (&settings)[n])
    {
        for (const auto& setting : settings)
            host.automate (setting.index, setting.value);
    }

    template <size_t n>
    void expectSettings (HostedPlugin& host, const Setting (&settings)[n])
    {
        // Compared with exact equality, so a restore must give back the very float that was
        // automated; on failure the parameter's name, cut to 100 characters, is reported.
        for (const auto& setting : settings)
            EXPECT_EQ (host.parameter (setting.index).getValue(), setting.value) << host.parameter (setting.index).getName (100);
    }

    /** Plays silence, then the test signal, and returns what came out of the signal blocks. */
    juce::AudioBuffer<float> playSilenceThenSignal (HostedPlugin& host, int signalBlocks)
    {
        // One buffer serves for the silent block and then for every signal block.
        juce::AudioBuffer<float> block (2, testBlock);
        block.clear();
        host.process (block);

        TestSignal signal (host.sampleRate, 0.6f);
        // Holds signalBlocks times 512 samples per channel; 4 blocks give 2048.
        juce::AudioBuffer<float> recorded (2, testBlock * signalBlocks);

        for (int i = 0; i < signalBlocks; ++i)
        {
            signal.fill (block);
            host.process (block);
            for (int channel = 0; channel < 2; ++channel)
                recorded.copyFrom (channel, i * testBlock, block, channel, 0, testBlock);
        }

        return recorded;
    }
} // namespace

//==============================================================================
TEST (ConformanceState, SaveChangeRestoreSoundsLikeTheSavedSettings)
{
    // The reference hears the saved settings from its first sample on.
    HostedPlugin reference (48000.0, testBlock);
    HostedPlugin host (48000.0, testBlock);
    ASSERT_TRUE (reference.isLoaded() && host.isLoaded()) << host.loadError;
    reference.prepare();
    host.prepare();

    apply (reference, savedSettings);
    // The reference never saves or restores, so its audio is what the saved settings alone
    // produce.
    const auto expected = playSilenceThenSignal (reference, 4);

    apply (host, savedSettings);
    const auto state = saveState (*host.plugin);
    ASSERT_GT (state.getSize(), 0u);

    // The host moves to different settings and processes a block with them, so the restore has to
    // override settings the instance has already run with.
    apply (host, otherSettings);
    juce::AudioBuffer<float> silence (2, testBlock);
    silence.clear();
    host.process (silence);

    restoreState (*host.plugin, state);
    expectSettings (host, savedSettings);

    const auto restored = playSilenceThenSignal (host, 4);
    EXPECT_TRUE (sameAudio (expected, restored)) << "the restored instance must sound like the saved settings";
}

TEST (ConformanceState, AStateMovesToASecondInstanceEvenFromAnotherSampleRate)
{
    struct RateCase
    {
        double savedAt;
        double restoredAt;
    };

    // Three pairs: the same rate, a higher rate, and a much lower one.
    for (const auto& rates : { RateCase { 48000.0, 48000.0 }, RateCase { 44100.0, 96000.0 }, RateCase { 192000.0, 22050.0 } })
    {
        SCOPED_TRACE ("saved at " + juce::String (rates.savedAt) + " Hz, restored at " + juce::String (rates.restoredAt) + " Hz");

        HostedPlugin source (rates.savedAt, testBlock);
        ASSERT_TRUE (source.isLoaded()) << source.loadError;
        source.prepare();
        apply (source, savedSettings);
        // The source plays audio before saving, so the state comes from an instance that has
        // processed; its output is not used.
        playSilenceThenSignal (source, 2);
        const auto state = saveState (*source.plugin);

        HostedPlugin target (rates.restoredAt, testBlock);
        HostedPlugin reference (rates.restoredAt, testBlock);
        ASSERT_TRUE (target.isLoaded() && reference.isLoaded());
        target.prepare();
        reference.prepare();

        restoreState (*target.plugin, state);
        expectSettings (target, savedSettings);
        apply (reference, savedSettings);

        // Both instances play a silent block and then three signal blocks from the same rate and
        // settings.
        EXPECT_TRUE (sameAudio (playSilenceThenSignal (reference, 3), playSilenceThenSignal (target, 3)));

        // What the second instance saves brings the same settings back once more.
        HostedPlugin third (rates.restoredAt, testBlock);
        ASSERT_TRUE (third.isLoaded());
        // The third instance is never prepared; only its parameter values are checked.
        restoreState (*third.plugin, saveState (*target.plugin));
        expectSettings (third, savedSettings);
    }
}

TEST (ConformanceState, ForeignAndDamagedStatesLeaveTheInstanceWorking)
{
    HostedPlugin host (48000.0, testBlock);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    host.prepare();
    apply (host, savedSettings);

    const auto good = saveState (*host.plugin);

    // Four chunks: an empty one, the first half of a good state, a good state with every seventh
    // byte from offset 8 XORed, and binary XML whose root carries a different tag.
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
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("VST3PluginState"), foreign);
        damaged.push_back (foreign);
    }

    for (size_t i = 0; i < damaged.size(); ++i)
    {
        SCOPED_TRACE ("damaged state " + juce::String ((int) i));
        // Only bounded output is required after each bad chunk; the parameter values it leaves
        // behind are not checked.
        restoreState (*host.plugin, damaged[i]);

        TestSignal signal (48000.0, 0.5f);
        juce::AudioBuffer<float> buffer (2, testBlock);
        for (int block = 0; block < 3; ++block)
        {
            signal.fill (buffer);
            host.process (buffer);
            ASSERT_LE (peakOrInfinity (buffer), 30.0f);
        }
    }

    // Restoring the good state afterwards must still bring back every saved setting, so no bad
    // chunk blocks a later restore.
    restoreState (*host.plugin, good);
    expectSettings (host, savedSettings);
}
