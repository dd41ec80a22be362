/*
 * Builds the static backgrounds of the sampler pages: a shared base that holds three filled paths
 * in an image-buffered composite and a set of read-only captions, plus caption placement for the
 * MAIN page and power switches for the FX page. Owners draw the shapes with setPanelPath and place
 * captions with setLabelBounds. The FX page also needs setAttachment before its switches follow
 * the plugin parameters, and a click on a switch is passed on to the nearest SamplerFxPowerHost
 * found through SamplerHostLink.
 */
#include "gui/grid/SamplerBgPanels.h"

#include "gui/grid/SamplerHosts.h"
#include "gui/grid/SamplerKit.h"
#include "gui/laf/VxComponentProps.h"

SamplerBgPanelBase::SamplerBgPanelBase (std::initializer_list<const char*> captionTexts)
{
    addAndMakeVisible (composite);
    // The background is painted into a cached image and redrawn only when repainted, and it lets
    // clicks through to the switches and captions.
    composite.setBufferedToImage (true);
    composite.setInterceptsMouseClicks (false, false);
    for (const auto* text : captionTexts)
    {
        auto* label = captions.add (new juce::Label());
        label->setText (text, juce::dontSendNotification);
        label->setColour (juce::Label::textColourId, juce::Colour (0xffc0c0c0));
        label->getProperties().set (VxProps::fontsize, 1.0);
        label->getProperties().set (VxProps::fontface, "Medium");
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setLookAndFeel (labelLaf);
        addAndMakeVisible (label);
    }
}

SamplerBgPanelBase::~SamplerBgPanelBase()
{
    // The captions drop their look-and-feel before the members are destroyed.
    for (auto* label : captions)
        label->setLookAndFeel (nullptr);
}

void SamplerBgPanelBase::setPanelPath (const juce::Path& p1, juce::Colour c1, const juce::Path& p2, juce::Colour c2,
                                       const juce::Path& p3, juce::Colour c3)
{
    // The paths stay owned members; removing and re-adding them fixes their stacking, with the
    // third path drawn on top.
    composite.removeAllChildren();
    const juce::Path* ps[] = { &p1, &p2, &p3 };
    const juce::Colour cs[] = { c1, c2, c3 };
    for (size_t k = 0; k < paths.size(); ++k)
    {
        paths[k].setFill (cs[k]);
        paths[k].setPath (*ps[k]);
    }
    for (auto& p : paths)
        composite.addAndMakeVisible (p);
    // The repaint renews the cached image with the new shapes.
    composite.repaint();
}

void SamplerBgPanel2::setLabelBounds (const std::array<juce::Rectangle<int>, 3>& r)
{
    // Only the first three captions are placed here; SamplerBgPanel2 has exactly three.
    for (size_t k = 0; k < r.size(); ++k)
        captions[(int) k]->setBounds (r[k]);
}

// Six captions but four switches: SEND and ETC get a caption and no switch.
SamplerBgPanel3::SamplerBgPanel3() : SamplerBgPanelBase ({ "TILT", "COMP", "LOFI", "DRIVE", "SEND", "ETC" })
{
    for (size_t k = 0; k < switches.size(); ++k)
    {
        auto& b = switches[k];
        addAndMakeVisible (b);
        b.setButtonText ("pwr");
        b.setClickingTogglesState (true);
        b.getProperties().set (VxProps::fontsize, 0.7);
        b.getProperties().set (VxProps::cornerfactor, 4.0);
        b.getProperties().set (VxProps::svgname, "pwr");
        b.getProperties().set (VxProps::scale, 0.99);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe5e5e5));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd0d0d0));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe5e5e5));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff383838));
        b.onBaseColor = b.offBaseColor = juce::Colour (0xff606060);
        b.onAmount = b.offAmount = 0.09f;
        b.setLookAndFeel (flatLaf);
        // Each switch captures its own index, so the host is told which of the four switches was
        // clicked.
        b.onClick = [this, k]
        {
            if (auto* host = SamplerHostLink::find<SamplerFxPowerHost> (*this))
                host->fxOnOffStateChanged ((int) k);
        };
    }
}

SamplerBgPanel3::~SamplerBgPanel3()
{
    for (auto& a : attachments)
        a.reset();
    for (auto& b : switches)
        b.setLookAndFeel (nullptr);
}

void SamplerBgPanel3::setAttachment (juce::AudioProcessorValueTreeState& state, int track)
{
    // The parameter ID is built from "X_", the track letter, the switch suffix and "_a", for
    // example "X_", letter, "_C_a" for the third switch.
    const auto L = samplerkit::trackLetter (track);
    for (size_t k = 0; k < switches.size(); ++k)
    {
        auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, "X_" + L + switchSuffixes[k] + "_a", switches[k]);
        // Calling this again replaces each attachment, and the old one is destroyed on assignment.
        attachments[k] = std::move (fresh);
    }
}

void SamplerBgPanel3::setLabelBounds (const std::array<juce::Rectangle<int>, 6>& r)
{
    for (size_t k = 0; k < r.size(); ++k)
    {
        const auto [x, y, w, h] = std::make_tuple (r[k].getX(), r[k].getY(), r[k].getWidth(), r[k].getHeight());
        const int b = (int) (0.05f * (float) h);
        const int height = juce::jmax (h - 2 * b, 0);
        const int w2 = juce::jmax (w - (int) (0.08f * (float) w), 0);
        const int side = juce::jmin (w2, height);
        // Each cell holds a square switch at its top, with the caption below it. A 40 × 200 cell
        // gives b 10, usable height 180, width 37, a 37 px switch at y 10 and a caption at y 47
        // that is 106 high, leaving a further 37 px empty.
        captions[(int) k]->setBounds (x, y + b + side, w2, height - side - juce::jmin (w2, height - side));
        // Cells 4 and 5 have no switch and get only a caption.
        if (k < switches.size())
            switches[k].setBounds (x, y + b, w2, side);
    }
}
