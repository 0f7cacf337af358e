#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace trivolt::test
{

/** The path of the VST3 bundle the build produced. */
inline juce::File getBuiltBundle()
{
    return juce::File (juce::CharPointer_UTF8 (TRIVOLT_VST3_BUNDLE));
}

/** Scans the built bundle as a host does and returns its one description. */
inline juce::PluginDescription describeBuiltPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, getBuiltBundle().getFullPathName());
    return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
}

/** Loads a fresh instance of the built plug-in, or null with the error in errorMessage. */
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate,
                                                                   int blockSize,
                                                                   juce::String& errorMessage)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    return formats.createPluginInstance (describeBuiltPlugin(), sampleRate, blockSize, errorMessage);
}

} // namespace trivolt::test
