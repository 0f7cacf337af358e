/*
 * Turns the parameter values into filter coefficients and per-mode scalars at control rate, and
 * runs one oversampled stereo sample at a time through the selected distortion mode.
 * updateParameters writes every control-rate field and all coefficients from one reading of the
 * parameters and the sample rate in use; processSample only reads them. The four difference modes
 * work on the change from the previous output, three of them integrating it into a state held
 * within ±1; the other modes shape the low-cut signal directly, with delay, double-boost and
 * slew-limiter variants. Both paths end with the mode's gain and a clamp at ±30.
 */
#include "processor/MainAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
    //==============================================================================
    // Mode numbers the signal path treats specially (the Mode choice index plus 1).
    constexpr int redCrustMode = 1;
    constexpr int phobosMode = 2;
    constexpr int deimosMode = 3;
    constexpr int crateredMode = 4;
    constexpr int godOfIronMode = 5;
    constexpr int battleAxeMode = 6;
    constexpr int scarredMode = 7;
    constexpr int bruisesMode = 8;
    constexpr int rustyMode = 9;
    constexpr int steelPainMode = 10;
    constexpr int crunchMode = 11;
    constexpr int shatterMode = 12;
    // Tied to the header's public constant, which decides when Cannon's knob replaces the
    // Oversampling knob.
    constexpr int cannonMode = MainAudioProcessor::cannonModeNumber;
    constexpr int halberdMode = 14;

    // The difference modes shape the change from the previous output rather than the sample.
    constexpr bool isDifferenceMode (int mode) noexcept
    {
        // Modes 1, 2, 3 and 12; every other number, including the unnamed steps 15 to 20, takes
        // the shaping path.
        return mode == redCrustMode || mode == phobosMode || mode == deimosMode || mode == shatterMode;
    }

    //==============================================================================
    // The whole signal path uses this single-precision value for 2 pi.
    constexpr float twoPi = 6.283186f;

    // Already angular (30 × 2π), so it goes to setHighPassCoefficients without the × twoPi the low
    // cut needs.
    constexpr float dcBlockerAngularCutoff = 188.49557f; // 30 Hz
    constexpr float inputGainAtTop = 3.162278f;          // about the square root of 10: +10 dB
    // Added after the power so the Bruises slew never stalls: a High cut reading of 0 gives a step
    // of 0.0002, a reading of 1 gives 1.0002.
    constexpr float slowestSlewStep = 0.0002f;
    // The boost of each Cannon biquad when the Cannon reading is ±1; it scales with the reading
    // squared.
    constexpr float largestCannonBoostDecibels = 30.0f;

    constexpr float lowestHighCut = 200.0f, highestHighCut = 20000.0f;
    // These match the ranges of the High cut and Low cut parameters; logarithmicFrequency maps a
    // reading of 0 to the lower bound and 1 to the upper.
    constexpr float lowestLowCut = 20.0f, highestLowCut = 2000.0f;

    // Host rates outside this open interval (including "not set yet", 0) are not taken.
    constexpr double lowestRejectedRate = 999.0;
    // A rejected rate leaves sampleRateInUse at whatever it held before.
    constexpr double highestRejectedRate = 10000000001.0;

    // leak becomes 1 − 441 / oversampled rate, e.g. 1 − 441 / 44100 = 0.99 at 44.1 kHz without
    // oversampling, so the Rusty integrator decays at the same speed per second at any rate.
    constexpr double inverseOfLeakRate = 0.0022675736961451248;   // 1 / 441
    // delayScale is the rate times this, so at 96 kHz (48 kHz at 2x) one unit of modulation means
    // 2,048 samples, the same time as 1,024 at 48 kHz.
    constexpr double delaySamplesPerHertz = 0.021333333333333333; // 1,024 samples at 48 kHz

    constexpr float phobosScale = 75.39823f;  // 12 x 2 pi
    constexpr float deimosScale = 37.699116f; // 6 x 2 pi
    constexpr float quarterTurn = 1.5707964f;

    constexpr float stateLimit = 1.0f;
    constexpr float rustyStateLimit = 10.0f;
    // Cannon's own clamp before its gain; the final ±30 clamp still follows.
    constexpr float cannonOutputLimit = 10.0f;
    constexpr float outputLimit = 30.0f;

    // The write position has just advanced, so a whole part of 32,765 puts the older tap 32,765
    // slots behind the sample just written, inside the 32,768-slot ring and never on that sample.
    constexpr float longestDelayRead = 32765.0f; // leaves room for the interpolation's second tap

    //==============================================================================
    inline float limit (float x, float lowest, float highest) noexcept
    {
        // A NaN fails both tests and is returned as it is.
        if (x < lowest)
            return lowest;
        if (x > highest)
            return highest;
        return x;
    }

    // JUCE's VST3 client passes a host's NaN through to the parameter; one NaN coefficient would
    // poison the filter histories for good, so it reads as 0, as it does in a restored state.
    inline float readContinuous (const juce::AudioParameterFloatTrivolt& parameter) noexcept
    {
        const float value = parameter.get();
        // Only a NaN compares unequal to itself.
        return value == value ? value : 0.0f;
    }

    inline float logarithmicFrequency (float lowest, float highest, float position) noexcept
    {
        // Interpolates in log space: a reading of 0.5 gives the geometric mean, e.g. √(200 ×
        // 20000) = 2000 Hz for the high cut.
        return std::exp ((std::log (highest) - std::log (lowest)) * position + std::log (lowest));
    }

    // "Red crust" is the one mode computed in double: its square-root curve is steep near zero,
    // where float rounding would colour the integrated result.
    inline float redCrustStep (float difference, float amount, float state) noexcept
    {
        // Adds sign(d) × √|d| × 0.5 × amount to the state: a difference of 0.04 at amount 1 adds
        // 0.1.
        const float root = std::sqrt (std::abs (difference));
        const double sign = difference < 0.0f ? -1.0 : 1.0;
        return (float) ((((double) root * sign) * 0.5) * (double) amount + (double) state);
    }
} // namespace

