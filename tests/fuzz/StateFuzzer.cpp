#include "PluginComponent.h"
#include "processor/MainAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// Feeds arbitrary bytes to the state reader, as a damaged or foreign project file would, twice: to
// the processor's setStateInformation, and to the component's setState through JUCE's VST3 client
// as a host restores a project, which takes its own private data off the end first. Then plays
// audio through the result. Any crash, sanitizer report or broken promise is a finding.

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

    template <typename Process>
    void playTwoBlocks (Process&& process)
    {
        juce::AudioBuffer<float> buffer (2, fuzzBlock);

        // The first block takes up the restored factor, the second one runs at it.
        for (int block = 0; block < 2; ++block)
        {
            for (int i = 0; i < fuzzBlock; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, 0.8f * std::sin (0.05f * (float) (block * fuzzBlock + i) + (float) channel));

            process (buffer);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < fuzzBlock; ++i)
                    require (std::abs (buffer.getSample (channel, i)) <= outputBound);
        }
    }

    void fuzzProcessorState (const std::uint8_t* data, int size)
    {
        MainAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (fuzzRate, fuzzBlock);
        processor.setStateInformation (data, size);

        for (auto* parameter : processor.getParameters())
            require (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f);

        juce::MidiBuffer midi;
        playTwoBlocks ([&] (juce::AudioBuffer<float>& buffer) { processor.processBlock (buffer, midi); });

        // Whatever the reader took in, the processor's own save of it must read back the same.
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);

        MainAudioProcessor restored;
        restored.setStateInformation (saved.getData(), (int) saved.getSize());

        for (int i = 0; i < processor.getParameters().size(); ++i)
            require (restored.getParameters()[i]->getValue() == processor.getParameters()[i]->getValue());
    }

    /** Two saves of the same settings differ at most in the time of the save, a text of fixed
        length; blanks it. */
    void blankSaveTime (juce::MemoryBlock& state)
    {
        static constexpr char dateAttribute[] = "date=\"";
        constexpr size_t dateLength = 20;

        auto* begin = static_cast<char*> (state.getData());
        auto* end = begin + state.getSize();
        auto* date = std::search (begin, end, dateAttribute, dateAttribute + sizeof (dateAttribute) - 1);

        if (date != end)
            std::fill (date, std::min (end, date + sizeof (dateAttribute) - 1 + dateLength), ' ');
    }

    /** Keeps one component alive for the whole run: it holds JUCE's plug-in message thread, which
        would otherwise start and stop with every input. */
    void keepMessageThreadRunning()
    {
        [[maybe_unused]] static const auto* resident = new trivolt::fuzz::PluginComponent (fuzzRate, fuzzBlock);
    }

    void fuzzComponentState (const std::uint8_t* data, int size)
    {
        keepMessageThreadRunning();

        trivolt::fuzz::PluginComponent component (fuzzRate, fuzzBlock);
        component.setState (data, (size_t) size);
        playTwoBlocks ([&] (juce::AudioBuffer<float>& buffer) { component.process (buffer); });

        // Whatever JUCE's client and the processor took in, including the bypass, the component's
        // own save of it must read back the same.
        auto saved = component.getState();

        trivolt::fuzz::PluginComponent restored (fuzzRate, fuzzBlock);
        restored.setState (saved.getData(), saved.getSize());
        auto savedAgain = restored.getState();

        blankSaveTime (saved);
        blankSaveTime (savedAgain);
        require (saved == savedAgain);
    }
} // namespace

// libFuzzer's entry point, which it calls once for each input.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    fuzzProcessorState (data, (int) size);
    fuzzComponentState (data, (int) size);
    return 0;
}
