/*
 * Checks the built VST3 module's identity from three sides: its raw exports and factory info read
 * through the VST3 SDK interfaces, JUCE's scanner description across a scan, a rescan and a saved
 * plug-in list, and the answers a loaded instance gives to host queries. The first test loads the
 * module, calls the platform's entry function, and only then asks for the factory. It releases
 * both factory interfaces before calling the exit function, so that pair brackets every factory
 * call. describeIdentity flattens the fields a host keys on into one string, so two descriptions
 * compare in one assertion.
 */
#include "support/HostedPlugin.h"

// The VST3 SDK's headers are not written for JUCE's strict warnings.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wshadow-field-in-constructor")
#include <pluginterfaces/base/ipluginbase.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

using namespace trivolt::test;

namespace
{
#if JUCE_WINDOWS
    // Windows names of the module's entry and exit exports.
    constexpr const char* moduleEntryName = "InitDll";
    constexpr const char* moduleExitName = "ExitDll";
    using ModuleEntryFunction = bool (*)();
    // On Windows the entry and exit take no arguments; the looked-up pointer is cast to that
    // signature and its success flag returned.
    bool callModuleFunction (void* function) { return ((ModuleEntryFunction) function)(); }
#else
    constexpr const char* moduleEntryName = "ModuleEntry";
    constexpr const char* moduleExitName = "ModuleExit";
    using ModuleEntryFunction = bool (*) (void*);
    // Elsewhere they take one pointer argument, for which the test passes nullptr.
    bool callModuleFunction (void* function) { return ((ModuleEntryFunction) function) (nullptr); }
#endif

    // Joins the identifier string, name, vendor, category, version and both numeric ids with " |
    // ", so a change in any one field makes the strings differ and the failure message shows which
    // field moved.
    juce::String describeIdentity (const juce::PluginDescription& description)
    {
        return description.createIdentifierString() + " | " + description.name + " | " + description.manufacturerName
             + " | " + description.category + " | " + description.version + " | "
             + juce::String (description.uniqueId) + " | " + juce::String (description.deprecatedUid);
    }
} // namespace

//==============================================================================
TEST (HostIdentity, ModuleExportsTheEntryPointsAndFactoryDescribesTheProduct)
{
    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (getBuiltModule().getFullPathName())) << getBuiltModule().getFullPathName();

    // Each export is checked on its own with EXPECT, so every missing symbol is reported by name
    // before the combined ASSERT below stops the test.
    for (auto* symbol : { "GetPluginFactory", moduleEntryName, moduleExitName })
        EXPECT_NE (module.getFunction (symbol), nullptr) << symbol;

    using FactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*) ();
    auto* entry = module.getFunction (moduleEntryName);
    auto* exit = module.getFunction (moduleExitName);
    auto getFactory = (FactoryFunction) module.getFunction ("GetPluginFactory");
    ASSERT_TRUE (entry != nullptr && exit != nullptr && getFactory != nullptr);
    // The entry function has to succeed before GetPluginFactory is called.
    ASSERT_TRUE (callModuleFunction (entry));

    {
        Steinberg::IPluginFactory* factory = getFactory();
        ASSERT_NE (factory, nullptr);

        Steinberg::PFactoryInfo factoryInfo;
        ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
        EXPECT_STREQ (factoryInfo.vendor, "Trivolt");
        EXPECT_STREQ (factoryInfo.email, "");
        // The vendor email must be empty while the URL must have at least one character.
        EXPECT_GT (std::strlen (factoryInfo.url), 0u);

        Steinberg::IPluginFactory2* factory2 = nullptr;
        // IPluginFactory2 gives PClassInfo2, which adds sub-categories, version, vendor and SDK
        // version to the class info; queryInterface hands back a reference that is released
        // separately below.
        ASSERT_EQ (factory->queryInterface (Steinberg::IPluginFactory2::iid, (void**) &factory2), Steinberg::kResultOk);

        std::map<std::string, Steinberg::PClassInfo2> classesByCategory;
        for (Steinberg::int32 i = 0; i < factory2->countClasses(); ++i)
        {
            Steinberg::PClassInfo2 info;
            ASSERT_EQ (factory2->getClassInfo2 (i, &info), Steinberg::kResultOk);
            // Keyed by category, so the count check below can only see 0 or 1 and tests that a
            // class of that category exists.
            classesByCategory[info.category] = info;
        }

        // The processor class and the controller class must both carry the same product fields.
        for (auto* category : { "Audio Module Class", "Component Controller Class" })
        {
            SCOPED_TRACE (category);
            ASSERT_EQ (classesByCategory.count (category), 1u);
            const auto& info = classesByCategory[category];
            EXPECT_STREQ (info.name, "Trivolt Vosk Distortion");
            EXPECT_STREQ (info.subCategories, "Fx|Distortion");
            EXPECT_STREQ (info.version, "1.0.0");
            EXPECT_STREQ (info.vendor, "Trivolt");
            // rfind with start 0 returns 0 only when sdkVersion begins with "VST 3.", so any 3.x
            // SDK passes.
            EXPECT_EQ (std::string (info.sdkVersion).rfind ("VST 3.", 0), 0u) << info.sdkVersion;
        }

        // Both references are dropped inside this scope, before the exit call below.
        factory2->release();
        factory->release();
    }

    EXPECT_TRUE (callModuleFunction (exit));
}

