/*
 * Checks the fixed face a MainAudioProcessor shows a host: its name, MIDI and tail answers, the
 * stereo Input and Output buses, a single program that ignores changes, the seven parameters in
 * host order with their IDs, names and defaults, the list parameters' step counts, which bus
 * layouts it accepts, and that prepareToPlay raises the parametersChanged flag. Each test builds
 * its own processor, so no state carries over between them.
 */
#include "processor/MainAudioProcessor.h"
#include "support/BusLayouts.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
    using Layout = juce::AudioProcessor::BusesLayout;
} // namespace

TEST (Shell, AnswersTheHostsFixedQueries)
{
    MainAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Trivolt Vosk Distortion");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    // A fresh processor starts on the stereo layout, two channels each way.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (Shell, OffersOneUnnamedProgramThatCannotChange)
{
    MainAudioProcessor processor;

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // Program 3 does not exist, and the processor stays on program 0 rather than following the
    // request.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // The rename is dropped: afterwards the name is still empty, and the out-of-range indexes 5
    // and -1 also give an empty name instead of failing.
    processor.changeProgramName (0, "Renamed");
    for (const int index : { 0, 5, -1 })
        EXPECT_EQ (processor.getProgramName (index), "") << "index " << index;
}

TEST (Shell, HasTheSevenParametersInOrderWithTheirDefaults)
{
    MainAudioProcessor processor;

    // Each entry also keeps the public member pointer, so the loop proves that the host's
    // parameter at index i is the very object the processor exposes under that name, not just one
    // with a matching ID.
    struct Expected { const char* id; const char* name; float value; juce::AudioParameterFloatTrivolt* pointer; };
    const Expected expected[] = {
        { "inputgain", "Input gain", 0.68f, processor.inputGainParameter },
        { "amount", "Amount", 0.33f, processor.amountParameter },
        { "mode", "Mode", modeValue (3), processor.modeParameter },
        { "low", "Low cut", 0.0f, processor.lowCutParameter },
        { "tweak", "Cannon", 0.5f, processor.tweakParameter },
        { "high", "High cut", 1.0f, processor.highCutParameter },
        { "quality", "Oversampling", 0.0f, processor.qualityParameter },
    };

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 7);

    for (int i = 0; i < 7; ++i)
    {
        juce::AudioProcessorParameter* hostView = parameters[i];
        auto* parameter = dynamic_cast<juce::AudioParameterFloatTrivolt*> (hostView);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter, expected[i].pointer) << expected[i].id;
        EXPECT_EQ (parameter->paramID, expected[i].id);
        EXPECT_EQ (parameter->getName (100), expected[i].name);
        // Both the current and the default value are normalised 0 to 1, so a fresh processor sits
        // exactly on its defaults.
        EXPECT_EQ (hostView->getValue(), expected[i].value) << expected[i].id;
        EXPECT_EQ (hostView->getDefaultValue(), expected[i].value) << expected[i].id;
    }

    EXPECT_EQ (processor.modeParameter->getChoiceIndex(), 3);
    EXPECT_EQ (processor.qualityParameter->getChoiceIndex(), 0);
    // modeNumber still reads 0 while the mode parameter is at choice 3, so construction alone does
    // not copy the choice into it.
    EXPECT_EQ (processor.modeNumber.load(), 0);
}

TEST (Shell, ListsReachUnnamedStepsOnlyFromTheHost)
{
    MainAudioProcessor processor;

    // Mode has 20 steps but only 14 names, so the top value 1.0 lands on step 19, one of the six
    // nameless steps that only a host moving the raw value can reach.
    EXPECT_EQ (processor.modeParameter->getStepCount(), 20);
    EXPECT_EQ (processor.modeParameter->getChoiceNames().size(), 14u);
    EXPECT_EQ (processor.modeParameter->getChoiceIndexForValue (modeValue (14)), 14);
    EXPECT_EQ (processor.modeParameter->getChoiceIndexForValue (1.0f), 19);
    EXPECT_EQ (processor.modeParameter->getChoiceNames()[12], "Cannon");

    // Quality likewise has six steps for five names, and 1.0 reaches the nameless step 5.
    EXPECT_EQ (processor.qualityParameter->getStepCount(), 6);
    EXPECT_EQ (processor.qualityParameter->getChoiceNames(), (std::vector<std::string> { "1x", "2x", "4x", "8x", "16x" }));
    EXPECT_EQ (processor.qualityParameter->getChoiceIndexForValue (1.0f), 5);
}

TEST (Shell, AcceptsMatchingMonoOrStereoLayoutsOnly)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto surround = juce::AudioChannelSet::create5point1();
    const auto disabled = juce::AudioChannelSet::disabled();

    struct Case { const char* what; Layout layout; bool accepted; };
    const Case cases[] = {
        { "mono to mono", makeLayout ({ mono }, { mono }), true },
        { "stereo to stereo", makeLayout ({ stereo }, { stereo }), true },
        { "mono to stereo", makeLayout ({ mono }, { stereo }), false },
        { "stereo to mono", makeLayout ({ stereo }, { mono }), false },
        { "stereo out without input", makeLayout ({}, { stereo }), false },
        { "disabled output", makeLayout ({ stereo }, { disabled }), false },
        { "no output bus", makeLayout ({ stereo }, {}), false },
        { "5.1 to 5.1", makeLayout ({ surround }, { surround }), false },
    };

    MainAudioProcessor processor;
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (c.layout), c.accepted) << c.what;
}

TEST (Shell, PreparingForANewHostRateRequestsAnUpdate)
{
    MainAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    juce::MidiBuffer midi;
    // Running one block first and checking that the flag is clear means the true seen afterwards
    // comes from prepareToPlay alone.
    processor.processBlock (buffer, midi);
    ASSERT_FALSE (processor.parametersChanged.load());

    processor.prepareToPlay (44100.0, 256);
    EXPECT_TRUE (processor.parametersChanged.load());
}
