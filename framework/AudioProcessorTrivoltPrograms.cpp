#include "framework/AudioProcessorTrivolt.h"

namespace juce
{

namespace
{
    // A program's text is the attribute list of an empty "settings" element; it is wrapped the
    // way JUCE writes a whole document so that the state reader sees what a host would restore.
    const char* const programTextBefore = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings ";
    const char* const programTextAfter = " />";
} // namespace

//==============================================================================
void AudioProcessorTrivolt::ensureDefaultProgram()
{
    // Some hosts don't cope with a plug-in that reports no programs at all.
    if (programs.empty())
        programs.emplace_back ("Default", String());
}

void AudioProcessorTrivolt::addProgram (const String& name, const String& settingsText)
{
    programs.emplace_back (name, settingsText);
}

//==============================================================================
int AudioProcessorTrivolt::getNumPrograms()
{
    ensureDefaultProgram();
    return (int) programs.size();
}

int AudioProcessorTrivolt::getCurrentProgram()
{
    return currentProgram;
}

void AudioProcessorTrivolt::setCurrentProgram (int index)
{
    currentProgram = index;

    // While an update is pending, the parameters were just set by a load or a knob that the
    // audio thread has not taken up yet; a program change then only records its index.
    if (parametersChanged.load (std::memory_order_acquire))
        return;

    if (getNumPrograms() <= 1 || currentProgram == lastLoadedProgram)
        return;

    if (! isPositiveAndBelow (currentProgram, (int) programs.size()))
        return;

    lastLoadedProgram = currentProgram;

    const auto& settingsText = programs[(size_t) currentProgram].second;
    const auto settings = parseXML (programTextBefore + settingsText + programTextAfter);

    if (settings == nullptr)
        return;

    copyXmlToBinary (*settings, programStateBlock);
    setStateInformation (programStateBlock.getData(), (int) programStateBlock.getSize());
}

const String AudioProcessorTrivolt::getProgramName (int index)
{
    ensureDefaultProgram();
    return isPositiveAndBelow (index, (int) programs.size()) ? programs[(size_t) index].first : String();
}

void AudioProcessorTrivolt::changeProgramName (int, const String&)
{
    ensureDefaultProgram();
}

} // namespace juce
