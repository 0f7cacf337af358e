#include "support/ComponentStateChunk.h"

#include <gtest/gtest.h>

#include <vector>

using namespace trivolt::test;

// JUCE's private data is a tree in its binary form, read back by JUCE's own tree and value
// readers: the tree's type, its property count, each property's name and value, its child count
// and its children; a value is its size in bytes, a type marker and what the type needs. These
// chunks state the true size of their private data, but the counts inside it lie, or its trees
// nest deeper than a host's stack holds.

namespace
{
    constexpr char boolTrueMarker = 2;
    constexpr char arrayMarker = 7;
    constexpr char binaryMarker = 8;

    constexpr int twoBillion = 0x7fffffff;

    /** Writes the tree JUCE writes, up to its bypass property (on); the rest is the caller's. */
    void startPrivateData (juce::MemoryOutputStream& tree, int propertyCount)
    {
        tree.writeString ("JUCEPrivateData");
        tree.writeCompressedInt (propertyCount);
        tree.writeString ("Bypass");
        tree.writeCompressedInt (1);
        tree.writeByte (boolTrueMarker);
    }

    juce::MemoryBlock asJuceWritesIt()
    {
        juce::MemoryOutputStream tree;
        startPrivateData (tree, 1);
        tree.writeCompressedInt (0);
        return tree.getMemoryBlock();
    }

    juce::MemoryBlock withPropertyCount (int count)
    {
        juce::MemoryOutputStream tree;
        startPrivateData (tree, count);
        return tree.getMemoryBlock();
    }

    juce::MemoryBlock withChildCountThenOneChild (int count)
    {
        juce::MemoryOutputStream tree;
        startPrivateData (tree, 1);
        tree.writeCompressedInt (count);
        tree.writeString ("child");
        tree.writeCompressedInt (0);
        tree.writeCompressedInt (0);
        return tree.getMemoryBlock();
    }

    juce::MemoryBlock withEmptyArrayOfCount (int count)
    {
        juce::MemoryOutputStream tree;
        startPrivateData (tree, 2);
        tree.writeString ("list");
        tree.writeCompressedInt (2);
        tree.writeByte (arrayMarker);
        tree.writeCompressedInt (count);
        return tree.getMemoryBlock();
    }

    juce::MemoryBlock withBinaryOfSize (int size)
    {
        juce::MemoryOutputStream tree;
        startPrivateData (tree, 2);
        tree.writeString ("block");
        tree.writeCompressedInt (size);
        tree.writeByte (binaryMarker);
        tree.write ("four", 4);
        return tree.getMemoryBlock();
    }

    /** Trees nested in one another, each with one child: five bytes a level. */
    juce::MemoryBlock nested (int depth)
    {
        juce::MemoryOutputStream tree;
        startPrivateData (tree, 1);

        for (int level = 0; level < depth; ++level)
        {
            tree.writeCompressedInt (1);
            tree.writeString ("c");
            tree.writeCompressedInt (0);
        }

        tree.writeCompressedInt (0);
        return tree.getMemoryBlock();
    }
} // namespace

//==============================================================================
TEST (HostCraftedState, DamagedPrivateDataLoadsAtOnce)
{
    const auto saved = saveBypassedDistantSettings();
    ASSERT_GT (saved.getSize(), privateSectionFraming);

    const std::vector<CraftedState> cases {
        { "private data as JUCE writes it", withPrivateData (saved, asJuceWritesIt()), Settings::restored, Bypass::on },
        { "a property count of two billion", withPrivateData (saved, withPropertyCount (twoBillion)),
          Settings::restored, Bypass::on },
        { "a child count of two billion, then one child", withPrivateData (saved, withChildCountThenOneChild (twoBillion)),
          Settings::restored, Bypass::on },
        { "an array claiming two billion elements", withPrivateData (saved, withEmptyArrayOfCount (twoBillion)),
          Settings::restored, Bypass::on },
        { "a binary value claiming two gigabytes", withPrivateData (saved, withBinaryOfSize (twoBillion)),
          Settings::restored, Bypass::on },
        // Deep enough to exhaust a host's stack: more private data than JUCE ever writes is
        // read as absent.
        { "trees nested two hundred thousand deep", withPrivateData (saved, nested (200000)),
          Settings::restored, Bypass::off },
    };

    for (const auto& crafted : cases)
        expectLoadsAs (crafted);
}
