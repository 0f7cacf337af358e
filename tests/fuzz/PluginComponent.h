#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The VST3 SDK's implementation is compiled once, with JUCE's VST3 client that this program links.
#ifndef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
 #define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#endif
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <algorithm>
#include <cstring>

namespace trivolt::fuzz
{

/** A read-only stream over a state's bytes that also tells its size, as many hosts' streams do.
    JUCE's client then copies the state into a block of exactly that size, so that a read past its
    end is seen. It lives on its user's stack, beyond every reference the component takes. */
class SizedStateStream final : public Steinberg::IBStream,
                               public Steinberg::ISizeableStream
{
public:
    SizedStateStream (const void* data, size_t size) : bytes (static_cast<const char*> (data)),
                                                       numBytes ((Steinberg::int64) size)
    {
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID targetIID, void** object) override
    {
        using namespace Steinberg;

        if (FUnknownPrivate::iidEqual (targetIID, FUnknown::iid) || FUnknownPrivate::iidEqual (targetIID, IBStream::iid))
            *object = static_cast<IBStream*> (this);
        else if (FUnknownPrivate::iidEqual (targetIID, ISizeableStream::iid))
            *object = static_cast<ISizeableStream*> (this);
        else
            *object = nullptr;

        return *object != nullptr ? kResultOk : kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytesWanted, Steinberg::int32* numBytesRead) override
    {
        const auto count = (Steinberg::int32) std::clamp<Steinberg::int64> (numBytesWanted, 0, numBytes - position);
        std::memcpy (buffer, bytes + position, (size_t) count);
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = count;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32*) override { return Steinberg::kNotImplemented; }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 offset, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto origin = mode == kIBSeekSet ? 0 : (mode == kIBSeekCur ? position : numBytes);
        position = std::clamp<Steinberg::int64> (origin + offset, 0, numBytes);

        if (result != nullptr)
            *result = position;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* result) override
    {
        if (result != nullptr)
            *result = position;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        size = numBytes;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kNotImplemented; }

private:
    const char* bytes;
    Steinberg::int64 numBytes;
    Steinberg::int64 position = 0;
};

//==============================================================================

/** The plug-in's audio component made as a host makes it, through the module's factory with
    JUCE's VST3 client in between: initialised, set up for 32-bit blocks and active. */
class PluginComponent final
{
public:
    PluginComponent (double sampleRate, int maximumBlockSize)
    {
        using namespace Steinberg;

        const auto factory = owned (GetPluginFactory());

        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            PClassInfo info;
            if (factory->getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
                continue;

            Vst::IComponent* created = nullptr;
            if (factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &created) == kResultOk)
                component = owned (created);
        }

        component->initialize (nullptr);
        processor = FUnknownPtr<Vst::IAudioProcessor> (component);

        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maximumBlockSize, sampleRate };
        processor->setupProcessing (setup);
        component->setActive (true);
        processor->setProcessing (true);
    }

    ~PluginComponent()
    {
        processor->setProcessing (false);
        component->setActive (false);
        component->terminate();
    }

    /** Hands the bytes to the component's setState, as a host restores a project. */
    void setState (const void* data, size_t size)
    {
        SizedStateStream stream (data, size);
        component->setState (&stream);
    }

    /** What the component's getState writes, as a host saves a project. */
    juce::MemoryBlock getState()
    {
        Steinberg::MemoryStream stream;
        component->getState (&stream);
        return { stream.getData(), (size_t) stream.getSize() };
    }

    /** Processes the buffer in place, every channel on the one input and output bus. */
    void process (juce::AudioBuffer<float>& buffer)
    {
        using namespace Steinberg::Vst;

        AudioBusBuffers bus {};
        bus.numChannels = buffer.getNumChannels();
        bus.channelBuffers32 = const_cast<float**> (buffer.getArrayOfWritePointers());

        ProcessData data;
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = buffer.getNumSamples();
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &bus;
        data.outputs = &bus;
        processor->process (data);
    }

private:
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor;

    JUCE_DECLARE_NON_COPYABLE (PluginComponent)
};

} // namespace trivolt::fuzz
