/*
 * Tests for the processor's state chunk. The chunk is a framed XML settings element: a four-byte
 * magic, a four-byte little-endian length of the text, the text itself, then one zero byte. The
 * helpers here build correct and deliberately damaged frames as raw bytes, and they unpack a saved
 * chunk back into its text and attributes, checking the framing along the way. The tests cover the
 * exact text the writer produces and the sample rate it records, bit-exact round trips even under
 * a decimal-comma locale, and the reader's tolerance of odd numbers and damaged chunks. They also
 * check that a restore is heard from the next sample without any listener being told.
 */
#include "processor/MainAudioProcessor.h"
#include "support/AudioBlocks.h"
#include "support/DecimalCommaLocale.h"
#include "support/ProductParameters.h"
#include "support/StateChunks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <vector>

using namespace trivolt::test;

namespace
{

using Values = ParameterValues;

// This block size is given to the processor as its buffer size and passed to processTone in
// processesAudio.
constexpr int blockSize = 512;

/** The header bytes: "VC2!" and then a length, little-endian. */
std::string header (std::uint32_t declaredLength, const char* magic = "VC2!")
{
    // Only the first four characters of magic are copied, with no terminator, so the frame always
    // begins with exactly four bytes.
    std::string bytes (magic, 4);

    // The length is written lowest byte first. For example, 4096 (0x1000) becomes the bytes 00 10
    // 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        bytes += (char) ((declaredLength >> shift) & 0xff);

    return bytes;
}

/** The bytes of a chunk framed as the writer frames it: header, text, one zero byte. */
std::string framedBytes (const std::string& text)
{
    // The declared length counts only the text, not the trailing zero byte. The 28-character
    // element used below gives a declared length of 28 and a 37-byte chunk (4 + 4 + 28 + 1).
    return header ((std::uint32_t) text.size()) + text + '\0';
}

/** A framed chunk whose text runs to its very last byte, with no zero byte after it. */
std::string unterminatedBytes (const std::string& text)
{
    // With no zero byte at the end, any read beyond the declared text would run off the buffer,
    // which the damaged-chunk test depends on.
    return header ((std::uint32_t) text.size()) + text;
}

juce::MemoryBlock framed (const std::string& text)
{
    const auto bytes = framedBytes (text);
    return { bytes.data(), bytes.size() };
}

/** The XML text of a chunk, after checking the framing around it. */
std::string textOf (const juce::MemoryBlock& chunk)
{
    // 9 is the smallest possible frame: 4 bytes of magic, 4 of length and 1 zero byte with empty
    // text. Returning early keeps the reads below inside the block.
    EXPECT_GE (chunk.getSize(), 9u);
    if (chunk.getSize() < 9)
        return {};

    EXPECT_EQ (std::memcmp (chunk.getData(), "VC2!", 4), 0);
    const auto* bytes = static_cast<const unsigned char*> (chunk.getData());
    // The declared length must match the text exactly, with the 9 bytes of framing taken off the
    // total size.
    EXPECT_EQ (readLittleEndian (bytes + 4), chunk.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (chunk.getData())[chunk.getSize() - 1], '\0');
    // The text starts after the 8 header bytes and stops just before the trailing zero.
    return { static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9 };
}

std::string attributeOf (const juce::MemoryBlock& chunk, const char* name)
{
    const auto element = juce::parseXML (juce::String (juce::CharPointer_UTF8 (textOf (chunk).c_str())));
    // The "<no element>" marker separates text that failed to parse from a missing attribute,
    // which JUCE's getStringAttribute returns as an empty string.
    return element == nullptr ? std::string ("<no element>") : element->getStringAttribute (name).toStdString();
}

bool processesAudio (MainAudioProcessor& processor)
{
    // One tone block whose peak is finite counts as the processor still producing audio.
    return std::isfinite (peakOrInfinity (processTone (processor, 0.03f, blockSize)));
}

void expectSameBits (const Values& actual, const Values& expected, const std::string& context)
{
    // Values are compared through bitsOf rather than as floats, so a value that is merely
    // numerically equal still fails. The loop assumes both lists have the same size.
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ (bitsOf (actual[i]), bitsOf (expected[i]))
            << context << ": parameter " << i << " is " << actual[i] << ", expected " << expected[i];
}

} // namespace

