#include "processor/MainAudioProcessor.h"

// Placeholder until the signal path lands: the mode number is kept, audio passes unchanged.
void MainAudioProcessor::updateParameters()
{
    modeNumber.store (modeParameter->getChoiceIndex() + 1, std::memory_order_relaxed);
    const auto quality = qualityParameter->getChoiceIndex();
    oversamplingFactor = 1 << (modeNumber.load (std::memory_order_relaxed) == 13 ? juce::jmin (quality, 1) : quality);
}

juce::StereoFrame MainAudioProcessor::processSample (juce::StereoFrame input) { return input; }
