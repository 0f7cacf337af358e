#pragma once

#include "framework/AudioParameterFloatTrivolt.h"
#include "framework/AudioProcessorTrivolt.h"

#include <atomic>

/**
    The distortion effect: seven parameters, an input gain, a low cut, fourteen waveshaping
    modes, a per-mode output gain and a high cut, run per sample inside the framework's
    oversampled block loop.
*/
class MainAudioProcessor final : public juce::AudioProcessorTrivolt
{
public:
    MainAudioProcessor();
    ~MainAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    //==============================================================================
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void updateParameters() override;
    juce::StereoFrame processSample (juce::StereoFrame input) override;

    //==============================================================================
    /** The Mode choice index plus 1 as of the last control-rate update (0 before the first):
        1 to 14 are the named modes, 15 to 20 the unnamed steps. Read by the editor. */
    std::atomic<int> modeNumber { 0 };

    juce::AudioParameterFloatTrivolt* inputGainParameter = nullptr;
    juce::AudioParameterFloatTrivolt* amountParameter = nullptr;
    juce::AudioParameterFloatTrivolt* modeParameter = nullptr;
    juce::AudioParameterFloatTrivolt* lowCutParameter = nullptr;
    juce::AudioParameterFloatTrivolt* tweakParameter = nullptr;
    juce::AudioParameterFloatTrivolt* highCutParameter = nullptr;
    juce::AudioParameterFloatTrivolt* qualityParameter = nullptr;

private:
    void createParameters();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAudioProcessor)
};
