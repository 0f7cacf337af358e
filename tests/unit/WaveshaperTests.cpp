/*
 * Tests a stereo distortion processor by running it in lockstep with ReferenceDistortion, an
 * independent model of the same signal path, and by checking single modes through the internal
 * state that SignalPathProbe exposes. The reference is configured by update from the same settings
 * and host rate that applySettings gives the processor. step is then called once per sample beside
 * processSample, and expectSameOutput compares each frame exactly. The reference keeps its filter
 * histories, integrators and ring buffers across update calls, so a later update changes the mode
 * without resetting them, just as the handover tests require of the processor. The last tests
 * drive processBlock with a sine and measure overall level and FFT energy above 2 kHz.
 */
#include "support/SignalPathProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace trivolt::test;

namespace
{
    constexpr double pi = 3.14159265358979323846;

    //==============================================================================
    /**
        A second, deliberately plain rendering of the whole distortion path, written from its
        description rather than from the processor's code: channels as array indices, one
        branch per mode, every value recomputed from the settings. The processor has to agree
        with it bit for bit.
    */
    class ReferenceDistortion
    {
    public:
        void update (const SignalPathSettings& s, double hostRate)
        {
            // Modes are 1-based from here on: modeIndex 0 becomes mode 1, so the gains table and
            // the switch cases use mode directly. Indices 14 to 19 become modes 15 to 20; they
            // fall to the default passthrough and a gain of 1.
            mode = s.modeIndex + 1;

            int quality = s.qualityIndex;
            // Mode 13 runs at most 2x: a qualityIndex of 2 gives factor 2 here, not 4.
            if (mode == 13 && quality > 1)
                quality = 1;
            // Oversampling factor 2^quality: quality 0 gives 1, 2 gives 4, and 5 gives 32.
            factor = 1 << quality;

            const float t = s.tweak;
            const float u = 1.0f - t;
            a = s.amount;
            // Example: amount 1 and tweak 0 give u = 1 and (2 - 0) * 0.2 = 0.4, the peak of mode
            // 13's sine.
            cannonLevel = (2.0f - (a - u)) * 0.2f;
            g = std::pow (s.inputGain, 3.0f) * 3.162278f;
            a3 = (a * a) * a;
            // depth holds the same a³ as a3 but is read only by the delay line.
            depth = (a * a) * a;
            const float e = 1.0f - s.highCut;
            // The value makes the round trip h to 1 - h and back before the power, and that
            // rounding shows in the step. High cut 0 gives a step of 0.0002; high cut 1 gives
            // 1.0002, larger than any jump the shaper can make.
            slew = std::pow (1.0f - e, 8.0f) + 0.0002f;

            // A rate outside this range is ignored, and the last accepted rate stays (96000 before
            // any is accepted).
            if (hostRate > 999.0 && hostRate < 10000000001.0)
                rateInUse = hostRate;

            // The rate everything runs at: 44100 at 4x gives r = 176400.
            const double r = (double) factor * rateInUse;
            // leak approaches 1 as r grows, so mode 9's integrator loses less per sample at higher
            // rates.
            leak = (float) (1.0 - 1.0 / (r * 0.0022675736961451248));
            // At r = 48000 delayScale is exactly 1024, which is the 1023-sample delay the delay
            // test expects at amount 0.
            delayScale = (float) (r * 0.021333333333333333);

            // Both corners are mapped on a log scale: highCut 0 gives 200 Hz and 1 gives 20 kHz,
            // and 0.5 gives the geometric midpoint, 2 kHz. lowCut maps the same way onto 20 Hz to
            // 2 kHz.
            const float fHigh =
                std::exp ((std::log (20000.0f) - std::log (200.0f)) * s.highCut + std::log (200.0f));
            const float fLow =
                std::exp ((std::log (2000.0f) - std::log (20.0f)) * s.lowCut + std::log (20.0f));
            const float fs = (float) r;

            // designHighPass rewrites only the coefficients, so each filter's x1/y1 history
            // survives an update. This is what carries state across mode changes.
            for (int ch = 0; ch < 2; ++ch)
            {
                designHighPass (dc[ch], fs, 188.49557f);
                designHighPass (low[ch], fs, fLow * 6.283186f);
            }

            // One-pole coefficient, kept in [0, 1]; the negated comparison also turns NaN into 0.
            // High cut 1 at 48 kHz gives 80000 / 48000, clamped to 1, so highK is 0 and the stage
            // passes its input unchanged.
            highC = (fHigh * 4.0f) / fs;
            if (highC > 1.0f)
                highC = 1.0f;
            else if (! (highC >= 0.0f))
                highC = 0.0f;
            highK = 1.0f - highC;

            // Since 1 - u equals tweak, the boost is 30 tweak² dB. Tweak 0 gives amp 1, where b0
            // equals a0 and b2 equals a2, so both biquads pass their input unchanged.
            const float boost = ((1.0f - u) * (1.0f - u)) * 30.0f;
            designPeaking (pre, fs, boost);
            designPeaking (post, fs, boost);
        }

