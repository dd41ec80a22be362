#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxLafPool.h"

/** Dismisses the call-out box that holds a window, if there is one. */
void vxDismissEnclosingCallOut (juce::Component& window);

/** A form for a preset's name, author, category and rating, kept in a tree's "preset_name",
    "preset_author", "preset_cate" and "preset_rating". Lives in a call-out box; nothing opens
    it in this edition. */
class VxSaveAsWndw : public juce::Component
{
public:
    static constexpr int maxTextLength = 50, categoryBase = 100000, ratingBase = 400001;
    static const juce::StringArray categories, ratings;

    VxSaveAsWndw (juce::Component& editor, juce::ValueTree presetInfo, const juce::String& presetName, const juce::String& defaultAuthor,
                  juce::Colour background, juce::Colour text, juce::Colour face, juce::Colour faceOn, juce::Colour buttonText,
                  juce::Colour buttonTextOn);
    ~VxSaveAsWndw() override;

    void paint (juce::Graphics& g) override { g.fillAll (backgroundColour); }
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override {}

    /** The name without \ / : * ? | < > and the double quote. */
    static juce::String cleanName (const juce::String& name);
    void saveClicked();

private:
    VxSharedLaf<VxCLAF_Base> laf;

public:
    juce::Label nameLabel { {}, "Preset Name" }, authorLabel { {}, "Author" }, categoryLabel { {}, "Category" },
        ratingLabel { {}, "Rating" };
    juce::TextEditor nameEditor, authorEditor;
    juce::ComboBox categoryBox, ratingBox;
    juce::TextButton cancelButton { "Cancel" }, saveButton { "Save as" };

private:
    juce::Component& editor;
    juce::ValueTree info;
    juce::Colour backgroundColour;
};

/** The MIDI-learn pop-up of a control: "Start Midi Learn", "Delete Midi Assign" and the
    assigned controller. Nothing opens it in this edition. */
class VxMidiLearnWndw : public VxGuiBase
{
public:
    VxMidiLearnWndw (juce::Component* target, const juce::String& name, juce::Colour background, juce::Colour text, juce::Colour face,
                     juce::Colour faceOn, juce::Colour buttonText, juce::Colour buttonTextOn);
    ~VxMidiLearnWndw() override;

    void paint (juce::Graphics& g) override { g.fillAll (backgroundColour); }
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override {}

protected:
    /** Lays the learn rows out from the top of `area`. */
    void layOutLearnRows (juce::Rectangle<int> area, int rowHeight);

    VxSharedLaf<VxCLAF_Base> laf;

public:
    juce::TextButton startButton { "Start Midi Learn" }, deleteButton { "Delete Midi Assign" };
    juce::Label assignedLabel { {}, "Assigned CC" }, valueLabel { {}, "test" };

protected:
    juce::Component::SafePointer<juce::Component> target;
    juce::Colour backgroundColour;
};

/** The MIDI-learn pop-up of a button, with its button mode: "Momentary" or "Toggle". The
    caller's flag is true for momentary. */
class VxMidiLearnWndw2 : public VxMidiLearnWndw
{
public:
    VxMidiLearnWndw2 (juce::Component* target, bool& modeFlag, const juce::String& name, juce::Colour background, juce::Colour text,
                      juce::Colour face, juce::Colour faceOn, juce::Colour buttonText, juce::Colour buttonTextOn);
    ~VxMidiLearnWndw2() override;

    void resized() override;

    juce::Label modeLabel { {}, "Button Mode" };
    juce::TextButton modeButton { "ButtonMode" };

private:
    bool& modeFlag;
};