//==============================================================================
TEST (SettingsStateWriter, NewProcessorAt48kHzWritesTheSettingsElementFramedByteForByte)
{
    MainAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);

    // Whatever the block held before is replaced, not appended to.
    juce::MemoryBlock chunk (4096, true);
    // Filling the block beforehand means leftover bytes would break the size and length checks in
    // textOf if the writer appended instead of replacing.
    chunk.fillWith (0x5a);

    // These two readings bracket the save. String comparison gives time order here because the
    // timestamps are fixed-width and start with the year.
    const auto before = utcNowText();
    processor.getStateInformation (chunk);
    const auto after = utcNowText();

    const auto text = textOf (chunk);
    // Every value is a fresh processor's default, written as the double text of the float; for
    // example, 0.68f is written as 0.6800000071525574. Only the date may vary from run to run.
    const std::regex form ("<\\?xml version=\"1\\.0\" encoding=\"UTF-8\"\\?> <settings plugin=\"Trivolt Vosk Distortion\" "
                           "date=\"([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z)\" samplerate=\"48000\" "
                           "inputgain=\"0\\.6800000071525574\" amount=\"0\\.3300000131130219\" "
                           "mode=\"0\\.1578947305679321\" low=\"0\\.0\" tweak=\"0\\.5\" high=\"1\\.0\" quality=\"0\\.0\"/>");
    std::smatch match;
    ASSERT_TRUE (std::regex_match (text, match, form)) << text;

    // The time of the save, in UTC rather than local time.
    EXPECT_LE (before, match[1].str());
    EXPECT_LE (match[1].str(), after);
}

TEST (SettingsStateWriter, SamplerateIsTheHostRateWithinItsBoundsAndStaysInUse)
{
    // A rate of 0 stands for a host that has not given a rate yet.
    constexpr double noHostRate = 0.0;

    struct Case
    {
        const char* name;
        double hostRate;
        const char* written;
    };

    // Trace: rates above 0 up to 100000000 are taken, cut to a whole number and limited to
    // 10000000. So 44100.7 becomes 44100, 0.5 becomes 0, and 20000000 becomes 10000000. Zero,
    // anything above 100000000, negative rates, NaN and infinity fall back to 96000.
    const Case cases[] {
        { "before the host gives a rate", noHostRate, "96000" },
        { "a common rate", 48000.0, "48000" },
        { "a fraction is cut off", 44100.7, "44100" },
        { "a very low rate is taken", 500.0, "500" },
        { "a rate below one", 0.5, "0" },
        { "a rate above the limit is limited", 20000000.0, "10000000" },
        { "the highest rate taken", 100000000.0, "10000000" },
        { "a rate above that is not taken", 100000001.0, "96000" },
        { "a negative rate is not taken", -44100.0, "96000" },
        { "not a number is not taken", std::numeric_limits<double>::quiet_NaN(), "96000" },
        { "infinity is not taken", std::numeric_limits<double>::infinity(), "96000" },
    };

    for (const auto& c : cases)
    {
        MainAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (c.hostRate, blockSize);
        EXPECT_EQ (attributeOf (saveState (processor), "samplerate"), c.written) << c.name;

        // The rate the save took stays in use: a later save without a host rate writes it again.
        processor.setRateAndBufferSizeDetails (noHostRate, blockSize);
        EXPECT_EQ (attributeOf (saveState (processor), "samplerate"), c.written) << c.name << ", saved again";
    }

    // Restoring a state does not take its sample rate.
    MainAudioProcessor processor;
    // The chunk's own samplerate is ignored, so a processor without a host rate still writes the
    // 96000 fallback.
    restoreState (processor, framed ("<settings samplerate=\"44100\"/>"));
    EXPECT_EQ (attributeOf (saveState (processor), "samplerate"), "96000");
}

