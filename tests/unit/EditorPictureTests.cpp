#include "support/EditorPictures.h"
#include "support/EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace trivolt::test;

namespace
{
    using Rect = juce::Rectangle<int>;

    /** Pictures are kept beside the test program, in the build tree, for people and CI to look at. */
    juce::File getPictureFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
            .getParentDirectory()
            .getChildFile ("editor-snapshots");
    }

    bool savePicture (const juce::Image& picture, const juce::String& name)
    {
        const auto folder = getPictureFolder();
        if (! folder.createDirectory())
            return false;

        auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
    }

    /** The input gain arc colour at the knob's default, as it shows under the ring's shadow. */
    const juce::Colour inputGainArc = underRingShadow (juce::Colour (0xff60d030));
} // namespace

//==============================================================================
TEST (EditorPicture, DrawsBackgroundTitleBarTextAndArcsAtEverySize)
{
    struct Case
    {
        int size;
        Rect inputGainKnob;
    };

    const Case cases[] {
        { 410, { 15, 60, 117, 117 } },
        { 250, { 15, 60, 71, 71 } },
        { 720, { 15, 60, 205, 205 } },
    };

    for (const auto& c : cases)
    {
        MainAudioProcessor processor;
        auto editor = createProductEditor (processor);
        ASSERT_NE (editor, nullptr);
        editor->setSize (c.size, c.size);
        editor->timerCallback();

        const auto picture = renderComponent (*editor);
        ASSERT_EQ (picture.getBounds(), Rect (0, 0, c.size, c.size));
        EXPECT_TRUE (savePicture (picture, "editor-" + juce::String (c.size) + ".png")) << c.size;

        const auto last = c.size - 1;

        // The title bar is 27 pixels high and black to both edges.
        for (const auto& point : { juce::Point<int> (0, 0), { last, 0 }, { 2, 26 }, { last, 26 }, { 6, 12 } })
            EXPECT_EQ (picture.getPixelAt (point.x, point.y), juce::Colours::black) << c.size << " at " << point.toString();

        // Below it the background, left of the version line and along the bottom-left.
        for (const auto& point : { juce::Point<int> (0, 27), { 3, 35 }, { 3, last }, { c.size / 2, last } })
            EXPECT_EQ (picture.getPixelAt (point.x, point.y), editorBackground) << c.size << " at " << point.toString();

        // Title in grey on the bar, version line in black on the background, both centred.
        EXPECT_TRUE (containsColour (picture, { 7, 6, c.size - 7, 16 }, juce::Colour (0xffa0a0a0), 8)) << c.size;
        EXPECT_TRUE (containsColour (picture, { 7, 28, c.size - 7, 15 }, juce::Colours::black, 8)) << c.size;

        EXPECT_TRUE (containsColour (picture, c.inputGainKnob, inputGainArc, 10)) << c.size;

        // The default of 0.68 lies on the first stop: green up to there, nothing of the next stop.
        EXPECT_FALSE (containsColour (picture, c.inputGainKnob, underRingShadow (juce::Colour (0xffffd820)), 10))
            << c.size;
    }
}
