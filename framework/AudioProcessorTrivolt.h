#pragma once

#include "framework/BypassDelayLine.h"
#include "framework/StereoFrame.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace juce
{

/**
    The framework's processor base. A product supplies a control-rate update and a per-sample
    stereo function; this class owns everything between the host's block and those two: the
    denormal guard, the oversampler with its latency report, the input limits, the sample counter
    that forces periodic updates, and the writing of results back into the host's buffer. Bypassed
    blocks come out as the input, delayed by the reported latency, and processing takes over
    again where the bypassed audio leaves off.

    It also keeps a generic "settings" state and a program list for products that do not
    override those JUCE functions.
*/
class AudioProcessorTrivolt : public AudioProcessor
{
public:
    /** Hands the product's bus declaration on to JUCE. */
    explicit AudioProcessorTrivolt (const BusesProperties& buses);
    ~AudioProcessorTrivolt() override;

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (AudioBuffer<float>& buffer, MidiBuffer& midiMessages) override;

    /** Passes the input through, delayed by the latency in force, so that a bypassed track keeps
        the timing the host compensates for. */
    using AudioProcessor::processBlockBypassed;
    void processBlockBypassed (AudioBuffer<float>& buffer, MidiBuffer& midiMessages) override;

    /** Makes the bypass delay room for the new layout's channels. */
    void numChannelsChanged() override;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const String getProgramName (int index) override;
    void changeProgramName (int index, const String& newName) override;

    //==============================================================================
    void getStateInformation (MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** The product's control-rate update: reads the parameters, sets its coefficients and
        oversamplingFactor. Runs on the audio thread before the sample that follows a request. */
    virtual void updateParameters() = 0;

    /** The product's per-sample function, called once per (oversampled) sample. */
    virtual StereoFrame processSample (StereoFrame input) = 0;

    /** Called once per block before any sample is processed, with the oversampled length. */
    virtual void beginBlock (AudioBuffer<float>& buffer, int oversampledSampleCount);

    /** Rebuilds the oversampler when the product asks for another factor or the host buffer has
        more channels than the current one was built for. */
    void updateOversampling (int numChannels);

    /** Set to request an updateParameters call before the next processed sample. Set by the
        editor's knobs, by host parameter changes and by state loads; cleared by the block loop. */
    std::atomic<bool> parametersChanged { true };

    /** Adds a program (name and the attribute text of a "settings" element) to the list. */
    void addProgram (const String& name, const String& settingsText);

protected:
    //==============================================================================
    /** Makes value the entry of key in the extra attributes of the generic state. */
    void setExtraStateValue (String key, String value);

    /** Splits a path at every '/' into its pieces; a trailing '/' adds no empty piece. */
    std::vector<std::string> splitPath (const std::string& path) const;

    /** The back half of the host application's path, as the generic state's "daw" names it. */
    String makeHostText (const String& hostApplicationPath) const;

    /** Adds the "Default" program when the list is empty. */
    void ensureDefaultProgram();

    /** The sample rate the product's coefficients are computed for, in Hz. */
    std::atomic<double> sampleRateInUse { 96000.0 };

    /** Counts loop samples, wrapping at 65,536, to force a periodic updateParameters. */
    int sampleCounter = 0;

    /** Attributes of the last loaded generic state, carried on into later saves. */
    std::map<String, String> extraStateValues;

    /** The programs: a name and the attribute text of a "settings" element each. */
    std::vector<std::pair<String, String>> programs;

    /** The index last given to setCurrentProgram, whether or not it loaded anything. */
    int currentProgram = 0;

    /** The index whose settings were loaded last; -1 before the first load. */
    int lastLoadedProgram = -1;

    /** The state chunk built for a program load, reused for every load. */
    MemoryBlock programStateBlock { programStateBlockSize };

    /** The oversampling factor the product asks for (1, 2, 4, 8, 16 or 32); audio thread only. */
    int oversamplingFactor = 1;

    /** The factor the current oversampler was built for. */
    float builtOversamplingFactor = 1.0f;

    /** Replaced, never resized, when the factor changes; none until the factor first leaves 1. */
    std::unique_ptr<dsp::Oversampling<float>> oversampler;

    /** The longest host block, in samples at the host rate, the next oversampler is prepared for. */
    std::uint64_t maxBlockSize = defaultMaxBlockSize;

private:
    //==============================================================================
    static constexpr std::uint64_t defaultMaxBlockSize = 32768;
    static constexpr size_t programStateBlockSize = 65536;

    /** The longest oversampled count handed to beginBlock. */
    static constexpr int maxOversampledSampleCount = 524288;

    void processInSubBlocks (AudioBuffer<float>& buffer);
    void processSubBlock (AudioBuffer<float>& buffer);
    int getLongestSubBlock() const noexcept;
    void runParameterUpdate();
    void prepareBypassBuffers();
    void startOversamplerFromHeldInput (int numChannels);

    /** Host automation reaches the processor's listeners; it must reach the signal path too. */
    struct ParameterChangeFlagger final : public AudioProcessorListener
    {
        explicit ParameterChangeFlagger (std::atomic<bool>& flagToSet) : flag (flagToSet) {}
        void audioProcessorParameterChanged (AudioProcessor*, int, float) override;
        void audioProcessorChanged (AudioProcessor*, const ChangeDetails&) override {}
        std::atomic<bool>& flag;
    };

    ParameterChangeFlagger parameterChangeFlagger { parametersChanged };
    int oversamplerChannels = 0;
    std::uint64_t oversamplerBlockSize = defaultMaxBlockSize;
    BypassDelayLine bypassDelay;

    /** Room for the input that starts the oversampler again when the bypass ends. */
    AudioBuffer<float> heldInput;
    bool resumingAfterBypass = false;

    /** Input bypassed since the last processed block, counted up to what heldInput can take. */
    int samplesBypassedSinceProcessing = 0;

    /** Whether the oversampler in use has heard, with nothing skipped since it was built, all the
        input before the samples bypassed since: then those samples alone continue it. */
    bool processedUpToBypass = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorTrivolt)
};

} // namespace juce
