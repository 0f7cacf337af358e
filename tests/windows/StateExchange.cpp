// A small VST3 host, built for Linux and for Windows alike, with which
// tests/windows/state-exchange.sh carries a saved state from one platform's module to the
// other's and compares how both sound with it.
//
//   trivolt_state_exchange render <module> <state in or -> <state out> <audio out> <values out> [value...]
//       Loads the module, restores the state from <state in> (or, given -, sets the parameters,
//       in the host's order, to the normalised values that follow), renders a fixed test signal
//       and writes the audio (32-bit floats, interleaved), the state the plug-in then saves and
//       its parameter values as text.
//   trivolt_state_exchange compare <audio> <audio> <largest difference allowed>
//       Exits 0 when the two renders agree sample by sample within the allowed difference.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blockCount = 24;
constexpr int channelCount = 2;

std::unique_ptr<juce::AudioPluginInstance> loadModule (const juce::String& path, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + path;
        return nullptr;
    }

    return format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
}

/** Two sines under a little noise from an integer generator, so that both platforms feed the
    plug-in the same samples. */
void fillTestSignal (juce::AudioBuffer<float>& buffer, int firstSample)
{
    static uint32_t noiseState = 12345u;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto time = (double) (firstSample + i) / sampleRate;
        noiseState = noiseState * 1664525u + 1013904223u;
        const auto noise = 0.02 * ((double) (noiseState >> 8) / 16777216.0 - 0.5);

        buffer.setSample (0, i, (float) (0.6 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * time) + noise));
        buffer.setSample (1, i, (float) (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * time) - noise));
    }
}

bool writeFile (const juce::String& path, const void* data, size_t size)
{
    juce::File file (path);
    return file.replaceWithData (data, size);
}

int render (const juce::StringArray& arguments)
{
    if (arguments.size() < 5)
    {
        std::cerr << "render needs <module> <state in or -> <state out> <audio out> <values out> [value...]\n";
        return 2;
    }

    juce::String error;
    auto plugin = loadModule (arguments[0], error);

    if (plugin == nullptr)
    {
        std::cerr << "cannot load the plug-in: " << error << "\n";
        return 1;
    }

    auto& parameters = plugin->getParameters();

    if (arguments[1] == "-")
    {
        for (int i = 5; i < arguments.size() && i - 5 < parameters.size(); ++i)
            parameters[i - 5]->setValue (arguments[i].getFloatValue());
    }
    else
    {
        juce::MemoryBlock state;

        if (! juce::File (arguments[1]).loadFileAsData (state))
        {
            std::cerr << "cannot read " << arguments[1] << "\n";
            return 1;
        }

        plugin->setStateInformation (state.getData(), (int) state.getSize());
    }

    plugin->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (channelCount, blockSize);
    juce::MidiBuffer midi;
    juce::HeapBlock<float> audio ((size_t) (blockCount * blockSize * channelCount));

    for (int block = 0; block < blockCount; ++block)
    {
        fillTestSignal (buffer, block * blockSize);
        plugin->processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
            for (int channel = 0; channel < channelCount; ++channel)
                audio[(block * blockSize + i) * channelCount + channel] = buffer.getSample (channel, i);
    }

    plugin->releaseResources();

    juce::MemoryBlock savedState;
    plugin->getStateInformation (savedState);

    juce::String values;
    for (auto* parameter : parameters)
        values << parameter->getName (100) << " " << juce::String (parameter->getValue(), 6) << "\n";

    const auto audioBytes = sizeof (float) * (size_t) (blockCount * blockSize * channelCount);

    if (! writeFile (arguments[2], savedState.getData(), savedState.getSize())
        || ! writeFile (arguments[3], audio.getData(), audioBytes)
        || ! writeFile (arguments[4], values.toRawUTF8(), values.getNumBytesAsUTF8()))
    {
        std::cerr << "cannot write the results\n";
        return 1;
    }

    return 0;
}

int compare (const juce::StringArray& arguments)
{
    if (arguments.size() != 3)
    {
        std::cerr << "compare needs <audio> <audio> <largest difference allowed>\n";
        return 2;
    }

    juce::MemoryBlock first, second;
    juce::File (arguments[0]).loadFileAsData (first);
    juce::File (arguments[1]).loadFileAsData (second);

    if (first.getSize() == 0 || first.getSize() != second.getSize())
    {
        std::cerr << "the renders differ in length: " << first.getSize() << " and " << second.getSize() << " bytes\n";
        return 1;
    }

    const auto* a = static_cast<const float*> (first.getData());
    const auto* b = static_cast<const float*> (second.getData());
    const auto count = first.getSize() / sizeof (float);

    double largest = 0.0;
    size_t where = 0;

    for (size_t i = 0; i < count; ++i)
    {
        const auto difference = std::abs ((double) a[i] - (double) b[i]);

        if (std::isnan (difference))
        {
            std::cout << "NaN at sample " << i / channelCount << " of channel " << i % channelCount << "\n";
            return 1;
        }

        if (difference > largest)
        {
            largest = difference;
            where = i;
        }
    }

    std::cout << "largest difference " << largest << " at sample " << where / channelCount
              << " of channel " << where % channelCount << "\n";
    return largest <= arguments[2].getDoubleValue() ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 2; i < argc; ++i)
        arguments.add (juce::CharPointer_UTF8 (argv[i]));

    const juce::String command = argc > 1 ? argv[1] : "";

    if (command == "compare")
        return compare (arguments);

    if (command == "render")
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        return render (arguments);
    }

    std::cerr << "usage: trivolt_state_exchange render|compare ...\n";
    return 2;
}
