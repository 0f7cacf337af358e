#include "processor/MainAudioProcessor.h"

#include <gtest/gtest.h>

TEST (Shell, NameIsTheProductName)
{
    MainAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Trivolt Vosk Distortion");
}
