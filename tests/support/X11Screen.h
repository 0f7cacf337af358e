#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace trivolt::test
{

/** Without a window manager, Xlib's default handler ends the process on a harmless BadAtom;
    a JUCE application would install its own handler, a test program has to. */
void ignoreXErrors();

/** What the X server shows inside a desktop window, child windows of other programs (such as an
    embedded plug-in view) included; an invalid image when it cannot be read, as on a system
    without X. */
juce::Image grabWindowFromScreen (const juce::Component& window);

} // namespace trivolt::test
