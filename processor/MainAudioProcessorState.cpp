#include "processor/MainAudioProcessor.h"

#include "framework/ProductInfo.h"
#include "framework/StateChunk.h"
#include "framework/UtcTime.h"

namespace
{
    /** A host rate above this is taken for a fault and not taken over into the state. */
    constexpr double highestAcceptedHostRate = 100000000.0;

    /** The highest rate the coefficients are computed for when a save has set it. */
    constexpr double highestRateInUse = 10000000.0;

    /** The rate in use after a save: the host's, when it has given a plausible one. */
    double refreshedRateInUse (double hostRate, double rateInUse) noexcept
    {
        if (hostRate > 0.0 && hostRate <= highestAcceptedHostRate)
            rateInUse = hostRate;

        return juce::jlimit (0.0, highestRateInUse, rateInUse);
    }
} // namespace

//==============================================================================
void MainAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement settings (juce::settingsElementTag);

    settings.setAttribute ("plugin", juce::String (juce::TrivoltProductInfo::name));
    settings.setAttribute ("date", juce::String (juce::formatCurrentUtcTime()));

    const auto previousRate = sampleRateInUse.load (std::memory_order_relaxed);
    const auto rateInUse = refreshedRateInUse (getSampleRate(), previousRate);
    sampleRateInUse.store (rateInUse, std::memory_order_relaxed);
    settings.setAttribute ("samplerate", (int) rateInUse);

    // Sixteen significant digits, as JUCE writes a double, bring every float back exactly.
    for (auto* parameter : getParameters())
        if (const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            settings.setAttribute (withId->paramID, (double) parameter->getValue());

    copyXmlToBinary (settings, destData);
}

void MainAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto settings = juce::readStateChunk (data, sizeInBytes);

    if (settings == nullptr || ! settings->hasTagName (juce::settingsElementTag))
        return;

    juce::restoreParameterValues (*this, *settings);

    // A restored project must sound restored from its first sample, not only after the periodic
    // update up to 65,536 samples later. The host is not told: it asked for the values itself.
    parametersChanged.store (true, std::memory_order_release);
}