//==============================================================================
TEST (SettingsStateRoundTrip, EveryValueComesBackBitForBit)
{
    struct Case
    {
        float value;
        const char* written;
    };

    // The texts are JUCE's double texts of the float widened to double: fixed notation with
    // sixteen significant digits, scientific from 0.00001 down.
    const Case cases[] {
        { 0.0f, "0.0" },
        { 1.0f, "1.0" },
        { 0.5f, "0.5" },
        { 0.1f, "0.1000000014901161" },
        { 0.123456789f, "0.1234567910432816" },
        { 1.0f / 3.0f, "0.3333333432674408" },
        { 0.0123f, "0.01229999959468842" },
        { 1.5e-5f, "0.00001499999962106813" },
        { 1.0e-5f, "9.999999747378752e-6" },
        { 1.0e-6f, "9.999999974752427e-7" },
        { 1.0e-30f, "1.000000003171077e-30" },
        { std::numeric_limits<float>::denorm_min(), "1.401298464324817e-45" },
        { std::nextafter (1.0f, 0.0f), "0.9999999403953552" },
    };

    // Each case gives every parameter the same value, so every attribute must show the same
    // expected text.
    for (const auto& c : cases)
    {
        MainAudioProcessor saved;
        Values values;
        values.fill (c.value);
        setParameterValues (saved, values);
        const auto chunk = saveState (saved);

        for (const auto* id : { "inputgain", "amount", "mode", "low", "tweak", "high", "quality" })
            EXPECT_EQ (attributeOf (chunk, id), c.written) << id;

        MainAudioProcessor restored;
        restoreState (restored, chunk);
        // Reading the chunk back must reproduce every parameter bit for bit, including the
        // subnormal denorm_min and the value just below 1.
        expectSameBits (getParameterValues (restored), values, c.written);
    }

    // Values that differ from each other land each in its own parameter.
    MainAudioProcessor saved;
    const Values distinct { 0.9f, 0.05f, modeValue (14), 0.25f, 1.0e-7f, 0.75f, 1.0f };
    setParameterValues (saved, distinct);

    MainAudioProcessor restored;
    restoreState (restored, saveState (saved));
    expectSameBits (getParameterValues (restored), distinct, "distinct values");
}

TEST (SettingsStateRoundTrip, ADecimalCommaLocaleChangesNothing)
{
    // A locale that writes decimal commas stays active for this scope. A writer or reader that
    // followed the process locale would then produce or misread text such as "0,5".
    const ScopedDecimalCommaLocale locale;

    if (! locale.isActive())
        GTEST_SKIP() << "this machine has no locale with a decimal comma";

    MainAudioProcessor saved;
    const Values values { 0.6800000071525574f, 1.0e-6f, 0.5f, 0.123456789f, 0.0f, 1.0f, 0.2f };
    setParameterValues (saved, values);
    const auto chunk = saveState (saved);
    // The text keeps a decimal point and scientific notation under this locale; "amount" is the
    // second parameter, holding 1e-6.
    EXPECT_EQ (attributeOf (chunk, "amount"), "9.999999974752427e-7");
    EXPECT_EQ (attributeOf (chunk, "mode"), "0.5");

    MainAudioProcessor restored;
    restoreState (restored, chunk);
    expectSameBits (getParameterValues (restored), values, "decimal comma locale");
}