        // Produces one stereo output frame. Modes 1, 2, 3 and 12 integrate a shaped difference
        // into state; every other mode shapes the low-cut input directly. Both paths end in the
        // ±30 clamp, which writes the output back into frame.
        std::array<float, 2> step (float inLeft, float inRight)
        {
            const float in[2] = { inLeft, inRight };
            // Output gain per mode, indexed by the 1-based mode; entry 0 is never read once update
            // has run.
            const float gains[21] = { 1.0f, 0.35f, 0.18f, 0.89f, 0.71f, 1.12f, 1.41f,
                                      2.0f, 1.0f,  1.78f, 0.63f, 1.78f, 1.78f, 0.63f,
                                      1.0f, 1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f };
            float y[2];

            if (mode == 1 || mode == 2 || mode == 3 || mode == 12)
            {
                float d[2];
                for (int ch = 0; ch < 2; ++ch)
                {
                    // frame still holds the previous step's clamped output. The difference d is
                    // therefore the new low-cut sample minus the last output, not minus the last
                    // input.
                    previous[ch] = frame[ch];
                    frame[ch] = g * in[ch];
                    frame[ch] = stepFirstOrder (low[ch], frame[ch]);
                    d[ch] = frame[ch] - previous[ch];
                }

                float s[2];
                if (mode == 12)
                    delayLine (frame, d[1] + d[0], s);

                for (int ch = 0; ch < 2; ++ch)
                {
                    if (mode == 1)
                    {
                        const double sigma = d[ch] < 0.0f ? -1.0 : 1.0;
                        const float root = std::sqrt (std::fabs (d[ch]));
                        // Evaluated in double and rounded to float once; a float evaluation could
                        // round differently and break the exact comparison.
                        s[ch] = (float) (((double) root * sigma) * 0.5 * (double) a + (double) state[ch]);
                    }
                    else if (mode == 2)
                    {
                        s[ch] = (std::sin (d[ch] * 75.39823f) * a) * 0.5f + state[ch];
                    }
                    else if (mode == 3)
                    {
                        s[ch] = (std::atan (d[ch] * 37.699116f) * a) * 0.15f + state[ch];
                    }

                    // The integrator is bounded to ±1 on every sample. With amount 0 the increment
                    // is 0, so state holds its value, which the AmountZero test checks.
                    state[ch] = clampTo (s[ch], -1.0f, 1.0f);
                    y[ch] = stepFirstOrder (dc[ch], state[ch] * gains[mode]);
                }

                // Differences pass through the DC blocker with the mode's gain, then through the
                // high cut.
                stepHighCut (y);
            }
            else
            {
                float x[2];
                for (int ch = 0; ch < 2; ++ch)
                {
                    frame[ch] = g * in[ch];
                    frame[ch] = stepFirstOrder (low[ch], frame[ch]);
                    x[ch] = frame[ch];
                }

                if (mode == 11)
                    delayLine (frame, frame[1] + frame[0], x);

                if (mode == 13)
                {
                    stepBiquad (pre, x);
                    for (int ch = 0; ch < 2; ++ch)
                    {
                        float v = (x[ch] * a3) * 240.0f;
                        // Limiting the drive to ±π/2 keeps the sine monotonic, so its output peaks
                        // at ±cannonLevel.
                        v = std::fmin (v, 1.5707964f);
                        v = std::fmax (v, -1.5707964f);
                        x[ch] = std::sin (v) * cannonLevel;
                    }
                    stepBiquad (post, x);
                    for (int ch = 0; ch < 2; ++ch)
                        x[ch] = clampTo (x[ch], -10.0f, 10.0f);
                }

                // Only modes 4 to 10 and 14 reshape here; the rest, including mode 13 after its
                // biquads, pass through unchanged.
                for (int ch = 0; ch < 2; ++ch)
                    x[ch] = shapeOneChannel (ch, x[ch]);

                // Mode 8 follows the shaper with a slew limiter. state moves toward x by at most
                // slew per sample, upward in the first loop and downward in the second. This mode
                // skips the high cut, and at a step of 0.0002 a jump of 1 takes 5000 samples.
                if (mode == 8)
                {
                    for (int ch = 0; ch < 2; ++ch)
                    {
                        if (x[ch] > state[ch])
                        {
                            state[ch] = state[ch] + slew;
                            if (state[ch] > x[ch])
                                state[ch] = x[ch];
                        }
                    }
                    for (int ch = 0; ch < 2; ++ch)
                    {
                        if (x[ch] < state[ch])
                        {
                            state[ch] = state[ch] - slew;
                            if (state[ch] < x[ch])
                                state[ch] = x[ch];
                        }
                    }
                    for (int ch = 0; ch < 2; ++ch)
                        y[ch] = state[ch] * gains[8];
                }
                else
                {
                    for (int ch = 0; ch < 2; ++ch)
                        y[ch] = x[ch] * gains[mode];
                    stepHighCut (y);
                }
            }

            // The final ±30 bound; without it the unnamed modes would pass about 3.16 x 30 from
            // full-scale input.
            for (int ch = 0; ch < 2; ++ch)
                frame[ch] = clampTo (y[ch], -30.0f, 30.0f);

            return { frame[0], frame[1] };
        }

    private:
        // One first-order section: y = b0 x + b1 x1 + a1 y1, with the feedback term added, not
        // subtracted.
        struct FirstOrder
        {
            float b0 = 0, b1 = 0, a1 = 0, y1 = 0, x1 = 0;
        };

        // Coefficients are shared by both channels and histories are per channel; a0 is left
        // unnormalised and divided out in stepBiquad.
        struct Biquad
        {
            float b0 = 0, b1 = 0, b2 = 0, a0 = 0, a1 = 0, a2 = 0;
            float x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
        };

