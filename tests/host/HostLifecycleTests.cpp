/*
 * Runs fifty rounds of a full instance lifecycle: create, prepare, set a factor, process, open an
 * editor while a second thread keeps processing, close it, stop that thread, process once more,
 * then destroy. Without a display the editor is still created and closed but never put on the
 * desktop. The two atomics are the only link between the threads: the main thread pumps messages
 * until three more blocks are counted, then stops and joins the audio thread before processing on
 * its own thread again.
 */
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
    constexpr int blocksWithEditorOpen = 3;
    constexpr int testBlock = 256;

    // Plays stereo blocks of testBlock samples with a peak bound; both threads call it.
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
        // Even rounds run at 4x and odd rounds at 1x, so every other instance is torn down while
        // oversampled.
        host.automate (qualityIndex, qualityValueForFactor (round % 2 == 0 ? 4 : 1));

        TestSignal signal (48000.0, 0.5f);
        processSomeBlocks (host, signal, 2);

        std::unique_ptr<juce::AudioProcessorEditor> editor (host.plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // The host's audio thread keeps running while the editor is on screen: it has to have
        // processed a few blocks with the editor open, however the machine shares its cores.
        std::atomic<bool> audioRunning { true };
        std::atomic<int> blocksProcessed { 0 };
        std::thread audioThread ([&]
                                 {
                                     while (audioRunning.load())
                                     {
                                         processSomeBlocks (host, signal, 1);
                                         ++blocksProcessed;
                                     }
                                 });

        if (onScreen)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        const auto blocksBeforeOpening = blocksProcessed.load();
        // Counts from the value read at opening, so blocks played before the editor appeared do
        // not count.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return blocksProcessed.load() >= blocksBeforeOpening + blocksWithEditorOpen; }));
        // The host's window starts at 10 x 10 and takes the size the plug-in's view asks for.
        EXPECT_GT (editor->getWidth(), 10);
        EXPECT_GT (editor->getHeight(), 10);

        closeHostEditor (editor);

        // Stopped and joined before the next call, so that block runs on this thread alone.
        audioRunning.store (false);
        audioThread.join();

        processSomeBlocks (host, signal, 1);
    }
}