//==============================================================================
TEST (SettingsStateReader, ReadsTheTagInAnyCaseAndEachAttributeByItsExactName)
{
    // Start values that differ from every expected result make it visible when an attribute was
    // left unread.
    constexpr float unchangedInputGain = 0.125f;
    constexpr float unchangedAmount = 0.375f;

    struct Case
    {
        const char* name;
        std::string text;
        float inputGain;
        float amount;
    };

    // Trace: the tag is matched in any case, but attribute names must match exactly. Values are
    // clamped to 0..1, so 2.5 becomes 1 and -3 becomes 0. Text with no leading number, or NaN,
    // gives 0. Plus infinity, overflow and huge exponents give 1; their negatives give 0. Leading
    // spaces and trailing text around a number are ignored, and a million 2s after "0." read as
    // the float nearest 2/9.
    const Case cases[] {
        { "upper-case tag", "<SETTINGS inputgain=\"0.25\" amount=\"0.75\"/>", 0.25f, 0.75f },
        { "capitalised tag", "<Settings inputgain=\"0.25\" amount=\"0.75\"/>", 0.25f, 0.75f },
        { "another tag", "<state inputgain=\"0.25\" amount=\"0.75\"/>", unchangedInputGain, unchangedAmount },
        { "declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings inputgain=\"0.25\"/>", 0.25f, unchangedAmount },
        { "missing attribute keeps its value", "<settings inputgain=\"0.25\"/>", 0.25f, unchangedAmount },
        { "attribute name in another case", "<settings InputGain=\"0.25\" AMOUNT=\"0.75\"/>", unchangedInputGain, unchangedAmount },
        { "above 1", "<settings inputgain=\"2.5\"/>", 1.0f, unchangedAmount },
        { "below 0", "<settings inputgain=\"-3\"/>", 0.0f, unchangedAmount },
        { "no leading number", "<settings inputgain=\"abc\" amount=\"\"/>", 0.0f, 0.0f },
        { "not a number", "<settings inputgain=\"nan\" amount=\"-NaN\"/>", 0.0f, 0.0f },
        { "infinities", "<settings inputgain=\"inf\" amount=\"-inf\"/>", 1.0f, 0.0f },
        { "overflowing numbers", "<settings inputgain=\"1e999\" amount=\"-1e999\"/>", 1.0f, 0.0f },
        { "scientific notation", "<settings inputgain=\"2.5E-1\" amount=\"75e-2\"/>", 0.25f, 0.75f },
        { "text around the number", "<settings inputgain=\"  0.25 dB\" amount=\"+0.75x\"/>", 0.25f, 0.75f },
        { "escaped characters", "<settings inputgain=\"&#48;.25\" amount=\"0&#x2E;75\"/>", 0.25f, 0.75f },
        { "children and other attributes are not read",
          "<settings plugin=\"x\" inputgain=\"0.25\" amplitude=\"0.5\"><child amount=\"0.75\"/></settings>",
          0.25f, unchangedAmount },
        { "exponents too long for an int",
          "<settings inputgain=\"1e99999999999999999999\" amount=\"-2E+123456789012\"/>", 1.0f, 0.0f },
        { "negative exponents too long for an int",
          "<settings inputgain=\"1e-99999999999999999999\" amount=\"-0.5E-123456789012\"/>", 0.0f, 0.0f },
        { "exponents with many leading zeros",
          "<settings inputgain=\"0.025e+000000000000000000001\" amount=\"750e-0000000000000000000003\"/>", 0.25f, 0.75f },
        { "a million digits", "<settings inputgain=\"0." + std::string (1000000, '2') + "\"/>", 2.0f / 9.0f, unchangedAmount },
    };

    for (const auto& c : cases)
    {
        MainAudioProcessor processor;
        Values expected = defaultParameterValues;
        expected[0] = unchangedInputGain;
        expected[1] = unchangedAmount;
        // Only the first two parameters, inputgain and amount, are moved away from their defaults
        // before each restore.
        setParameterValues (processor, expected);

        restoreState (processor, framed (c.text));

        expected[0] = c.inputGain;
        expected[1] = c.amount;
        expectSameBits (getParameterValues (processor), expected, c.name);
    }
}