        // A NaN fails both comparisons and comes back unchanged.
        static float clampTo (float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

        // Bilinear high-pass with k = 2 fs and wc in radians per second. b0 + b1 = 0, so the DC
        // gain is exactly zero, and the filter's x1/y1 history is left untouched.
        static void designHighPass (FirstOrder& f, float fs, float wc)
        {
            const float k = 2.0f * fs;
            const float r = 1.0f / (k + wc);
            f.b0 = k * r;
            f.b1 = -(k * r);
            f.a1 = (k - wc) * r;
        }

        static float stepFirstOrder (FirstOrder& f, float x)
        {
            // The grouping of this sum fixes the float rounding order the processor must
            // reproduce.
            const float y = (f.b1 * f.x1 + f.b0 * x) + f.a1 * f.y1;
            f.x1 = x;
            f.y1 = y;
            return y;
        }

        static void designPeaking (Biquad& f, float fs, float gainDb)
        {
            // amp = 10^(gainDb / 40), so 0 dB gives amp 1 and a flat response.
            const float amp = std::pow (10.0f, gainDb * 0.025f);
            const float w0 = 62.83186f / fs;
            const float s = std::sin (w0);
            const float cs = std::cos (w0);
            float alpha = std::sinh ((w0 * 1.732868f) / s) * s;
            // alpha is capped at 1.5; the negated comparison also replaces NaN with 1.5.
            if (! (alpha <= 1.5f))
                alpha = 1.5f;
            f.b0 = alpha * amp + 1.0f;
            f.b2 = 1.0f - alpha * amp;
            f.a0 = alpha / amp + 1.0f;
            f.a2 = 1.0f - alpha / amp;
            f.b1 = -2.0f * cs;
            f.a1 = -2.0f * cs;
        }

        static void stepBiquad (Biquad& f, float* x)
        {
            // Both outputs are computed before any history moves, and each result replaces its
            // input in place.
            float out[2];
            for (int ch = 0; ch < 2; ++ch)
            {
                const float gn = 1.0f / f.a0;
                out[ch] = (gn * f.b1) * f.x1[ch] + (gn * f.b0) * x[ch] + (gn * f.b2) * f.x2[ch] -
                          (gn * f.a1) * f.y1[ch] - (gn * f.a2) * f.y2[ch];
            }
            for (int ch = 0; ch < 2; ++ch)
            {
                f.x2[ch] = f.x1[ch];
                f.x1[ch] = x[ch];
                f.y2[ch] = f.y1[ch];
                f.y1[ch] = out[ch];
                x[ch] = out[ch];
            }
        }

        void stepHighCut (float* y)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                // One-pole low-pass per channel; highC 1 passes y exactly, highC 0 freezes highY.
                highY[ch] = highK * highY[ch] + highC * y[ch];
                y[ch] = highY[ch];
            }
        }

        // The ring is shared by modes 11 and 12, so samples written in one mode are read by the
        // other. Each call writes both channels, advances writeIndex with wraparound and reads
        // back with linear interpolation.
        void delayLine (const float* write, float modulation, float* out)
        {
            for (int ch = 0; ch < 2; ++ch)
                ring[ch][(size_t) writeIndex] = write[ch];

            writeIndex = writeIndex + 1 >= 32768 ? 0 : writeIndex + 1;

            // Modulation stretches or shrinks the length around delayScale. A length below 1, or
            // NaN, becomes 1, and lengths above 32765 are capped there.
            float length = (modulation * depth + 1.0f) * delayScale;
            if (! (length >= 1.0f))
                length = 1.0f;
            if (length > 32765.0f)
                length = 32765.0f;

            const int n = (int) length;
            const float f = length - (float) n;
            // writeIndex has already advanced, so i0 is the sample written n - 1 calls ago. Length
            // 1 reads the sample just written; delayScale 1024 with depth 0 gives n = 1024, f = 0
            // and a 1023-sample delay.
            const int i0 = (writeIndex - n + 32768) % 32768;
            const int i1 = (writeIndex - n - 1 + 32768) % 32768;

            for (int ch = 0; ch < 2; ++ch)
                out[ch] = f * ring[ch][(size_t) i1] + (1.0f - f) * ring[ch][(size_t) i0];
        }

