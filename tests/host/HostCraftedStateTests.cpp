#include "support/ComponentStateChunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace trivolt::test;

// A project file is outside input: whatever size JUCE's private section states, loading it must
// leave the host running. A size that fits is read as JUCE reads it; one that does not fit leaves
// the whole chunk unread, since then neither part can be told apart.

namespace
{
    /** A chunk found crashing hosts: an empty but valid settings element, then a private-data size
        of 0xFFFFFFFFFFFF0000 and the marker, with no private section at all; 44 bytes. */
    juce::MemoryBlock reportedChunk()
    {
        const std::string text = "<settings />";
        juce::MemoryOutputStream chunk;
        chunk.write ("VC2!", 4);
        chunk.writeInt ((int) text.size());
        chunk.write (text.data(), text.size());
        chunk.writeByte (0);
        chunk.writeInt64 ((juce::int64) 0xffffffffffff0000ull);
        chunk.write (privateDataMarker, privateMarkerBytes);
        return chunk.getMemoryBlock();
    }

    /** The settings' XML text overwritten with bytes that are not even UTF-8; the framing and
        JUCE's private section stay as saved. */
    juce::MemoryBlock withDamagedSettings (const juce::MemoryBlock& componentState)
    {
        juce::MemoryBlock damaged (componentState);
        const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (damaged.getData()) + 4);

        for (size_t i = 8; i < 8 + textLength; ++i)
            damaged[i] = (char) 0xff;

        return damaged;
    }
} // namespace

//==============================================================================
TEST (HostCraftedState, EveryPrivateDataSizeLoadsSafelyAndOnlyAFittingOneIsRead)
{
    const auto saved = saveBypassedDistantSettings();
    ASSERT_GT (saved.getSize(), privateSectionFraming);
    ASSERT_EQ (std::memcmp (static_cast<const char*> (saved.getData()) + saved.getSize() - privateMarkerBytes,
                            privateDataMarker, privateMarkerBytes), 0);

    const auto privateSection = privateSectionOf (saved);

    const std::vector<CraftedState> cases {
        { "as saved", saved, Settings::restored, Bypass::on },
        { "size zero: no private data, the settings before it", withStatedSize (saved, 0), Settings::restored, Bypass::off },
        { "damaged settings, fitting size", withDamagedSettings (saved), Settings::unchanged, Bypass::on },
        { "private section alone, its size fitting the chunk exactly", privateSection, Settings::unchanged, Bypass::on },
        { "private section alone, size one byte too large",
          withStatedSize (privateSection, largestFittingSize (privateSection) + 1), Settings::unchanged, Bypass::off },
        { "size one byte too large for the whole chunk",
          withStatedSize (saved, largestFittingSize (saved) + 1), Settings::unchanged, Bypass::off },
        { "size far too large", withStatedSize (saved, 0xffffffffffff0000ull), Settings::unchanged, Bypass::off },
        { "size that wraps to just inside the chunk", withStatedSize (saved, 0ull - 8), Settings::unchanged, Bypass::off },
        { "size beyond the int range whose low half fits",
          withStatedSize (saved, (1ull << 32) + statedSize (saved)), Settings::unchanged, Bypass::off },
        { "the 44-byte chunk that crashed hosts", reportedChunk(), Settings::unchanged, Bypass::off },
    };

    for (const auto& crafted : cases)
        expectLoadsAs (crafted);
}
