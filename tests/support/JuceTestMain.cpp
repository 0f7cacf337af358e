#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// JUCE's message manager and singletons must live for the whole run: parameters, editors and
// hosted plug-ins all reach for them.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