        float shapeOneChannel (int ch, float x)
        {
            switch (mode)
            {
                case 4:
                    // Amount 0 makes the atan argument 0, so this mode falls silent.
                    return std::atan ((a3 * x) * 1024.0f) * (0.1f / (0.1f + a));
                case 5:
                    // Crossfades a signed square root with the input; amount 0 leaves x, so only
                    // the mode gain of 1.12 remains.
                    return ((std::sqrt (std::fabs (x)) * (x < 0.0f ? -1.0f : 1.0f)) * a) + ((1.0f - a) * x);
                case 6:
                    // Full-wave rectifier bounded to [0, 1] ahead of the DC blocker that the
                    // integrating modes and mode 14 also use.
                    return stepFirstOrder (dc[ch], clampTo (std::fabs (40.0f * x) * a3, -1.0f, 1.0f));
                case 7:
                {
                    float t = (a3 * x) * 16.0f + 1.0f;
                    if (t < 0.1f)
                        t = 0.1f;
                    // With a3 x at or below -0.9 / 16, t floors at 0.1, so 1 / t - 1 = 9 is
                    // limited to 0.6. Large positive values approach -1 and are limited to -0.6.
                    return clampTo (1.0f / t - 1.0f, -0.6f, 0.6f);
                }
                case 8:
                {
                    // With the atan near ±π/2 and amount 1, the term is ±0.5712, giving 0.4 /
                    // 1.5712 - 0.4 = -0.14542 or 0.4 / 0.4288 - 0.4 = 0.53285.
                    float t = (std::atan ((a3 * x) * 1024.0f) * a) * ((0.1f / (a + 0.1f)) * 4.0f) + 1.0f;
                    if (t < 0.1f)
                        t = 0.1f;
                    return 0.4f / t - 0.4f;
                }
                case 9:
                {
                    // A leaky integrator of the shaped difference, using the state and previous
                    // that modes 1 to 3 and 12 also use. A rising input makes d negative and
                    // drives state toward -10, and with amount 0 state only decays by leak on each
                    // sample.
                    const float d = previous[ch] - x;
                    const float s =
                        ((std::atan ((d * a3) * 2048.0f) * (0.1f / (0.1f + a))) + state[ch]) * leak;
                    state[ch] = clampTo (s, -10.0f, 10.0f);
                    previous[ch] = x;
                    return state[ch] * (0.06f / (a + 0.2f));
                }
                case 10:
                    // The argument is unbounded but the output stays within ±1.
                    return std::sin ((200.0f * x) * a3);
                case 14:
                {
                    // x² makes the argument non-negative, so the sine runs from 0 to 1 before
                    // doubling and DC blocking.
                    const float v = clampTo ((x * x) * (a3 * 20.0f), -1.5707964f, 1.5707964f);
                    return stepFirstOrder (dc[ch], 2.0f * std::sin (v));
                }
                default:
                    return x;
            }
        }

        // mode is 0 until the first update. rateInUse starts at 96000 and keeps it until a host
        // rate within range arrives.
        int mode = 0, factor = 1;
        double rateInUse = 96000.0;
        float g = 0, a = 0, a3 = 0, depth = 0, delayScale = 0, cannonLevel = 0, slew = 0, leak = 0;
        float highC = 0, highK = 0, highY[2] = {};
        FirstOrder dc[2], low[2];
        Biquad pre, post;
        // frame, previous and state are shared by every mode and never reset by update, which is
        // what the mode-change tests rely on.
        float frame[2] = {}, previous[2] = {}, state[2] = {};
        // Two ring buffers of 32768 samples; writeIndex stays in [0, 32767].
        std::vector<float> ring[2] { std::vector<float> (32768), std::vector<float> (32768) };
        int writeIndex = 0;
    };

    //==============================================================================
    /** A short fixed stereo signal: two tones, a burst of larger swings, a held value and silence. */
    std::vector<std::array<float, 2>> makeGoldenSignal()
    {
        std::vector<std::array<float, 2>> signal;
        // 600 samples at a nominal 48 kHz. Samples 200 to 259 swing past the clamps, 400 to 449
        // hold a constant for the DC blockers, and from 520 on the signal is silent.
        for (int n = 0; n < 600; ++n)
        {
            double left = 0.6 * std::sin (2.0 * pi * 220.0 * n / 48000.0) +
                          0.2 * std::sin (2.0 * pi * 3170.0 * n / 48000.0);
            double right = 0.5 * std::sin (2.0 * pi * 97.0 * n / 48000.0 + 1.0) -
                           0.3 * std::sin (2.0 * pi * 5333.0 * n / 48000.0);

            if (n >= 200 && n < 260)
            {
                left *= 8.0;
                right = (n % 2 == 0) ? 4.0 : -6.0;
            }
            if (n >= 400 && n < 450)
                left = right = -0.9;
            if (n >= 520)
                left = right = 0.0;

            signal.push_back ({ (float) left, (float) right });
        }
        return signal;
    }

    /** Runs processor and reference side by side and reports the first sample where they part. */
    void expectSameOutput (MainAudioProcessor& processor,
                           ReferenceDistortion& reference,
                           const std::vector<std::array<float, 2>>& signal)
    {
        for (size_t n = 0; n < signal.size(); ++n)
        {
            // ASSERT_EQ stops at the first mismatch, so a failure names the earliest sample where
            // the two diverge.
            const auto actual = processor.processSample ({ signal[n][0], signal[n][1] });
            const auto expected = reference.step (signal[n][0], signal[n][1]);

            ASSERT_EQ (actual.left, expected[0]) << "left, sample " << n;
            ASSERT_EQ (actual.right, expected[1]) << "right, sample " << n;
        }
    }

    // Feeds the same value to both channels and returns only the last left output.
    float runMono (MainAudioProcessor& processor, float input, int samples)
    {
        float out = 0.0f;
        for (int n = 0; n < samples; ++n)
            out = processor.processSample ({ input, input }).left;
        return out;
    }
} // namespace

