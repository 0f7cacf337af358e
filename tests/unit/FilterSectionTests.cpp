/*
 * Tests three filter sections against their design formulas and step equations. FirstOrderFilter's
 * high-pass coefficients are compared with the bilinear transform, OnePoleLowPass's coefficient
 * with four times the cut-off over the rate, and StereoBiquad's peaking design is split back into
 * alpha and amplitude by shapeOf. measureGainDecibels drives each section with a steady sine to
 * check its response. Reference loops replay each step equation in the same float order, so
 * results can be compared bit for bit. A final test redesigns all three sections after they have
 * run and checks that only the coefficients change.
 */
#include "processor/FirstOrderFilter.h"
#include "processor/OnePoleLowPass.h"
#include "processor/StereoBiquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** A fixed, busy test signal: no two consecutive samples alike, several magnitudes. */
    std::vector<float> makeTestSignal (int length, double seed)
    {
        // The seed sets both the phase of the slow sine and the frequency of the fast one, so each
        // seed gives a different but repeatable signal; the n % 7 term adds small steps.
        std::vector<float> signal;
        for (int n = 0; n < length; ++n)
            signal.push_back ((float) (0.7 * std::sin (0.031 * n + seed) + 0.25 * std::sin (0.77 * n * seed) +
                                       0.01 * (n % 7)));
        return signal;
    }

    /** Gain in dB of a steady sine at the given frequency, measured over the second half of the run. */
    double measureGainDecibels (const std::function<float (float)>& process, double frequency,
                                double sampleRate, int length)
    {
        // Only the second half is counted, so the filter's start-up transient has died down. Each
        // test picks a length whose second half holds a whole number of cycles. For example, 30 Hz
        // over 96000 samples at 48 kHz gives 48000 counted samples, which is 30 cycles.
        double inputEnergy = 0.0, outputEnergy = 0.0;
        for (int n = 0; n < length; ++n)
        {
            const auto x = (float) std::sin (2.0 * pi * frequency * n / sampleRate);
            const auto y = process (x);
            if (n >= length / 2)
            {
                inputEnergy += (double) x * x;
                outputEnergy += (double) y * y;
            }
        }
        // The energy ratio is the power gain: output at 1/√2 of the input amplitude gives
        // 10·log10(0.5) = −3.01 dB. A frequency that makes every input sample zero, such as 0 Hz,
        // gives 0/0 here.
        return 10.0 * std::log10 (outputEnergy / inputEnergy);
    }

    /** Recovers alpha and A of a peaking design from b0 = alpha A + 1 and a0 = alpha / A + 1. */
    struct PeakingShape
    {
        double alpha, amplitude;
    };

    PeakingShape shapeOf (const StereoBiquad& filter)
    {
        // Multiplying (b0 − 1)(a0 − 1) gives alpha², and dividing gives A². At 0 dB, A = 1, so
        // both terms equal alpha.
        const double alphaTimesA = (double) filter.b0 - 1.0;
        const double alphaOverA = (double) filter.a0 - 1.0;
        return { std::sqrt (alphaTimesA * alphaOverA), std::sqrt (alphaTimesA / alphaOverA) };
    }
} // namespace

