/*
 * Lays out one unit's track-effect editor: a rounded background, the effect-order toolbar at the
 * left, then the four effect sections in columns. setValueTree hands the same root to every
 * section. snapChanged, also run by refresh command 1000, re-reads the displays, reapplies the
 * power states and reloads the order from the tree.
 */
#include "gui/step/StepMode_TrackFX.h"

StepMode_TrackFX::StepMode_TrackFX (int u, MasterData& d)
    : unit (u), orderPanel (u), tiltPanel (u, 0, d), compPanel (u, 1, d), lofiPanel (u, 2, d), drivePanel (u, 3, d)
{
    background.setFill (juce::FillType (colorTheme->stepCellColor));
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);
    addAndMakeVisible (orderPanel);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &tiltPanel, &compPanel, &lofiPanel, &drivePanel })
        addAndMakeVisible (c);
}

void StepMode_TrackFX::setValueTree (juce::ValueTree root)
{
    tiltPanel.setValueTree (root);
    compPanel.setValueTree (root);
    lofiPanel.setValueTree (root);
    drivePanel.setValueTree (root);
    orderPanel.setValueTree (root);
}

void StepMode_TrackFX::snapChanged()
{
    tiltPanel.updateDisp();
    tiltPanel.pwrButtonClicked();
    compPanel.updateDisp();
    compPanel.pwrButtonClicked();
    // The lo-fi and drive sections get only the power update, not updateDisp.
    lofiPanel.pwrButtonClicked();
    drivePanel.pwrButtonClicked();
    orderPanel.loadStateFromVt();
}

void StepMode_TrackFX::handleCommandMessage (int commandId)
{
    if (commandId == refreshCommand)
        snapChanged();
}

void StepMode_TrackFX::resized()
{
    const int w = getWidth(), h = getHeight();
    juce::Path bg;
    bg.addRoundedRectangle (0.5f, 0.0f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h, 0), 1.0f);
    background.setPath (bg);

    // Widths are taken from R left to right and each is clamped, so a narrow editor shrinks the
    // later columns first: w = 900 gives R = 872, toolbar 52, gap 8, then 190, 240 and 250,
    // leaving 132 for drive.
    const int Hc = juce::jmax (h - 2 * rowTop, 0);
    int R = juce::jmax (w - 2 * margin, 0);
    const int Tb = juce::jmin (R, toolbarWidth);
    R -= Tb;
    orderPanel.setBounds (margin, rowTop, Tb, Hc);
    const int g = juce::jmin (R, gap);
    R -= g;

    int x = margin + Tb + g;
    const std::array<StepMode_FxPanelBase*, 4> sections { &tiltPanel, &compPanel, &lofiPanel, &drivePanel };
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const int c = i < columnLimits.size() ? juce::jmin (R, columnLimits[i]) : R;
        R -= c;
        // Each section sits 5 units inside its column on both sides.
        sections[i]->setBounds (x + sectionInset, rowTop, juce::jmax (c - 2 * sectionInset, 0), Hc);
        x += c;
    }
}
