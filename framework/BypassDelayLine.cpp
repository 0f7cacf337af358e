/*
 * Keeps one ring of recent input per channel, all sharing one write position. Every block passes
 * through it: record stores a processed block's input, and process stores a bypassed block while
 * swapping in older samples. readLatest copies out the newest samples without moving the position.
 * prepare must come first to size the ring, and it clears what was heard.
 */
#include "framework/BypassDelayLine.h"

namespace juce
{

namespace
{
    inline int nextSlot (int slot, int length) noexcept
    {
        // Steps one slot on, wrapping to 0 at the end of the ring.
        return slot + 1 == length ? 0 : slot + 1;
    }
} // namespace

//==============================================================================
BypassDelayLine::BypassDelayLine()
{
    prepare (1, 0);
}

void BypassDelayLine::prepare (int numChannels, int maximumDelay)
{
    // One slot more than the longest delay: a sample is written before the one it delays is read.
    history.setSize (jmax (1, numChannels), jmax (0, maximumDelay) + 1);
    history.clear();
    writePosition = 0;
}

void BypassDelayLine::record (const AudioBuffer<float>& buffer, int numChannels)
{
    const auto length = history.getNumSamples();
    const auto numSamples = buffer.getNumSamples();

    // Only the latest samples can ever be asked for again.
    const auto firstKept = jmax (0, numSamples - length);
    // Sample i of the block lands in slot (writePosition + i) % length. With length 5,
    // writePosition 3 and 7 samples, samples 0 and 1 are skipped, sample 2 goes to slot 0, and the
    // position ends at (3 + 7) % 5 = 0.
    const auto firstSlot = (int) ((writePosition + (int64) firstKept) % length);

    for (int channel = 0; channel < getUsableChannels (buffer, numChannels); ++channel)
    {
        const auto* input = buffer.getReadPointer (channel);
        auto* ring = history.getWritePointer (channel);

        for (int i = firstKept, slot = firstSlot; i < numSamples; ++i, slot = nextSlot (slot, length))
            ring[slot] = input[i];
    }

    // The position advances by the whole block, skipped samples included, so later reads stay in
    // time.
    advance (numSamples);
}

void BypassDelayLine::process (AudioBuffer<float>& buffer, int numChannels, int delaySamples)
{
    const auto length = history.getNumSamples();

    // A longer delay than prepared for would read samples that were overwritten long ago.
    jassert (delaySamples >= 0 && delaySamples < length);
    const auto delay = jlimit (0, length - 1, delaySamples);

    for (int channel = 0; channel < getUsableChannels (buffer, numChannels); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        auto* ring = history.getWritePointer (channel);
        auto slot = writePosition;
        // With delay 0 the sample just written is read back at once. With delay length - 1 the
        // read slot is one past the write slot, which holds the oldest sample.
        auto readSlot = slot >= delay ? slot - delay : slot - delay + length;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            ring[slot] = samples[i];
            samples[i] = ring[readSlot];
            slot = nextSlot (slot, length);
            readSlot = nextSlot (readSlot, length);
        }
    }

    advance (buffer.getNumSamples());
}

void BypassDelayLine::readLatest (AudioBuffer<float>& destination, int numChannels) const
{
    const auto length = history.getNumSamples();
    const auto numSamples = destination.getNumSamples();

    // As promised: the longest delay's worth, though the ring keeps one sample more.
    const auto held = jmin (numSamples, length - 1);
    // Any shortfall goes at the front, so the real samples always end the buffer.
    const auto silent = numSamples - held;
    const auto usableChannels = getUsableChannels (destination, numChannels);

    for (int channel = 0; channel < destination.getNumChannels(); ++channel)
    {
        auto* samples = destination.getWritePointer (channel);

        if (channel >= usableChannels)
        {
            FloatVectorOperations::clear (samples, numSamples);
            continue;
        }

        FloatVectorOperations::clear (samples, silent);

        const auto* ring = history.getReadPointer (channel);
        // With length 5, writePosition 2 and held 4, reading starts at slot 3 and takes slots 3,
        // 4, 0 and 1, the four samples written last, oldest first.
        auto slot = writePosition >= held ? writePosition - held : writePosition - held + length;

        for (int i = silent; i < numSamples; ++i, slot = nextSlot (slot, length))
            samples[i] = ring[slot];
    }
}

int BypassDelayLine::getUsableChannels (const AudioBuffer<float>& buffer, int numChannels) const noexcept
{
    return jmin (numChannels, buffer.getNumChannels(), history.getNumChannels());
}

void BypassDelayLine::advance (int numSamples) noexcept
{
    // The sum is done in int64 so that a long block added to the position cannot overflow int.
    writePosition = (int) ((writePosition + (int64) numSamples) % history.getNumSamples());
}

} // namespace juce