//==============================================================================
TEST (FirstOrderFilter, HighPassDesignIsTheBilinearTransformWithoutPrewarping)
{
    struct Case
    {
        float sampleRate, angularCutoff;
    };

    // The 30 Hz DC blocker at 48 kHz and at 32 x 48 kHz, the lowest and highest low cut.
    for (const auto& c : { Case { 48000.0f, 188.49557f },
                           Case { 1536000.0f, 188.49557f },
                           Case { 48000.0f, 125.66372f },
                           Case { 48000.0f, 12566.372f } })
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, wc " << c.angularCutoff);

        FirstOrderFilter filter;
        filter.setHighPassCoefficients (c.sampleRate, c.angularCutoff);

        // k = 2·fs is the bilinear substitution with no prewarp. At 48 kHz with wc = 2π·30 =
        // 188.49557, k = 96000, so b0 = 96000/96188.5 ≈ 0.99804 and a1 = 95811.5/96188.5 ≈
        // 0.99608.
        const double k = 2.0 * c.sampleRate;
        EXPECT_NEAR (filter.b0, k / (k + c.angularCutoff), 2.0e-7);
        // b1 = −b0 puts a zero at DC, which is why a constant input decays to nothing below.
        EXPECT_EQ (filter.b1, -filter.b0);
        EXPECT_NEAR (filter.a1, (k - c.angularCutoff) / (k + c.angularCutoff), 2.0e-7);
        // k − wc < k for any positive wc, so the pole always sits just inside the zero's gain.
        EXPECT_LT (filter.a1, filter.b0);
        // A fresh filter starts with zero history, and the design call leaves it that way.
        EXPECT_EQ (filter.x1, 0.0f);
        EXPECT_EQ (filter.y1, 0.0f);
    }
}

TEST (FirstOrderFilter, DcBlockerCutsThirtyHertzByThreeDecibelsAndRemovesAConstant)
{
    FirstOrderFilter filter;
    filter.setHighPassCoefficients (48000.0f, 188.49557f);
    const auto process = [&filter] (float x) { return filter.process (x); };

    // At 30 Hz the warping of an unprewarped transform is negligible at 48 kHz, so the cut-off
    // still measures −3.01 dB within 0.05.
    EXPECT_NEAR (measureGainDecibels (process, 30.0, 48000.0, 96000), -3.01, 0.05);
    EXPECT_NEAR (measureGainDecibels (process, 1000.0, 48000.0, 9600), 0.0, 0.01);
    EXPECT_LT (measureGainDecibels (process, 3.0, 48000.0, 96000), -19.0);

    // A constant input of 1 must fall below 1e-3 within one second, because the zero at DC cancels
    // it and the pole near 0.996 lets the transient decay.
    float y = 0.0f;
    for (int n = 0; n < 48000; ++n)
        y = filter.process (1.0f);
    EXPECT_LT (std::abs (y), 1.0e-3f);
}

TEST (FirstOrderFilter, StepAddsTheFeedForwardTermsFirstAndKeepsItsHistory)
{
    FirstOrderFilter filter;
    filter.b0 = 0.91735f;
    filter.b1 = -0.6133f;
    filter.a1 = 0.7791f;

    // The test keeps its own history to replay the equation independently of the filter's stored
    // x1 and y1.
    float x1 = 0.0f, y1 = 0.0f;
    bool orderMatters = false;

    for (const auto x : makeTestSignal (200, 1.3))
    {
        // The feedback term is added with a plus sign, so a1 is stored with the sign that feedback
        // needs. The two feed-forward products are summed first.
        const float expected = (filter.b1 * x1 + filter.b0 * x) + filter.a1 * y1;
        // Float addition is not associative. Without at least one sample where the other grouping
        // rounds differently, the ASSERT_EQ could not tell the two orders apart.
        orderMatters = orderMatters || expected != filter.b1 * x1 + (filter.b0 * x + filter.a1 * y1);

        ASSERT_EQ (filter.process (x), expected);
        EXPECT_EQ (filter.x1, x);
        EXPECT_EQ (filter.y1, expected);
        x1 = x;
        y1 = expected;
    }

    EXPECT_TRUE (orderMatters) << "the signal must tell the two sums apart";
}

