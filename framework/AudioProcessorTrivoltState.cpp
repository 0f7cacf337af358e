#include "framework/AudioProcessorTrivolt.h"

#include "framework/FixedPointText.h"
#include "framework/ProductInfo.h"
#include "framework/StateChunk.h"
#include "framework/UtcTime.h"

#include <cmath>
#include <sstream>

namespace juce
{

namespace
{
    /** Parameters are saved with this many decimals, enough for a knob's resolution. */
    constexpr int savedParameterDecimals = 4;
} // namespace

//==============================================================================
void AudioProcessorTrivolt::getStateInformation (MemoryBlock& destData)
{
    XmlElement settings (settingsElementTag);

    const auto hostPath = File::getSpecialLocation (File::hostApplicationPath).getFullPathName();

    setExtraStateValue ("plugin", TrivoltProductInfo::name);
    setExtraStateValue ("pluginversion", String (TrivoltProductInfo::buildNumber));
    setExtraStateValue ("date_modified", formatCurrentUtcTime());
    setExtraStateValue ("daw", makeHostText (hostPath));
    setExtraStateValue ("samplerate", String (formatFixedPoint (std::trunc (getSampleRate()), 0)));
    setExtraStateValue ("username", SystemStats::getLogonName());

    // A parameter's own value always wins over a loaded or standard attribute of the same name.
    for (auto* parameter : getParameters())
    {
        if (const auto* withId = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
        {
            const auto valueText = String (formatFixedPoint (parameter->getValue(), savedParameterDecimals));
            settings.setAttribute (withId->paramID, valueText);
            extraStateValues.erase (withId->paramID);
        }
    }

    for (const auto& [key, value] : extraStateValues)
        settings.setAttribute (key, value);

    copyXmlToBinary (settings, destData);
}

void AudioProcessorTrivolt::setStateInformation (const void* data, int sizeInBytes)
{
    const auto settings = readStateChunk (data, sizeInBytes);

    if (settings != nullptr && settings->hasTagName (settingsElementTag))
    {
        restoreParameterValues (*this, *settings);

        // Everything the element carries passes on into later saves, so a state written by a
        // newer build keeps what this one does not understand.
        extraStateValues.clear();

        for (int i = 0; i < settings->getNumAttributes(); ++i)
        {
            const auto name = settings->getAttributeName (i);
            const auto value = settings->getAttributeValue (i);

            if (name.isNotEmpty() && value.isNotEmpty())
                extraStateValues[name] = value;
        }
    }

    parametersChanged.store (true, std::memory_order_release);
}

//==============================================================================
void AudioProcessorTrivolt::setExtraStateValue (String key, String value)
{
    extraStateValues[std::move (key)] = std::move (value);
}

std::vector<std::string> AudioProcessorTrivolt::splitPath (const std::string& path) const
{
    std::vector<std::string> pieces;
    std::istringstream stream (path);

    for (std::string piece; std::getline (stream, piece, '/');)
        pieces.push_back (piece);

    return pieces;
}

String AudioProcessorTrivolt::makeHostText (const String& hostApplicationPath) const
{
    // Windows paths are split like any other, so the same path gives the same text everywhere.
    const auto pieces = splitPath (hostApplicationPath.replace ("\\", "/").toStdString());
    const auto numPieces = (int) pieces.size();

    // The back half names the host and its folder without the user's own folders in front.
    const auto firstPiece = jmax (1, jmin (numPieces / 2, numPieces - 1));

    std::string text;

    for (auto i = firstPiece; i < numPieces; ++i)
    {
        if (i > firstPiece)
            text += '/';

        text += pieces[(size_t) i];
    }

    return String::fromUTF8 (text.data(), (int) text.size());
}

} // namespace juce
