#include "processor/MainAudioProcessor.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// Feeds arbitrary bytes to the state reader, as a damaged or foreign project file would, then
// plays audio through the processor. Any crash, sanitizer report or broken promise is a finding.

namespace
{
    constexpr double fuzzRate = 48000.0;
    constexpr int fuzzBlock = 64;

    // The waveshaper's +-30 limit, with the down-sampling filter's possible overshoot (53.5).
    constexpr float outputBound = 60.0f;

    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    void playTwoBlocks (MainAudioProcessor& processor)
    {
        juce::AudioBuffer<float> buffer (2, fuzzBlock);
        juce::MidiBuffer midi;

        // The first block takes up the restored factor, the second one runs at it.
        for (int block = 0; block < 2; ++block)
        {
            for (int i = 0; i < fuzzBlock; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, 0.8f * std::sin (0.05f * (float) (block * fuzzBlock + i) + (float) channel));

            processor.processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < fuzzBlock; ++i)
                    require (std::abs (buffer.getSample (channel, i)) <= outputBound);
        }
    }
} // namespace

// libFuzzer's entry point, which it calls once for each input.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    MainAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (fuzzRate, fuzzBlock);
    processor.setStateInformation (data, (int) size);

    for (auto* parameter : processor.getParameters())
        require (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f);

    playTwoBlocks (processor);

    // Whatever the reader took in, the processor's own save of it must read back the same.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    MainAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    for (int i = 0; i < processor.getParameters().size(); ++i)
        require (restored.getParameters()[i]->getValue() == processor.getParameters()[i]->getValue());

    return 0;
}
