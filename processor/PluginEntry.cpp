/*
 * Creates a fresh MainAudioProcessor whenever the plug-in wrapper asks for one.
 */
#include "processor/MainAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MainAudioProcessor();
}
