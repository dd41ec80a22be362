/*
 * Shows a hosted plug-in's editor as its own top-level desktop window and captures it by reading
 * the X root window over the window's screen bounds. The Xlib error handler is reinstalled after
 * the editor is created and shown and after it is destroyed. writePng saves a capture and rejects
 * an invalid image, so a failed grab becomes a failed write.
 */
#include "EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vxhost
{
namespace
{
int ignoreError (Display*, XErrorEvent*)
{
    // Swallows the error so Xlib's default handler, which ends the process, never runs.
    return 0;
}
} // namespace

void ignoreHarmlessXErrors()
{
    XSetErrorHandler (ignoreError);
}

EditorWindow::EditorWindow (juce::AudioPluginInstance& plugin) : hostEditor (plugin.createEditorIfNeeded())
{
    ignoreHarmlessXErrors();
    if (hostEditor == nullptr)
        return;
    hostEditor->setTopLeftPosition (0, 0);
    hostEditor->addToDesktop (0);
    hostEditor->setVisible (true);
    ignoreHarmlessXErrors();
}

EditorWindow::~EditorWindow()
{
    if (hostEditor != nullptr)
        hostEditor->removeFromDesktop();
    hostEditor.reset();
    ignoreHarmlessXErrors();
}

juce::Image EditorWindow::grab() const
{
    // Without a peer the editor is not on screen, so there is nothing to capture.
    if (hostEditor == nullptr || hostEditor->getPeer() == nullptr)
        return {};

    const auto area = hostEditor->getScreenBounds();
    // A separate display connection of its own, closed before returning.
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image image;
    if (auto* shot = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap))
    {
        image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (shot, x, y);
                // Each channel is masked and shifted down. With 24-bit masks 0xff0000, 0x00ff00
                // and 0x0000ff, pixel 0x336699 gives red 0x33, green 0x66 and blue 0x99.
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel & shot->red_mask) >> 16),
                                                      (juce::uint8) ((pixel & shot->green_mask) >> 8),
                                                      (juce::uint8) (pixel & shot->blue_mask)));
            }
        XDestroyImage (shot);
    }
    XCloseDisplay (display);
    return image;
}

bool writePng (const juce::File& file, const juce::Image& image)
{
    if (! image.isValid())
        return false;
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

} // namespace vxhost
