#include "framework/StateChunk.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace juce
{

namespace
{
    /** "VC2!" read as a little-endian 32-bit integer: the mark of JUCE's binary XML framing. */
    constexpr uint32 xmlChunkMagic = 0x21324356;
    constexpr int xmlChunkHeaderSize = 8;

    /** JUCE's XML parser recurses once per nested element, and every element needs a '<' of its
        own. A saved state holds two; this bound keeps the parser's stack small for any input. */
    constexpr std::ptrdiff_t maxAngleBrackets = 256;

    /** JUCE's number reader gathers the exponent in an int with no bound. Nine digits cannot
        overflow it, and an exponent of nine digits already takes any value to 0 or infinity. */
    constexpr size_t maxExponentDigits = 9;

    /** The text getXmlFromBinary hands to the parser: the declared length cut to the bytes
        present, up to the first zero byte, where the parser stops. Empty when there is none. */
    std::string_view findFramedText (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= xmlChunkHeaderSize)
            return {};

        if (ByteOrder::littleEndianInt (data) != xmlChunkMagic)
            return {};

        const auto declaredLength = (int) ByteOrder::littleEndianInt (addBytesToPointer (data, 4));

        if (declaredLength <= 0)
            return {};

        const std::string_view text (static_cast<const char*> (data) + xmlChunkHeaderSize,
                                     (size_t) jmin (sizeInBytes - xmlChunkHeaderSize, declaredLength));
        return text.substr (0, text.find ('\0'));
    }

    bool canParseSafely (std::string_view text)
    {
        // The parser steps over a multi-byte character without looking, so a broken one at the
        // end carries it past the end of its copy of the text.
        if (! CharPointer_UTF8::isValidString (text.data(), (int) text.size()))
            return false;

        // A document type may declare entities, and the parser expands one that names itself
        // until the stack runs out.
        if (text.find ("<!DOCTYPE") != std::string_view::npos)
            return false;

        // Inside an element, the parser skips a processing instruction, finds text after it, rolls
        // back to before the instruction and skips it again, for ever. A state's only one is the
        // declaration before its element.
        for (auto tag = text.find ('<'); tag != std::string_view::npos; tag = text.find ('<', tag + 1))
        {
            const auto next = tag + 1 < text.size() ? text[tag + 1] : '\0';

            if (next != '?' && next != '!')
            {
                if (text.find ("<?", tag) != std::string_view::npos)
                    return false;

                break;
            }
        }

        // A hexadecimal character reference is read up to its ';' and the character after its
        // digits is skipped unseen: at the end of the text that is the terminator.
        for (auto reference = text.find ("&#"); reference != std::string_view::npos;
             reference = text.find ("&#", reference + 2))
        {
            if (reference + 2 < text.size() && (text[reference + 2] == 'x' || text[reference + 2] == 'X'))
            {
                const auto afterDigits = text.find_first_not_of ("0123456789abcdefABCDEF", reference + 3);

                if (afterDigits == std::string_view::npos || text[afterDigits] != ';')
                    return false;
            }
        }

        return std::count (text.begin(), text.end(), '<') <= maxAngleBrackets;
    }

    /** The number text with an exponent of more than maxExponentDigits digits replaced by the
        largest one of that many, which reads as the same value once limited to 0..1. Only the
        first 'e' can be the number's exponent; anything after the number is not read anyway. */
    std::string withBoundedExponent (std::string number)
    {
        const auto marker = number.find_first_of ("eE");

        if (marker == std::string::npos)
            return number;

        auto digitsStart = marker + 1;

        if (digitsStart < number.size() && (number[digitsStart] == '+' || number[digitsStart] == '-'))
            ++digitsStart;

        digitsStart = std::min (number.find_first_not_of ('0', digitsStart), number.size());
        const auto digitsEnd = std::min (number.find_first_not_of ("0123456789", digitsStart), number.size());

        if (digitsEnd - digitsStart > maxExponentDigits)
            number.replace (digitsStart, digitsEnd - digitsStart, maxExponentDigits, '9');

        return number;
    }

    /** getDoubleAttribute, safe for exponents of any length. */
    double readNumberAttribute (const XmlElement& element, const String& name, double valueIfMissing)
    {
        if (! element.hasAttribute (name))
            return valueIfMissing;

        const auto text = withBoundedExponent (element.getStringAttribute (name).toStdString());
        return String (CharPointer_UTF8 (text.c_str())).getDoubleValue();
    }
} // namespace

//==============================================================================
std::unique_ptr<XmlElement> readStateChunk (const void* data, int sizeInBytes)
{
    const auto text = findFramedText (data, sizeInBytes);

    if (text.empty() || ! canParseSafely (text))
        return {};

    return AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}

void restoreParameterValues (AudioProcessor& processor, const XmlElement& settings)
{
    for (auto* parameter : processor.getParameters())
    {
        if (const auto* withId = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
        {
            const auto stored = readNumberAttribute (settings, withId->paramID, parameter->getValue());

            // fmax comes first so that a value that reads as not-a-number becomes 0.
            parameter->setValue ((float) std::fmin (std::fmax (stored, 0.0), 1.0));
        }
    }
}

} // namespace juce
