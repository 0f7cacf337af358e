#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>

namespace trivolt::test
{

/** A bus layout as a host proposes it: the channel sets of the input and of the output buses. */
inline juce::AudioProcessor::BusesLayout makeLayout (std::initializer_list<juce::AudioChannelSet> inputs,
                                                     std::initializer_list<juce::AudioChannelSet> outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.addArray (inputs);
    layout.outputBuses.addArray (outputs);
    return layout;
}

} // namespace trivolt::test
