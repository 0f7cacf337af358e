/*
 * Keeps the editor square. The base constrainer first clamps the proposed bounds to its limits.
 * The result is then replaced by the square whose side is the integer mean of its width and
 * height, anchored at the edges that are not being dragged.
 */
#include "editor/SquareSizeConstrainer.h"

//==============================================================================
int SquareSizeConstrainer::getSquareSide (int width, int height) noexcept
{
    // Integer mean, rounded down: 300 by 500 gives 400, and 301 by 400 gives 350.
    return (width + height) / 2;
}

void SquareSizeConstrainer::checkBounds (juce::Rectangle<int>& bounds,
                                         const juce::Rectangle<int>& previousBounds,
                                         const juce::Rectangle<int>& limits,
                                         bool isStretchingTop,
                                         bool isStretchingLeft,
                                         bool isStretchingBottom,
                                         bool isStretchingRight)
{
    ComponentBoundsConstrainer::checkBounds (bounds,
                                             previousBounds,
                                             limits,
                                             isStretchingTop,
                                             isStretchingLeft,
                                             isStretchingBottom,
                                             isStretchingRight);

    // Both sides are within the limits now, so their mean is too.
    const auto side = getSquareSide (bounds.getWidth(), bounds.getHeight());
    // Dragging the left or top edge keeps the right or bottom edge fixed and moves the origin;
    // otherwise the top-left corner stays put.
    const auto x = isStretchingLeft ? bounds.getRight() - side : bounds.getX();
    const auto y = isStretchingTop ? bounds.getBottom() - side : bounds.getY();
    bounds = { x, y, side, side };
}
