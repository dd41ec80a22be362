/*
 * Test helpers for look-and-feel code. RecordingContext sits behind a juce::Graphics and turns
 * each fill, line, image and glyph into an Op that holds device-space bounds plus the fill colour
 * and clip current at that moment, so tests can check what was drawn without rasterising. record
 * and drawButton run drawing code through it, while paint rasterises a whole component into an
 * image instead. Tolerant comparisons and the ButtonCase table, run by runCases, turn recorded ops
 * into gtest assertions. LafTest installs a VxCLAF_Base as the default look-and-feel around each
 * test.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxIcons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

/** Helpers for look-and-feel tests: a graphics context that records what is drawn (with the
    geometry in device coordinates and the colour it was drawn in), and painting into images. */
namespace laftest
{
// drawLine records as rect, so a rect op may be a filled rectangle or the box spanned by a line.
enum class OpKind { rect, path, glyph, image };

struct Op
{
    OpKind kind = OpKind::rect;
    juce::Rectangle<float> bounds;
    juce::Colour colour;
    // Clip is only a snapshot and is never applied to bounds, so ops lying wholly outside it are
    // still recorded.
    juce::Rectangle<int> clip;
    float fontHeight = 0.0f;
    juce::String typeface;
    juce::Path path; // device coordinates, for path fills
};

// Tracks only the transform, the clip as one bounding integer rectangle, the fill colour and the
// font; opacity, exclusions and image masks are ignored.
class RecordingContext : public juce::LowLevelGraphicsContext
{
public:
    std::vector<Op> ops;

