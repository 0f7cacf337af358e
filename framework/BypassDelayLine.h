#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce
{

/**
    Delays bypassed audio by the processor's latency, so that a bypassed track stays in time with
    everything the host has delayed to compensate for it.

    It hears every block, processed or bypassed: when bypass is switched on, the samples that the
    first bypassed block owes from before it are already there, so the audio goes on without a
    jump in time. When bypass is switched off, the latest input it holds is what the processing
    starts again from.
*/
class BypassDelayLine
{
public:
    /** Starts without room for a delay; prepare makes some. */
    BypassDelayLine();

    /** Makes room for a number of channels delayed by up to maximumDelay samples, and forgets what
        it has heard. Allocates: call it only while no audio is being processed. */
    void prepare (int numChannels, int maximumDelay);

    /** Fills a buffer with the latest samples heard, oldest first: its first numChannels channels
        from as many of the channels heard, the rest with silence. Up to maximumDelay samples back
        are held; anything older than that, or than the first block heard, reads as silence. */
    void readLatest (AudioBuffer<float>& destination, int numChannels) const;

    /** Hears the first numChannels channels of a block that is processed instead of delayed. */
    void record (const AudioBuffer<float>& buffer, int numChannels);

    /** Replaces the first numChannels channels of a block with what came in delaySamples earlier. */
    void process (AudioBuffer<float>& buffer, int numChannels, int delaySamples);

private:
    int getUsableChannels (const AudioBuffer<float>& buffer, int numChannels) const noexcept;
    void advance (int numSamples) noexcept;

    /** One ring of the latest input samples per channel, all sharing writePosition. */
    AudioBuffer<float> history;
    int writePosition = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassDelayLine)
};

} // namespace juce
