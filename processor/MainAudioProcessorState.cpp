#include "processor/MainAudioProcessor.h"

// Placeholder until the settings chunk lands.
void MainAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void MainAudioProcessor::setStateInformation (const void*, int) {}
