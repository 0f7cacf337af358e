/*
 * Tests the settings state that GenericTestProduct saves and loads. A save writes one settings
 * element: parameter values come first in parameter order with four decimals, followed by the
 * standard keys and any foreign attributes from the last load, sorted by name. A load clamps
 * values, matches names exactly, accepts only a settings tag of any case, and replaces the kept
 * foreign attributes. Every load sets parametersChanged, including one that is rejected. Scoped
 * helpers set the time zone and user for one test and then restore them. Further tests cover host
 * path text, sample-rate text and decimal-comma locales.
 */
#include "support/AudioBlocks.h"
#include "support/DecimalCommaLocale.h"
#include "support/GenericTestProduct.h"
#include "support/StateChunks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>

using namespace trivolt::test;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
// These names are already in sorted order, so they can follow the parameter names directly in
// expected lists.
const std::vector<std::string> standardAttributeNames {
    "date_modified", "daw", "plugin", "pluginversion", "samplerate", "username"
};

// The bytes are read as UTF-8, so texts such as ü compare equal to what the state holds.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

std::vector<std::string> concatenated (std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert (first.end(), second.begin(), second.end());
    return first;
}

/** Sets an environment variable for one test and puts the old value back. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const juce::String& value) : name (variableName)
    {
        // The old value is copied into a string before setenv, because a later setenv may
        // invalidate the pointer that getenv returned.
        if (const auto* old = std::getenv (name))
            previous = old;

        setenv (name, value.toRawUTF8(), 1);
    }

    // The destructor restores the old value, or removes the variable if there was none before.
    ~ScopedEnvironmentVariable()
    {
        if (previous.has_value())
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

    // Copying is deleted, so no two objects can restore the same variable.
    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    // The name is not copied; the caller's text must outlive this object, and string literals do.
    const char* name;
    std::optional<std::string> previous;
};

/** Moves local time away from UTC for one test. */
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone (const char* zone)
    {
        variable.emplace ("TZ", zone);
        // tzset makes the C library read TZ again. Without it, local-time calls would keep the old
        // zone.
        tzset();
    }

    ~ScopedTimeZone()
    {
        // The variable is restored first, so the following tzset reads the original zone back.
        variable.reset();
        tzset();
    }

private:
    std::optional<ScopedEnvironmentVariable> variable;
};

/** A parameter that a product may add without an ID; states cannot name it. */
class ParameterWithoutId final : public juce::AudioProcessorParameter
{
public:
    float getValue() const override { return value; }
    void setValue (float newValue) override { value = newValue; }
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName (int) const override { return "unnamed"; }
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }

    // The value starts at 0.25, not the default of 0, so a load that wrongly set it would show.
    float value = 0.25f;
};
} // namespace

//==============================================================================
TEST (GenericState, ProductWithoutParametersWritesTheSixStandardAttributesInSortedOrder)
{
    // An empty parameter list leaves only the six standard attributes.
    GenericTestProduct product ({});
    product.setRateAndBufferSizeDetails (48000.0, 512);

    const auto settings = saveSettings (product);

    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getTagName(), "settings");
    EXPECT_THAT (attributeNamesOf (*settings), ElementsAreArray (standardAttributeNames));
    EXPECT_EQ (settings->getStringAttribute ("plugin"), "Trivolt Vosk Distortion");
    EXPECT_EQ (settings->getStringAttribute ("pluginversion"), "242");
    // The sample rate is written as a whole number, with no decimals.
    EXPECT_EQ (settings->getStringAttribute ("samplerate"), "48000");
    EXPECT_EQ (settings->getNumChildElements(), 0);
    EXPECT_TRUE (settings->getAllSubText().isEmpty());
}

