#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace trivolt::test
{

/** The chunk the processor hands a host that saves its state. */
inline juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

inline void restoreState (juce::AudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

//==============================================================================
/** The element inside a chunk in JUCE's binary XML framing, or null. */
inline std::unique_ptr<juce::XmlElement> elementOf (const juce::MemoryBlock& chunk)
{
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

/** An XML text in JUCE's binary framing, as the framework's own state functions write it. */
inline juce::MemoryBlock binaryChunkOf (const juce::String& xmlText)
{
    const auto element = juce::parseXML (xmlText);

    if (element == nullptr)
        throw std::invalid_argument ("not XML: " + xmlText.toStdString());

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*element, chunk);
    return chunk;
}

/** What a host would store of the framework's generic state: the save, unframed again. */
inline std::unique_ptr<juce::XmlElement> saveSettings (juce::AudioProcessor& processor)
{
    return elementOf (saveState (processor));
}

/** Restores an XML text as a host would, in JUCE's binary framing. */
inline void loadSettings (juce::AudioProcessor& processor, const juce::String& xmlText)
{
    restoreState (processor, binaryChunkOf (xmlText));
}

/** The element's attribute names in document order. */
inline std::vector<std::string> attributeNamesOf (const juce::XmlElement& element)
{
    std::vector<std::string> names;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.push_back (element.getAttributeName (i).toStdString());

    return names;
}

//==============================================================================
/** The 32-bit little-endian number that the product's chunk header stores its text length in. */
inline std::uint32_t readLittleEndian (const unsigned char* bytes)
{
    return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16)
           | ((std::uint32_t) bytes[3] << 24);
}

/** The present time in UTC, in the form the states write their dates in. */
inline std::string utcNowText()
{
    const auto now = std::time (nullptr);
    std::tm utc {};
    gmtime_r (&now, &utc);

    char text[32] = {};
    std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace trivolt::test