//==============================================================================
void MainAudioProcessor::createSignalPath()
{
    // Output gains that bring the modes to comparable loudness at their usual settings.
    modeGains = { 1.0f,  0.35f, 0.18f, 0.89f, 0.71f, 1.12f, 1.41f, 2.0f, 1.0f, 1.78f, 0.63f,
                  1.78f, 1.78f, 0.63f, 1.0f,  1.0f,  1.0f,  1.0f,  1.0f, 1.0f, 1.0f };

    // These seven objects are the only filters; both processing paths and updateParameters use
    // them without a null check, and the destructor frees them in this same order.
    dcBlockerLeft = std::make_unique<FirstOrderFilter>();
    dcBlockerRight = std::make_unique<FirstOrderFilter>();
    highCutFilter = std::make_unique<OnePoleLowPass>();
    lowCutLeft = std::make_unique<FirstOrderFilter>();
    lowCutRight = std::make_unique<FirstOrderFilter>();
    cannonPreFilter = std::make_unique<StereoBiquad>();
    cannonPostFilter = std::make_unique<StereoBiquad>();
}

//==============================================================================
void MainAudioProcessor::updateParameters()
{
    // Denormals are flushed only while this scope lasts, i.e. during the coefficient calculation.
    juce::ScopedNoDenormals noDenormals;

    // Choice index 0 to 19 becomes mode number 1 to 20.
    const int mode = modeParameter->getChoiceIndex() + 1;
    modeNumber.store (mode, std::memory_order_relaxed);
    // activeMode is the copy the per-sample path reads; modeNumber is for other threads.
    activeMode = mode;

    auto quality = qualityParameter->getChoiceIndex();
    // Cannon runs at most 2x: an Oversampling choice of 8x (index 3) gives a factor of 2 in that
    // mode.
    if (mode == cannonMode && quality > 1)
        quality = 1;
    oversamplingFactor = 1 << quality;

    const float tweak = readContinuous (*tweakParameter);
    // untweak is 1 − tweak; the Cannon level and boost below are built from it.
    const float untweak = 1.0f - tweak;

    const float a = readContinuous (*amountParameter);
    amountValue = a;
    // For example amount 0.33 and tweak 0.5 give (2 − (0.33 − 0.5)) × 0.2 = 0.434, the peak of
    // Cannon's sine shaper.
    cannonLevel = (2.0f - (a - untweak)) * 0.2f;
    // The reading is cubed, then scaled: a reading of 1 gives 3.162 (+10 dB) and 0.68 gives about
    // 0.994, near unity.
    inputGainFactor = std::pow (readContinuous (*inputGainParameter), 3.0f) * inputGainAtTop;
    amountCubed = (a * a) * a;
    // The same cube as amountCubed, kept in a field of its own for the delay modes.
    delayDepth = (a * a) * a;

    // The value goes through 1 - h and back before the power; that rounding is part of the rate.
    const float high = readContinuous (*highCutParameter);
    const float highComplement = 1.0f - high;
    // Works out to about h^8 + 0.0002: a reading of 0.5 gives 0.0039 + 0.0002 ≈ 0.0041 per sample.
    slewStep = std::pow (1.0f - highComplement, 8.0f) + slowestSlewStep;

    const double hostRate = getSampleRate();
    // Before the host sets a rate, getSampleRate returns 0 and this keeps the previous value.
    if (hostRate > lowestRejectedRate && hostRate < highestRejectedRate)
        sampleRateInUse.store (hostRate, std::memory_order_relaxed);

    // The new factor counts at once, although the block loop adopts it only at its next block.
    const double oversampledRate =
        (double) oversamplingFactor * sampleRateInUse.load (std::memory_order_relaxed);
    leak = (float) (1.0 - 1.0 / (oversampledRate * inverseOfLeakRate));
    delayScale = (float) (oversampledRate * delaySamplesPerHertz);

    const float highCut = logarithmicFrequency (lowestHighCut, highestHighCut, high);
    const float lowCut = logarithmicFrequency (lowestLowCut, highestLowCut, readContinuous (*lowCutParameter));
    const float rate = (float) oversampledRate;

    dcBlockerLeft->setHighPassCoefficients (rate, dcBlockerAngularCutoff);
    dcBlockerRight->setHighPassCoefficients (rate, dcBlockerAngularCutoff);
    // The low cut is given an angular cut-off, Hz × twoPi, while the high cut's filter is given
    // the frequency as it is.
    lowCutLeft->setHighPassCoefficients (rate, lowCut * twoPi);
    lowCutRight->setHighPassCoefficients (rate, lowCut * twoPi);
    highCutFilter->setLowPassCoefficient (rate, highCut);

    // Both biquads boost: the second one adds to the first rather than undoing it.
    const float boost = ((1.0f - untweak) * (1.0f - untweak)) * largestCannonBoostDecibels;
    // (1 − untweak)² equals tweak², so a tweak of 0.5 or −0.5 gives 7.5 dB on each biquad.
    cannonPreFilter->setPeakingCoefficients (rate, boost);
    cannonPostFilter->setPeakingCoefficients (rate, boost);
}

