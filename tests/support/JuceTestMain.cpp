#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#if defined (__linux__) && defined (__SANITIZE_ADDRESS__)
 #include <sanitizer/lsan_interface.h>
#endif

namespace
{
    /** LeakSanitizer stops every thread for its check. Run at exit, while JUCE's detached threads
        may still be ending and the hosted plug-in's module has been unloaded, its tracer was seen
        to crash now and then under load. Run here, with every JUCE object still alive (so still
        reachable) and its threads idle, it sees the same leaks without that race. */
    void checkForLeaksWhileJuceIsUp()
    {
       #if defined (__linux__) && defined (__SANITIZE_ADDRESS__)
        __lsan_do_leak_check();
       #endif
    }
} // namespace

// JUCE's message manager and singletons must live for the whole run: parameters, editors and
// hosted plug-ins all reach for them.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const auto result = RUN_ALL_TESTS();
    checkForLeaksWhileJuceIsUp();
    return result;
}
