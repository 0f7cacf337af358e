#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trivolt::test
{

/** Whether the screen is read through X here: elsewhere grabWindowFromScreen finds nothing. */
#if JUCE_LINUX || JUCE_BSD
constexpr bool screenCanBeRead = true;
#else
constexpr bool screenCanBeRead = false;
#endif

/** What the X server shows inside a desktop window, child windows of other programs (such as an
    embedded plug-in view) included; an invalid image when it cannot be read. */
juce::Image grabWindowFromScreen (const juce::Component& window);

} // namespace trivolt::test
