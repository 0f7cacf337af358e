#include "framework/AudioProcessorTrivolt.h"

#include <cmath>

namespace juce
{

namespace
{
    // The left input may go down to -30, the right only to -20; both stop at +20. A NaN would
    // otherwise poison every filter history for good.
    constexpr float lowestLeftInput = -30.0f;
    constexpr float lowestRightInput = -20.0f;
    constexpr float highestInput = 20.0f;

    inline float limitInputSample (float x, float lowest, float highest) noexcept
    {
        if (x < lowest)
            return lowest;
        if (x > highest)
            return highest;
        return x == x ? x : 0.0f;
    }

    // The highest factor a product may ask for; the bypass delay is made long enough for its latency.
    constexpr int highestOversamplingFactor = 32;

    int countOversamplingStages (int factor) noexcept
    {
        int stages = 0;
        for (; factor > 1; factor /= 2)
            ++stages;
        return stages;
    }

    std::unique_ptr<dsp::Oversampling<float>> makeOversampler (int numChannels, int factor)
    {
        return std::make_unique<dsp::Oversampling<float>> ((size_t) numChannels,
                                                           (size_t) countOversamplingStages (factor),
                                                           dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                                           true,
                                                           false);
    }

    /** The whole-sample latency of the highest factor, the longest that can be reported. */
    int getLongestLatency()
    {
        static const int longest = (int) makeOversampler (1, highestOversamplingFactor)->getLatencyInSamples();
        return longest;
    }

    // The half-band FIR stages are linear phase, so an output sample reaches back about twice the
    // latency into the input: after that much input the oversampler holds nothing older, at every
    // factor (measured: 97 samples at 2x, 115 at 32x).
    constexpr int oversamplerMemoryInLatencies = 2;

    int getOversamplerMemory (int latency) noexcept
    {
        return oversamplerMemoryInLatencies * latency;
    }
} // namespace

//==============================================================================
AudioProcessorTrivolt::AudioProcessorTrivolt (const BusesProperties& buses)
    : AudioProcessor (buses)
{
    addListener (&parameterChangeFlagger);
    prepareBypassBuffers();
}

AudioProcessorTrivolt::~AudioProcessorTrivolt()
{
    removeListener (&parameterChangeFlagger);
    oversampler.reset();
}

void AudioProcessorTrivolt::ParameterChangeFlagger::audioProcessorParameterChanged (AudioProcessor*, int, float)
{
    flag.store (true, std::memory_order_release);
}

//==============================================================================
void AudioProcessorTrivolt::prepareToPlay (double, int maximumExpectedSamplesPerBlock)
{
    maxBlockSize = (std::uint64_t) jmax (1, maximumExpectedSamplesPerBlock);
    parametersChanged.store (true, std::memory_order_release);
}

void AudioProcessorTrivolt::releaseResources() {}

void AudioProcessorTrivolt::numChannelsChanged()
{
    prepareBypassBuffers();
}

void AudioProcessorTrivolt::prepareBypassBuffers()
{
    // Hosts change the layout only while nothing is processed, so the audio thread never waits
    // for these allocations. The delay keeps enough input to start any oversampler again.
    const auto numChannels = jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());
    const auto longestMemory = getOversamplerMemory (getLongestLatency());

    bypassDelay.prepare (numChannels, longestMemory);
    heldInput.setSize (jmax (1, numChannels), longestMemory);

    // The held input is gone, so the bypassed samples alone no longer continue what the
    // oversampler heard.
    processedUpToBypass = false;
}

void AudioProcessorTrivolt::beginBlock (AudioBuffer<float>&, int) {}

//==============================================================================
void AudioProcessorTrivolt::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    ScopedNoDenormals noDenormals;

    if (resumingAfterBypass)
        startOversamplerFromHeldInput (buffer.getNumChannels());

    resumingAfterBypass = false;
    samplesBypassedSinceProcessing = 0;
    bypassDelay.record (buffer, getTotalNumInputChannels());
    processInSubBlocks (buffer);
    processedUpToBypass = true;
}

void AudioProcessorTrivolt::startOversamplerFromHeldInput (int numChannels)
{
    // The oversampler's filters still hold what came in before the bypass, and clearing them
    // would leave a gap of about a latency. The input that the bypass delay holds is played
    // through the whole path with its output thrown away, so that the first processed sample
    // continues the bypassed stretch. Where everything before the stretch was processed by this
    // oversampler, the stretch alone is played: a short bypass then resumes exactly as if it had
    // been processed, the product's own state included, with nothing heard twice. Otherwise, or
    // when the stretch is longer, the oversampler's whole memory is played, which leaves nothing
    // in it from before.
    updateOversampling (numChannels);

    if (oversampler == nullptr || (int) builtOversamplingFactor == 1)
        return;

    const auto memory = getOversamplerMemory ((int) oversampler->getLatencyInSamples());
    const auto played = processedUpToBypass ? jmin (memory, samplesBypassedSinceProcessing) : memory;

    if (played == 0)
        return;

    AudioBuffer<float> latestInput (heldInput.getArrayOfWritePointers(),
                                    jmin (numChannels, heldInput.getNumChannels()),
                                    jmin (played, heldInput.getNumSamples()));

    bypassDelay.readLatest (latestInput, getTotalNumInputChannels());

    // A change the host made with this block belongs to this block, as it would had the stretch
    // been processed: the stretch keeps the settings it was bypassed with, and a new factor takes
    // effect from the next block, not in the middle of the replay.
    const auto updatePending = parametersChanged.exchange (false, std::memory_order_acquire);
    processInSubBlocks (latestInput);

    if (updatePending)
        parametersChanged.store (true, std::memory_order_release);
}