//==============================================================================
TEST (Waveshaper, EveryModeMatchesAPlainReferenceBitForBit)
{
    struct Setting
    {
        const char* name;
        SignalPathSettings settings;
        double hostRate;
    };

    // The settings fields are in positional order, with modeIndex third; each case replaces it in
    // turn.
    const Setting settings[] = {
        { "defaults", {}, 48000.0 },
        { "hot, low cut up, high cut down, 4x", { 0.9f, 0.9f, 0, 0.3f, 0.8f, 0.6f, 2 }, 44100.0 },
        // A "High cut" of 0.35 gives another slew step if the value skips its trip through 1 - h.
        { "gentle, 2x", { 0.4f, 0.12f, 0, 0.1f, 0.25f, 0.35f, 1 }, 96000.0 },
    };

    const auto signal = makeGoldenSignal();

    for (const auto& setting : settings)
    {
        // Twenty indices cover the 14 named modes and six unnamed ones. A fresh processor and
        // reference are built for each, so no state leaks between cases.
        for (int modeIndex = 0; modeIndex < 20; ++modeIndex)
        {
            SCOPED_TRACE (testing::Message()
                          << setting.name << ", mode " << (modeIndex < 14 ? modeNames[modeIndex] : "unnamed")
                          << " (index " << modeIndex << ")");

            auto s = setting.settings;
            s.modeIndex = modeIndex;

            MainAudioProcessor processor;
            ReferenceDistortion reference;
            applySettings (processor, s, setting.hostRate);
            reference.update (s, setting.hostRate);

            expectSameOutput (processor, reference, signal);
        }
    }
}

TEST (Waveshaper, ModeChangesCarryTheSharedStateOver)
{
    // Each switch hands over the integrators, the previous samples, the ring buffers and the
    // frozen filter histories; the reference keeps them the same way.
    const int sequence[] = { 10, 11, 8, 0, 9, 7, 12, 1, 5, 13, 2, 3, 11, 10, 4, 6, 15, 0 };

    MainAudioProcessor processor;
    ReferenceDistortion reference;
    const auto signal = makeGoldenSignal();

    SignalPathSettings s { 0.8f, 0.7f, 0, 0.2f, 0.7f, 0.8f, 0 };

    for (const int modeIndex : sequence)
    {
        SCOPED_TRACE (testing::Message() << "into mode index " << modeIndex);

        s.modeIndex = modeIndex;
        applySettings (processor, s);
        reference.update (s, 48000.0);
        expectSameOutput (processor, reference, { signal.begin() + 180, signal.begin() + 300 });
    }
}

TEST (Waveshaper, StateHandedOverBetweenModes)
{
    MainAudioProcessor processor;
    const SignalPathProbe probe (processor);

    // A rising ramp winds the "Rusty" integrator down to its limit of -10 ...
    applySettings (processor, { 1.0f, 1.0f, 8, 0.0f, 0.5f, 1.0f, 0 });
    // The left input ramps from 0 to 2.99 while the right stays at 0.
    for (int n = 0; n < 300; ++n)
        processor.processSample ({ 0.01f * (float) n, 0.0f });
    EXPECT_EQ (probe.stateLeft(), -10.0f);

    // ... which "Red crust" takes over and limits to -1 after its first increment.
    applySettings (processor, { 1.0f, 0.5f, 0, 0.0f, 0.5f, 1.0f, 0 });
    processor.processSample ({ 0.0f, 0.0f });
    EXPECT_EQ (probe.stateLeft(), -1.0f);

    // "Crunch" and "Shatter" read one ring buffer: what "Crunch" wrote comes out of "Shatter".
    MainAudioProcessor delays;
    // With amount 0 the delay depth is 0, so the impulse written at sample 0 comes out 1023
    // samples later, the quality-0 delay measured in CrunchAndShatterDelayLengths.
    applySettings (delays, { 0.68f, 0.0f, 10, 0.0f, 0.5f, 1.0f, 0 });
    delays.processSample ({ 1.0f, 1.0f });
    for (int n = 1; n < 1000; ++n)
        delays.processSample ({ 0.0f, 0.0f });

    applySettings (delays, { 0.68f, 0.0f, 11, 0.0f, 0.5f, 1.0f, 0 });
    const SignalPathProbe delayProbe (delays);
    float largest = 0.0f;
    for (int n = 1000; n < 1030; ++n)
    {
        delays.processSample ({ 0.0f, 0.0f });
        if (n == 1023)
            largest = delayProbe.stateLeft();
    }
    // The value expected is the low cut's first output for an input of 1.
    EXPECT_FLOAT_EQ (largest, delayProbe.lowCutLeft().b0 * delayProbe.inputGainFactor());
}

TEST (Waveshaper, FiltersOfModesNotRunningKeepTheirHistories)
{
    MainAudioProcessor processor;
    const SignalPathProbe probe (processor);

    applySettings (processor, { 0.9f, 0.6f, 13, 0.0f, 0.5f, 0.5f, 0 }); // "Halberd" runs the DC blocker
    runMono (processor, 0.7f, 50);
    const auto dcBlocker = probe.dcBlockerLeft();
    const auto biquad = probe.cannonPreFilter();

    applySettings (processor,
                   { 0.9f, 0.6f, 7, 0.0f, 0.5f, 0.5f, 0 }); // "Bruises": no DC blocker, no high cut
    const auto highCut = probe.highCut();
    runMono (processor, -0.4f, 50);

    EXPECT_EQ (probe.dcBlockerLeft().x1, dcBlocker.x1);
    EXPECT_EQ (probe.dcBlockerLeft().y1, dcBlocker.y1);
    EXPECT_EQ (probe.highCut().yL, highCut.yL);
    EXPECT_EQ (probe.cannonPreFilter().y1L, biquad.y1L);
    // Neither mode touched the delay line, so the write index is still at its start.
    EXPECT_EQ (probe.delayWriteIndex(), 0);
}

