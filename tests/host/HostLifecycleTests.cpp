#include "support/HostedPlugin.h"
#include "support/ProductParameters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <thread>

using namespace trivolt::test;

namespace
{
    constexpr int lifecycleRounds = 50;
    constexpr int testBlock = 256;

    void processSomeBlocks (HostedPlugin& host, TestSignal& signal, int blocks)
    {
        EXPECT_LE (play (host, signal, 2, testBlock, blocks).peak, 30.0f);
    }
} // namespace

//==============================================================================
TEST (HostLifecycle, CreateProcessOpenAndCloseTheEditorDestroyFiftyTimes)
{
    const auto onScreen = hasDisplay();
    if (onScreen)
        ignoreXErrors();
    else
        std::cout << "No display: editors are created and deleted without being shown.\n";

    for (int round = 0; round < lifecycleRounds; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        HostedPlugin host (48000.0, testBlock);
        ASSERT_TRUE (host.isLoaded()) << host.loadError;
        host.prepare();
        host.automate (qualityIndex, qualityValueForFactor (round % 2 == 0 ? 4 : 1));

        TestSignal signal (48000.0, 0.5f);
        processSomeBlocks (host, signal, 2);

        std::unique_ptr<juce::AudioProcessorEditor> editor (host.plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // The host's audio thread keeps running while the editor is on screen.
        std::atomic<bool> audioRunning { true };
        std::thread audioThread ([&]
                                 {
                                     while (audioRunning.load())
                                         processSomeBlocks (host, signal, 1);
                                 });

        if (onScreen)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (onScreen ? 30 : 5);
        // The host's window starts at 10 x 10 and takes the size the plug-in's view asks for.
        EXPECT_GT (editor->getWidth(), 10);
        EXPECT_GT (editor->getHeight(), 10);

        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        audioRunning.store (false);
        audioThread.join();

        processSomeBlocks (host, signal, 1);
    }
}
