#include "framework/AudioProcessorTrivolt.h"

namespace juce
{

// Placeholders until the generic state and program list land.
void AudioProcessorTrivolt::getStateInformation (MemoryBlock&) {}
void AudioProcessorTrivolt::setStateInformation (const void*, int) { parametersChanged = true; }

void AudioProcessorTrivolt::setExtraStateValue (String key, String value) { extraStateValues[key] = value; }

std::vector<std::string> AudioProcessorTrivolt::splitPath (const std::string&) const { return {}; }

void AudioProcessorTrivolt::ensureDefaultProgram()
{
    if (programs.empty())
        programs.emplace_back ("Default", String());
}

void AudioProcessorTrivolt::addProgram (const String& name, const String& settingsText)
{
    programs.emplace_back (name, settingsText);
}

int AudioProcessorTrivolt::getNumPrograms()
{
    ensureDefaultProgram();
    return (int) programs.size();
}

int AudioProcessorTrivolt::getCurrentProgram() { return currentProgram; }
void AudioProcessorTrivolt::setCurrentProgram (int index) { currentProgram = index; }

const String AudioProcessorTrivolt::getProgramName (int index)
{
    ensureDefaultProgram();
    return isPositiveAndBelow (index, (int) programs.size()) ? programs[(size_t) index].first : String();
}

void AudioProcessorTrivolt::changeProgramName (int, const String&) { ensureDefaultProgram(); }

} // namespace juce
