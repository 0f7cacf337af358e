#pragma once

#include "framework/AudioParameterFloatTrivolt.h"
#include "framework/AudioProcessorTrivolt.h"

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

/**
    A product that keeps the framework's own state and program functions: a stereo pass-through
    with a few percent parameters whose IDs each test chooses.
*/
class GenericTestProduct final : public juce::AudioProcessorTrivolt
{
public:
    static constexpr float initialValue = 0.5f;

    using ParameterIds = std::initializer_list<const char*>;

    explicit GenericTestProduct (ParameterIds parameterIds = { "drive", "tone", "level" })
        : AudioProcessorTrivolt (BusesProperties()
                                     .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                     .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        constexpr int percentUnit = 2;

        for (const auto* id : parameterIds)
            addParameter (new juce::AudioParameterFloatTrivolt (id, id, 0.0f, 100.0f, initialValue,
                                                                percentUnit, ""));
    }

    //==============================================================================
    const juce::String getName() const override { return "Generic test product"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    void updateParameters() override {}
    juce::StereoFrame processSample (juce::StereoFrame input) override { return input; }

    /** Keeps a copy of every chunk before the framework's reader takes it. */
    void setStateInformation (const void* data, int sizeInBytes) override
    {
        loadedChunks.emplace_back (data, (size_t) juce::jmax (0, sizeInBytes));
        AudioProcessorTrivolt::setStateInformation (data, sizeInBytes);
    }

    //==============================================================================
    /** One sample through the block loop, which takes up and clears a pending update. */
    void runOneSample()
    {
        juce::AudioBuffer<float> buffer (2, 1);
        buffer.clear();
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    juce::AudioProcessorParameter& parameter (const juce::String& id) const
    {
        for (auto* candidate : getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (candidate))
                if (withId->paramID == id)
                    return *candidate;

        throw std::invalid_argument ("no parameter " + id.toStdString());
    }

    float valueOf (const juce::String& id) const { return parameter (id).getValue(); }
    void setValueOf (const juce::String& id, float value) { parameter (id).setValue (value); }

    using AudioProcessorTrivolt::currentProgram;
    using AudioProcessorTrivolt::extraStateValues;
    using AudioProcessorTrivolt::lastLoadedProgram;
    using AudioProcessorTrivolt::makeHostText;
    using AudioProcessorTrivolt::programs;
    using AudioProcessorTrivolt::splitPath;

    std::vector<juce::MemoryBlock> loadedChunks;
};

//==============================================================================
/** What a host would store: the framework's save, unframed again. */
inline std::unique_ptr<juce::XmlElement> saveSettings (juce::AudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

/** Restores an XML text as a host would, in JUCE's binary framing. */
inline void loadSettings (juce::AudioProcessor& processor, const juce::String& xmlText)
{
    const auto element = juce::parseXML (xmlText);

    if (element == nullptr)
        throw std::invalid_argument ("not XML: " + xmlText.toStdString());

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*element, chunk);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

/** The element's attribute names in document order. */
inline std::vector<std::string> attributeNamesOf (const juce::XmlElement& element)
{
    std::vector<std::string> names;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.push_back (element.getAttributeName (i).toStdString());

    return names;
}
