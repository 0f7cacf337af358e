#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace trivolt::test
{

/** What the editor's paint draws under everything else. */
inline const juce::Colour editorBackground { 0xff282828 };

/** The editor as the screen would show it, drawn without a window. */
inline juce::Image renderComponent (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** A caption drawn alone on the editor's background, as a reference for the editor's picture. */
inline juce::Image renderCaptionAlone (juce::Rectangle<int> imageBounds, const char* text, juce::Rectangle<int> place)
{
    juce::Image image (juce::Image::ARGB, imageBounds.getWidth(), imageBounds.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (editorBackground);
    g.setColour (juce::Colour (0xffe0e0e0));
    g.setFont (16.0f);
    g.drawFittedText (text, place, juce::Justification::centred, 1);
    return image;
}

/** Whether two pictures agree, channel by channel within a tolerance, inside an area. */
inline bool picturesAgree (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 2)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);

            if (std::abs ((int) p.getRed() - (int) q.getRed()) > tolerance
                || std::abs ((int) p.getGreen() - (int) q.getGreen()) > tolerance
                || std::abs ((int) p.getBlue() - (int) q.getBlue()) > tolerance)
                return false;
        }

    return true;
}

/** Whether a pixel is within a tolerance of a colour, channel by channel. */
inline bool isNearColour (juce::Colour pixel, juce::Colour colour, int tolerance)
{
    return std::abs ((int) pixel.getRed() - (int) colour.getRed()) <= tolerance
           && std::abs ((int) pixel.getGreen() - (int) colour.getGreen()) <= tolerance
           && std::abs ((int) pixel.getBlue() - (int) colour.getBlue()) <= tolerance;
}

/** Whether any pixel inside an area is within a tolerance of a colour. */
inline bool containsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isNearColour (image.getPixelAt (x, y), colour, tolerance))
                return true;

    return false;
}

/** Whether every pixel inside an area is within a tolerance of a colour. */
inline bool isFilledWithColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! isNearColour (image.getPixelAt (x, y), colour, tolerance))
                return false;

    return true;
}

} // namespace trivolt::test