//==============================================================================
TEST (Waveshaper, AmountZero)
{
    enum class Expect
    {
        silence,
        passThrough,
        heldState,
        leakingState,
    };

    struct Case
    {
        int modeIndex;
        Expect expect;
    };

    // Every case keeps high cut at 1, so the high cut stage passes its input unchanged.
    const auto settingsFor = [] (int modeIndex, float amount) {
        return SignalPathSettings { 0.8f, amount, modeIndex, 0.2f, 0.5f, 1.0f, 0 };
    };

    // Silence covers the modes whose shaper returns 0 at amount 0. Pass-through is mode index 4,
    // whose crossfade leaves the input. Held state covers the first three integrating modes, whose
    // increment is 0; leaking state is mode index 8, whose integrator only decays.
    for (const auto& c :
         { Case { 3, Expect::silence }, Case { 5, Expect::silence }, Case { 6, Expect::silence },
           Case { 7, Expect::silence }, Case { 9, Expect::silence }, Case { 12, Expect::silence },
           Case { 13, Expect::silence }, Case { 4, Expect::passThrough }, Case { 0, Expect::heldState },
           Case { 1, Expect::heldState }, Case { 2, Expect::heldState }, Case { 8, Expect::leakingState } })
    {
        SCOPED_TRACE (modeNames[c.modeIndex]);

        MainAudioProcessor processor;
        const SignalPathProbe probe (processor);
        const auto signal = makeGoldenSignal();

        if (c.expect == Expect::silence)
        {
            applySettings (processor, settingsFor (c.modeIndex, 0.0f));
            for (const auto& s : signal)
                ASSERT_EQ (processor.processSample ({ s[0], s[1] }).left, 0.0f);
        }
        else if (c.expect == Expect::passThrough)
        {
            // The same path as an unnamed step, then the mode's own gain.
            MainAudioProcessor plain;
            applySettings (processor, settingsFor (c.modeIndex, 0.0f));
            // Index 15 is an unnamed mode with gain 1, so scaling it by 1.12 should reproduce
            // index 4.
            applySettings (plain, settingsFor (15, 0.0f));
            for (const auto& s : signal)
            {
                const auto expected = plain.processSample ({ s[0], s[1] }).right * 1.12f;
                ASSERT_EQ (processor.processSample ({ s[0], s[1] }).right, expected);
            }
        }
        else
        {
            applySettings (processor, settingsFor (c.modeIndex, 0.8f));
            for (const auto& s : signal)
                processor.processSample ({ s[0], s[1] });

            // Amount drops to 0 without rebuilding the processor, so the state built up at 0.8
            // carries over.
            applySettings (processor, settingsFor (c.modeIndex, 0.0f));
            const float heldState = probe.stateLeft();
            ASSERT_NE (heldState, 0.0f);

            float out = 0.0f;
            for (int n = 0; n < 48000; ++n)
            {
                const float before = probe.stateLeft();
                // The left channel cycles through the golden signal for one second while the right
                // stays silent.
                out = processor.processSample ({ signal[(size_t) n % signal.size()][0], 0.0f }).left;

                if (c.expect == Expect::heldState)
                    ASSERT_EQ (probe.stateLeft(), heldState) << "sample " << n;
                else
                    ASSERT_EQ (probe.stateLeft(), before * probe.leak()) << "sample " << n;
            }

            // The DC blocker removes the held constant; the leaking state dies away.
            EXPECT_LT (std::abs (out), 1.0e-4f);
        }
    }
}

TEST (Waveshaper, BattleAxeRectifiesAndSaturatesAtExactlyOne)
{
    MainAudioProcessor processor;
    const SignalPathProbe probe (processor);
    applySettings (processor, { 0.7f, 0.5f, 5, 0.0f, 0.5f, 1.0f, 0 });

    bool saturated = false;
    for (const auto& s : makeGoldenSignal())
    {
        processor.processSample ({ s[0], s[1] });

        // The DC blocker's last input is the rectifier's output.
        const float rectified = probe.dcBlockerLeft().x1;
        // Recomputes the rectifier's drive from the low cut's last output; from a drive of 1
        // upward the bound must hold exactly.
        const float drive = std::abs (40.0f * probe.lowCutLeft().y1) * probe.amountCubed();
        ASSERT_GE (rectified, 0.0f);
        ASSERT_LE (rectified, 1.0f);

        if (drive >= 1.0f)
        {
            ASSERT_EQ (rectified, 1.0f);
            saturated = true;
        }
    }
    EXPECT_TRUE (saturated);
}

TEST (Waveshaper, ScarredLimitsAtPointSixOnceTheDenominatorHitsItsFloor)
{
    struct Case
    {
        float input, amount;
        float expectedShape;
    };

    // a3 x <= -0.9 / 16 floors t at 0.1: 1 / 0.1 - 1 = 9, limited to 0.6. Large positive
    // values give 1 / t - 1 close to -1, limited to -0.6.
    for (const auto& c :
         { Case { -1.0f, 1.0f, 0.6f }, Case { -0.2f, 0.7f, 0.6f }, Case { 5.0f, 1.0f, -0.6f } })
    {
        SCOPED_TRACE (testing::Message() << "input " << c.input << ", amount " << c.amount);

        MainAudioProcessor processor;
        applySettings (processor, { 1.0f, c.amount, 6, 0.0f, 0.5f, 1.0f, 0 });

        // Mode index 6 has a gain of 2, and the high cut is open, so the limited shape doubles on
        // the first sample.
        EXPECT_EQ (processor.processSample ({ c.input, c.input }).left, c.expectedShape * 2.0f);
    }
}