//==============================================================================
juce::StereoFrame MainAudioProcessor::processSample (juce::StereoFrame input)
{
    // Both paths leave their result in frameLeft and frameRight, which the difference path also
    // reads back as the previous output.
    if (isDifferenceMode (activeMode))
        processDifferenceModes (input.left, input.right);
    else
        processShapingModes (input.left, input.right);

    return { frameLeft, frameRight };
}

void MainAudioProcessor::processDifferenceModes (float inputLeft, float inputRight) noexcept
{
    // The last output becomes the reference the differences are taken from, so these modes feed
    // back on their own output.
    previousLeft = frameLeft;
    previousRight = frameRight;

    const float left = lowCutLeft->process (inputGainFactor * inputLeft);
    const float right = lowCutRight->process (inputGainFactor * inputRight);
    const float differenceLeft = left - previousLeft;
    const float differenceRight = right - previousRight;

    float nextLeft = 0.0f, nextRight = 0.0f;

    switch (activeMode)
    {
        case redCrustMode:
            nextLeft = redCrustStep (differenceLeft, amountValue, stateLeft);
            nextRight = redCrustStep (differenceRight, amountValue, stateRight);
            break;

        case phobosMode:
            nextLeft = (std::sin (differenceLeft * phobosScale) * amountValue) * 0.5f + stateLeft;
            nextRight = (std::sin (differenceRight * phobosScale) * amountValue) * 0.5f + stateRight;
            break;

        case deimosMode:
            nextLeft = (std::atan (differenceLeft * deimosScale) * amountValue) * 0.15f + stateLeft;
            nextRight = (std::atan (differenceRight * deimosScale) * amountValue) * 0.15f + stateRight;
            break;

        // Only Shatter reaches this branch, as isDifferenceMode lets in just four numbers; the
        // delay output takes the integrator's place, and its modulation is the summed change of
        // both sides.
        default: // "Shatter": a delay modulated by how fast the signal moves
            stepDelayLine (left, right, differenceRight + differenceLeft, nextLeft, nextRight);
            break;
    }

    // For Red crust, Phobos and Deimos this is the integrator; held within ±1 it cannot run away.
    stateLeft = limit (nextLeft, -stateLimit, stateLimit);
    stateRight = limit (nextRight, -stateLimit, stateLimit);

    // modeGains has 21 entries so that every mode number 1 to 20 indexes it; entry 0 is never
    // read, and 15 to 20 hold unity.
    const float gain = modeGains[(size_t) activeMode];
    // Unlike the shaping path, this path always runs the DC blocker, before the high cut.
    float outLeft = dcBlockerLeft->process (stateLeft * gain);
    float outRight = dcBlockerRight->process (stateRight * gain);
    highCutFilter->processStereo (outLeft, outRight);

    frameLeft = limit (outLeft, -outputLimit, outputLimit);
    frameRight = limit (outRight, -outputLimit, outputLimit);
}

