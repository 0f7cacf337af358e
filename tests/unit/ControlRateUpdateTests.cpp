/*
 * Checks the values the processor derives from its parameters at control rate, read back through
 * SignalPathProbe after applySettings or updateParameters: gain and level factors, slew and leak
 * constants, delay scaling, the oversampling factor and filter coefficients. Each case builds a
 * fresh MainAudioProcessor, so no state carries between cases. The helpers turn stored
 * coefficients back into a cut-off in Hz or a boost in dB, so expectations can be written in the
 * units the parameters set. Coefficients are checked against the oversampled rate, which is the
 * rate the filters are designed for.
 */
#include "support/AudioBlocks.h"
#include "support/SignalPathProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

using namespace trivolt::test;

namespace
{
    /** The cut-off in Hz of a first-order high-pass design, from wc = K (1 - a1) / (1 + a1). */
    double cutoffOf (const FirstOrderFilter& filter, double sampleRate)
    {
        // K = 2·fs is the bilinear-transform constant, 96000 at 48 kHz; dividing the angular
        // cut-off by 2π (6.283186) gives Hz.
        const double k = 2.0 * sampleRate;
        return k * (1.0 - filter.a1) / (1.0 + filter.a1) / 6.283186;
    }

    /** The boost in dB of a peaking design: A squared is (b0 - 1) / (a0 - 1). */
    double boostOf (const StereoBiquad& filter)
    {
        // The result is 20·log10 of A squared; the default tweak of 0.5 is expected to give 7.5
        // dB.
        return 20.0 * std::log10 (((double) filter.b0 - 1.0) / ((double) filter.a0 - 1.0));
    }

    bool sameCoefficients (const StereoBiquad& a, const StereoBiquad& b)
    {
        // Compared exactly: both filters must come from one design, not from two computations that
        // merely agree closely.
        return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a0 == b.a0 && a.a1 == b.a1 && a.a2 == b.a2;
    }
} // namespace

//==============================================================================
TEST (ControlRateUpdate, ValuesAtTheParameterDefaultsAt48kHz)
{
    MainAudioProcessor processor;
    // The rate is set before updateParameters is called, so the probe sees values derived for 48
    // kHz without any audio being processed.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.updateParameters();
    const SignalPathProbe probe (processor);

    // Mode is reported one above the mode index, so the default index 3 reads as 4; a factor of 1
    // means the default quality index is 0.
    EXPECT_EQ (probe.mode(), 4);
    EXPECT_EQ (probe.oversamplingFactor(), 1);
    EXPECT_EQ (probe.sampleRateInUse(), 48000.0);

    // Input gain is the cube of the knob value times 3.162278; the default 0.68 cubes to 0.314432,
    // and the product, about 0.9943, stays below 1.
    EXPECT_NEAR (probe.inputGainFactor(), 0.314432 * 3.162278, 1.0e-6); // just below 1
    EXPECT_LT (probe.inputGainFactor(), 1.0f);
    EXPECT_FLOAT_EQ (probe.amountValue(), 0.33f);
    // 0.33 cubed is 0.035937, and the delay depth reuses that same cube exactly.
    EXPECT_NEAR (probe.amountCubed(), 0.035937, 1.0e-8);
    EXPECT_EQ (probe.delayDepth(), probe.amountCubed());
    // Cannon level is 0.2·(3 − amount − tweak), so 0.2·(3 − 0.33 − 0.5) = 0.434 here.
    EXPECT_NEAR (probe.cannonLevel(), 0.2 * (3.0 - 0.33 - 0.5), 1.0e-7);
    // Slew step is 0.0002 plus high to the eighth power; the default high of 1 gives 1.0002.
    EXPECT_EQ (probe.slewStep(), 1.0f + 0.0002f);
    // Formed in double and rounded to float once: 1 − 441/48000 = 0.9908125.
    EXPECT_EQ (probe.leak(), (float) (1.0 - 441.0 / 48000.0));
    // Delay scale is 1024 per 48 kHz of running rate, so exactly 1024 here.
    EXPECT_EQ (probe.delayScale(), 1024.0f);

    // The high-cut c is 4·corner/rate, 80000/48000 here, so it is held at 1 with k at 0.
    EXPECT_EQ (probe.highCut().c, 1.0f); // 20 kHz passes everything at 48 kHz
    EXPECT_EQ (probe.highCut().k, 0.0f);
    // A low of 0 puts the low cut at its 20 Hz floor; the DC blocker sits at 30 Hz whatever the
    // settings.
    EXPECT_NEAR (cutoffOf (probe.lowCutLeft(), 48000.0), 20.0, 0.01);
    EXPECT_NEAR (cutoffOf (probe.dcBlockerLeft(), 48000.0), 30.0, 0.01);
    EXPECT_NEAR (boostOf (probe.cannonPreFilter()), 7.5, 0.01);
}

