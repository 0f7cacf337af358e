#pragma once

#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"
#include "support/StateChunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

// The component state a host keeps in its project is the plug-in's settings chunk followed by the
// private section JUCE's VST3 client appends: eight zero bytes, its private data (the bypass state
// as a binary tree), the private data's size as a little-endian 64-bit number and the marker
// "JUCEPrivateData". These helpers take such states apart, craft damaged ones and load them as a
// host loads a project.

namespace trivolt::test
{

constexpr char privateDataMarker[] = "JUCEPrivateData";
constexpr size_t privateMarkerBytes = sizeof (privateDataMarker) - 1;
constexpr size_t privateSizeFieldBytes = 8;
constexpr size_t privateLeadingZeroBytes = 8;
constexpr size_t privateSectionFraming = privateLeadingZeroBytes + privateSizeFieldBytes + privateMarkerBytes;

//==============================================================================
/** What a JUCE host saves: its own element, with the component's state in base64 under
    "IComponent" next to the controller's. */
inline std::unique_ptr<juce::XmlElement> hostStateOf (HostedPlugin& host)
{
    juce::MemoryBlock saved;
    host.plugin->getStateInformation (saved);
    return juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
}

inline juce::MemoryBlock componentStateOf (HostedPlugin& host)
{
    juce::MemoryBlock componentState;

    if (const auto hostState = hostStateOf (host))
        if (const auto* component = hostState->getChildByName ("IComponent"))
            componentState.fromBase64Encoding (component->getAllSubText().trim());

    return componentState;
}

/** Loads a component state as a host loads a project: inside the host's own element, which it
    unwraps and hands to the component's setState. */
inline void loadComponentState (HostedPlugin& host, const juce::MemoryBlock& componentState)
{
    auto hostState = hostStateOf (host);
    ASSERT_NE (hostState, nullptr);
    auto* component = hostState->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    component->deleteAllTextElements();
    component->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock project;
    juce::AudioProcessor::copyXmlToBinary (*hostState, project);
    host.plugin->setStateInformation (project.getData(), (int) project.getSize());
}

//==============================================================================
inline size_t sizeFieldOffset (const juce::MemoryBlock& componentState)
{
    return componentState.getSize() - privateMarkerBytes - privateSizeFieldBytes;
}

inline std::uint64_t statedSize (const juce::MemoryBlock& componentState)
{
    const auto* bytes = static_cast<const unsigned char*> (componentState.getData()) + sizeFieldOffset (componentState);
    std::uint64_t size = 0;

    for (size_t i = 0; i < privateSizeFieldBytes; ++i)
        size |= (std::uint64_t) bytes[i] << (8 * i);

    return size;
}

inline juce::MemoryBlock withStatedSize (const juce::MemoryBlock& componentState, std::uint64_t size)
{
    juce::MemoryBlock crafted (componentState);
    auto* bytes = static_cast<unsigned char*> (crafted.getData()) + sizeFieldOffset (crafted);

    for (size_t i = 0; i < privateSizeFieldBytes; ++i)
        bytes[i] = (unsigned char) (size >> (8 * i));

    return crafted;
}

/** The largest private-data size the chunk can hold: everything but the framing around it. */
inline std::uint64_t largestFittingSize (const juce::MemoryBlock& componentState)
{
    return componentState.getSize() - privateSectionFraming;
}

/** The plug-in's own part of a state as saved: everything before JUCE's private section. */
inline juce::MemoryBlock settingsPartOf (const juce::MemoryBlock& componentState)
{
    return { componentState.getData(), componentState.getSize() - (size_t) statedSize (componentState) - privateSectionFraming };
}

/** JUCE's private section alone, as a plug-in whose own state is empty would leave it. */
inline juce::MemoryBlock privateSectionOf (const juce::MemoryBlock& componentState)
{
    const auto settingsSize = settingsPartOf (componentState).getSize();
    return { static_cast<const char*> (componentState.getData()) + settingsSize, componentState.getSize() - settingsSize };
}

/** The plug-in's part of the state followed by a private section around the given private data,
    its size stated truly. */
inline juce::MemoryBlock withPrivateData (const juce::MemoryBlock& componentState, const juce::MemoryBlock& privateData)
{
    juce::MemoryOutputStream crafted;
    crafted << settingsPartOf (componentState);
    crafted.writeInt64 (0);
    crafted << privateData;
    crafted.writeInt64 ((juce::int64) privateData.getSize());
    crafted.write (privateDataMarker, privateMarkerBytes);
    return crafted.getMemoryBlock();
}

//==============================================================================
constexpr double craftedStateRate = 48000.0;
constexpr int craftedStateBlock = 512;

/** The component state of an instance with the distant settings, bypassed. */
inline juce::MemoryBlock saveBypassedDistantSettings()
{
    HostedPlugin source (craftedStateRate, craftedStateBlock);
    if (! source.isLoaded())
    {
        ADD_FAILURE() << source.loadError;
        return {};
    }

    source.prepare();
    setParameterValues (*source.plugin, distantParameterValues);
    source.automate (bypassIndex, 1.0f);

    // The component takes the host's changes with the next block.
    juce::AudioBuffer<float> block (2, craftedStateBlock);
    block.clear();
    source.process (block);

    return componentStateOf (source);
}

enum class Settings
{
    restored,
    unchanged
};

enum class Bypass
{
    on,
    off
};

struct CraftedState
{
    std::string what;
    juce::MemoryBlock componentState;
    Settings settings;
    Bypass bypass;
};

/** Loads the state into a new instance, as a host opens a project, and expects what it should
    have taken from it and an instance that keeps working: finite, bounded audio, shaped when not
    bypassed, and when bypassed the same as an instance bypassed with those settings by the host
    (the input, delayed by the latency that the settings' oversampling brings). */
inline void expectLoadsAs (const CraftedState& crafted)
{
    SCOPED_TRACE (crafted.what);

    HostedPlugin host (craftedStateRate, craftedStateBlock);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    host.prepare();

    loadComponentState (host, crafted.componentState);

    const auto& expectedValues = crafted.settings == Settings::restored ? distantParameterValues : defaultParameterValues;
    const auto bypassed = crafted.bypass == Bypass::on;
    EXPECT_EQ (getParameterValues (*host.plugin), expectedValues);
    EXPECT_EQ (host.parameter (bypassIndex).getValue(), bypassed ? 1.0f : 0.0f);

    HostedPlugin reference (craftedStateRate, craftedStateBlock);
    ASSERT_TRUE (reference.isLoaded()) << reference.loadError;
    reference.prepare();
    setParameterValues (*reference.plugin, expectedValues);
    reference.automate (bypassIndex, bypassed ? 1.0f : 0.0f);

    TestSignal signal (craftedStateRate, 0.8f);
    juce::AudioBuffer<float> input (2, craftedStateBlock), output (2, craftedStateBlock), referenceOutput (2, craftedStateBlock);

    for (int block = 0; block < 4; ++block)
    {
        signal.fill (input);
        output.makeCopyOf (input);
        host.process (output);
        referenceOutput.makeCopyOf (input);
        reference.process (referenceOutput);

        ASSERT_LE (peakOrInfinity (output), 30.0f) << "block " << block;

        if (bypassed)
            EXPECT_TRUE (sameAudio (output, referenceOutput)) << "block " << block;
        else
            EXPECT_FALSE (sameAudio (input, output)) << "block " << block;
    }
}

} // namespace trivolt::test