void MainAudioProcessor::processShapingModes (float inputLeft, float inputRight) noexcept
{
    float left = lowCutLeft->process (inputGainFactor * inputLeft);
    float right = lowCutRight->process (inputGainFactor * inputRight);

    // Crunch: the delay line reads back into left and right, and its modulation is the sum of the
    // two sides, not their change.
    if (activeMode == crunchMode)
    {
        stepDelayLine (left, right, right + left, left, right);
    }
    else if (activeMode == cannonMode)
    {
        // Clamping the phase to ±π/2 keeps the sine monotonic, so the result never exceeds
        // ±cannonLevel.
        const auto shapeCannon = [this] (float x)
        {
            const float v = std::fmax (std::fmin ((x * amountCubed) * 240.0f, quarterTurn), -quarterTurn);
            return std::sin (v) * cannonLevel;
        };

        // Boost, shape, boost again, then clamp at ±10 before the mode gain.
        cannonPreFilter->processStereo (left, right);
        left = shapeCannon (left);
        right = shapeCannon (right);
        cannonPostFilter->processStereo (left, right);
        left = limit (left, -cannonOutputLimit, cannonOutputLimit);
        right = limit (right, -cannonOutputLimit, cannonOutputLimit);
    }
    else
    {
        // All remaining modes, including the unnamed steps, which shapeSample passes through
        // unchanged.
        left = shapeSample (left, previousLeft, stateLeft, *dcBlockerLeft);
        right = shapeSample (right, previousRight, stateRight, *dcBlockerRight);
    }

    const float gain = modeGains[(size_t) activeMode];

    // Bruises moves its state toward the shaped sample by at most slewStep per sample: from 0
    // toward 0.5 with a step of 0.0041 it reaches 0.0041. The state is stored before the gain.
    if (activeMode == bruisesMode)
    {
        // The slew limiter takes the high cut's place; "High cut" sets its rate instead.
        if (left > stateLeft)
            stateLeft = std::min (stateLeft + slewStep, left);
        if (right > stateRight)
            stateRight = std::min (stateRight + slewStep, right);
        if (left < stateLeft)
            stateLeft = std::max (stateLeft - slewStep, left);
        if (right < stateRight)
            stateRight = std::max (stateRight - slewStep, right);

        left = stateLeft * gain;
        right = stateRight * gain;
    }
    else
    {
        left *= gain;
        right *= gain;
        highCutFilter->processStereo (left, right);
    }

    // Both paths end with this ±30 clamp, whatever a filter or shaper produced.
    frameLeft = limit (left, -outputLimit, outputLimit);
    frameRight = limit (right, -outputLimit, outputLimit);
}