TEST (GenericState, ParametersStandFirstWithFourDecimalsAndReadBackRounded)
{
    struct Case
    {
        float value;
        const char* text;
        float readBack;
    };

    const Case cases[] {
        { 0.123456f, "0.1235", 0.1235f },
        { 0.33333334f, "0.3333", 0.3333f },
        { 0.99996f, "1.0000", 1.0f },
        { 0.00004f, "0.0000", 0.0f },
        { 0.5f, "0.5000", 0.5f },
        { 1.0f, "1.0000", 1.0f },
        { 0.0f, "0.0000", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        GenericTestProduct product;
        product.setValueOf ("tone", c.value);

        const auto settings = saveSettings (product);

        ASSERT_NE (settings, nullptr);
        EXPECT_THAT (attributeNamesOf (*settings),
                     ElementsAreArray (concatenated ({ "drive", "tone", "level" }, standardAttributeNames)));
        EXPECT_EQ (settings->getStringAttribute ("tone"), c.text);
        EXPECT_EQ (settings->getStringAttribute ("drive"), "0.5000");

        // Both values are moved away before loading, so the load's effect is visible. tone must
        // come back as the rounded text, not the original float.
        product.setValueOf ("tone", 0.75f);
        product.setValueOf ("drive", 0.0f);
        loadSettings (product, settings->toString());

        EXPECT_FLOAT_EQ (product.valueOf ("tone"), c.readBack);
        EXPECT_FLOAT_EQ (product.valueOf ("drive"), 0.5f);
    }
}

TEST (GenericState, ParametersWithoutAnIdAreNeitherWrittenNorRead)
{
    GenericTestProduct product ({ "drive" });
    // The parameter is passed to addParameter, which takes ownership, so the test keeps only a raw
    // pointer for reading.
    auto* unnamed = new ParameterWithoutId();
    product.addParameter (unnamed);

    const auto settings = saveSettings (product);

    ASSERT_NE (settings, nullptr);
    EXPECT_THAT (attributeNamesOf (*settings),
                 ElementsAreArray (concatenated ({ "drive" }, standardAttributeNames)));

    // An attribute matching the parameter's name is still ignored, because states name parameters
    // by ID. The value stays 0.25.
    loadSettings (product, R"(<settings drive="0.1" unnamed="0.9"/>)");

    EXPECT_FLOAT_EQ (product.valueOf ("drive"), 0.1f);
    EXPECT_FLOAT_EQ (unnamed->value, 0.25f);
}

TEST (GenericState, ParameterNamedLikeAStandardKeyIsWrittenOnceWithItsValue)
{
    GenericTestProduct product ({ "samplerate", "drive" });
    product.setRateAndBufferSizeDetails (48000.0, 512);
    // A parameter called samplerate takes the standard key's place. It is written once as
    // "0.2500", not 48000, so the save holds seven names.
    product.setValueOf ("samplerate", 0.25f);

    const auto settings = saveSettings (product);

    ASSERT_NE (settings, nullptr);
    EXPECT_THAT (attributeNamesOf (*settings),
                 ElementsAre ("samplerate", "drive",
                              "date_modified", "daw", "plugin", "pluginversion", "username"));
    EXPECT_EQ (settings->getStringAttribute ("samplerate"), "0.2500");
    // No copy of the key is kept among the extra values, so it cannot be written twice.
    EXPECT_EQ (product.extraStateValues.count ("samplerate"), 0u);

    // A loaded state that names the parameter sets it, and the next save still writes the value.
    loadSettings (product, R"(<settings samplerate="0.75" drive="0.5"/>)");
    const auto again = saveSettings (product);

    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getStringAttribute ("samplerate"), "0.7500");
    EXPECT_EQ (attributeNamesOf (*again).size(), 7u);
}

TEST (GenericState, ReaderLimitsValuesAndReadsOnlyExactNames)
{
    struct Case
    {
        const char* attributes;
        float expectedDrive;
    };

    // Values are clamped to [0, 1]: 1.7, 1e300 and inf give 1, while -2 and -inf give 0. Text that
    // is not a number, including empty text and nan, gives 0. A leading number is still read, as
    // in "0.75 percent". Names are case-sensitive, and an absent name leaves the parameter at its
    // initial value.
    const Case cases[] {
        { R"(drive="0.25")", 0.25f },
        { R"(drive="1.7")", 1.0f },
        { R"(drive="-2")", 0.0f },
        { R"(drive="abc")", 0.0f },
        { R"(drive="")", 0.0f },
        { R"(drive="0.75 percent")", 0.75f },
        { R"(drive="1e300")", 1.0f },
        { R"(drive="inf")", 1.0f },
        { R"(drive="-inf")", 0.0f },
        { R"(drive="nan")", 0.0f },
        { R"(Drive="0.9")", GenericTestProduct::initialValue },
        { R"(other="0.9")", GenericTestProduct::initialValue },
        { "", GenericTestProduct::initialValue },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        GenericTestProduct product;
        // runOneSample clears parametersChanged first, so the check below shows that the load
        // itself set it.
        runOneSample (product);

        loadSettings (product, juce::String ("<settings ") + c.attributes + "/>");

        EXPECT_FLOAT_EQ (product.valueOf ("drive"), c.expectedDrive);
        EXPECT_FLOAT_EQ (product.valueOf ("tone"), GenericTestProduct::initialValue);
        // The flag is set even when no attribute matched, as in the empty case.
        EXPECT_TRUE (product.parametersChanged.load());
    }
}

