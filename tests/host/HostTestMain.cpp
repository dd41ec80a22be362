#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The hosted plug-in needs a message manager, as it has in a DAW.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
