#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

#if ! JUCE_MODAL_LOOPS_PERMITTED
namespace juce
{
// JUCE's own dispatcher of one message, on which its modal loops are built. The plug-in is built
// without modal loops, so a suite linked with it dispatches through this, as they would.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
#endif

namespace trivolt::test
{

/** Dispatches what is waiting on the message queue, or waits a moment for it. */
inline void runMessageLoopOnce()
{
#if JUCE_MODAL_LOOPS_PERMITTED
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
#else
    if (! juce::dispatchNextMessageOnSystemQueue (true))
        juce::Thread::yield();
#endif
}

/** Runs the message loop until the condition holds; false if it still did not after the timeout,
    which only guards against a hang and is far beyond what a slow machine needs. */
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 60000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        runMessageLoopOnce();
    }

    return true;
}

/** Runs every message that was posted before this call: the queue is first in, first out, so a
    marker posted now runs after all of them. */
inline bool runMessagesPostedSoFar()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return pumpMessagesUntil ([reached] { return *reached; });
}

} // namespace trivolt::test
