#pragma once

#include "gui/grid/FxOrderHosts.h"
#include "gui/grid/VxDraggableToolbar.h"
#include "gui/laf/VxCLAF_ToolbarButtons.h"
#include "gui/laf/VxLafPool.h"

/** The order of a step unit's four track effects as a vertical toolbar of four tags that the
    user drags into order. The order is kept in "stepmodetree" as the toolbar's text form,
    "TB:" and the item ids (1 TILT, 2 COMP, 3 LOFI, 4 DRIVE), which the data model reads. Only
    an arrangement of exactly those four ids is shown or stored; anything else becomes the
    default order. */
class FxOrderPanel3 : public juce::Component,
                      public VxStepFxOrderHost,
                      public juce::Button::Listener,
                      public juce::MultiTimer
{
public:
    static constexpr int numItems = VxDraggableToolbar::numOrderItems;
    static constexpr int writeTimer = 0, blinkTimer = 1, editOffTimer = 2, spareTimer = 3;
    static constexpr int writeDelayMs = 50;

    explicit FxOrderPanel3 (int unit);
    /** A write still pending is made now, so the last drag is never lost. */
    ~FxOrderPanel3() override;

    /** "B_C_" + unit letter + "_R_Z_a": "B_C_A_R_Z_a" for unit 0. */
    static juce::Identifier orderProperty (int unit);

    void setValueTree (juce::ValueTree root);
    /** Shows the stored order; a stored text that is no arrangement of the four effects is
        replaced by the default, in the tree too, so the chain and the panel agree. */
    void loadStateFromVt();
    void snapChanged() { loadStateFromVt(); }
    void orderChanged() override { startTimer (writeTimer, writeDelayMs); }
    void unitLabelChanged() { toolbar.updateButtonText (tree.createCopy()); }
    void setEditMode (bool shouldEdit);
    bool isEditMode() const noexcept { return false; }

    /** The order shown, as it would be stored. */
    juce::String getOrderText() const { return toolbar.toString(); }

    void resized() override;
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override {}

    class DemoToolbarItemFactory : public juce::ToolbarItemFactory
    {
    public:
        explicit DemoToolbarItemFactory (FxOrderPanel3& owner) : panel (owner) {}

        void getAllToolbarItemIds (juce::Array<int>& ids) override;
        void getDefaultItemSet (juce::Array<int>& ids) override;
        juce::ToolbarItemComponent* createItem (int itemId) override;

        /** "TILT", "COMP", "LOFI", "DRIVE" for ids 1 to 4, "----" for any other. */
        static juce::String captionFor (int itemId);

        class CustomToolbarButton : public juce::ToolbarItemComponent
        {
        public:
            CustomToolbarButton (int id, const juce::String& caption);
            ~CustomToolbarButton() override;

            bool getToolbarItemSizes (int, bool, int& preferred, int& minSize, int& maxSize) override;
            void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
            void contentAreaChanged (const juce::Rectangle<int>&) override {}
            void handleCommandMessage (int) override;

        private:
            VxSharedLaf<VxCLAF_ToolbarButton2> tagLaf;
        };

    private:
        FxOrderPanel3& panel;
        VxSharedLaf<VxCLAF_ToolbarButton> toolbarLaf;
    };

    const int unit;
    VxDraggableToolbar toolbar;

private:
    void writeOrder();

    DemoToolbarItemFactory factory { *this };
    juce::ValueTree tree;
    float blinkLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxOrderPanel3)
};