TEST (GenericState, OnlyASettingsElementChangesAnythingButEveryLoadRequestsAnUpdate)
{
    const auto settingsInCapitals = binaryChunkOf (R"(<SETTINGS drive="0.1" colour="red"/>)");
    const auto otherTag = binaryChunkOf (R"(<state drive="0.1" colour="red"/>)");
    const juce::String bareText (R"(<settings drive="0.1" colour="red"/>)");
    const juce::MemoryBlock unframed (bareText.toRawUTF8(), bareText.getNumBytesAsUTF8());
    // Only the first 8 bytes of a framed chunk are kept, so the text behind the header is missing.
    const juce::MemoryBlock headerOnly (binaryChunkOf (bareText).getData(), 8);

    struct Case
    {
        const char* name;
        const juce::MemoryBlock* chunk;
        bool loads;
    };

    const Case cases[] {
        { "upper-case tag", &settingsInCapitals, true },
        { "other tag", &otherTag, false },
        { "unframed text", &unframed, false },
        { "header only", &headerOnly, false },
        { "no data", nullptr, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GenericTestProduct product;
        // This baseline load sets a foreign attribute, so the case can show whether a later load
        // replaced it.
        loadSettings (product, R"(<settings drive="0.6" note="kept"/>)");
        runOneSample (product);
        ASSERT_FALSE (product.parametersChanged.load());

        // The upper-case tag loads, but other tags, unframed text, a bare header and null data
        // change nothing. All of them still request an update.
        if (c.chunk != nullptr)
            product.setStateInformation (c.chunk->getData(), (int) c.chunk->getSize());
        else
            product.setStateInformation (nullptr, 0);

        EXPECT_TRUE (product.parametersChanged.load());
        EXPECT_FLOAT_EQ (product.valueOf ("drive"), c.loads ? 0.1f : 0.6f);

        const auto settings = saveSettings (product);
        ASSERT_NE (settings, nullptr);
        // A successful load replaces the kept foreign attributes; a rejected one leaves them as
        // they were.
        EXPECT_EQ (settings->getStringAttribute ("note"), c.loads ? "" : "kept");
        EXPECT_EQ (settings->getStringAttribute ("colour"), c.loads ? "red" : "");
    }
}

TEST (GenericState, ForeignAttributesPassIntoEveryLaterSaveAtTheirSortedPlace)
{
    GenericTestProduct product;
    loadSettings (product, utf8 (u8R"(<settings zzz="last" drive="0.3" aaa="first" Zulu="capital" dawn="x"
                                              empty="" middle="a &quot;b&quot; &lt;c&gt; &amp; ü"
                                              date_modified="2001-01-01T00:00:00Z" plugin="Older name"/>)"));
    product.setValueOf ("drive", 0.8f);

    // Sorting is by byte order, so Zulu comes before aaa. The loaded date_modified and plugin are
    // overwritten with fresh values, and the empty attribute is dropped.
    const std::vector<std::string> expectedOrder {
        "drive", "tone", "level", "Zulu", "aaa", "date_modified", "daw", "dawn", "middle",
        "plugin", "pluginversion", "samplerate", "username", "zzz"
    };

    // Both saves must match, so foreign attributes are kept for every later save, not used up by
    // one.
    for (const auto* save : { "first save", "second save" })
    {
        SCOPED_TRACE (save);
        const auto settings = saveSettings (product);

        ASSERT_NE (settings, nullptr);
        EXPECT_THAT (attributeNamesOf (*settings), ElementsAreArray (expectedOrder));
        EXPECT_EQ (settings->getStringAttribute ("drive"), "0.8000");
        EXPECT_EQ (settings->getStringAttribute ("aaa"), "first");
        EXPECT_EQ (settings->getStringAttribute ("middle"), utf8 (u8"a \"b\" <c> & ü"));
        EXPECT_EQ (settings->getStringAttribute ("plugin"), "Trivolt Vosk Distortion");
        EXPECT_NE (settings->getStringAttribute ("date_modified"), "2001-01-01T00:00:00Z");
        EXPECT_FALSE (settings->hasAttribute ("empty"));
    }

    // A later load replaces all of them.
    loadSettings (product, R"(<settings other="y"/>)");
    const auto settings = saveSettings (product);

    ASSERT_NE (settings, nullptr);
    EXPECT_THAT (attributeNamesOf (*settings),
                 ElementsAreArray (concatenated ({ "drive", "tone", "level" },
                                                 { "date_modified", "daw", "other", "plugin", "pluginversion",
                                                   "samplerate", "username" })));
}

TEST (GenericState, PathsSplitAtEverySlash)
{
    struct Case
    {
        const char* path;
        std::vector<std::string> pieces;
    };

    // Each slash starts a new piece, so leading and doubled slashes give empty pieces. A trailing
    // slash does not: "a/b/" gives two pieces and "/" gives one empty piece.
    const Case cases[] {
        { "", {} },
        { "host", { "host" } },
        { "/host", { "", "host" } },
        { "a//b", { "a", "", "b" } },
        { "a/b/", { "a", "b" } },
        { "/", { "" } },
        { "//", { "", "" } },
    };

    GenericTestProduct product;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (product.splitPath (c.path), c.pieces);
    }
}

TEST (GenericState, HostTextIsTheBackHalfOfTheHostPath)
{
    struct Case
    {
        const char* path;
        const char* text;
    };

    // Both separators split. The expectations drop half the pieces, rounded down, and always at
    // least one. For example, C:, Audio, Vendor, Host and host.exe lose two pieces and keep
    // Vendor/Host/host.exe, while a bare host.exe keeps nothing.
    const Case cases[] {
        { "", "" },
        { "host.exe", "" },
        { R"(C:\host.exe)", "host.exe" },
        { R"(C:\Host\host.exe)", "Host/host.exe" },
        { R"(C:\Program Files\Host\host.exe)", "Host/host.exe" },
        { R"(C:\Audio\Vendor\Host\host.exe)", "Vendor/Host/host.exe" },
        { R"(\\server\share\Host\host.exe)", "share/Host/host.exe" },
        { R"(C:/Mixed\Separators\host.exe)", "Separators/host.exe" },
        { R"(C:\Host\)", "Host" },
        { R"(C:\\host.exe)", "/host.exe" },
        { "/usr/bin/host", "bin/host" },
        { u8R"(C:\Programme\Größe\host.exe)", u8"Größe/host.exe" },
    };

    GenericTestProduct product;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (product.makeHostText (utf8 (c.path)), utf8 (c.text));
    }
}

