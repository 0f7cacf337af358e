#pragma once

/**
    A stereo one-pole low-pass, the "High cut" filter: y = k y + c x per channel, k = 1 - c.
*/
class OnePoleLowPass final
{
public:
    /** Sets c from a cut-off in Hz. The factor 4 (not 2 pi) is the product's voicing; c is kept
        within 0 ... 1, so a cut-off at or above a quarter of the rate passes everything. */
    void setLowPassCoefficient (float sampleRate, float cutoff) noexcept
    {
        c = (cutoff * 4.0f) / sampleRate;

        if (c > 1.0f)
            c = 1.0f;
        else if (! (c >= 0.0f))
            c = 0.0f;

        k = 1.0f - c;
    }

    /** One step on both channels; the results replace the two samples. */
    void processStereo (float& left, float& right) noexcept
    {
        yL = k * yL + c * left;
        yR = k * yR + c * right;
        left = yL;
        right = yR;
    }

    /** Input coefficient, 0 ... 1. */
    float c = 0.0f;
    /** Its complement, 1 - c. */
    float k = 0.0f;
    /** Previous left output. */
    float yL = 0.0f;
    /** Previous right output. */
    float yR = 0.0f;
};