TEST (Waveshaper, BruisesSlewsAtTheStepSetByHighCut)
{
    // Driven hard at 768 kHz, the low cut holds a step for long enough to watch the limiter
    // travel the shaper's whole output range: with atan near +-pi/2 and amount 1 the shaper
    // gives 0.4 / (1 +- 0.5712) - 0.4, that is -0.14542 and 0.53285.
    MainAudioProcessor processor;
    const SignalPathProbe probe (processor);
    // Quality 4 oversamples 16x, and high cut 0 sets the slew step to its minimum of 0.0002.
    applySettings (processor, { 1.0f, 1.0f, 7, 0.0f, 0.5f, 0.0f, 4 });
    ASSERT_EQ (probe.slewStep(), 0.0002f);

    const auto highCutBefore = probe.highCut();

    struct Leg
    {
        float input, target;
        int samples;
    };

    float previous = 0.0f;
    for (const auto& leg : { Leg { 10.0f, -0.14542f, 2000 }, Leg { -10.0f, 0.53285f, 5000 } })
    {
        SCOPED_TRACE (testing::Message() << "towards " << leg.target);

        const float start = previous;
        int fullSteps = 0;

        for (int n = 0; n < leg.samples; ++n)
        {
            const float out = processor.processSample ({ leg.input, leg.input }).left;
            const float change = std::abs (out - previous);
            ASSERT_LE (change, 0.0002f + 1.0e-6f) << "sample " << n;
            if (change > 0.00019f)
                ++fullSteps;
            previous = out;
        }

        EXPECT_NEAR (previous, leg.target, 0.001);
        // The count of full-size steps should match the distance over 0.0002 to within 5.
        EXPECT_NEAR (fullSteps, std::abs (leg.target - start) / 0.0002, 5.0); // a jump of 1 would take 5,000
    }

    // This mode skips the high cut, so its history must not move.
    EXPECT_EQ (probe.highCut().yL, highCutBefore.yL);

    // At the top of "High cut" the step is larger than any jump: the limiter follows at once.
    applySettings (processor, { 1.0f, 1.0f, 7, 0.0f, 0.5f, 1.0f, 4 });
    EXPECT_NEAR (processor.processSample ({ 10.0f, 10.0f }).left, -0.14542, 0.001);
}

TEST (Waveshaper, CrunchAndShatterDelayLengths)
{
    struct Case
    {
        int modeIndex, qualityIndex;
        float amount, input;
        int expectedDelay;
    };

    // Amount 0 gives delayScale - 1 samples; the longest read is 32,764 samples back; a
    // modulation that pulls the length below 1 reads the sample just written.
    for (const auto& c : { Case { 10, 0, 0.0f, 1.0f, 1023 },
                           Case { 11, 0, 0.0f, 1.0f, 1023 },
                           Case { 10, 1, 0.0f, 1.0f, 2047 },
                           Case { 10, 5, 0.0f, 1.0f, 32764 },
                           Case { 11, 5, 0.0f, 0.2f, 32764 },
                           Case { 10, 0, 1.0f, -5.0f, 0 } })
    {
        SCOPED_TRACE (testing::Message()
                      << modeNames[c.modeIndex] << ", quality " << c.qualityIndex << ", amount " << c.amount);

        MainAudioProcessor processor;
        const SignalPathProbe probe (processor);
        applySettings (processor, { 0.68f, c.amount, c.modeIndex, 0.0f, 0.5f, 1.0f, c.qualityIndex });

        // The first sample written is the low cut's first output; "Crunch" then applies its
        // gain (the high cut is open), "Shatter" keeps the delayed sample as its state.
        const float written = probe.lowCutLeft().b0 * (probe.inputGainFactor() * c.input);
        const bool crunch = c.modeIndex == 10;

        int firstHeard = -1;
        float heard = 0.0f;
        // The loop stops at the first nonzero delayed sample, or after the expected delay.
        for (int n = 0; n <= c.expectedDelay && firstHeard < 0; ++n)
        {
            const float in = n == 0 ? c.input : 0.0f;
            const float out = processor.processSample ({ in, in }).left;
            const float delayed = crunch ? out : probe.stateLeft();

            if (delayed != 0.0f)
            {
                firstHeard = n;
                heard = delayed;
            }
        }

        EXPECT_EQ (firstHeard, c.expectedDelay);
        // Before the first sample arrives everything downstream has seen only zeros.
        const float expected =
            crunch ? probe.highCut().k * 0.0f + probe.highCut().c * (written * 1.78f) : written;
        EXPECT_EQ (heard, expected);
        // One write per sample from index 0, so after expectedDelay + 1 calls the index is there
        // modulo the ring size; 32764 gives 32765.
        EXPECT_EQ (probe.delayWriteIndex(), (c.expectedDelay + 1) % 32768);
    }
}

TEST (Waveshaper, UnnamedStepsAreGainThroughTheTwoFilters)
{
    for (int modeIndex = 14; modeIndex < 20; ++modeIndex)
    {
        SCOPED_TRACE (testing::Message() << "mode index " << modeIndex);

        MainAudioProcessor processor;
        const SignalPathProbe probe (processor);
        applySettings (processor, { 0.9f, 0.8f, modeIndex, 0.5f, 0.5f, 0.3f, 0 });

        // Copies of the processor's own filters after setup, run here on the same input to predict
        // its output.
        auto lowCut = probe.lowCutLeft();
        auto highCut = probe.highCut();

        for (const auto& s : makeGoldenSignal())
        {
            float left = lowCut.process (probe.inputGainFactor() * s[0]);
            float right = 0.0f;
            highCut.processStereo (left, right);

            ASSERT_EQ (processor.processSample ({ s[0], 0.0f }).left, left);
        }
    }
}