TEST (GenericState, WriterRecordsTheHostTheUserAndTheTimeOfTheSave)
{
    // Local time far from UTC shows a date that is not converted.
    const ScopedTimeZone timeZone ("XYZ-5:30");
    // This is destroyed before timeZone, so USER is restored while the zone is still shifted; the
    // two are independent.
    const ScopedEnvironmentVariable user ("USER", utf8 (u8"Jürgen Tester"));
    GenericTestProduct product;

    const auto before = utcNowText();
    const auto settings = saveSettings (product);
    const auto after = utcNowText();

    ASSERT_NE (settings, nullptr);
    const auto date = settings->getStringAttribute ("date_modified").toStdString();
    EXPECT_TRUE (std::regex_match (date, std::regex (R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << date;
    // The fixed-width UTC form orders as text the same way as in time, so comparing strings
    // brackets the save between the two readings.
    EXPECT_LE (before, date);
    EXPECT_LE (date, after);

#if JUCE_WINDOWS
    // Windows names the user through its own call, not the environment.
    EXPECT_EQ (settings->getStringAttribute ("username"), juce::SystemStats::getLogonName());
#else
    EXPECT_EQ (settings->getStringAttribute ("username"), utf8 (u8"Jürgen Tester"));
#endif

    const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto executableName = executable.getFileName();
    // The daw text comes from the test program's own path, so it must end with its file name.
    EXPECT_TRUE (settings->getStringAttribute ("daw").endsWith ("/" + executableName))
        << settings->getStringAttribute ("daw");
}

TEST (GenericState, SampleRateIsWrittenAsItsWholeNumberWithoutLimits)
{
    struct Case
    {
        double rate;
        const char* text;
    };

    // The rate is truncated toward zero, not rounded: 44100.9 gives 44100. There is no upper
    // limit; 3e9 is written in full.
    const Case cases[] {
        { 0.0, "0" },
        { 0.9, "0" },
        { 44100.9, "44100" },
        { 96000.0, "96000" },
        { 20000000.0, "20000000" },
        { 3.0e9, "3000000000" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        GenericTestProduct product ({});
        product.setRateAndBufferSizeDetails (c.rate, 512);

        const auto settings = saveSettings (product);

        ASSERT_NE (settings, nullptr);
        EXPECT_EQ (settings->getStringAttribute ("samplerate"), c.text);
    }
}

TEST (GenericState, NumbersAreWrittenAndReadWithAPointUnderADecimalCommaLocale)
{
    const trivolt::test::ScopedDecimalCommaLocale locale;

    // Without such a locale, the test would prove nothing, so it is skipped.
    if (! locale.isActive())
        GTEST_SKIP() << "this machine has no decimal comma locale";

    GenericTestProduct product;
    // The fractional rate is still truncated to 44100 under this locale.
    product.setRateAndBufferSizeDetails (44100.5, 512);
    product.setValueOf ("drive", 0.123456f);

    const auto settings = saveSettings (product);

    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("drive"), "0.1235");
    EXPECT_EQ (settings->getStringAttribute ("tone"), "0.5000");
    EXPECT_EQ (settings->getStringAttribute ("samplerate"), "44100");

    // The reader must parse points under this locale; a comma-expecting parse would stop at the
    // point.
    loadSettings (product, R"(<settings drive="0.25" tone="0.7500"/>)");

    EXPECT_FLOAT_EQ (product.valueOf ("drive"), 0.25f);
    EXPECT_FLOAT_EQ (product.valueOf ("tone"), 0.75f);
}
