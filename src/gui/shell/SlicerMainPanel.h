#pragma once

#include "gui/shell/SlicerDispPanel.h"
#include "gui/shell/VxBgComp.h"

/** The slicer view: one page per slot, the page of the selected slot shown. */
class SlicerMainPanel : public VxGuiBase
{
public:
    static constexpr int numPages = 8;

    explicit SlicerMainPanel (juce::OwnedArray<MyAudioThumbnail>& thumbnails);
    ~SlicerMainPanel() override;

    void setValueTree (const juce::ValueTree& tree);
    void thumbnailChanged();
    void slicerSelButtonChanged (int index);
    /** Command 1001: every page reloads its markers from the tree. */
    void loadAllSlicePoints();
    void resized() override;

    SlicerDispPanel& getPage (int index) { return *pages[index]; }

    VxBgComp background;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::OwnedArray<SlicerDispPanel> pages;
};
