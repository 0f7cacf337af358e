#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace trivolt::test
{

/** What the editor's paint draws under everything else. */
inline const juce::Colour editorBackground { 0xff282828 };

/** How an arc colour shows under the knob ring's translucent black shadow. */
inline juce::Colour underRingShadow (juce::Colour colour)
{
    return colour.overlaidWith (juce::Colour (0x50000000));
}

/** Whether two colours agree, channel by channel, within a tolerance. */
inline bool coloursAgree (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
           && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
           && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}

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
            if (! coloursAgree (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                return false;

    return true;
}

/** Whether any pixel inside an area is within a tolerance of a colour. */
inline bool containsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (coloursAgree (image.getPixelAt (x, y), colour, tolerance))
                return true;

    return false;
}

/** Whether every pixel inside an area is within a tolerance of a colour. */
inline bool isFilledWithColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! coloursAgree (image.getPixelAt (x, y), colour, tolerance))
                return false;

    return true;
}

} // namespace trivolt::test
