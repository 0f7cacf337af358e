#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trivolt::test
{

/** What the X server shows inside a desktop window, child windows of other programs (such as an
    embedded plug-in view) included; an invalid image when it cannot be read, as on a system
    without X. */
juce::Image grabWindowFromScreen (const juce::Component& window);

} // namespace trivolt::test