//==============================================================================
TEST (OnePoleLowPass, CoefficientIsFourTimesTheCutoffOverTheRateWithinZeroToOne)
{
    struct Case
    {
        float sampleRate, cutoff, expectedC;
    };

    const auto notANumber = std::numeric_limits<float>::quiet_NaN();

    // The coefficient is c = 4·cutoff/rate, clamped to [0, 1]. 200 Hz at 48 kHz gives 800/48000 =
    // 1/60; 12 kHz reaches exactly 1; 20 kHz would give 80000/48000 and is clamped to 1. Zero,
    // negative and NaN cut-offs all give 0.
    for (const auto& c : { Case { 48000.0f, 200.0f, 1.0f / 60.0f },
                           Case { 48000.0f, 2000.0f, 1.0f / 6.0f },
                           Case { 48000.0f, 12000.0f, 1.0f },
                           Case { 48000.0f, 20000.0f, 1.0f },
                           Case { 1536000.0f, 20000.0f, 80000.0f / 1536000.0f },
                           Case { 48000.0f, 0.0f, 0.0f },
                           Case { 48000.0f, -5.0f, 0.0f },
                           Case { 48000.0f, notANumber, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, cut-off " << c.cutoff);

        OnePoleLowPass filter;
        filter.setLowPassCoefficient (c.sampleRate, c.cutoff);

        EXPECT_FLOAT_EQ (filter.c, c.expectedC);
        // k is always exactly 1 − c, with no separate rounding path.
        EXPECT_EQ (filter.k, 1.0f - filter.c);
    }
}

TEST (OnePoleLowPass, StepsEachChannelOnItsOwnAndPassesEverythingAtTheTop)
{
    OnePoleLowPass open;
    open.setLowPassCoefficient (48000.0f, 20000.0f);
    // These stored outputs are seeded on purpose: with c = 1 and k = 0 they must have no effect on
    // the output.
    open.yL = 5.0f;
    open.yR = -3.0f;

    for (const auto x : makeTestSignal (64, 0.4))
    {
        float left = x, right = -2.0f * x;
        open.processStereo (left, right);
        ASSERT_EQ (left, x);
        ASSERT_EQ (right, -2.0f * x);
    }

    OnePoleLowPass filter;
    filter.setLowPassCoefficient (48000.0f, 200.0f);
    float expectedLeft = 0.0f, expectedRight = 0.0f;

    for (const auto x : makeTestSignal (64, 2.1))
    {
        // The right input stays zero, so its output must stay zero whatever the left channel does.
        // Any shared state would show up here.
        float left = x, right = 0.0f;
        filter.processStereo (left, right);

        // The reference uses the same order as the filter, k·y plus c·x, because floats must match
        // exactly.
        expectedLeft = filter.k * expectedLeft + filter.c * x;
        ASSERT_EQ (left, expectedLeft);
        ASSERT_EQ (right, expectedRight);
        EXPECT_EQ (filter.yL, left);
    }
}

//==============================================================================
TEST (StereoBiquad, PeakingDesignAt48kHz)
{
    // w0 is 2π·10 Hz over the sample rate, the centre of the peak that the boost test measures.
    const double w0 = 62.83186 / 48000.0;
    const double expectedAlpha = std::sinh (1.732868 * w0 / std::sin (w0)) * std::sin (w0); // about 3.59e-3

    struct Case
    {
        float gainDecibels;
        double expectedAmplitude;
    };

    // A = 10^(dB/40): 7.5 dB gives about 1.540 and 30 dB gives about 5.623. 0 dB gives A = 1, a
    // flat filter.
    for (const auto& c : { Case { 0.0f, 1.0 }, Case { 7.5f, std::pow (10.0, 7.5 / 40.0) },
                           Case { 30.0f, std::pow (10.0, 0.75) } })
    {
        SCOPED_TRACE (testing::Message() << c.gainDecibels << " dB");

        StereoBiquad filter;
        filter.setPeakingCoefficients (48000.0f, c.gainDecibels);
        const auto shape = shapeOf (filter);

        // The tolerance is relative because A spans a factor of more than five across the cases.
        EXPECT_NEAR (shape.amplitude, c.expectedAmplitude, 1.0e-4 * c.expectedAmplitude);
        EXPECT_NEAR (shape.alpha, expectedAlpha, 2.0e-7);
        EXPECT_NEAR (filter.b1, -2.0 * std::cos (w0), 2.0e-7);
        // Both a1 and b1 are −2·cos w0 in a peaking design, so they must be bit-identical.
        EXPECT_EQ (filter.a1, filter.b1);
        EXPECT_FLOAT_EQ (filter.b2, (float) (1.0 - shape.alpha * shape.amplitude));
        EXPECT_FLOAT_EQ (filter.a2, (float) (1.0 - shape.alpha / shape.amplitude));
    }
}

TEST (StereoBiquad, AlphaIsLimitedAtVeryLowRates)
{
    struct Case
    {
        float sampleRate;
        bool limited;
    };

    for (const auto& c :
         { Case { 100.0f, true }, Case { 110.0f, true }, Case { 130.0f, false }, Case { 200.0f, false } })
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz");

        StereoBiquad filter;
        filter.setPeakingCoefficients (c.sampleRate, 0.0f);

        const double w0 = 62.83186 / c.sampleRate;
        // At 100 Hz, w0 ≈ 0.628 gives alpha ≈ 1.83, which is clamped to 1.5. At 130 Hz alpha ≈
        // 1.37, which passes unchanged.
        const double alpha = std::sinh (1.732868 * w0 / std::sin (w0)) * std::sin (w0);
        // This checks the case table itself, so the table stays true if the formula's constants
        // change.
        EXPECT_EQ (alpha > 1.5, c.limited);
        // At 0 dB, A = 1, so b0 and a0 both reduce to 1 + alpha, with alpha after the limit.
        EXPECT_NEAR (filter.b0, 1.0 + std::min (alpha, 1.5), 1.0e-5);
        EXPECT_NEAR (filter.a0, 1.0 + std::min (alpha, 1.5), 1.0e-5);
    }
}

TEST (StereoBiquad, BoostsTenHertzByTheGainAndLeavesTheMidrange)
{
    struct Case
    {
        float gainDecibels;
        double frequency, expectedDecibels, tolerance;
    };

    // At 30 dB, 1000 Hz gets a wider tolerance than the other cases, since the broad peak's skirt
    // still lifts it a little.
    for (const auto& c : { Case { 30.0f, 10.0, 30.0, 0.1 },
                           Case { 30.0f, 1000.0, 0.0, 0.5 },
                           Case { 7.5f, 10.0, 7.5, 0.05 },
                           Case { 0.0f, 10.0, 0.0, 1.0e-3 },
                           Case { 0.0f, 3000.0, 0.0, 1.0e-3 } })
    {
        SCOPED_TRACE (testing::Message() << c.gainDecibels << " dB at " << c.frequency << " Hz");

        StereoBiquad filter;
        filter.setPeakingCoefficients (48000.0f, c.gainDecibels);

        // Only the left channel is measured. The right is fed silence, and its result is
        // discarded.
        const auto processLeft = [&filter] (float x)
        {
            float right = 0.0f;
            filter.processStereo (x, right);
            return x;
        };

        EXPECT_NEAR (measureGainDecibels (processLeft, c.frequency, 48000.0, 192000), c.expectedDecibels,
                     c.tolerance);
    }
}

TEST (StereoBiquad, StepDividesByA0EveryTimeAndKeepsTheChannelsApart)
{
    struct History
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

        float step (const StereoBiquad& f, float x0)
        {
            // The reference multiplies by 1/a0 each step. It sums in the order b1, b0, b2, then
            // subtracts a1 and a2, matching processStereo bit for bit.
            const float g = 1.0f / f.a0;
            const float y =
                (g * f.b1) * x1 + (g * f.b0) * x0 + (g * f.b2) * x2 - (g * f.a1) * y1 - (g * f.a2) * y2;
            // History shifts oldest first; swapping these assignments would lose x1 before it
            // becomes x2.
            x2 = x1;
            x1 = x0;
            y2 = y1;
            y1 = y;
            return y;
        }

        // What a filter that stored normalised coefficients would give.
        float normalisedStep (const StereoBiquad& f, float x0) const
        {
            return (f.b1 / f.a0) * x1 + (f.b0 / f.a0) * x0 + (f.b2 / f.a0) * x2 - (f.a1 / f.a0) * y1 -
                   (f.a2 / f.a0) * y2;
        }
    };

    StereoBiquad designed;
    designed.setPeakingCoefficients (48000.0f, 30.0f);

    // With this a0, every one of the five products g x coefficient rounds differently from
    // coefficient / a0.
    StereoBiquad arbitrary;
    arbitrary.b0 = 0.8137f;
    arbitrary.b1 = -0.7311f;
    arbitrary.b2 = 0.2113f;
    arbitrary.a0 = 1.4423f;
    arbitrary.a1 = -0.4917f;
    arbitrary.a2 = 0.2467f;

    for (auto* filter : { &designed, &arbitrary })
    {
        SCOPED_TRACE (filter == &designed ? "30 dB design" : "arbitrary coefficients");

        // Each channel gets its own reference history and a different signal, so any crossing
        // between channels breaks the match.
        History left, right;
        const auto leftInput = makeTestSignal (300, 0.9);
        const auto rightInput = makeTestSignal (300, 2.7);
        bool normalisingShows = false;

        for (size_t n = 0; n < leftInput.size(); ++n)
        {
            float l = leftInput[n], r = rightInput[n];
            filter->processStereo (l, r);

            normalisingShows = normalisingShows || l != left.normalisedStep (*filter, leftInput[n]);
            ASSERT_EQ (l, left.step (*filter, leftInput[n])) << "sample " << n;
            ASSERT_EQ (r, right.step (*filter, rightInput[n])) << "sample " << n;
            // x0L and x0R hold the latest input after each step.
            EXPECT_EQ (filter->x0L, leftInput[n]);
            EXPECT_EQ (filter->x0R, rightInput[n]);
        }

        // Without a sample where normalised coefficients round differently, the bit-exact check
        // could not tell the two forms apart.
        EXPECT_TRUE (normalisingShows) << "the signal must tell the two forms apart";
        EXPECT_EQ (filter->y1L, left.y1);
        EXPECT_EQ (filter->y2R, right.y2);
        EXPECT_EQ (filter->x2L, left.x2);
    }
}

