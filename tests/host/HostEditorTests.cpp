#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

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

TEST (HostEditor, OnScreenTheHostMayResizeItWithinTheEditorsLimits)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (scripts/run-tests.sh starts Xvfb)";

    ignoreXErrors();

    struct Case
    {
        int askedWidth, askedHeight;
        int width, height;
    };

    // A view that could not resize would leave the host's frame at whatever it asked for; this
    // one answers with its limits. (JUCE's VST3 client does not pass the editor's own squaring
    // of a host-made size back to the host, so only square requests are checked here.)
    const Case cases[] {
        { 600, 600, 600, 600 },
        { 900, 900, 720, 720 },
        { 100, 100, 250, 250 },
        { 1000, 200, 720, 250 },
    };

    for (int round = 0; round < 2; ++round)
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        pumpMessages (100);
        EXPECT_EQ (editor->getBounds().getWidth(), 410);
        EXPECT_EQ (editor->getBounds().getHeight(), 410);

        for (const auto& c : cases)
        {
            editor->setSize (c.askedWidth, c.askedHeight);
            pumpMessages (50);
            EXPECT_EQ (editor->getWidth(), c.width) << c.askedWidth << " x " << c.askedHeight << ", round " << round;
            EXPECT_EQ (editor->getHeight(), c.height) << c.askedWidth << " x " << c.askedHeight << ", round " << round;
        }

        editor->removeFromDesktop();
        closeHostEditor (editor);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        plugin.reset();
    }
}
