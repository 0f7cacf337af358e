#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#if defined (__linux__) && defined (__SANITIZE_ADDRESS__)
 #include <chrono>
 #include <filesystem>
 #include <iterator>
 #include <thread>
#endif

namespace
{
    /** JUCE's threads are detached: stopping one waits for its loop to end, not for the system
        thread to finish exiting. LeakSanitizer stops every thread for its check at exit, and its
        tracer can crash on one that is half gone, so the check waits until only this thread is
        left. The limit only keeps a thread that never ends from holding up the run. */
    void letStoppedThreadsFinishExiting()
    {
       #if defined (__linux__) && defined (__SANITIZE_ADDRESS__)
        const auto countThreads = []
        {
            std::error_code error;
            const std::filesystem::directory_iterator tasks ("/proc/self/task", error);
            return error ? 1 : std::distance (begin (tasks), end (tasks));
        };

        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        while (countThreads() > 1 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
       #endif
    }
} // namespace

// JUCE's message manager and singletons must live for the whole run: parameters, editors and
// hosted plug-ins all reach for them.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    letStoppedThreadsFinishExiting();
    return result;
}
