#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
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

/** Runs the message loop until the condition holds; false if it still did not after the timeout,
    which only guards against a hang and is far beyond what a slow machine needs. */
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 60000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}

/** Runs every message that was posted before this call: the queue is first in, first out, so a
    marker posted now runs after all of them. */
inline bool runMessagesPostedSoFar()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return pumpMessagesUntil ([reached] { return *reached; });
}

/** Closes a host-side editor window so that nothing it posted can run after it is gone.

    On Linux, JUCE's host side embeds the plug-in's window in an XEmbedComponent, which answers
    each ConfigureNotify of that window by posting a message bound to itself. Whenever the X server
    delivers that event, such a message may still be queued when the window is deleted. Detaching
    the plug-in's window first reads every event the server has sent and makes the component deaf
    to all later ones; the messages it already posted then run while it still exists. */
inline void closeHostEditor (std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    if (editor == nullptr)
        return;

   #if JUCE_LINUX || JUCE_BSD
    std::function<void (juce::Component&)> detachEmbeddedWindows = [&] (juce::Component& component)
    {
        if (auto* embedded = dynamic_cast<juce::XEmbedComponent*> (&component))
            embedded->removeClient();

        for (auto* child : component.getChildren())
            detachEmbeddedWindows (*child);
    };
    detachEmbeddedWindows (*editor);
   #endif

    runMessagesPostedSoFar();
    editor.reset();
}

} // namespace trivolt::test
