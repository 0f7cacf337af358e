#include "support/AudioBlocks.h"
#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"
#include "support/StateChunks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace trivolt::test;

namespace
{

constexpr double hostRate = 48000.0;
constexpr int blockSize = 512;

std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
{
    juce::String error;
    auto plugin = loadBuiltPlugin (hostRate, blockSize, error);

    if (plugin != nullptr)
        plugin->prepareToPlay (hostRate, blockSize);
    else
        ADD_FAILURE() << error;

    return plugin;
}

} // namespace

//==============================================================================
TEST (HostState, ARestoredStateIsHeardInTheVeryNextBlock)
{
    auto restored = loadPrepared();
    auto reference = loadPrepared();
    ASSERT_NE (restored, nullptr);
    ASSERT_NE (reference, nullptr);

    // Both instances hear the same history, so their filters and delay lines agree.
    for (auto* plugin : { restored.get(), reference.get() })
    {
        setParameterValues (*plugin, distantParameterValues);
        processTone (*plugin, 0.02f, blockSize);
    }

    juce::MemoryBlock state;
    restored->getStateInformation (state);

    for (auto* plugin : { restored.get(), reference.get() })
    {
        setParameterValues (*plugin, defaultParameterValues);
        processTone (*plugin, 0.03f, blockSize);
    }

    restored->setStateInformation (state.getData(), (int) state.getSize());
    setParameterValues (*reference, distantParameterValues);

    EXPECT_TRUE (sameAudio (processTone (*restored, 0.04f, blockSize), processTone (*reference, 0.04f, blockSize)))
        << "first block after the restore";

    // The restored oversampling factor takes over in the block after, with its latency.
    EXPECT_TRUE (sameAudio (processTone (*restored, 0.05f, blockSize), processTone (*reference, 0.05f, blockSize)))
        << "second block after the restore";
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_GT (reference->getLatencySamples(), 0);
    EXPECT_EQ (restored->getLatencySamples(), reference->getLatencySamples());

    EXPECT_EQ (getParameterValues (*restored), distantParameterValues);
}

TEST (HostState, TheStoredChunkIsTheFramedSettingsFollowedByJucePrivateData)
{
    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);

    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);

    // The host keeps the plug-in's chunk base64-encoded inside its own element.
    const auto hostElement = juce::AudioProcessor::getXmlFromBinary (hostState.getData(),
                                                                     (int) hostState.getSize());
    ASSERT_NE (hostElement, nullptr);
    const auto* component = hostElement->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    juce::MemoryBlock chunk;
    ASSERT_TRUE (chunk.fromBase64Encoding (component->getAllSubText().trim()));

    const auto* bytes = static_cast<const unsigned char*> (chunk.getData());
    const auto size = chunk.getSize();
    ASSERT_GT (size, 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);

    const auto textLength = (size_t) readLittleEndian (bytes + 4);
    ASSERT_LT (8 + textLength, size);
    EXPECT_EQ (bytes[8 + textLength], 0);

    const std::string text (reinterpret_cast<const char*> (bytes) + 8, textLength);
    const auto settings = juce::parseXML (juce::String (juce::CharPointer_UTF8 (text.c_str())));
    ASSERT_NE (settings, nullptr) << text;
    EXPECT_EQ (settings->getTagName(), "settings");
    EXPECT_EQ (settings->getStringAttribute ("plugin"), "Trivolt Vosk Distortion");
    EXPECT_EQ (settings->getStringAttribute ("samplerate"), "48000");

    const auto privateDataStart = 8 + textLength + 1;
    const std::string privateData (reinterpret_cast<const char*> (bytes) + privateDataStart, size - privateDataStart);
    const std::string marker = "JUCEPrivateData";
    ASSERT_GT (privateData.size(), marker.size());
    EXPECT_EQ (privateData.substr (privateData.size() - marker.size()), marker);
    EXPECT_NE (privateData.find ("Bypass"), std::string::npos) << "the private data carries the bypass state";
}
