/*
 * Builds and lays out the two toggle switches of a track's MAIN page. Each switch is tied by an
 * attachment to the track parameter that samplerkit::head names with the switch's suffix. The
 * owner calls stepPrmStateChanged when step lanes change, so the reverse switch hides while the
 * Reverse lane is on.
 */
#include "gui/grid/SamplerButtonPanel.h"

#include "gui/grid/SamplerKit.h"
#include "gui/laf/VxComponentProps.h"

SamplerButtonPanel::SamplerButtonPanel (int track, juce::AudioProcessorValueTreeState& state, MasterData& d)
    : trackIndex (samplerkit::clampTrack (track)), data (d)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& b = buttons[i];
        addAndMakeVisible (b);
        b.setButtonText (buttonDefs[i].text);
        b.setClickingTogglesState (true);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe5e5e5));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd0d0d0));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe5e5e5));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff353535));
        b.getProperties().set (VxProps::fontsize, 0.7);
        b.getProperties().set (VxProps::cornerfactor, 4.0);
        b.getProperties().set (VxProps::svgname, buttonDefs[i].text);
        b.getProperties().set (VxProps::scale, 0.9);
        b.onBaseColor = b.offBaseColor = juce::Colour (0xff404040);
        b.onAmount = b.offAmount = 0.05f;
        b.setLookAndFeel (flatLaf);
        auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, samplerkit::head (trackIndex, buttonDefs[i].suffix), b);
        attachments[i] = std::move (fresh);
    }
}

SamplerButtonPanel::~SamplerButtonPanel()
{
    // The attachments are released before the buttons lose their look-and-feel.
    for (auto& a : attachments)
        a.reset();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void SamplerButtonPanel::stepPrmStateChanged()
{
    buttons[rev].setVisible (! samplerkit::stepLaneOn (data, trackIndex, gridlanes::reverse));
}

void SamplerButtonPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float h = b.getHeight();
    // The inset is never below 1 px.
    const float inset = juce::jmax (1.0f, 0.035f * h);
    const float bw = juce::jmax (b.getWidth() - 2.0f * inset, 0.0f);
    // For a height of 100: the inset is 3.5, buttons are 20 high, the first starts at 11 and the
    // second at 40, ending at 60.
    const float bh = 0.2f * h, step = 0.29f * h, top = b.getY() + 0.11f * h;
    for (size_t i = 0; i < buttons.size(); ++i)
        samplerkit::place (buttons[i], b.getX() + inset, top + (float) i * step, bw, bh);
}
