#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#if defined (__linux__) && defined (__SANITIZE_ADDRESS__)
 #include <sanitizer/lsan_interface.h>
 #include <chrono>
 #include <filesystem>
 #include <iterator>
 #include <thread>
#endif

namespace
{
    /** LeakSanitizer stops every thread for its check, and under load its tracer was seen to
        crash when the check ran at exit, while the process was tearing itself down. So the check
        runs here, once JUCE has shut down and its threads (detached: stopping one waits for its
        loop, not for the system thread to finish exiting) are gone. The limit only keeps a thread
        that never ends from holding up the run. */
    void checkForLeaksOnceAlone()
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

        __lsan_do_leak_check();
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

    checkForLeaksOnceAlone();
    return result;
}
