#pragma once

#include "framework/AudioParameterFloatTrivolt.h"
#include "framework/AudioProcessorTrivolt.h"
#include "processor/FirstOrderFilter.h"
#include "processor/OnePoleLowPass.h"
#include "processor/StereoBiquad.h"

#include <array>
#include <atomic>
#include <memory>

namespace trivolt::test
{
struct SignalPathProbe;
}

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

    /** The mode number of "Cannon", whose own knob takes the "Oversampling" knob's place. */
    static constexpr int cannonModeNumber = 13;

private:
    //==============================================================================
    // Per-sample state. It is shared by all modes and never reset, so a mode change carries
    // the last state over; that is part of how a switch sounds.

    /** The pair being processed; between calls the previous output. */
    float frameLeft = 0.0f, frameRight = 0.0f;
    /** The previous sample of the difference modes (and of "Rusty"). */
    float previousLeft = 0.0f, previousRight = 0.0f;
    /** Integrator, delayed sample or slew position, depending on the mode. */
    float stateLeft = 0.0f, stateRight = 0.0f;

    //==============================================================================
    // Control-rate values, written by updateParameters only.

    /** The mode number as the per-sample path reads it: a plain copy of modeNumber, so that
        the per-sample path loads no atomic. */
    int activeMode = 0;
    float inputGainFactor = 0.0f;
    float amountValue = 0.0f;
    float amountCubed = 0.0f;
    /** Delay length, in samples at the oversampled rate, per unit of delay modulation. */
    float delayScale = 0.0f;
    float delayDepth = 0.0f;
    float cannonLevel = 0.0f;
    /** The largest change per sample of the "Bruises" slew limiter. */
    float slewStep = 0.0f;
    /** The per-sample leak of the "Rusty" integrator. */
    float leak = 0.0f;

public:
    juce::AudioParameterFloatTrivolt* inputGainParameter = nullptr;
    juce::AudioParameterFloatTrivolt* amountParameter = nullptr;
    juce::AudioParameterFloatTrivolt* modeParameter = nullptr;
    juce::AudioParameterFloatTrivolt* lowCutParameter = nullptr;
    juce::AudioParameterFloatTrivolt* tweakParameter = nullptr;
    juce::AudioParameterFloatTrivolt* highCutParameter = nullptr;
    juce::AudioParameterFloatTrivolt* qualityParameter = nullptr;

private:
    //==============================================================================
    static constexpr int numModeGains = 21;
    static constexpr int delayLength = 32768;

    /** Output gain, indexed by the mode number. */
    std::array<float, numModeGains> modeGains {};
    std::array<float, delayLength> delayLeft {};
    std::array<float, delayLength> delayRight {};
    /** The next write position in both ring buffers. */
    int delayWriteIndex = 0;

    std::unique_ptr<FirstOrderFilter> dcBlockerLeft;
    std::unique_ptr<FirstOrderFilter> dcBlockerRight;
    std::unique_ptr<StereoBiquad> cannonPreFilter;
    std::unique_ptr<StereoBiquad> cannonPostFilter;
    std::unique_ptr<OnePoleLowPass> highCutFilter;
    std::unique_ptr<FirstOrderFilter> lowCutLeft;
    std::unique_ptr<FirstOrderFilter> lowCutRight;

    void createParameters();
    void createSignalPath();
    void processDifferenceModes (float inputLeft, float inputRight) noexcept;
    void processShapingModes (float inputLeft, float inputRight) noexcept;
    float shapeSample (float x, float& previous, float& state, FirstOrderFilter& dcBlocker) const noexcept;
    void stepDelayLine (float writeLeft, float writeRight, float modulation, float& outLeft,
                        float& outRight) noexcept;

    // Test-only read access to the signal-path fields.
    friend struct trivolt::test::SignalPathProbe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAudioProcessor)
};
