/*
 * Hosts one SlicerDispPanel page per slot in a tab component whose tab bar has zero depth, so
 * pages change only through slicerSelButtonChanged. An opaque, image-buffered background that
 * takes no clicks sits behind the tabs. State, thumbnail and reload calls go to every page in
 * turn.
 */
#include "gui/shell/SlicerMainPanel.h"

SlicerMainPanel::SlicerMainPanel (juce::OwnedArray<MyAudioThumbnail>& thumbnails) : background (colorTheme->slicerBgColor)
{
    background.setOpaque (true);
    background.setBufferedToImage (true);
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    tabs.setOutline (0);
    tabs.setTabBarDepth (0);
    for (int k = 0; k < numPages; ++k)
    {
        // Pages are added with deleteComponentWhenNotNeeded false, so the pages array owns them
        // and the tabs never delete them.
        auto* page = pages.add (new SlicerDispPanel (thumbnails, k));
        tabs.addTab ("Slicer" + juce::String (k + 1), juce::Colours::black, page, false);
    }
    addAndMakeVisible (tabs);
    background.toBack();
}

SlicerMainPanel::~SlicerMainPanel()
{
    // Runs before members are destroyed, so the tabs let go of the pages before the array deletes
    // them.
    tabs.clearTabs();
}

void SlicerMainPanel::setValueTree (const juce::ValueTree& tree)
{
    for (auto* page : pages)
    {
        page->setValueTree (tree);
        page->repaint();
    }
}

void SlicerMainPanel::thumbnailChanged()
{
    for (auto* page : pages)
        page->thumbnailChanged();
}

void SlicerMainPanel::slicerSelButtonChanged (int index)
{
    // Indices outside the tab count are ignored.
    if (juce::isPositiveAndBelow (index, tabs.getNumTabs()))
        tabs.setCurrentTabIndex (index, true);
}

void SlicerMainPanel::loadAllSlicePoints()
{
    for (auto* page : pages)
        if (page->wavePanel != nullptr)
            page->wavePanel->pointsPanel.loadSlicePointsFromTree();
}

void SlicerMainPanel::resized()
{
    background.setBounds (getLocalBounds());
    tabs.setBounds (getLocalBounds());
    tabs.setTabBarDepth (0);
}
