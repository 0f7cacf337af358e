/*
 * Gives tests read access to MainAudioProcessor's private signal-path state, and a way to put its
 * parameters into a known setup. SignalPathProbe keeps a reference to one processor and returns
 * its fields as they stand at the moment of the call, loading the atomic ones. applySettings sets
 * a host rate and pushes all seven parameters through setValueNotifyingHost, turning the mode and
 * quality choice indices into normalised values. It then runs updateParameters once, so the
 * derived fields can be read through a probe right away without processing a block.
 */
#pragma once

#include "processor/MainAudioProcessor.h"
#include "support/ProductParameters.h"

namespace trivolt::test
{

/** Read access to the signal-path fields of a MainAudioProcessor, which names this a friend. */
struct SignalPathProbe
{
    // Holds a reference only, so the processor must outlive the probe.
    explicit SignalPathProbe (const MainAudioProcessor& processorToRead) : processor (processorToRead) {}

    // modeNumber and sampleRateInUse are atomics, so they are read with load().
    int mode() const { return processor.modeNumber.load(); }
    int oversamplingFactor() const { return processor.oversamplingFactor; }
    double sampleRateInUse() const { return processor.sampleRateInUse.load(); }

    float inputGainFactor() const { return processor.inputGainFactor; }
    float amountValue() const { return processor.amountValue; }
    float amountCubed() const { return processor.amountCubed; }
    float delayScale() const { return processor.delayScale; }
    float delayDepth() const { return processor.delayDepth; }
    float cannonLevel() const { return processor.cannonLevel; }
    float slewStep() const { return processor.slewStep; }
    float leak() const { return processor.leak; }

    float stateLeft() const { return processor.stateLeft; }
    float stateRight() const { return processor.stateRight; }
    float modeGain (int mode) const { return processor.modeGains[(size_t) mode]; }
    int delayWriteIndex() const { return processor.delayWriteIndex; }

    // These dereference the processor's filter pointers, so they need the filters to have been
    // created first.
    const FirstOrderFilter& dcBlockerLeft() const { return *processor.dcBlockerLeft; }
    const FirstOrderFilter& dcBlockerRight() const { return *processor.dcBlockerRight; }
    const FirstOrderFilter& lowCutLeft() const { return *processor.lowCutLeft; }
    const FirstOrderFilter& lowCutRight() const { return *processor.lowCutRight; }
    const OnePoleLowPass& highCut() const { return *processor.highCutFilter; }
    const StereoBiquad& cannonPreFilter() const { return *processor.cannonPreFilter; }
    const StereoBiquad& cannonPostFilter() const { return *processor.cannonPostFilter; }

    const MainAudioProcessor& processor;
};

/** The seven parameter values, normalised, with the list parameters given as choice indices. */
struct SignalPathSettings
{
    // The defaults are the same values as defaultParameterValues, with mode 3 and quality 0 given
    // as indices.
    float inputGain = 0.68f;
    float amount = 0.33f;
    int modeIndex = 3;
    float lowCut = 0.0f;
    float tweak = 0.5f;
    float highCut = 1.0f;
    int qualityIndex = 0;
};

/** Sets the parameters and the host rate, then runs the control-rate update as the block loop would. */
inline void applySettings (MainAudioProcessor& processor, const SignalPathSettings& settings,
                           double hostRate = 48000.0)
{
    // Sets the rate before the parameters change, so the update below computes its coefficients
    // for hostRate; the block size is fixed at 512.
    processor.setRateAndBufferSizeDetails (hostRate, 512);
    processor.inputGainParameter->setValueNotifyingHost (settings.inputGain);
    processor.amountParameter->setValueNotifyingHost (settings.amount);
    // For example, modeIndex 3 becomes 3 / 19, about 0.158, and qualityIndex 0 becomes 0.
    processor.modeParameter->setValueNotifyingHost (modeValue (settings.modeIndex));
    processor.lowCutParameter->setValueNotifyingHost (settings.lowCut);
    processor.tweakParameter->setValueNotifyingHost (settings.tweak);
    processor.highCutParameter->setValueNotifyingHost (settings.highCut);
    processor.qualityParameter->setValueNotifyingHost (qualityValue (settings.qualityIndex));
    // Called directly instead of through processBlock, so the derived fields reflect these
    // settings as soon as this returns.
    processor.updateParameters();
}

} // namespace trivolt::test
