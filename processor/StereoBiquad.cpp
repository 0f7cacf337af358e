/*
 * Computes the peaking coefficients that StereoBiquad keeps unnormalised; its processStereo
 * divides them by a0 on each step.
 */
#include "processor/StereoBiquad.h"

#include <cmath>

namespace
{
    // 10 Hz times the 2 pi the whole signal path uses, 6.283186.
    constexpr float centreAngularFrequency = 62.83186f;

    // (ln 2 / 2) times the 5-octave bandwidth.
    constexpr float halfLogBandwidth = 1.732868f;

    constexpr float largestAlpha = 1.5f;
} // namespace

void StereoBiquad::setPeakingCoefficients (float sampleRate, float gainDecibels) noexcept
{
    // Cookbook A, 10^(dB/40): a gain of +12 dB gives about 2.0.
    const float amplitude = std::pow (10.0f, gainDecibels * 0.025f);
    const float w0 = centreAngularFrequency / sampleRate;
    const float s = std::sin (w0);
    const float cs = std::cos (w0);

    float alpha = std::sinh ((w0 * halfLogBandwidth) / s) * s;

    // Written negated so that a NaN alpha, as a zero rate gives, is also replaced by the limit.
    if (! (alpha <= largestAlpha))
        alpha = largestAlpha;

    b0 = alpha * amplitude + 1.0f;
    b2 = 1.0f - alpha * amplitude;
    a0 = alpha / amplitude + 1.0f;
    a2 = 1.0f - alpha / amplitude;
    b1 = -2.0f * cs;
    a1 = b1;
}
