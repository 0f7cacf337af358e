#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace juce
{

/** The tag of the element that every saved state of the framework and its products holds. */
inline constexpr const char* settingsElementTag = "settings";

/** The element of a state chunk in JUCE's binary XML framing, as getXmlFromBinary reads it, or
    null. A chunk may come from any file, machine or version, so text that JUCE's XML parser
    cannot take without crashing or reading past its end yields null as well. */
std::unique_ptr<XmlElement> readStateChunk (const void* data, int sizeInBytes);

/** Sets every parameter that has an ID from the attribute of exactly that name, limited to 0..1
    (a text that reads as not-a-number gives 0); a missing attribute keeps the current value.
    Neither the host nor the parameters' listeners are told. */
void restoreParameterValues (AudioProcessor& processor, const XmlElement& settings);

} // namespace juce
