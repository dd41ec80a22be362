/*
 * Hosts the built plug-in, opens its editor in a host window, checks the starting size, resizes
 * the editor to twice that, and checks the painted colours in a screenshot. It then closes the
 * window and opens a new one on the same instance to see that the chosen size was kept. The first
 * window lives in an inner block, so it is destroyed before the second opens. Pumping messages
 * between steps lets the editor's asynchronous resizing and painting finish before anything is
 * measured.
 */
#include "EditorWindow.h"
#include "HostFixture.h"
#include "support/Artefacts.h"
#include "support/ScopedHome.h"

namespace
{
juce::uint32 rgb (const juce::Image& image, int x, int y)
{
    // Masking with 0xffffff keeps only the red, green and blue bytes, so the alpha byte plays no
    // part in the comparison.
    return image.getPixelAt (x, y).getARGB() & 0xffffffu;
}
} // namespace

TEST (HostEditor, OpensAtItsStoredSizeResizesAndRemembersItAcrossReopening)
{
    vxtest::ScopedHome home;
    vxtest::HostedPlugin hosted;
    ASSERT_NE (hosted.instance, nullptr) << hosted.loadError;
    ASSERT_TRUE (vxhost::prepare (*hosted.instance, 48000.0, 512));
    ASSERT_TRUE (hosted.instance->hasEditor());

    {
        vxhost::EditorWindow window (*hosted.instance);
        ASSERT_NE (window.editor(), nullptr);
        vxhost::pumpMessages (600);
        EXPECT_EQ (window.editor()->getWidth(), 768);
        EXPECT_EQ (window.editor()->getHeight(), 468);

        // 1536 x 936 is exactly twice the starting 768 x 468.
        window.editor()->setSize (1536, 936);
        vxhost::pumpMessages (800);
        EXPECT_EQ (window.editor()->getWidth(), 1536);
        EXPECT_EQ (window.editor()->getHeight(), 936);

        const auto shot = window.grab();
        ASSERT_TRUE (shot.isValid());
        EXPECT_TRUE (vxtest::savePng (shot, "editor-hosted.png"));
        // What the plug-in itself painted, at scale 1.2: the browser column ends at 230 x 1.2.
        EXPECT_EQ (rgb (shot, 2, 400), 0x3c3e40u) << "left of the browser's frames";
        EXPECT_EQ (rgb (shot, 275, 400), 0x3c3e40u) << "between the browser and the main panel";
        EXPECT_EQ (rgb (shot, 600, 34), 0x121212u) << "the main panel between the menu bar and the slicer";
        EXPECT_EQ (rgb (shot, 600, 800), 0x252525u);
    }
    // The first window has already been destroyed; pumping here lets its closing work run before
    // another window opens.
    vxhost::pumpMessages (300);

    // This is a new window on the same instance, so its size can only come from what the instance
    // kept.
    vxhost::EditorWindow reopened (*hosted.instance);
    ASSERT_NE (reopened.editor(), nullptr);
    vxhost::pumpMessages (600);
    EXPECT_EQ (reopened.editor()->getWidth(), 1536) << "the size chosen last time";
    EXPECT_EQ (reopened.editor()->getHeight(), 936);
}
