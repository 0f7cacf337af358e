#pragma once

// JucePlugin_* come from the plug-in target's compile definitions.

namespace juce
{

/** Identity of the product built on the framework, as the build defines it. */
struct TrivoltProductInfo
{
    /** The product's name: the processor's name and the "plugin" attribute of saved states. */
    static constexpr const char* name = JucePlugin_Name;

    /** The build number shown in the editor's version line and written into generic states. */
    static constexpr int buildNumber = TRIVOLT_BUILD_NUMBER;

    /** The vendor's web address, shown after the build number. */
    static constexpr const char* webAddress = JucePlugin_ManufacturerWebsite;
};

} // namespace juce
