#pragma once

#include "gui/base/Tromblet2_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The hover fade every animated widget runs: ten ticks at the theme's rate, each publishing a
    level that rises from 0.1 to just under 1 after the mouse entered, or falls from 0.9 to just
    over 0 after it left. An interrupted fade is not continued: the new one starts from its top. */
class VxHoverFade
{
public:
    static constexpr float step = 0.1f;
    static constexpr float topLevel = 0.9999999f;
    enum Direction { fadingIn = 0, fadingOut = 1 };

    /** 0 while fading in (mouse entered), 1 while fading out. */
    int fadeDir = fadingIn;
    float fadeProgress = 0.0f;

protected:
    VxHoverFade() = default;
    ~VxHoverFade() = default;

    void startFade (juce::Timer& timer, int direction);
    void startFadeIfEnabled (const juce::Component& widget, juce::Timer& timer, int direction)
    {
        if (widget.isEnabled())
            startFade (timer, direction);
    }

    /** One timer tick: hands the level to show to `apply`, or stops the timer and returns
        false once the fade has ended. */
    template <class Apply>
    bool tick (juce::Timer& timer, Apply&& apply)
    {
        if (fadeProgress >= 1.0f)
        {
            timer.stopTimer();
            return false;
        }
        fadeProgress += step;
        const auto level = juce::jlimit (0.0f, topLevel, fadeProgress);
        apply (fadeDir == fadingIn ? level : 1.0f - level);
        return true;
    }

    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
};

/** Text button whose face colours brighten while hovered, publishing the level as "fade". */
class AniButton : public juce::TextButton, public juce::Timer, public VxHoverFade
{
public:
    AniButton();
    ~AniButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    juce::Colour onBaseColor, offBaseColor;
    float onAmount = 0.0f, offAmount = 0.0f;

private:
    void hover (int direction);
    void applyLevel (float level);
};

/** Slider publishing its hover level as "fade" for its look-and-feel. */
class AniSlider : public juce::Slider, public juce::Timer, public VxHoverFade
{
public:
    AniSlider();
    ~AniSlider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;
};

/** Combo box whose background brightens while hovered. */
class AniCombo : public juce::ComboBox, public juce::Timer, public VxHoverFade
{
public:
    AniCombo();
    ~AniCombo() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    juce::Colour baseColor;
    float amount = 0.0f;
};

/** Step cell of a sixteen-step toggle row: fades while hovered and lights up while its step
    plays, publishing "fade" and its fill colour "bgc". */
class AniStepButton : public juce::TextButton, public juce::Timer, public VxHoverFade
{
public:
    static constexpr float hoverAmount = 0.045f, playingAmount = 0.133f, playedAmount = 0.048f;

    AniStepButton();
    ~AniStepButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    /** The step's play highlight, set by the step row. */
    void setTrigState (bool on);

    juce::Colour baseColor { 0xff27282c };
    float amount = hoverAmount;
    bool isHovered = false, isTriggered = false;

    // Used by the hover and play logic the two step cells share.
    void beginFade (int direction);
    void showLevel (float level, bool fullBar);
};

/** Step bar of a sixteen-step slider row; as AniStepButton, and its bar colour follows. */
class AniStepSlider : public juce::Slider, public juce::Timer, public VxHoverFade
{
public:
    AniStepSlider();
    ~AniStepSlider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    void setTrigState (bool on);

    juce::Colour baseColor, barColor;
    float amount = AniStepButton::hoverAmount;
    bool isHovered = false, isTriggered = false;

    void beginFade (int direction);
    void showLevel (float level, bool fullBar);
};

/** AniButton that remembers whether the right mouse button made the click. */
class RndButton : public AniButton
{
public:
    using AniButton::clicked;
    void clicked (const juce::ModifierKeys&) override;

    /** 1 after a right-button click, else 0; set before the click listeners hear of it. */
    int isRightClick = 0;
};