TEST (FilterSections, ANewDesignLeavesTheHistoriesAsTheyAre)
{
    StereoBiquad biquad;
    biquad.setPeakingCoefficients (48000.0f, 30.0f);
    FirstOrderFilter firstOrder;
    firstOrder.setHighPassCoefficients (48000.0f, 188.49557f);
    OnePoleLowPass lowPass;
    lowPass.setLowPassCoefficient (48000.0f, 200.0f);

    for (const auto x : makeTestSignal (50, 0.2))
    {
        float l = x, r = -x;
        biquad.processStereo (l, r);
        firstOrder.process (x);
        lowPass.processStereo (l, r);
    }

    // Copies made before the redesign give values to compare the fields against afterwards.
    const auto biquadBefore = biquad;
    const auto firstOrderBefore = firstOrder;
    const auto lowPassBefore = lowPass;

    biquad.setPeakingCoefficients (96000.0f, 3.0f);
    firstOrder.setHighPassCoefficients (96000.0f, 1000.0f);
    lowPass.setLowPassCoefficient (96000.0f, 5000.0f);

    // Coefficients must actually change, or the equal histories would prove nothing.
    EXPECT_NE (biquad.b0, biquadBefore.b0);
    EXPECT_EQ (biquad.x1L, biquadBefore.x1L);
    EXPECT_EQ (biquad.x2R, biquadBefore.x2R);
    EXPECT_EQ (biquad.y1L, biquadBefore.y1L);
    EXPECT_EQ (biquad.y2R, biquadBefore.y2R);
    EXPECT_NE (firstOrder.b0, firstOrderBefore.b0);
    EXPECT_EQ (firstOrder.x1, firstOrderBefore.x1);
    EXPECT_EQ (firstOrder.y1, firstOrderBefore.y1);
    EXPECT_NE (lowPass.c, lowPassBefore.c);
    EXPECT_EQ (lowPass.yL, lowPassBefore.yL);
    EXPECT_EQ (lowPass.yR, lowPassBefore.yR);
}