TEST (ControlRateUpdate, EveryFilterPairGetsTheSameDesignWhateverTheMode)
{
    // A spread of mode indices that includes 12, the one mode that limits oversampling.
    for (const int modeIndex : { 0, 3, 7, 12, 19 })
    {
        SCOPED_TRACE (testing::Message() << "mode index " << modeIndex);

        MainAudioProcessor processor;
        // Fields in order are input gain, amount, mode index, low, tweak, high and quality index;
        // quality 2 asks for 4x, which gives 192 kHz from 48 kHz.
        applySettings (processor, { 0.5f, 0.7f, modeIndex, 0.4f, 0.9f, 0.3f, 2 });
        const SignalPathProbe probe (processor);

        EXPECT_EQ (probe.mode(), modeIndex + 1);
        // Left and right filters of each pair must hold identical coefficients, compared exactly.
        EXPECT_EQ (probe.lowCutLeft().b0, probe.lowCutRight().b0);
        EXPECT_EQ (probe.lowCutLeft().a1, probe.lowCutRight().a1);
        EXPECT_EQ (probe.dcBlockerLeft().b0, probe.dcBlockerRight().b0);
        EXPECT_EQ (probe.dcBlockerLeft().a1, probe.dcBlockerRight().a1);
        EXPECT_TRUE (sameCoefficients (probe.cannonPreFilter(), probe.cannonPostFilter()));
        // Boost is 30 dB times tweak squared, so tweak 0.9 gives 30·0.81 = 24.3 dB.
        EXPECT_NEAR (boostOf (probe.cannonPostFilter()), 30.0 * 0.81, 0.01);

        const double oversampledRate = modeIndex == 12 ? 96000.0 : 192000.0; // "Cannon" stops at 2x
        // The DC blocker lands on 30 Hz at the rate each mode allows, which shows it is designed
        // for the oversampled rate.
        EXPECT_NEAR (cutoffOf (probe.dcBlockerLeft(), oversampledRate), 30.0, 0.03);
    }
}

TEST (ControlRateUpdate, OversamplingFactorFollowsQualityAndCannonCapsItAtTwo)
{
    struct Case
    {
        int modeIndex, qualityIndex, expectedFactor;
    };

    // The factor is 2 to the power of the quality index, from 1 to 32; only mode index 12 caps it
    // at 2, while its neighbours 11 and 13 still reach 32.
    for (const auto& c : { Case { 3, 0, 1 },   Case { 3, 1, 2 },   Case { 3, 2, 4 },   Case { 3, 3, 8 },
                           Case { 3, 4, 16 },  Case { 3, 5, 32 },  Case { 11, 5, 32 }, Case { 13, 5, 32 },
                           Case { 12, 0, 1 },  Case { 12, 1, 2 },  Case { 12, 2, 2 },  Case { 12, 4, 2 },
                           Case { 12, 5, 2 } })
    {
        SCOPED_TRACE (testing::Message()
                      << "mode index " << c.modeIndex << ", quality index " << c.qualityIndex);

        MainAudioProcessor processor;
        applySettings (processor, { 0.68f, 0.33f, c.modeIndex, 0.0f, 0.5f, 0.0f, c.qualityIndex });
        const SignalPathProbe probe (processor);

        EXPECT_EQ (probe.oversamplingFactor(), c.expectedFactor);

        // The coefficients are for the oversampled rate at once.
        const double oversampledRate = 48000.0 * c.expectedFactor;
        // Delay scale grows with the factor: 1024 at 1x, 32768 at 32x.
        EXPECT_EQ (probe.delayScale(), 1024.0f * (float) c.expectedFactor);
        // A high of 0 puts the corner at 200 Hz, so c = 4·200/rate, which is 800/96000 at 2x.
        EXPECT_NEAR (probe.highCut().c, 800.0 / oversampledRate, 1.0e-7);
        EXPECT_NEAR (cutoffOf (probe.lowCutLeft(), oversampledRate), 20.0, 0.03);
    }
}

