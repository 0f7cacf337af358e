/*
 * Sets up the distortion processor: the constructor declares a stereo input and output, builds the
 * filters through createSignalPath and only then registers the seven parameters, keeping a raw
 * pointer to each for the control-rate update. The rest answers the host's questions about name,
 * MIDI, tail, programs and bus layouts and creates the editor; the per-sample processing is
 * defined with the signal path.
 */
#include "processor/MainAudioProcessor.h"

#include "editor/MainAudioProcessorEditor.h"
#include "framework/ProductInfo.h"

#include <string>
#include <vector>

namespace
{
    // Fourteen names for a twenty-step choice: the steps after "Halberd" have no name, and the
    // mode number is the step index plus 1, so "Red crust" is mode 1.
    const std::vector<std::string> modeNames { "Red crust", "Phobos",     "Deimos", "Cratered", "God of iron",
                                               "Battle axe", "Scarred",   "Bruises", "Rusty",   "Steel pain",
                                               "Crunch",    "Shatter",    "Cannon", "Halberd" };

    // The sixth step (32x) has no name: only the host can reach it.
    const std::vector<std::string> oversamplingNames { "1x", "2x", "4x", "8x", "16x" };

    constexpr int modeStepCount = 20;
    constexpr int defaultModeIndex = 3;
    // Six doubling steps: updateParameters turns step index n into a factor of 1 << n, so the last
    // step is 32x.
    constexpr int oversamplingStepCount = 6;

    // Unit types of the value text.
    constexpr int percentUnit = 2;
    constexpr int decibelsToTenUnit = 4;
    constexpr int logFrequencyUnit = 6;
    constexpr int signedLinearUnit = 11;
} // namespace

//==============================================================================
MainAudioProcessor::MainAudioProcessor()
    : AudioProcessorTrivolt (BusesProperties()
                                 .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                 .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // createSignalPath is the only place the filters are made, and updateParameters and the
    // per-sample path dereference them without a null check.
    createSignalPath();
    createParameters();
}

MainAudioProcessor::~MainAudioProcessor()
{
    // Freed in the order they were made.
    dcBlockerLeft.reset();
    dcBlockerRight.reset();
    highCutFilter.reset();
    lowCutLeft.reset();
    lowCutRight.reset();
    cannonPreFilter.reset();
    cannonPostFilter.reset();
}

void MainAudioProcessor::createParameters()
{
    using Parameter = juce::AudioParameterFloatTrivolt;

    // addParameter gives the processor ownership; the raw pointer handed back lets each member
    // read its parameter later.
    auto add = [this] (Parameter* parameter)
    {
        addParameter (parameter);
        return parameter;
    };

    inputGainParameter = add (new Parameter ("inputgain", "Input gain", 0.0f, 10.0f, 0.68f, decibelsToTenUnit, "dB"));
    amountParameter = add (new Parameter ("amount", "Amount", 0.0f, 100.0f, 0.33f, percentUnit, "%"));
    // Mode and Oversampling take a name list and a step count instead of a unit, and
    // updateParameters reads them through getChoiceIndex.
    modeParameter = add (new Parameter ("mode", "Mode", 0.0f, 1.0f, defaultModeIndex, modeNames, modeStepCount));
    lowCutParameter = add (new Parameter ("low", "Low cut", 20.0f, 2000.0f, 0.0f, logFrequencyUnit, "Hz"));
    tweakParameter = add (new Parameter ("tweak", "Cannon", -10.0f, 10.0f, 0.5f, signedLinearUnit, ""));
    highCutParameter = add (new Parameter ("high", "High cut", 200.0f, 20000.0f, 1.0f, logFrequencyUnit, "Hz"));
    qualityParameter = add (new Parameter ("quality", "Oversampling", 0.0f, 1.0f, 0, oversamplingNames, oversamplingStepCount));
}

//==============================================================================
const juce::String MainAudioProcessor::getName() const { return juce::TrivoltProductInfo::name; }

// Both arguments go unused; the new rate is read later by updateParameters through getSampleRate.
void MainAudioProcessor::prepareToPlay (double, int)
{
    // The oversampler stays prepared for the framework's fixed longest block; only a new host
    // sample rate has to reach the coefficients, and that should not wait for the periodic update.
    parametersChanged.store (true, std::memory_order_release);
}

void MainAudioProcessor::releaseResources() {}

double MainAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool MainAudioProcessor::acceptsMidi() const { return false; }
bool MainAudioProcessor::producesMidi() const { return false; }
bool MainAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* MainAudioProcessor::createEditor()
{
    // The caller takes ownership of the returned editor, as JUCE's createEditor requires.
    return new MainAudioProcessorEditor (*this);
}

bool MainAudioProcessor::hasEditor() const { return true; }

//==============================================================================
// NB: some hosts don't cope very well with 0 programs, so there is one, without a name.
int MainAudioProcessor::getNumPrograms() { return 1; }
// The single program is always current; selecting or renaming it has no effect.
int MainAudioProcessor::getCurrentProgram() { return 0; }
void MainAudioProcessor::setCurrentProgram (int) {}
const juce::String MainAudioProcessor::getProgramName (int) { return {}; }
void MainAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
bool MainAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    // Only mono or stereo output is accepted, and the input must match it, so mono in with stereo
    // out is refused.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}
