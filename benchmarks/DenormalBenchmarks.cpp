#include "processor/MainAudioProcessor.h"
#include "support/ProductParameters.h"

#include <benchmark/benchmark.h>

#include <cmath>

// Silence after loud audio is where decaying filter histories would turn subnormal and cost many
// times the work of ordinary audio. Compare "silenceAfterLoud" with "audio" for the same mode and
// factor: the block loop's denormal guard should keep the two within a factor of 2.

namespace
{
    constexpr double hostRate = 48000.0;
    constexpr int blockSize = 512;

    enum class Material
    {
        audio,
        silenceAfterLoud
    };

    void fillLoud (juce::AudioBuffer<float>& buffer, int& position)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, 0.9f * std::sin (0.0144f * (float) position + 0.7f * (float) channel));
    }

    void processMaterial (benchmark::State& state, Material material)
    {
        const auto modeIndex = (int) state.range (0);
        const auto qualityIndex = (int) state.range (1);

        MainAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (hostRate, blockSize);
        processor.modeParameter->setValueNotifyingHost (trivolt::test::modeValue (modeIndex));
        processor.qualityParameter->setValueNotifyingHost (trivolt::test::qualityValue (qualityIndex));
        // The slowest high cut leaves the longest tail.
        processor.highCutParameter->setValueNotifyingHost (0.0f);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int position = 0;

        for (int warmUp = 0; warmUp < 32; ++warmUp)
        {
            fillLoud (buffer, position);
            processor.processBlock (buffer, midi);
        }

        // Long enough for every history to have decayed into the subnormal range, were it not flushed.
        if (material == Material::silenceAfterLoud)
            for (int decay = 0; decay < 256; ++decay)
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
            }

        for (auto _ : state)
        {
            if (material == Material::audio)
                fillLoud (buffer, position);
            else
                buffer.clear();

            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize / 1.0e9,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void modesAndFactors (benchmark::internal::Benchmark* benchmark)
    {
        for (int modeIndex = 0; modeIndex < 14; ++modeIndex)
            for (const int qualityIndex : { 0, 2 })
                benchmark->Args ({ modeIndex, qualityIndex });
        benchmark->ArgNames ({ "mode", "quality" });
    }
} // namespace

BENCHMARK_CAPTURE (processMaterial, audio, Material::audio)->Apply (modesAndFactors);
BENCHMARK_CAPTURE (processMaterial, silenceAfterLoud, Material::silenceAfterLoud)->Apply (modesAndFactors);
