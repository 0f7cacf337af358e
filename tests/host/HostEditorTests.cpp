#include "support/EditorPictures.h"
#include "support/HostedPlugin.h"
#include "support/X11Screen.h"

#include <gtest/gtest.h>

#include <string>

using namespace trivolt::test;

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
    {
        juce::String error;
        auto plugin = loadBuiltPlugin (48000.0, 512, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // Other tests may open their hosts' windows at the screen's top left, 410 pixels wide; a
    // window over this one would hide the pixels it reads.
    const juce::Point<int> clearOfOtherTestsWindows { 440, 40 };

    const juce::Colour valueTextColour { 0xff909090 };
    constexpr int colourTolerance = 8;

    /** Whether the host's frame is a square of the given side, and the plug-in's editor, as the
        screen shows it, fills it: its background reaches the frame's right and bottom edges (the
        plug-in's own window is black where the editor does not reach), and the value texts under
        the bottom row of knobs, which end 15 pixels above the editor's bottom edge, are inside. */
    bool showsTheEditorAsOneSquare (const juce::Component& frame, int side)
    {
        if (frame.getWidth() != side || frame.getHeight() != side)
            return false;

        // Where the screen cannot be read, the frame's size is all there is to check.
        if (! screenCanBeRead)
            return true;

        const auto screen = grabWindowFromScreen (frame);

        if (! screen.isValid())
            return false;

        const auto rightEdge = juce::Rectangle<int> (side - 3, side / 2 - 10, 2, 20);
        const auto bottomEdge = juce::Rectangle<int> (side / 2 - 10, side - 3, 20, 2);
        const auto bottomValueTexts = juce::Rectangle<int> (0, side - 40, side - 20, 25);

        return isFilledWithColour (screen, rightEdge, editorBackground, colourTolerance)
               && isFilledWithColour (screen, bottomEdge, editorBackground, colourTolerance)
               && containsColour (screen, bottomValueTexts, valueTextColour, colourTolerance);
    }

    std::string describeFrame (const juce::Component& frame)
    {
        return "the host's frame is " + std::to_string (frame.getWidth()) + " x " + std::to_string (frame.getHeight());
    }
} // namespace

//==============================================================================
TEST (HostEditor, OpensAt410AndClosesBeforeThePluginGoesRoundAfterRound)
{
    for (int round = 0; round < 3; ++round)
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->hasEditor());

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;
        EXPECT_EQ (plugin->getActiveEditor(), editor.get());
        EXPECT_EQ (editor->getWidth(), 410) << "round " << round;
        EXPECT_EQ (editor->getHeight(), 410) << "round " << round;

        // The plug-in's refresh timer runs a few times while the view is open.
        pumpMessages (450);

        closeHostEditor (editor);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        plugin.reset();
    }
}

TEST (HostEditor, OnScreenEveryHostResizeEndsWithTheFrameAndTheEditorOneSquare)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (scripts/run-tests.sh starts Xvfb)";

    ignoreXErrors();

    struct Case
    {
        int askedWidth, askedHeight;
        int side;
    };

    // The side the editor's squaring rule gives: the mean of the two sides once each is within
    // 250..720.
    const Case cases[] {
        { 600, 600, 600 },
        { 500, 400, 450 },
        { 501, 400, 450 },
        { 400, 500, 450 },
        { 900, 900, 720 },
        { 1000, 200, 485 },
        { 100, 100, 250 },
        { 100, 900, 485 },
    };

    for (int round = 0; round < 2; ++round)
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        editor->setTopLeftPosition (clearOfOtherTestsWindows);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return showsTheEditorAsOneSquare (*editor, 410); }))
            << describeFrame (*editor) << ", round " << round;

        for (const auto& c : cases)
        {
            editor->setSize (c.askedWidth, c.askedHeight);
            // The size negotiation itself answers the square, before any message is handled.
            EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (c.side, c.side))
                << c.askedWidth << " x " << c.askedHeight << " asked, round " << round;
            EXPECT_TRUE (pumpMessagesUntil ([&] { return showsTheEditorAsOneSquare (*editor, c.side); }))
                << c.askedWidth << " x " << c.askedHeight << " asked, " << describeFrame (*editor) << ", round " << round;
        }

        editor->removeFromDesktop();
        closeHostEditor (editor);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        plugin.reset();
    }
}
