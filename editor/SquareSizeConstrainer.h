#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Keeps the editor square: whatever shape is asked for, within the limits, becomes the square
    whose side is the mean of the two sides. The editor's own squaring step applies the same rule,
    so a host that negotiates the size first and a host that simply sets it end up alike.
*/
class SquareSizeConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    /** The side of the square that a width-by-height request becomes. */
    static int getSquareSide (int width, int height) noexcept;

    /** Limits the sides, then squares them, keeping the edges that are not being dragged. */
    void checkBounds (juce::Rectangle<int>& bounds,
                      const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits,
                      bool isStretchingTop,
                      bool isStretchingLeft,
                      bool isStretchingBottom,
                      bool isStretchingRight) override;
};