TEST (ControlRateUpdate, FactorThirtyTwoAt48kHz)
{
    MainAudioProcessor processor;
    // Quality 5 and high 1 at 48 kHz, so the running rate is 1,536,000 Hz.
    applySettings (processor, { 0.68f, 0.33f, 10, 0.0f, 0.5f, 1.0f, 5 });
    const SignalPathProbe probe (processor);

    EXPECT_EQ (probe.oversamplingFactor(), 32);
    EXPECT_EQ (probe.delayScale(), 32768.0f);
    EXPECT_EQ (probe.leak(), (float) (1.0 - 441.0 / 1536000.0));
    // b0 of the 30 Hz DC blocker is K/(K + 2π·30) with K = 2·1536000, and 2π·30 is 188.49557.
    EXPECT_FLOAT_EQ (probe.dcBlockerLeft().b0, (float) (3072000.0 / (3072000.0 + 188.49557)));
    // At this rate the 20 kHz corner no longer saturates: c = 80000/1536000, about 0.052.
    EXPECT_NEAR (probe.highCut().c, 80000.0 / 1536000.0, 1.0e-6);
}

TEST (ControlRateUpdate, HostRateIsTakenOnlyInsideItsWindow)
{
    struct Case
    {
        double hostRate;
        bool taken;
    };

    // Rates from 999.5 up to 1e10 are taken as given; 0, 999 and anything above 1e10 fall back to
    // 96 kHz.
    for (const auto& c : { Case { 0.0, false },
                           Case { 999.0, false },
                           Case { 999.5, true },
                           Case { 1000.0, true },
                           Case { 44100.0, true },
                           Case { 10000000000.0, true },
                           Case { 10000000001.0, false },
                           Case { 2.0e10, false } })
    {
        SCOPED_TRACE (testing::Message() << "host rate " << c.hostRate);

        MainAudioProcessor processor;
        applySettings (processor, {}, c.hostRate);
        const SignalPathProbe probe (processor);

        const double expectedRate = c.taken ? c.hostRate : 96000.0;
        EXPECT_EQ (probe.sampleRateInUse(), expectedRate);
        // Delay scale follows whichever rate is in use, so the 96 kHz fallback gives 2048.
        EXPECT_FLOAT_EQ (probe.delayScale(), (float) (expectedRate * 1024.0 / 48000.0));
    }
}

TEST (ControlRateUpdate, RateDependentValuesAreFormedInDoublePrecision)
{
    // At 1,006 Hz both values come out one step different if computed in single precision.
    MainAudioProcessor processor;
    applySettings (processor, {}, 1006.0);
    const SignalPathProbe probe (processor);

    EXPECT_EQ (probe.leak(), (float) (1.0 - 441.0 / 1006.0));
    EXPECT_EQ (probe.delayScale(), (float) (1006.0 * 1024.0 / 48000.0));
}

TEST (ControlRateUpdate, HighCutSetsTheCornerLogarithmicallyAndTheSlewStep)
{
    struct Case
    {
        float high;
        double expectedCorner;
        float expectedSlewStep;
    };

    // The corner is 200·100^high Hz, so 0.25 gives about 632.46 Hz; the slew step is 0.0002 +
    // high^8, so 0.25 adds 1/65536.
    for (const auto& c : { Case { 0.0f, 200.0, 0.0002f },
                           Case { 0.25f, 632.4555, 0.0002f + 1.0f / 65536.0f },
                           Case { 0.5f, 2000.0, 0.0002f + 1.0f / 256.0f },
                           Case { 1.0f, 20000.0, 1.0002f } })
    {
        SCOPED_TRACE (testing::Message() << "high " << c.high);

        MainAudioProcessor processor;
        // At 192 kHz and quality 0, even the 20 kHz corner stays below the c = 1 limit:
        // 4·20000/192000 is about 0.417.
        applySettings (processor, { 0.68f, 0.33f, 3, 0.0f, 0.5f, c.high, 0 }, 192000.0);
        const SignalPathProbe probe (processor);

        // The tolerance is relative because c spans two decades across the cases.
        EXPECT_NEAR (probe.highCut().c, 4.0 * c.expectedCorner / 192000.0, 2.0e-5 * probe.highCut().c);
        EXPECT_FLOAT_EQ (probe.slewStep(), c.expectedSlewStep);
    }
}

