#pragma once

/**
    A one-channel first-order section: the 30 Hz DC blocker and the "Low cut" high-pass of the
    distortion, one object per channel.

    The feedback coefficient is added, not subtracted, so a1 carries its own sign.
*/
class FirstOrderFilter final
{
public:
    /** Sets b0, b1 and a1 to the bilinear transform of s / (s + wc), without pre-warping:
        the cut-off sits slightly low at high frequencies, which the low cut's range tolerates. */
    void setHighPassCoefficients (float sampleRate, float angularCutoff) noexcept
    {
        const float k = 2.0f * sampleRate;
        const float r = 1.0f / (k + angularCutoff);
        b0 = k * r;
        b1 = -(k * r);
        a1 = (k - angularCutoff) * r;
    }

    /** One step: the sum is formed in this order so that the output is reproducible bit for bit. */
    float process (float x) noexcept
    {
        const float y = (b1 * x1 + b0 * x) + a1 * y1;
        x1 = x;
        y1 = y;
        return y;
    }

    /** Feed-forward coefficient of the current input. */
    float b0 = 0.0f;
    /** Feed-forward coefficient of the previous input. */
    float b1 = 0.0f;
    /** Feedback coefficient of the previous output. */
    float a1 = 0.0f;
    /** Previous output. */
    float y1 = 0.0f;
    /** Previous input. */
    float x1 = 0.0f;
};