float MainAudioProcessor::shapeSample (float x, float& previous, float& state,
                                       FirstOrderFilter& dcBlocker) const noexcept
{
    const float a = amountValue;
    const float a3 = amountCubed;

    switch (activeMode)
    {
        case crateredMode:
            // At amount 1 the factor is 0.1 / 1.1, so the output peaks near ±0.143 (π/2 / 11);
            // lower amounts give a larger factor but a gentler slope.
            return std::atan ((a3 * x) * 1024.0f) * (0.1f / (0.1f + a));

        case godOfIronMode:
        {
            const float sign = x < 0.0f ? -1.0f : 1.0f;
            // Crossfades from x at amount 0 to the signed square root at amount 1.
            return ((std::sqrt (std::abs (x)) * sign) * a) + ((1.0f - a) * x);
        }

        case battleAxeMode: // a full-wave rectifier, so 0 ... 1 before the DC blocker
            // The −1 bound never applies, as the value is never negative; this shares the side's
            // DC blocker with the difference modes.
            return dcBlocker.process (limit (std::abs (40.0f * x) * a3, -1.0f, 1.0f));

        case scarredMode:
        {
            // Flooring t at 0.1 caps 1/t − 1 at 9 before the ±0.6 clamp; x = 0 gives 0, and
            // positive x gives a negative output.
            const float t = std::max ((a3 * x) * 16.0f + 1.0f, 0.1f);
            return limit (1.0f / t - 1.0f, -0.6f, 0.6f);
        }

        case bruisesMode:
        {
            // The arctangent is scaled by amount and by 4 × 0.1 / (amount + 0.1), then folded
            // through 0.4/t − 0.4, which gives 0 at x = 0; the floor on t bounds it again.
            const float t =
                std::max ((std::atan ((a3 * x) * 1024.0f) * a) * ((0.1f / (a + 0.1f)) * 4.0f) + 1.0f, 0.1f);
            return 0.4f / t - 0.4f;
        }

        case rustyMode:
        {
            // previous holds the last input here, not the last output as in the difference modes;
            // the state is multiplied by leak each step and held within ±10.
            const float difference = previous - x;
            const float next =
                ((std::atan ((difference * a3) * 2048.0f) * (0.1f / (0.1f + a))) + state) * leak;
            state = limit (next, -rustyStateLimit, rustyStateLimit);
            previous = x;
            // The output scale falls with the amount, from 0.3 at amount 0 to 0.05 at amount 1.
            return state * (0.06f / (a + 0.2f));
        }

        case steelPainMode:
            // No clamp is needed, since a sine stays within ±1.
            return std::sin ((200.0f * x) * a3);

        case halberdMode:
        {
            // x² is never negative, so v lies in 0 … π/2 and 2 sin v in 0 … 2; the DC blocker
            // removes that offset.
            const float v = limit ((x * x) * (a3 * 20.0f), -quarterTurn, quarterTurn);
            return dcBlocker.process (2.0f * std::sin (v));
        }

        // Reached by mode numbers 15 to 20, which with gain 1 only pass through the low and high
        // cuts.
        default: // the unnamed steps pass the sample on unshaped
            return x;
    }
}

//==============================================================================
void MainAudioProcessor::stepDelayLine (float writeLeft,
                                        float writeRight,
                                        float modulation,
                                        float& outLeft,
                                        float& outRight) noexcept
{
    // Writing before the read lets a length of 1 return the sample just written.
    delayLeft[(size_t) delayWriteIndex] = writeLeft;
    delayRight[(size_t) delayWriteIndex] = writeRight;

    if (++delayWriteIndex >= delayLength)
        delayWriteIndex = 0;

    // For example no modulation at a delayScale of 1024 gives 1024; positive modulation lengthens
    // the delay and negative shortens it.
    float length = (modulation * delayDepth + 1.0f) * delayScale;

    // The negated test also catches NaN, which would otherwise slip past both bounds.
    if (! (length >= 1.0f))
        length = 1.0f;
    if (length > longestDelayRead)
        length = longestDelayRead;

    // The length is at least 1 here, so the cast truncates like a floor.
    const int whole = (int) length;
    const float fraction = length - (float) whole;

    // With a whole part of 1 the newer tap is the sample just written; each further whole sample
    // reaches one slot further back.
    int newer = delayWriteIndex - whole;
    int older = delayWriteIndex - whole - 1;
    if (newer < 0)
        newer += delayLength;
    if (older < 0)
        older += delayLength;

    // Linear interpolation with fraction weighting the older tap: a length of 1.25 gives 0.25 ×
    // older + 0.75 × newer.
    outLeft = fraction * delayLeft[(size_t) older] + (1.0f - fraction) * delayLeft[(size_t) newer];
    outRight = fraction * delayRight[(size_t) older] + (1.0f - fraction) * delayRight[(size_t) newer];
}