TEST (ControlRateUpdate, LowCutSetsTheCornerLogarithmically)
{
    struct Case
    {
        float low;
        double expectedCorner;
    };

    // The corner is 20·100^low Hz, running from 20 Hz at 0 to 2 kHz at 1.
    for (const auto& c :
         { Case { 0.0f, 20.0 }, Case { 0.5f, 200.0 }, Case { 0.75f, 632.4555 }, Case { 1.0f, 2000.0 } })
    {
        SCOPED_TRACE (testing::Message() << "low " << c.low);

        MainAudioProcessor processor;
        applySettings (processor, { 0.68f, 0.33f, 3, c.low, 0.5f, 1.0f, 0 });
        const SignalPathProbe probe (processor);

        EXPECT_NEAR (cutoffOf (probe.lowCutLeft(), 48000.0), c.expectedCorner, 1.0e-3 * c.expectedCorner);
    }
}

TEST (ControlRateUpdate, GainAmountAndTweakValues)
{
    struct Case
    {
        float inputGain, amount, tweak;
        double expectedInputGain, expectedCannonLevel, expectedBoost;
    };

    // Third row worked through: gain 0.5 cubes to 0.125; level 0.2·(3 − 0.5 − 0.2) = 0.46; boost
    // 30·0.2² = 1.2 dB.
    for (const auto& c : { Case { 0.0f, 0.0f, 0.0f, 0.0, 0.6, 0.0 },
                           Case { 1.0f, 1.0f, 1.0f, 3.162278, 0.2, 30.0 },
                           Case { 0.5f, 0.5f, 0.2f, 0.125 * 3.162278, 0.2 * 2.3, 1.2 },
                           Case { 0.9f, 0.1f, 0.8f, 0.729 * 3.162278, 0.2 * 2.1, 19.2 } })
    {
        SCOPED_TRACE (testing::Message()
                      << "gain " << c.inputGain << ", amount " << c.amount << ", tweak " << c.tweak);

        MainAudioProcessor processor;
        applySettings (processor, { c.inputGain, c.amount, 3, 0.0f, c.tweak, 1.0f, 0 });
        const SignalPathProbe probe (processor);

        EXPECT_NEAR (probe.inputGainFactor(), c.expectedInputGain, 1.0e-6);
        EXPECT_NEAR (probe.cannonLevel(), c.expectedCannonLevel, 1.0e-7);
        EXPECT_NEAR (probe.amountCubed(), (double) c.amount * c.amount * c.amount, 1.0e-7);
        EXPECT_NEAR (boostOf (probe.cannonPreFilter()), c.expectedBoost, 0.01);
    }
}

TEST (ControlRateUpdate, ANaNFromTheHostDoesNotSilenceThePlugInForGood)
{
    // JUCE's VST3 client hands a host's NaN to the parameter unchanged.
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    using ParameterMember = juce::AudioParameterFloatTrivolt* MainAudioProcessor::*;
    // Pointers to members let one loop put NaN into each parameter in turn.
    const std::pair<const char*, ParameterMember> parameters[] {
        { "inputgain", &MainAudioProcessor::inputGainParameter }, { "amount", &MainAudioProcessor::amountParameter },
        { "mode", &MainAudioProcessor::modeParameter },           { "low", &MainAudioProcessor::lowCutParameter },
        { "tweak", &MainAudioProcessor::tweakParameter },         { "high", &MainAudioProcessor::highCutParameter },
        { "quality", &MainAudioProcessor::qualityParameter },
    };

    for (const auto& [id, member] : parameters)
    {
        MainAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        auto* parameter = processor.*member;
        // The value before the NaN, written back afterwards.
        const auto restored = parameter->get();

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        const auto fillTone = [&buffer]
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, 0.5f * std::sin (0.07f * (float) i));
        };

        // One block is processed while the parameter holds NaN.
        parameter->setValueNotifyingHost (nan);
        fillTone();
        processor.processBlock (buffer, midi);

        parameter->setValueNotifyingHost (restored);
        // Four blocks follow the restore, and the peak of the last block must be finite and above
        // 1e-3.
        for (int block = 0; block < 4; ++block)
        {
            fillTone();
            processor.processBlock (buffer, midi);
        }

        const auto peak = peakOrInfinity (buffer);
        EXPECT_TRUE (std::isfinite (peak)) << id;
        EXPECT_GT (peak, 1.0e-3f) << id << ": the output stays silent";
    }
}
