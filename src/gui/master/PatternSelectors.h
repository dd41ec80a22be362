#pragma once

#include "gui/base/IndexSelectors.h"
#include "gui/base/SnapButtonBase.h"
#include "gui/laf/VxCLAF_TopBarButtons.h"

/** A row of bank or pattern buttons whose selection lives in a hidden mirror slider bound to a
    host parameter. A click moves the mirror (and so the parameter); the buttons follow the
    parameter on a later turn of the message loop, but only to a value that names one of them. */
class PatternSelectorBase : public VxIndexSelector
{
public:
    ~PatternSelectorBase() override;

    void buttonClicked (juce::Button*);
    void handleAsyncUpdate() override;
    void resized() override;

protected:
    PatternSelectorBase (std::vector<AniButton*> buttons, float buttonWidthShare);

    /** Styles the row and hooks up its clicks; called by the subclass once its buttons exist. */
    void setUpRow (const juce::StringArray& texts, const juce::String& tooltip);

    VxSharedLaf<VxCLAF_BankButton> bankLaf;
    const float buttonWidthShare;
};

/** The four banks "A" to "D" of the pattern strip ("W_k" in step mode). */
class PatternBankButton : public PatternSelectorBase
{
public:
    static constexpr int numBanks = 4;

    PatternBankButton();
    ~PatternBankButton() override;

    std::array<AniButton, numBanks> bankButtons;
};

/** The eight patterns "1" to "8" of the selected bank ("W_l" in step mode); each button's
    right-click menu copies, pastes and clears its pattern slot. */
class PatternButton : public PatternSelectorBase
{
public:
    static constexpr int numPatterns = 8;

    explicit PatternButton (bool stepMode);
    ~PatternButton() override;

    std::array<SnapButtonBase, numPatterns> snapButtons;
};