TEST (SettingsStateReader, BadChunksChangeNothingTheyShouldNotAndLeaveTheProcessorWorking)
{
    constexpr float unchanged = 0.125f;
    const std::string element = "<settings inputgain=\"0.25\"/>";
    const auto valid = framed (element);
    const std::string validBytes (static_cast<const char*> (valid.getData()), valid.getSize());

    // 100000 levels of nesting, which the comment in the case list below says would exhaust the
    // stack of JUCE's XML parser.
    std::string deeplyNested = "<settings inputgain=\"0.25\">";
    for (int i = 0; i < 100000; ++i)
        deeplyNested += "<a>";
    for (int i = 0; i < 100000; ++i)
        deeplyNested += "</a>";
    deeplyNested += "</settings>";

    // Two hundred flat children are accepted, so many children alone are not grounds for refusal.
    std::string manyChildren = "<settings inputgain=\"0.25\">";
    for (int i = 0; i < 200; ++i)
        manyChildren += "<c/>";
    manyChildren += "</settings>";

    struct Case
    {
        const char* name;
        std::string bytes;
        float inputGain;
    };

    // Trace: a declared length longer than the bytes present is cut to them, so the element is
    // still read. Text after the zero byte is ignored. A length of 10 leaves only "<settings " to
    // parse, so nothing changes. A frame whose declared length is zero changes nothing.
    const Case cases[] {
        { "empty", "", unchanged },
        { "header only", header (1), unchanged },
        { "header and one byte", header (1) + "<", unchanged },
        { "wrong magic", header ((std::uint32_t) element.size(), "VC3!") + element + '\0', unchanged },
        { "magic in the wrong byte order", header ((std::uint32_t) element.size(), "!2CV") + element + '\0', unchanged },
        { "zero length", header (0) + element + '\0', unchanged },
        { "length with the top bit set", header (0x80000000u) + element + '\0', unchanged },
        { "length of all ones", header (0xffffffffu) + element + '\0', unchanged },
        { "length beyond the bytes present is cut to them", header (4096) + element, 0.25f },
        { "length shorter than the element", header (10) + element + '\0', unchanged },
        { "truncated chunk", validBytes.substr (0, validBytes.size() / 2), unchanged },
        { "text after a zero byte is not read", header (200) + element + '\0' + "<garbage", 0.25f },
        { "unclosed element", framedBytes ("<settings inputgain="), unchanged },
        { "not XML", unterminatedBytes ("hello world"), unchanged },
        { "missing closing tag", framedBytes ("<settings inputgain=\"0.25\"><child/>"), unchanged },
        { "huge attribute", framedBytes ("<settings plugin=\"" + std::string (10000000, 'x') + "\" inputgain=\"0.25\"/>"), 0.25f },
        { "two hundred children", framedBytes (manyChildren), 0.25f },
        // Text that is not UTF-8, nesting deep enough to exhaust the stack and a document type
        // whose entity names itself would each crash JUCE's XML parser: they are refused.
        { "byte that starts no UTF-8 character", framedBytes ("<settings inputgain=\"0.25\xff\"/>"), unchanged },
        { "Latin-1 text", framedBytes ("<settings plugin=\"Tr\xe9volt\" inputgain=\"0.25\"/>"), unchanged },
        { "four-byte character cut off at the end", unterminatedBytes ("<settings inputgain=\"0.25\xf0"), unchanged },
        { "deep nesting", framedBytes (deeplyNested), unchanged },
        { "entity that names itself",
          framedBytes ("<!DOCTYPE settings [<!ENTITY a \"&xa;\">]><settings inputgain=\"&a;\"/>"), unchanged },
    };

    for (const auto& c : cases)
    {
        MainAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, blockSize);
        Values expected = defaultParameterValues;
        expected[0] = unchanged;
        setParameterValues (processor, expected);
        ASSERT_TRUE (processesAudio (processor)) << c.name;

        // An exact-size copy, so that a read past the end is a read past the allocation.
        std::vector<char> bytes (c.bytes.begin(), c.bytes.end());
        // An empty case passes a null pointer with size 0, as a host might.
        processor.setStateInformation (bytes.empty() ? nullptr : bytes.data(), (int) bytes.size());

        expected[0] = c.inputGain;
        expectSameBits (getParameterValues (processor), expected, c.name);
        EXPECT_TRUE (processesAudio (processor)) << c.name;
        // The plugin attribute is never taken from a chunk: even after reading plugin="x" or a
        // huge plugin value, the save writes the processor's own name.
        EXPECT_EQ (attributeOf (saveState (processor), "plugin"), "Trivolt Vosk Distortion") << c.name;
    }

    // A null pointer with a size is the caller's fault, yet still no reason to crash.
    MainAudioProcessor processor;
    processor.setStateInformation (nullptr, 100);
    expectSameBits (getParameterValues (processor), defaultParameterValues, "null data");
}

