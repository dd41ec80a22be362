#pragma once

#include "gui/grid/FxOrderHosts.h"
#include "gui/grid/VxDraggableToolbar.h"
#include "gui/laf/VxCLAF_ToolbarButtons.h"
#include "gui/laf/VxLafPool.h"

/** A grid track's effect order: a vertical toolbar of TILT, COMP, LOFI and DRIVE that the user
    drags into order. The order lives in the track's "trktree" as "X_" + letter + "_Z_a", in the
    toolbar's text form, written 50 ms after the last change (or at once when the page closes
    with a write pending). Only an arrangement of exactly the four effects is shown or stored;
    anything else becomes the default order. */
class FxOrderPanel2 : public juce::Component,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public VxGridFxOrderHost
{
public:
    static constexpr int writeTimer = 0, highlightTimer = 1, editOffTimer = 2, spareTimer = 3;
    static constexpr int writeDelayMs = 50, highlightMs = 50, editOffMs = 60;

    explicit FxOrderPanel2 (int track);
    ~FxOrderPanel2() override;

    /** "X_" + track letter + "_Z_a". */
    static juce::Identifier orderProperty (int track);

    void setValueTree (juce::ValueTree root);
    void orderChanged() override { startTimer (writeTimer, writeDelayMs); }
    void setEditMode (bool shouldEdit);
    bool isEditMode() const noexcept { return false; }
    void unitLabelChanged() { toolbar.updateButtonText (root.createCopy()); }
    juce::String getOrderText() const { return toolbar.toString(); }

    void buttonClicked (juce::Button*) override {}
    void timerCallback (int timerID) override;
    void resized() override;

    class DemoToolbarItemFactory : public juce::ToolbarItemFactory
    {
    public:
        explicit DemoToolbarItemFactory (FxOrderPanel2& owner) : panel (&owner) {}

        void getAllToolbarItemIds (juce::Array<int>& ids) override;
        void getDefaultItemSet (juce::Array<int>& ids) override;
        juce::ToolbarItemComponent* createItem (int itemId) override;

        /** "TILT", "COMP", "LOFI", "DRIVE" for ids 1 to 4, "----" for any other. */
        static juce::String captionFor (int itemId);

    private:
        juce::Component::SafePointer<FxOrderPanel2> panel;
        VxSharedLaf<VxCLAF_ToolbarButton> laf;
    };

    class CustomToolbarButton : public juce::ToolbarItemComponent
    {
    public:
        CustomToolbarButton (int id, const juce::String& caption, FxOrderPanel2* owner);
        ~CustomToolbarButton() override;

        void handleCommandMessage (int) override;
        bool getToolbarItemSizes (int, bool, int& preferred, int& minSize, int& maxSize) override;
        void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
        void contentAreaChanged (const juce::Rectangle<int>&) override {}

        juce::Component::SafePointer<FxOrderPanel2> panel;

    private:
        VxSharedLaf<VxCLAF_ToolbarButton> laf;
    };

    const int track;
    VxDraggableToolbar toolbar;

private:
    void writeOrder();
    juce::ValueTree orderTree() const;

    DemoToolbarItemFactory factory { *this };
    juce::ValueTree root;
    juce::Identifier orderId;
    float highlightLevel = 1.0f, highlightStep = 0.05f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxOrderPanel2)
};
