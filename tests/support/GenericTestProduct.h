/*
 * A minimal AudioProcessorTrivolt for tests: stereo in and stereo out, with processSample
 * returning each frame unchanged and one float parameter per ID the test passes in. Tests reach
 * parameters by ID through parameter, valueOf and setValueOf. The using declarations make the
 * framework's program and state members public so tests can read them. Every chunk given to
 * setStateInformation is copied into loadedChunks before the framework reads it, so a test can
 * compare the bytes that arrived with what was restored.
 */
#pragma once

#include "framework/AudioParameterFloatTrivolt.h"
#include "framework/AudioProcessorTrivolt.h"

#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace trivolt::test
{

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
        // Passed straight to each parameter's constructor along with the 0 to 100 range and
        // initialValue.
        constexpr int percentUnit = 2;

        // Each ID is used as both the parameter ID and its name. Duplicates are not rejected;
        // parameter() finds only the first of them.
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
        // jmax turns a negative size into 0 before it becomes a size_t. The copy is taken before
        // the framework's reader runs, so it is kept even when that reader rejects the chunk.
        loadedChunks.emplace_back (data, (size_t) juce::jmax (0, sizeInBytes));
        AudioProcessorTrivolt::setStateInformation (data, sizeInBytes);
    }

    //==============================================================================
    juce::AudioProcessorParameter& parameter (const juce::String& id) const
    {
        // A linear search in host order. Parameters that are not AudioProcessorParameterWithID are
        // skipped.
        for (auto* candidate : getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (candidate))
                if (withId->paramID == id)
                    return *candidate;

        // An unknown ID throws rather than returning a reference to nothing.
        throw std::invalid_argument ("no parameter " + id.toStdString());
    }

    // getValue gives the normalised 0 to 1 value, not the 0 to 100 shown to users.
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

} // namespace trivolt::test