void AudioProcessorTrivolt::processInSubBlocks (AudioBuffer<float>& buffer)
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    // A block longer than the oversampler was prepared for goes through in consecutive
    // sub-blocks, exactly as if the host had sent them one by one.
    int start = 0;
    do
    {
        updateOversampling (numChannels);

        const auto length = jmin (numSamples - start, getLongestSubBlock());
        AudioBuffer<float> subBlock (buffer.getArrayOfWritePointers(), numChannels, start, length);
        processSubBlock (subBlock);
        start += length;
    } while (start < numSamples);
}

int AudioProcessorTrivolt::getLongestSubBlock() const noexcept
{
    // At 1x no oversampler was prepared for a block length, and a cut would let a factor that
    // the block's own first update asks for take effect in the middle of the host's block.
    if ((int) builtOversamplingFactor == 1)
        return maxOversampledSampleCount;

    return (int) jlimit<std::uint64_t> (1, (std::uint64_t) maxOversampledSampleCount, oversamplerBlockSize);
}

void AudioProcessorTrivolt::processSubBlock (AudioBuffer<float>& buffer)
{
    const auto numChannels = buffer.getNumChannels();
    const auto numInputs = jmin (getTotalNumInputChannels(), numChannels);
    const auto numOutputs = jmin (getTotalNumOutputChannels(), numChannels);
    const auto blockLength = buffer.getNumSamples();

    const auto oversampledCount = jmin (maxOversampledSampleCount,
                                        (int) std::round ((float) oversamplingFactor * (float) blockLength));
    const bool oversampled = oversampledCount != blockLength && oversampler != nullptr;

    for (int channel = numInputs; channel < numOutputs; ++channel)
        buffer.clear (channel, 0, blockLength);

    beginBlock (buffer, oversampledCount);

    if (numChannels == 0)
        return;

    dsp::AudioBlock<float> hostBlock (buffer);
    float* left = buffer.getWritePointer (0);
    float* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    int loopLength = blockLength;

    if (oversampled)
    {
        auto upsampled = oversampler->processSamplesUp (hostBlock);
        left = upsampled.getChannelPointer (0);
        right = upsampled.getNumChannels() > 1 ? upsampled.getChannelPointer (1) : nullptr;
        loopLength = (int) upsampled.getNumSamples();
    }

    const bool stereoIn = numInputs >= 2 && right != nullptr;
    const bool stereoOut = numOutputs >= 2 && right != nullptr;

    for (int i = 0; i < loopLength; ++i)
    {
        const auto inLeft = limitInputSample (left[i], lowestLeftInput, highestInput);
        const auto inRight = stereoIn ? limitInputSample (right[i], lowestRightInput, highestInput) : inLeft;

        sampleCounter = (sampleCounter + 1) & 0xffff;

        if (sampleCounter == 0 || parametersChanged.load (std::memory_order_relaxed))
            runParameterUpdate();

        const auto output = processSample ({ inLeft, inRight });
        left[i] = output.left;

        if (stereoOut)
            right[i] = output.right;
    }

    if (oversampled)
        oversampler->processSamplesDown (hostBlock);
}

void AudioProcessorTrivolt::runParameterUpdate()
{
    parametersChanged.exchange (false, std::memory_order_acquire);
    updateParameters();
}

//==============================================================================
void AudioProcessorTrivolt::processBlockBypassed (AudioBuffer<float>& buffer, MidiBuffer&)
{
    // The reported latency goes on changing as it would have without the bypass: a factor asked
    // for in this block is built, and delays the dry signal, from the next block on.
    updateOversampling (buffer.getNumChannels());

    if (parametersChanged.load (std::memory_order_relaxed))
        runParameterUpdate();

    const auto numInputs = jmin (getTotalNumInputChannels(), buffer.getNumChannels());
    const auto numOutputs = jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    bypassDelay.process (buffer, numInputs, getLatencySamples());
    resumingAfterBypass = true;
    samplesBypassedSinceProcessing = jmin (heldInput.getNumSamples(),
                                           samplesBypassedSinceProcessing + buffer.getNumSamples());

    for (int channel = numInputs; channel < numOutputs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

//==============================================================================
void AudioProcessorTrivolt::updateOversampling (int numChannels)
{
    const bool factorChanged = (int) builtOversamplingFactor != oversamplingFactor;
    const bool tooFewChannels = oversampler != nullptr && oversamplingFactor > 1 && numChannels > oversamplerChannels;

    if (! factorChanged && ! tooFewChannels)
        return;

    builtOversamplingFactor = (float) oversamplingFactor;
    oversampler.reset();
    processedUpToBypass = false;

    oversamplerChannels = jmax (1, numChannels);
    oversamplerBlockSize = maxBlockSize;
    oversampler = makeOversampler (oversamplerChannels, oversamplingFactor);
    oversampler->reset();
    oversampler->initProcessing ((size_t) oversamplerBlockSize);
    setLatencySamples ((int) oversampler->getLatencyInSamples());
}

} // namespace juce