    bool isVectorDevice() const override { return false; }
    // The translation is applied before the current transform, so the origin is given in the
    // current user space: with translation (10, 0) current, setOrigin (5, 5) maps (0, 0) to (15,
    // 5).
    void setOrigin (juce::Point<int> o) override { state().transform = juce::AffineTransform::translation (o).followedBy (state().transform); }
    void addTransform (const juce::AffineTransform& t) override { state().transform = t.followedBy (state().transform); }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>& r) override
    {
        // The rectangle is taken to device space and widened to whole pixels before intersecting:
        // under a 1.5 scale, (1, 1, 1, 1) becomes (1.5, 1.5, 1.5, 1.5) and then (1, 1, 2, 2).
        state().clip = state().clip.getIntersection (r.toFloat().transformedBy (state().transform).getSmallestIntegerContainer());
        return ! state().clip.isEmpty();
    }
    // The list is collapsed to its bounding box, so the recorded clip can be larger than the real
    // one.
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return clipToRectangle (r.getBounds()); }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        // A path clip is approximated by the bounds of the transformed path.
        state().clip = state().clip.getIntersection (p.getBoundsTransformed (t.followedBy (state().transform)).getSmallestIntegerContainer());
    }
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return state().clip.intersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return states.back().clip; }
    bool isClipEmpty() const override { return states.back().clip.isEmpty(); }
    // The top state is duplicated, so changes made after saving are undone on restore.
    void saveState() override { states.push_back (states.back()); }
    void restoreState() override
    {
        // The base state is never popped, so state() always has an entry and an unmatched restore
        // is ignored.
        if (states.size() > 1)
            states.pop_back();
    }
    // Layers only save and restore state; layer opacity is never recorded, so ops inside keep
    // their own fill alpha.
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    // Only the fill's colour field is kept; gradient and image fills are recorded by that field
    // alone.
    void setFill (const juce::FillType& f) override { state().colour = f.colour; }
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    // The replace-existing flag is ignored; integer rectangles record exactly as float ones.
    void fillRect (const juce::Rectangle<int>& r, bool) override { fillRect (r.toFloat()); }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        add (OpKind::rect, r.transformedBy (state().transform));
    }
    void fillRectList (const juce::RectangleList<float>& list) override
    {
        for (auto& r : list)
            fillRect (r);
    }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        // The caller's path is copied, then moved by t followed by the current transform into
        // device space.
        auto device = p;
        device.applyTransform (t.followedBy (state().transform));
        add (OpKind::path, device.getBounds());
        // add has just pushed the new op, so back() is the op for this path.
        ops.back().path = device;
    }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override
    {
        add (OpKind::image, i.getBounds().toFloat().transformedBy (t.followedBy (state().transform)));
    }
    void drawLine (const juce::Line<float>& l) override
    {
        // A line becomes the box between its ends, so a horizontal line from (0, 0) to (10, 0) has
        // zero height and visible() drops it.
        add (OpKind::rect, juce::Rectangle<float> (l.getStart(), l.getEnd()).transformedBy (state().transform));
    }
    void setFont (const juce::Font& f) override { state().font = f; }
    const juce::Font& getFont() override { return state().font; }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        // Placed as the renderers place glyphs: the outline scaled by the font, then t.
        const auto& f = state().font;
        juce::Path outline;
        // Without a typeface the outline stays empty, so the op has empty bounds and never counts
        // as visible.
        if (auto face = f.getTypefacePtr())
            face->getOutlineForGlyph (glyph, outline);
        // The outline is in font-height units; with height 12 and horizontal scale 1, a glyph one
        // unit tall becomes 12 pixels tall before t applies.
        outline.applyTransform (juce::AffineTransform::scale (f.getHeight() * f.getHorizontalScale(), f.getHeight())
                                    .followedBy (t)
                                    .followedBy (state().transform));
        add (OpKind::glyph, outline.getBounds());
        ops.back().fontHeight = f.getHeight();
        ops.back().typeface = f.getTypefaceName();
        ops.back().path = outline;
    }

    // Returns copies in recording order.
    std::vector<Op> of (OpKind k) const
    {
        std::vector<Op> out;
        for (auto& op : ops)
            if (op.kind == k)
                out.push_back (op);
        return out;
    }

    // Drawing that leaves a mark: not fully transparent, and covering more than a hundredth of a pixel.
    std::vector<Op> visible (OpKind k) const
    {
        std::vector<Op> out;
        // The area must exceed 0.01, so a 0.1 by 0.1 op (area exactly 0.01) is rejected.
        for (auto& op : of (k))
            if (! op.colour.isTransparent() && op.bounds.getWidth() * op.bounds.getHeight() > 0.01f)
                out.push_back (op);
        return out;
    }

    bool anyVisible() const
    {
        for (auto k : { OpKind::rect, OpKind::path, OpKind::glyph, OpKind::image })
            if (! visible (k).empty())
                return true;
        return false;
    }

private:
    // Saved and restored as one unit by saveState and restoreState.
    struct State
    {
        juce::AffineTransform transform;
        // Starts at 20000 pixels each way round the origin, so an unclipped context behaves as if
        // unbounded.
        juce::Rectangle<int> clip { -10000, -10000, 20000, 20000 };
        juce::Colour colour { juce::Colours::black };
        juce::Font font;
    };
    // Begins with one state and never drops below one.
    std::vector<State> states { State() };
    State& state() { return states.back(); }

    // Colour and clip are snapshots taken at drawing time, so later state changes do not alter
    // recorded ops.
    void add (OpKind k, juce::Rectangle<float> b)
    {
        Op op;
        op.kind = k;
        op.bounds = b;
        op.colour = state().colour;
        op.clip = state().clip;
        ops.push_back (op);
    }
};

// Records one drawing call made on a Graphics.
template <class Fn>
RecordingContext record (Fn&& draw)
{
    RecordingContext rc;
    {
        // The Graphics lives in an inner block, so it is destroyed before rc is returned and moved
        // from.
        juce::Graphics g (rc);
        draw (g);
    }
    return rc;
}

