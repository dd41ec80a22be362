#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the effect-editor sections ask of the panels above them. A section walks up its parent
    chain to the nearest ancestor offering the service; with none, the call is skipped. */

/** A send-effect editor: its section's power reached the editor. */
struct VxSendFxPowerHost
{
    virtual ~VxSendFxPowerHost() = default;
    virtual void sectionPowerChanged (bool on) = 0;
};

/** The EQ section: a dragged band point hands back its position as knob values 0..1. */
struct VxEqBandHost
{
    virtual ~VxEqBandHost() = default;
    virtual void bandPointMoved (int band, float freqValue, float gainValue) = 0;
};

/** The EQ display: a band point passes its mouse gestures on unchanged. */
struct VxEqPointHost
{
    virtual ~VxEqPointHost() = default;
    virtual void pointPressed (juce::Component& point, int band, const juce::MouseEvent& e) = 0;
    virtual void pointDragged (juce::Component& point, const juce::MouseEvent& e) = 0;
    virtual void pointReleased (juce::Component& point, const juce::MouseEvent& e) = 0;
};

/** The clipper section: the clip type shown by its selector changed. */
struct VxClipShapeHost
{
    virtual ~VxClipShapeHost() = default;
    virtual void drawShape() = 0;
};
