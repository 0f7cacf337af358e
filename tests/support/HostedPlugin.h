#pragma once

#include "support/AudioBlocks.h"
#include "support/MessageLoop.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <random>

namespace trivolt::test
{

/** The VST3 bundle the build produced. */
inline juce::File getBuiltBundle()
{
    return juce::File (juce::CharPointer_UTF8 (TRIVOLT_VST3_BUNDLE));
}

/** The module file inside the bundle, in the folder for this platform and architecture. */
inline juce::File getBuiltModule()
{
    return juce::File (juce::CharPointer_UTF8 (TRIVOLT_VST3_MODULE));
}

/** What JUCE's VST3 hosting scans: the bundle, or on Windows, where JUCE 7.0.5 wants it, the
    module file inside it. */
inline juce::File getBuiltPluginToScan()
{
#if JUCE_WINDOWS
    return getBuiltModule();
#else
    return getBuiltBundle();
#endif
}

/** Scans the built plug-in as a host does and returns its one description. */
inline juce::PluginDescription describeBuiltPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, getBuiltPluginToScan().getFullPathName());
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

//==============================================================================
/** A hosted instance of the built plug-in, driven through the host side of JUCE's VST3 hosting. */
struct HostedPlugin
{
    HostedPlugin (double rate, int blockSize) : sampleRate (rate), maximumBlockSize (blockSize)
    {
        juce::String error;
        plugin = loadBuiltPlugin (rate, blockSize, error);
        loadError = error;
    }

    ~HostedPlugin()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    bool isLoaded() const { return plugin != nullptr; }

    /** What a host does before it starts its audio callbacks. */
    void prepare() { plugin->prepareToPlay (sampleRate, maximumBlockSize); }

    juce::AudioProcessorParameter& parameter (int index) { return *plugin->getParameters()[index]; }

    /** Sets a parameter as host automation does: the plug-in receives it with the next block. */
    void automate (int index, float normalisedValue) { parameter (index).setValue (normalisedValue); }

    void process (juce::AudioBuffer<float>& buffer) { trivolt::test::process (*plugin, buffer); }

    double sampleRate;
    int maximumBlockSize;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::String loadError;
};

/** A deterministic test signal: a 220 Hz sine under a little noise, different on each side. */
class TestSignal
{
public:
    TestSignal (double sampleRate, float level) : phaseStep (2.0 * juce::MathConstants<double>::pi * 220.0 / sampleRate),
                                                  amplitude (level)
    {
    }

    void fill (juce::AudioBuffer<float>& buffer)
    {
        std::uniform_real_distribution<float> noise (-0.05f, 0.05f);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sine = amplitude * (float) std::sin (phase);
            phase += phaseStep;

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, (channel == 0 ? sine : -0.5f * sine) + amplitude * noise (random));
        }
    }

private:
    double phase = 0.0;
    double phaseStep;
    float amplitude;
    std::mt19937 random { 1234 };
};

/** What came out of a run of blocks: the loudest sample (infinity when one was not finite) and the
    sum of the blocks' RMS levels. */
struct PlayedAudio
{
    float peak = 0.0f;
    double energy = 0.0;
};

/** Plays consecutive blocks of the signal through the instance. */
inline PlayedAudio play (HostedPlugin& host, TestSignal& signal, int numChannels, int blockSize, int numBlocks)
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    PlayedAudio played;

    for (int block = 0; block < numBlocks; ++block)
    {
        signal.fill (buffer);
        host.process (buffer);
        played.peak = std::max (played.peak, peakOrInfinity (buffer));
        played.energy += rootMeanSquare (buffer);
    }

    return played;
}

//==============================================================================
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

/** Whether editors can go on screen here. */
inline bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** Without a window manager (Xvfb in CI) some of JUCE's window property requests fail with
    BadAtom, and Xlib's default handler would end the process; hosts install their own handler,
    and so does a test program that puts an editor on screen. */
inline void ignoreXErrors()
{
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    if (auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
        if (auto setHandler = reinterpret_cast<SetErrorHandler> (dlsym (xlib, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}

} // namespace trivolt::test