// Paints a component with everything it contains into an image of its size.
inline juce::Image paint (juce::Component& c, juce::Colour background = juce::Colours::transparentBlack)
{
    // Each side is at least 1 so a zero-sized component still gets a valid image, cleared to
    // transparent first.
    juce::Image img (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (img);
    g.fillAll (background);
    // false keeps the component's own alpha level applied while painting.
    c.paintEntireComponent (g, false);
    return img;
}

inline bool near (juce::Rectangle<float> a, juce::Rectangle<float> b, float tol = 0.02f)
{
    // Each of x, y, width and height may differ by tol: (0, 0, 10, 10) is near (0.01, 0, 10.02,
    // 10) at the default 0.02.
    return std::abs (a.getX() - b.getX()) <= tol && std::abs (a.getY() - b.getY()) <= tol
           && std::abs (a.getWidth() - b.getWidth()) <= tol && std::abs (a.getHeight() - b.getHeight()) <= tol;
}

inline ::testing::AssertionResult rectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tol = 0.02f)
{
    if (near (actual, expected, tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.toString() << ", expected " << expected.toString();
}

// Channel-wise distance of two colours, 0..255.
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    // Takes the largest single-channel difference, so 0xff102030 and 0xff132030 are 3 apart.
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

inline ::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tol = 2)
{
    if (colourDistance (actual, expected) <= tol)
        return ::testing::AssertionSuccess();
    // toDisplayString (true) includes alpha, so failures caused by transparency show up in the
    // message.
    return ::testing::AssertionFailure() << "got " << actual.toDisplayString (true) << ", expected " << expected.toDisplayString (true);
}

// A text button with the four face and text colours set, as holders do.
inline void setButtonColours (juce::Component& b, juce::uint32 onFace, juce::uint32 offFace, juce::uint32 onText, juce::uint32 offText)
{
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onFace));
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (offFace));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (onText));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (offText));
}

// Fonts resolve by keyword through the default look-and-feel, as in the editor.
class LafTest : public ::testing::Test
{
protected:
    // Installed before the test body so fonts resolve through base; reset in TearDown while base
    // still exists.
    void SetUp() override { juce::LookAndFeel::setDefaultLookAndFeel (&base); }
    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    VxCLAF_Base base;
};
} // namespace laftest

namespace laftest
{
// Both button hooks, as the framework calls them when it paints a text button.
inline RecordingContext drawButton (juce::LookAndFeel& laf, juce::TextButton& b, bool highlighted = false)
{
    // The look-and-feel is set only for the drawing and reset afterwards, so the button keeps no
    // pointer to laf.
    b.setLookAndFeel (&laf);
    auto rc = record ([&] (juce::Graphics& g) {
        // Magenta is passed as the background argument, so a magenta op shows a hook painting the
        // colour it was handed.
        laf.drawButtonBackground (g, b, juce::Colours::magenta, highlighted, b.isDown());
        laf.drawButtonText (g, b, highlighted, b.isDown());
    });
    b.setLookAndFeel (nullptr);
    return rc;
}

inline std::unique_ptr<juce::TextButton> makeButton (int w, int h, const juce::String& text = {})
{
    auto b = std::make_unique<juce::TextButton> (text);
    b->setSize (w, h);
    // The same values as the onFace, offFace, onText and offText constants, which tests compare
    // against.
    setButtonColours (*b, 0xffbbbbbb, 0xff303132, 0xff101112, 0xff999999);
    return b;
}

// The first op drawn in (about) this colour, as a copy so it outlives a temporary list.
inline std::optional<Op> findOp (const std::vector<Op>& ops, juce::Colour c, int tol = 2)
{
    // Takes the first match in recording order; the optional holds a copy, so it stays valid after
    // the list is gone.
    for (auto& op : ops)
        if (colourDistance (op.colour, c) <= tol)
            return op;
    return std::nullopt;
}

inline juce::Rectangle<float> unionOf (const std::vector<Op>& ops)
{
    juce::Rectangle<float> r;
    for (auto& op : ops)
        r = r.isEmpty() ? op.bounds : r.getUnion (op.bounds);
    return r;
}

// An icon from the shared set fitted as the look-and-feels fit it.
inline juce::Path fittedIcon (VxIcons::Icon id, juce::Rectangle<float> r)
{
    auto p = VxIcons::load (id);
    // fitInto reshapes p in place, so the returned path is already placed in r.
    VxIcons::fitInto (p, r);
    return p;
}
} // namespace laftest