TEST (Waveshaper, OutputStaysWithinThirtyUnderExtremeInput)
{
    for (int modeIndex = 0; modeIndex < 20; ++modeIndex)
    {
        SCOPED_TRACE (testing::Message() << "mode index " << modeIndex);

        MainAudioProcessor processor;
        applySettings (processor, { 1.0f, 1.0f, modeIndex, 1.0f, 1.0f, 1.0f, 0 });

        float largest = 0.0f;
        for (int n = 0; n < 4000; ++n)
        {
            // Full-scale square waves at two rates, as the block loop's input limits allow.
            const float left = (n / 3) % 2 == 0 ? 20.0f : -30.0f;
            const float right = (n / 50) % 2 == 0 ? 20.0f : -20.0f;
            const auto out = processor.processSample ({ left, right });

            ASSERT_TRUE (std::isfinite (out.left) && std::isfinite (out.right)) << "sample " << n;
            largest = std::max ({ largest, std::abs (out.left), std::abs (out.right) });
        }

        EXPECT_LE (largest, 30.0f);
        // The unnamed modes have no shaper to bound them, so only the final clamp holds them at
        // exactly 30.
        if (modeIndex >= 14)
        {
            EXPECT_EQ (largest, 30.0f); // 3.16 x 30 would come through unlimited
        }
    }
}

//==============================================================================
namespace
{
    /** One second of a 110 Hz sine at half scale on both sides, through processBlock in 512-sample blocks. */
    std::vector<float> renderSine (const SignalPathSettings& settings)
    {
        MainAudioProcessor processor;
        // 96 blocks of 512 samples give 49152 samples, more than the 32768 that the FFT reads.
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        applySettings (processor, settings);

        std::vector<float> output;
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        for (int block = 0; block < 96; ++block)
        {
            for (int n = 0; n < 512; ++n)
            {
                const auto x = (float) (0.5 * std::sin (2.0 * pi * 110.0 * (block * 512 + n) / 48000.0));
                buffer.setSample (0, n, x);
                buffer.setSample (1, n, x);
            }

            processor.processBlock (buffer, midi);
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
        }
        return output;
    }

    /** Energy above 2 kHz of the last 32,768 samples, Hann-windowed, in dB. */
    double energyAboveTwoKilohertz (const std::vector<float>& signal)
    {
        constexpr int order = 15, size = 1 << order;
        // Twice the FFT size, as the frequency-only transform needs that much working space.
        std::vector<float> data (2 * size, 0.0f);
        const auto offset = signal.size() - size;

        for (int n = 0; n < size; ++n)
            data[(size_t) n] =
                signal[offset + (size_t) n] * (float) (0.5 - 0.5 * std::cos (2.0 * pi * n / size));

        juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (data.data());

        // Starting from 1e-30 keeps the logarithm finite when the band is silent.
        double energy = 1.0e-30;
        // First bin at or above 2 kHz: ceil(2000 x 32768 / 48000) = 1366, up to the Nyquist bin
        // 16384.
        for (int bin = (int) std::ceil (2000.0 * size / 48000.0); bin <= size / 2; ++bin)
            energy += (double) data[(size_t) bin] * data[(size_t) bin];
        return 10.0 * std::log10 (energy);
    }
} // namespace

TEST (Listening, EveryNamedModeSoundsOnAPlainSine)
{
    for (int modeIndex = 0; modeIndex < 14; ++modeIndex)
    {
        SCOPED_TRACE (modeNames[modeIndex]);

        SignalPathSettings settings;
        settings.modeIndex = modeIndex;
        const auto output = renderSine (settings);

        double energy = 0.0;
        float largest = 0.0f;
        for (const auto y : output)
        {
            ASSERT_TRUE (std::isfinite (y));
            energy += (double) y * y;
            largest = std::max (largest, std::abs (y));
        }

        // RMS above 0.01, that is above -40 dB full scale.
        EXPECT_GT (std::sqrt (energy / (double) output.size()), 0.01); // above -40 dB
        EXPECT_LE (largest, 30.0f);
    }
}

TEST (Listening, HighCutAt200HzTakesAtLeast15DecibelsAboveTwoKilohertz)
{
    for (int modeIndex = 0; modeIndex < 14; ++modeIndex)
    {
        SCOPED_TRACE (modeNames[modeIndex]);

        // Driven hard enough that every mode has harmonics far above the float noise floor.
        SignalPathSettings open { 1.0f, 0.8f, modeIndex, 0.0f, 0.5f, 1.0f, 0 };
        auto closed = open;
        // High cut 0 moves the corner to 200 Hz, while every other setting stays the same as the
        // open case.
        closed.highCut = 0.0f;

        const auto openEnergy = energyAboveTwoKilohertz (renderSine (open));
        const auto closedEnergy = energyAboveTwoKilohertz (renderSine (closed));

        EXPECT_LE (closedEnergy, openEnergy - 15.0)
            << "open " << openEnergy << " dB, closed " << closedEnergy << " dB";
    }
}
