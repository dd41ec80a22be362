/*
 * Builds the direction-mode icons of the 4 x 4 step grid and looks up the spiral visiting orders.
 * makeIcon turns a polyline into a stroked outline and adds a filled arrowhead triangle.
 * createShapePath picks one of three raster layouts for modes 0..5, where each odd mode is the
 * horizontal mirror of the even mode before it. Modes 6..9 use one inward spiral, which is
 * mirrored and/or rotated about its centre. processSpiralDir reads the table copied in the
 * constructor and clamps both indices, so it cannot index out of range.
 */
#include "engine/shared/GateSeqDirShapeHelper.h"

#include <vector>
#include <utility>

namespace
{
    using Pt = juce::Point<float>;

    // Stroke widths in pixels, and rotation angles in radians (three quarter turns and one quarter
    // turn).
    constexpr float rasterStroke = 4.0f;
    constexpr float spiralStroke = 3.0f;
    constexpr float threeQuarterTurn = 4.712389f;
    constexpr float quarterTurn = 1.5707964f;

    struct Icon
    {
        std::vector<Pt> line;
        Pt tip, base1, base2;
        float stroke;
    };

    // The first point starts the sub-path and every later point adds a segment; an empty line
    // leaves only the triangle. The result is an outline meant to be filled, since the stroke is
    // already turned into an area.
    juce::Path makeIcon (const Icon& icon)
    {
        juce::Path line;
        bool first = true;
        for (auto p : icon.line)
        {
            if (first)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
            first = false;
        }

        juce::Path out;
        juce::PathStrokeType (icon.stroke).createStrokedPath (out, line, juce::AffineTransform(), 1.0f);
        out.addTriangle (icon.tip, icon.base1, icon.base2);
        return out;
    }

    // Rotates about the centre of the path's bounds, arrowhead included, so the icon turns in
    // place instead of swinging around the origin.
    void rotateAboutCentre (juce::Path& p, float radians)
    {
        const auto c = p.getBounds().getCentre();
        p.applyTransform (juce::AffineTransform::rotation (radians, c.x, c.y));
    }
}

// The constexpr table is copied into the member array once.
GateSeqDirShapeHelper::GateSeqDirShapeHelper()
    : spiralOrders (spiralTable)
{
}

// Clamping instead of throwing keeps this noexcept for the audio thread: spiral 7 reads spiral 3,
// and position -1 reads position 0.
int GateSeqDirShapeHelper::processSpiralDir (int position, int spiral) const noexcept
{
    const auto& order = spiralOrders[(size_t) juce::jlimit (0, (int) spiralOrders.size() - 1, spiral)];
    return order[(size_t) juce::jlimit (0, (int) order.size() - 1, position)];
}

void GateSeqDirShapeHelper::createShapePath (juce::Path& path, int mode, juce::Rectangle<float> box) const
{
    // An unknown mode returns before anything is appended, so the caller's path stays as it was.
    if (mode < 0 || mode >= numModes)
        return;

    // The icon spans the middle 70% of the box width starting 15% in. The mirror matrix maps each
    // x to W − x and leaves y unchanged.
    const auto X = box.getX() + 0.15f * box.getWidth();
    const auto W = juce::jmax (0.7f * box.getWidth(), 0.0f);
    const auto mirror = juce::AffineTransform (-1.0f, 0.0f, W, 0.0f, 1.0f, 0.0f);

    juce::Path icon;
    if (mode <= 5)
    {
        const auto Y = box.getY() + 0.2f * box.getHeight();
        const auto H = juce::jmax (0.6f * box.getHeight(), 0.0f);
        // Pairs the modes (0,1), (2,3) and (4,5) so each pair shares one layout; mode 3, for
        // example, gives base 2.
        const auto base = mode - (mode % 2);

        // Base 0 runs across three rows left to right with diagonal returns and ends in a
        // right-pointing arrow. Base 2 runs down three columns and ends in a downward arrow. The
        // last layout snakes through four rows in alternating directions and ends in a
        // left-pointing arrow at the bottom left.
        if (base == 0)
            icon = makeIcon ({ { { X, Y }, { X + W, Y }, { X, Y + 0.5f * H }, { X + W, Y + 0.5f * H }, { X, Y + H }, { X + W, Y + H } },
                               { X + W, Y + H }, { X + W - 0.18f * W, Y + H + 0.13f * H }, { X + W - 0.18f * W, Y + H - 0.13f * H },
                               rasterStroke });
        else if (base == 2)
            icon = makeIcon ({ { { X, Y }, { X, Y + H }, { X + 0.5f * W, Y }, { X + 0.5f * W, Y + H }, { X + W, Y }, { X + W, Y + H } },
                               { X + W, Y + H }, { X + W - 0.2f * W, Y + H - 0.2f * H }, { X + W + 0.2f * W, Y + H - 0.2f * H },
                               rasterStroke });
        else
            icon = makeIcon ({ { { X, Y }, { X + W, Y }, { X + W, Y + H * 0.3333333f }, { X, Y + H * 0.3333333f },
                                 { X, Y + H * 0.6666666f }, { X + W, Y + H * 0.6666666f },
                                 { X + W, Y + 0.99999994f * H }, { X, Y + 0.99999994f * H } },
                               { X, Y + H }, { X + 0.2f * W, Y + H - 0.2f * H }, { X + 0.2f * W, Y + H + 0.2f * H },
                               rasterStroke });

        // Odd modes mirror their even twin horizontally.
        if (mode % 2 == 1)
            icon.applyTransform (mirror);
    }
    else
    {
        const auto H = juce::jmax (0.7f * box.getHeight(), 0.0f);
        // An inward clockwise square spiral that ends in a left-pointing arrow near the centre.
        // Its y coordinates are fractions of H.
        icon = makeIcon ({ { { X + 0.125f * W, 0.125f * H }, { X + 0.875f * W, 0.125f * H }, { X + 0.875f * W, 0.875f * H },
                             { X + 0.125f * W, 0.875f * H }, { X + 0.125f * W, 0.375f * H }, { X + 0.625f * W, 0.375f * H },
                             { X + 0.625f * W, 0.625f * H }, { X + 0.25f * W, 0.625f * H } },
                           { X + 0.25f * W, 0.625f * H }, { X + 0.38f * W, 0.5f * H }, { X + 0.38f * W, 0.75f * H },
                           spiralStroke });

        // Mode 6 is drawn as built. Mode 7 is mirrored, mode 8 is mirrored and then turned three
        // quarters, and mode 9 is only turned a quarter. The mirror must come before the rotation
        // for mode 8.
        if (mode == 7 || mode == 8)
            icon.applyTransform (mirror);
        if (mode == 8)
            rotateAboutCentre (icon, threeQuarterTurn);
        else if (mode == 9)
            rotateAboutCentre (icon, quarterTurn);
    }

    // Appends rather than replaces, so a caller can collect several icons in one path.
    path.addPath (icon);
}
