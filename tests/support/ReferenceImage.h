#pragma once

#include "support/Artefacts.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vxtest
{
/** Holds a painted image to the reference picture committed in tests/reference/<name>.
    A pixel differs when any channel is off by more than `channelTolerance`; the image matches
    when at most `maxDifferingShare` of its pixels differ. What was painted always lands in the
    artefacts folder too, so a person can compare the two.
    References are remade on purpose only: with VX_WRITE_REFERENCE_IMAGES=1 in the environment
    the image is written as the new reference and the test is skipped, never passed. */
inline ::testing::AssertionResult matchesReference (const juce::Image& image, const juce::String& name,
                                                    int channelTolerance = 16, double maxDifferingShare = 0.0002)
{
    savePng (image, name);
    const auto reference = juce::File (VX_TEST_REFERENCE_DIR).getChildFile (name);
    if (juce::SystemStats::getEnvironmentVariable ("VX_WRITE_REFERENCE_IMAGES", {}) == "1")
    {
        reference.getParentDirectory().createDirectory();
        reference.deleteFile();
        juce::FileOutputStream out (reference);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return ::testing::AssertionFailure() << "could not write " << reference.getFullPathName();
        return ::testing::AssertionFailure() << "wrote the reference " << name << "; run again without VX_WRITE_REFERENCE_IMAGES";
    }
    const auto expected = juce::ImageFileFormat::loadFrom (reference);
    if (! expected.isValid())
        return ::testing::AssertionFailure() << "no reference image " << reference.getFullPathName();
    if (expected.getBounds() != image.getBounds())
        return ::testing::AssertionFailure() << name << ": painted " << image.getBounds().toString()
                                             << ", reference " << expected.getBounds().toString();
    int differing = 0, worst = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto a = image.getPixelAt (x, y), b = expected.getPixelAt (x, y);
            const int d = juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                      std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
            worst = juce::jmax (worst, d);
            differing += d > channelTolerance ? 1 : 0;
        }
    const double share = (double) differing / (double) juce::jmax (1, image.getWidth() * image.getHeight());
    if (share > maxDifferingShare)
        return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ from the reference (worst by "
                                             << worst << "); see " << artefactFile (name).getFullPathName();
    return ::testing::AssertionSuccess();
}
} // namespace vxtest
