/*
 * Checks that a default-built processor reports its own display name.
 */
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
TEST (Smoke, ProcessorName) { Tromblet2AudioProcessor p; EXPECT_EQ (p.getName(), "Tromblet2 free"); }
