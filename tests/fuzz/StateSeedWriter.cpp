#include "PluginComponent.h"
#include "processor/MainAudioProcessor.h"
#include "support/ProductParameters.h"

#include <iostream>

// Writes the state fuzzer's seed corpus: chunks the processor itself saves, at several settings
// and sample rates, and the component states a host keeps of them (with JUCE's private data), so
// that the fuzzer starts from the shapes a real project file has.

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <corpus directory>\n";
        return 2;
    }

    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! corpus.createDirectory())
        return 1;

    const double rates[] = { 22050.0, 48000.0, 192000.0 };
    using trivolt::test::modeValue;
    const trivolt::test::ParameterValues settings[] = {
        trivolt::test::defaultParameterValues,
        { 1.0f, 1.0f, modeValue (12), 0.5f, 1.0f, 0.25f, 1.0f },
        { 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.4f },
        { 1.0e-7f, 0.123456789f, modeValue (10), 0.999f, 0.001f, 0.5f, 0.8f },
    };

    int written = 0;
    const auto writeSeed = [&] (const juce::MemoryBlock& seed)
    {
        return corpus.getChildFile ("seed-" + juce::String (++written)).replaceWithData (seed.getData(), seed.getSize());
    };

    for (const auto rate : rates)
        for (const auto& values : settings)
        {
            MainAudioProcessor processor;
            processor.setRateAndBufferSizeDetails (rate, 512);
            trivolt::test::setParameterValues (processor, values);

            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);

            trivolt::fuzz::PluginComponent component (rate, 512);
            component.setState (chunk.getData(), chunk.getSize());

            if (! writeSeed (chunk) || ! writeSeed (component.getState()))
                return 1;
        }

    std::cout << "wrote " << written << " seeds to " << corpus.getFullPathName() << "\n";
    return 0;
}