namespace laftest
{
inline const juce::Colour onFace (0xffbbbbbb), offFace (0xff303132), onText (0xff101112), offText (0xff999999);

// One table row: a button of w by h built by makeButton, changed by setup, drawn by laf, then
// checked against expected and absent.
struct ButtonCase
{
    const char* what;
    // Not owned; it must outlive the runCases call.
    juce::LookAndFeel* laf;
    int w, h;
    const char* text;
    std::function<void (juce::TextButton&)> setup;
    bool highlighted;
    // What must be among the visible drawing: kind, bounds (empty: any), colour.
    std::vector<std::tuple<OpKind, juce::Rectangle<float>, juce::Colour>> expected;
    // Kinds that must not show at all.
    std::vector<OpKind> absent;
};

inline void runCases (const std::vector<ButtonCase>& cases)
{
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets a fresh button, so one case's setup never leaks into the next.
        auto b = makeButton (c.w, c.h, c.text);
        if (c.setup)
            c.setup (*b);
        const auto rc = drawButton (*c.laf, *b, c.highlighted);
        for (auto& [kind, bounds, colour] : c.expected)
        {
            const auto ops = rc.visible (kind);
            bool found = false;
            for (auto& op : ops)
                found = found || (colourDistance (op.colour, colour) <= 2 && (bounds.isEmpty() || near (op.bounds, bounds, 0.05f)));
            EXPECT_TRUE (found) << "no " << (int) kind << " op " << bounds.toString() << " in " << colour.toDisplayString (true)
                                << " among " << ops.size();
        }
        for (auto kind : c.absent)
            EXPECT_TRUE (rc.visible (kind).empty()) << "unexpected op kind " << (int) kind;
    }
}

inline void toggled (juce::TextButton& b) { b.setToggleState (true, juce::dontSendNotification); }
// Sets the down state directly, so b.isDown() is true and drawButton passes it to both hooks.
inline void pressed (juce::TextButton& b) { b.setState (juce::Button::buttonDown); }
inline void disabled (juce::TextButton& b) { b.setEnabled (false); }
// Only the name pointer is captured, so it must outlive the lambda; string literals do.
inline auto prop (const char* name, juce::var v)
{
    return [name, v] (juce::TextButton& b) { b.getProperties().set (name, v); };
}
template <class... Fns>
auto all (Fns... fns)
{
    // The fold over the comma runs fns in the order given.
    return [=] (juce::TextButton& b) { (fns (b), ...); };
}

// Bounds of an icon of the set fitted into r.
inline juce::Rectangle<float> iconIn (VxIcons::Icon icon, juce::Rectangle<float> r) { return fittedIcon (icon, r).getBounds(); }
} // namespace laftest

namespace laftest
{
// A file list that is a component, as the framework's file tree is.
struct TestList : public juce::DirectoryContentsDisplayComponent, public juce::Component
{
    using DirectoryContentsDisplayComponent::DirectoryContentsDisplayComponent;
    // Stubs with no selection, enough to make the list constructible.
    int getNumSelectedFiles() const override { return 0; }
    juce::File getSelectedFile (int) const override { return {}; }
    void deselectAllFiles() override {}
    void scrollToTop() override {}
    void setSelectedFile (const juce::File&) override {}
};

// A toolbar item with a caption and nothing of its own to paint.
struct TestToolbarItem : public juce::ToolbarItemComponent
{
    // Item id 1, and false marks it as not being used as a button.
    explicit TestToolbarItem (const juce::String& caption) : ToolbarItemComponent (1, caption, false) {}
    // Returning false reports no preferred size.
    bool getToolbarItemSizes (int, bool, int&, int&, int&) override { return false; }
    void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
};
} // namespace laftest