TEST (HostIdentity, ScanAndRescanGiveTheSameIdentityAndBothInstantiate)
{
    // Two independent scans of the same file; everything a host keys on must come out equal.
    const auto first = describeBuiltPlugin();
    const auto second = describeBuiltPlugin();

    EXPECT_EQ (first.name, "Trivolt Vosk Distortion");
    EXPECT_EQ (first.manufacturerName, "Trivolt");
    EXPECT_EQ (first.version, "1.0.0");
    EXPECT_TRUE (first.category.contains ("Distortion")) << first.category;
    EXPECT_EQ (first.pluginFormatName, "VST3");
    EXPECT_FALSE (first.isInstrument);
    EXPECT_EQ (first.numInputChannels, 2);
    EXPECT_EQ (first.numOutputChannels, 2);
    EXPECT_NE (first.uniqueId, 0);

    EXPECT_EQ (describeIdentity (first), describeIdentity (second));
    EXPECT_TRUE (first.isDuplicateOf (second));

    // A host keeps its plug-in list between sessions and finds the same plug-in in it after a
    // rescan; a plug-in whose identity moved would lose every project that used it.
    juce::KnownPluginList savedList;
    savedList.addType (first);
    // Serialises the list the way a host stores it between sessions.
    const auto savedXml = savedList.createXml();
    ASSERT_NE (savedXml, nullptr);

    juce::KnownPluginList restoredList;
    restoredList.recreateFromXml (*savedXml);
    ASSERT_EQ (restoredList.getNumTypes(), 1);
    // The restored entry is looked up with the second scan's identifier, so a match shows that the
    // saved key still finds the rescanned plug-in.
    EXPECT_NE (restoredList.getTypeForIdentifierString (second.createIdentifierString()), nullptr);

    juce::VST3PluginFormat format;
    // A description that was just made must not be flagged for rescanning.
    EXPECT_FALSE (format.pluginNeedsRescanning (first));

    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());

    // Instantiates from both the list entry and the fresh scan, and each instance must report the
    // first scan's identity.
    for (const auto& description : { restoredList.getTypes().getFirst(), second })
    {
        juce::String error;
        auto instance = formats.createPluginInstance (description, 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        EXPECT_EQ (instance->getName(), "Trivolt Vosk Distortion");
        EXPECT_EQ (describeIdentity (instance->getPluginDescription()), describeIdentity (first));
    }
}

TEST (HostIdentity, HostQueriesGetTheFixedAnswers)
{
    HostedPlugin host (48000.0, 512);
    ASSERT_TRUE (host.isLoaded()) << host.loadError;
    auto& plugin = *host.plugin;

    EXPECT_FALSE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    EXPECT_FALSE (plugin.isMidiEffect());
    // The tail is zero and, at the default settings, the latency is zero.
    EXPECT_EQ (plugin.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin.hasEditor());
    EXPECT_EQ (plugin.getLatencySamples(), 0);

    // JUCE's client lists the one program but adds no program-change parameter for it, and that
    // parameter is where JUCE's hosting looks for programs.
    EXPECT_LE (plugin.getNumPrograms(), 1);
    EXPECT_EQ (plugin.getCurrentProgram(), 0);

    // One main bus each way, both stereo, named "Input" and "Output".
    EXPECT_EQ (plugin.getBusCount (true), 1);
    EXPECT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin.getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");
}
