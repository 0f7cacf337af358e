#pragma once

/**
    A stereo direct-form-I biquad, used by the "Cannon" mode as a low-frequency peaking boost
    before and after its shaper.

    The coefficients are kept unnormalised and a0 is divided out on every step: the output of
    the two biquads depends on that rounding, so it is part of the sound.
*/
class StereoBiquad final
{
public:
    /** Peaking EQ, Audio EQ Cookbook, bandwidth form, centred on 10 Hz with a 5-octave
        bandwidth; alpha is limited to 1.5, which only sample rates below about 120 Hz reach.
        The histories are left as they are. */
    void setPeakingCoefficients (float sampleRate, float gainDecibels) noexcept;

    /** One step on both channels; the results replace the two samples. */
    void processStereo (float& left, float& right) noexcept
    {
        x0L = left;
        x0R = right;
        left = processChannel (x0L, x1L, x2L, y1L, y2L);
        right = processChannel (x0R, x1R, x2R, y1R, y2R);
        shiftHistories (x0L, x1L, x2L, y1L, y2L, left);
        shiftHistories (x0R, x1R, x2R, y1R, y2R, right);
    }

    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a0 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x0L = 0.0f, x1L = 0.0f, x2L = 0.0f, y1L = 0.0f, y2L = 0.0f;
    float x0R = 0.0f, x1R = 0.0f, x2R = 0.0f, y1R = 0.0f, y2R = 0.0f;

private:
    float processChannel (float x0, float x1, float x2, float y1, float y2) const noexcept
    {
        const float g = 1.0f / a0;
        return (g * b1) * x1 + (g * b0) * x0 + (g * b2) * x2 - (g * a1) * y1 - (g * a2) * y2;
    }

    static void shiftHistories (float x0, float& x1, float& x2, float& y1, float& y2, float y) noexcept
    {
        x2 = x1;
        x1 = x0;
        y2 = y1;
        y1 = y;
    }
};
