/*
 * Measures the processor's block cost for every mode at every oversampling quality. Each pairing
 * is its own benchmark, registered at run time before Google Benchmark reads the command line.
 * Each run builds a fresh processor at 48 kHz and warms it up. It then feeds consecutive
 * 512-sample stereo blocks cut from a one-second test tone that all runs share. Results are
 * reported as nanoseconds per host sample and as a multiple of real time.
 */
#include "processor/MainAudioProcessor.h"
#include "support/ProductParameters.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cmath>
#include <string>

namespace
{
    constexpr double hostRate = 48000.0;
    constexpr int blockSize = 512;

    /** A second of a 110 Hz tone with a brighter partial on the other side, at full working level. */
    juce::AudioBuffer<float> makeSource()
    {
        juce::AudioBuffer<float> source (2, (int) hostRate);
        for (int n = 0; n < source.getNumSamples(); ++n)
        {
            const auto phase = 2.0 * juce::MathConstants<double>::pi * n / hostRate;
            source.setSample (0, n, (float) (0.5 * std::sin (110.0 * phase)));
            source.setSample (
                1, n, (float) (0.4 * std::sin (110.0 * phase + 0.5) + 0.1 * std::sin (2750.0 * phase)));
        }
        return source;
    }

    void processBlockPerMode (benchmark::State& state, int modeIndex, int qualityIndex)
    {
        // Built on first use and shared by every registered benchmark, so building it stays out of
        // the timed loops.
        static const auto source = makeSource();

        MainAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (hostRate, blockSize);
        processor.modeParameter->setValueNotifyingHost (trivolt::test::modeValue (modeIndex));
        processor.qualityParameter->setValueNotifyingHost (trivolt::test::qualityValue (qualityIndex));

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int position = 0;

        const auto nextBlock = [&]
        {
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, source, channel, position, blockSize);
            // Wraps modulo the source length less one block, so a copy never reads past the end.
            // With 48000 samples the position stays below 47488, and 47104 + 512 = 47616 wraps to
            // 128.
            position = (position + blockSize) % (source.getNumSamples() - blockSize);
            processor.processBlock (buffer, midi);
        };

        // The first block runs at 1x and sets the factor; the second builds the oversampler.
        for (int warmUp = 0; warmUp < 4; ++warmUp)
            nextBlock();

        for (auto _ : state)
        {
            nextBlock();
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        // kIsRate divides by elapsed seconds and kInvert turns the result round, so hostSamples /
        // 1e9 per second, inverted, reads as nanoseconds per sample.
        const auto hostSamples = (double) state.iterations() * blockSize;
        state.counters["ns_per_sample"] = benchmark::Counter (
            hostSamples / 1.0e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // Seconds of audio processed per second of work: 2 means twice as fast as real time.
        state.counters["realtime_x"] =
            benchmark::Counter (hostSamples / hostRate, benchmark::Counter::kIsRate);
    }
} // namespace

int main (int argc, char** argv)
{
    // Keeps JUCE's message machinery set up for the whole run while the processors are created and
    // driven.
    juce::ScopedJuceInitialiser_GUI juce;

    for (int modeIndex = 0; modeIndex < 14; ++modeIndex)
    {
        // Quality 0 to 5 is labelled 1x to 32x through 1 << qualityIndex; for example, 3 gives 8x.
        for (int qualityIndex = 0; qualityIndex <= 5; ++qualityIndex)
        {
            // "Cannon" never runs above 2x, whatever the quality asks for.
            const bool capped = modeIndex == 12 && qualityIndex > 1;
            const auto name = "processBlock/" + std::string (trivolt::test::modeNames[modeIndex]) + "/" +
                              std::to_string (1 << qualityIndex) + "x" + (capped ? " (runs 2x)" : "");

            benchmark::RegisterBenchmark (name.c_str(), processBlockPerMode, modeIndex, qualityIndex);
        }
    }

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
