#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdio>

#if defined (__SANITIZE_ADDRESS__)
 #include <dlfcn.h>
#endif

namespace
{
/** Names the test that stopped the message loop. Once stopped, JUCE drops every message posted
    in this process, so each later test that waits for a timer or an async update fails far from
    the cause. */
struct StoppedLoopWatch : ::testing::EmptyTestEventListener
{
    void OnTestEnd (const ::testing::TestInfo& info) override
    {
        if (culprit.isEmpty() && juce::MessageManager::getInstance()->hasStopMessageBeenSent())
        {
            culprit = juce::String (info.test_suite_name()) + "." + info.name();
            std::fprintf (stderr, "%s stopped the message loop: no message is delivered in this process from here on\n",
                          culprit.toRawUTF8());
        }
    }

    juce::String culprit;
};
} // namespace

// Parameters, value trees and timers need JUCE's message manager.
int main (int argc, char** argv)
{
#if defined (__SANITIZE_ADDRESS__)
    // JUCE opens libXcursor for custom cursors (a drag's) and closes it at shutdown while the
    // library still holds its records of the open display: the leak checker, no longer seeing
    // the library's globals, then reports them as leaks of an unknown module. Kept loaded, they
    // stay reachable, as they are in a host that keeps the library.
    dlopen ("libXcursor.so.1", RTLD_LAZY | RTLD_NODELETE);
#endif
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    auto* watch = new StoppedLoopWatch();   // owned by the listener list
    ::testing::UnitTest::GetInstance()->listeners().Append (watch);
    const int result = RUN_ALL_TESTS();
    return watch->culprit.isEmpty() ? result : 1;
}