//==============================================================================
TEST (SettingsStateReader, RestoredValuesAreHeardFromTheNextSampleWithoutTellingAnyone)
{
    // Values far from the defaults make any difference in the first restored block audible.
    const auto savedValues = distantParameterValues;

    MainAudioProcessor restored;
    MainAudioProcessor reference;

    for (auto* processor : { &restored, &reference })
    {
        processor->setRateAndBufferSizeDetails (48000.0, blockSize);
        setParameterValues (*processor, savedValues);
    }

    // The chunk is saved while both processors hold the distant values, before they are set back
    // to the defaults below.
    const auto chunk = saveState (restored);

    // Both play the defaults for a while, so that the periodic update is far away.
    for (auto* processor : { &restored, &reference })
    {
        setParameterValues (*processor, defaultParameterValues);
        // Setting parametersChanged makes both processors take up the defaults in the blocks that
        // follow.
        processor->parametersChanged = true;
        processTone (*processor, 0.02f);
        processTone (*processor, 0.03f);
    }

    // The defaults select mode 4, so the 8 checked later can only come from the restore.
    ASSERT_EQ (restored.modeNumber.load(), 4);

    // Counts every callback the processor or its parameters could send to a listener.
    struct CountingListener final : public juce::AudioProcessorListener, public juce::AudioProcessorParameter::Listener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++calls; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++calls; }
        void parameterValueChanged (int, float) override { ++calls; }
        void parameterGestureChanged (int, bool) override { ++calls; }
        int calls = 0;
    } listener;

    restored.addListener (&listener);
    for (auto* parameter : restored.getParameters())
        parameter->addListener (&listener);

    restoreState (restored, chunk);

    restored.removeListener (&listener);
    for (auto* parameter : restored.getParameters())
        parameter->removeListener (&listener);

    EXPECT_EQ (listener.calls, 0) << "a restore tells neither the host nor the parameters' listeners";
    expectSameBits (getParameterValues (restored), savedValues, "restored");

    // The reference takes the same values the way a knob hands them over: at the next sample.
    setParameterValues (reference, savedValues);
    // Setting the values and then parametersChanged is how the reference takes a knob change,
    // picked up at the next sample.
    reference.parametersChanged = true;

    const auto restoredBlock = processTone (restored, 0.04f);
    const auto referenceBlock = processTone (reference, 0.04f);

    // The mode from the saved values is already in use in the first block after the restore.
    EXPECT_EQ (restored.modeNumber.load(), 8);
    EXPECT_TRUE (sameAudio (restoredBlock, referenceBlock)) << "first block after the restore";

    // The oversampling factor the update chose takes effect in the block after.
    EXPECT_TRUE (sameAudio (processTone (restored, 0.05f), processTone (reference, 0.05f)))
        << "second block after the restore";
    // Both processors report the same latency once the oversampling factor chosen by the update
    // has taken effect.
    EXPECT_EQ (restored.getLatencySamples(), reference.getLatencySamples());
}
