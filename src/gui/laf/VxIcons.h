#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The look-and-feels' vector icons, each stored as the framework's path stream (the format
    Path::loadPathFromData reads) and drawn by fitting it into a rectangle with its proportions
    kept. The data is written by scripts/make_icons.py. */
namespace VxIcons
{
/** The stored streams, named by their symbol. */
namespace data
{
extern const unsigned char svgPop[];
extern const unsigned char infoSvgData[];
extern const unsigned char redoSvgData[];
extern const unsigned char undoSvgData[];
extern const unsigned char menuSvgData[];
extern const unsigned char arrowRightSvgData[];
extern const unsigned char arrowLeftSvgData[];
extern const unsigned char svgLockClose[];
extern const unsigned char svgLockOpen[];
extern const unsigned char svgStepOnOff[];
extern const unsigned char svgInterpLin[];
extern const unsigned char svgSat[];
extern const unsigned char svgExp[];
extern const unsigned char svgDwn2[];
extern const unsigned char svgUp2[];
extern const unsigned char svgBrwRead[];
extern const unsigned char svgBrwUp[];
extern const unsigned char svgBrwMenu[];
extern const unsigned char svgBrwRefresh[];
extern const unsigned char svgBrwInfo[];
extern const unsigned char svgBrwStp[];
extern const unsigned char svgBrwPly[];
extern const unsigned char svgFolder2[];
extern const unsigned char svgSound[];
extern const unsigned char svgModTarget[];
extern const unsigned char svgDown2[];
extern const unsigned char svgUp[];
extern const unsigned char svgFlat[];
extern const unsigned char svgBar[];
extern const unsigned char svgDel[];
extern const unsigned char svgPwr[];
extern const unsigned char svgTglOf[];
extern const unsigned char svgTglOn[];
extern const unsigned char svgBack[];
extern const unsigned char svgPhi[];
extern const unsigned char svgDice[];
extern const unsigned char svgChart[];
extern const unsigned char svgFolder[];
extern const unsigned char svgGrid[];
extern const unsigned char svgRule[];
extern const unsigned char svgEdit[];
extern const unsigned char svgMenu2[];
extern const unsigned char svgAdd2[];
extern const unsigned char svgArrow[];
extern const unsigned char svgConnect[];
extern const unsigned char svgArrowLeft[];
extern const unsigned char svgMenu[];
extern const unsigned char svgAdd[];
extern const unsigned char svgForeBackArrow2[];
extern const unsigned char svgForeBackArrow[];
extern const unsigned char svgQuestion[];
extern const unsigned char svgCross[];
extern const unsigned char svgLeft[];
extern const unsigned char svgClose[];
extern const unsigned char svgRev[];
extern const unsigned char svgPingPong[];
extern const unsigned char svgMetronome[];
extern const unsigned char svgUnit[];
extern const unsigned char svgStep[];
extern const unsigned char svgMenu3[];
extern const unsigned char svgMenu4[];
extern const unsigned char svgCrcl[];
} // namespace data

/** Position of each icon in `all`, in storage order. */
enum class Icon
{
    svgPop,
    infoSvgData,
    redoSvgData,
    undoSvgData,
    menuSvgData,
    arrowRightSvgData,
    arrowLeftSvgData,
    svgLockClose,
    svgLockOpen,
    svgStepOnOff,
    svgInterpLin,
    svgSat,
    svgExp,
    svgDwn2,
    svgUp2,
    svgBrwRead,
    svgBrwUp,
    svgBrwMenu,
    svgBrwRefresh,
    svgBrwInfo,
    svgBrwStp,
    svgBrwPly,
    svgFolder2,
    svgSound,
    svgModTarget,
    svgDown2,
    svgUp,
    svgFlat,
    svgBar,
    svgDel,
    svgPwr,
    svgTglOf,
    svgTglOn,
    svgBack,
    svgPhi,
    svgDice,
    svgChart,
    svgFolder,
    svgGrid,
    svgRule,
    svgEdit,
    svgMenu2,
    svgAdd2,
    svgArrow,
    svgConnect,
    svgArrowLeft,
    svgMenu,
    svgAdd,
    svgForeBackArrow2,
    svgForeBackArrow,
    svgQuestion,
    svgCross,
    svgLeft,
    svgClose,
    svgRev,
    svgPingPong,
    svgMetronome,
    svgUnit,
    svgStep,
    svgMenu3,
    svgMenu4,
    svgCrcl
};

constexpr int numIcons = (int) Icon::svgCrcl + 1;

struct Entry
{
    const char* name;
    const unsigned char* data;
    int size;
    float aspectRatio; // width : height of the bounds, control points included
    int numSubPaths;
};

extern const Entry all[numIcons];

/** A fresh path from an icon's data. */
inline juce::Path load (Icon icon)
{
    juce::Path p;
    const auto& entry = all[(int) icon];
    p.loadPathFromData (entry.data, (size_t) entry.size);
    return p;
}

/** Fits a path into `area`, proportions kept and centred; left alone when either is empty. */
inline void fitInto (juce::Path& p, juce::Rectangle<float> area)
{
    const auto bounds = p.getBounds();
    if (area.isEmpty() || bounds.isEmpty())
        return;
    p.scaleToFit (area.getX(), area.getY(), area.getWidth(), area.getHeight(), true);
}
} // namespace VxIcons

/** Every icon loaded into a path once per process, so painting only copies and fits. */
class VxIconSet
{
public:
    VxIconSet()
    {
        for (int i = 0; i < VxIcons::numIcons; ++i)
            paths[(size_t) i] = VxIcons::load ((VxIcons::Icon) i);
    }

    const juce::Path& get (VxIcons::Icon icon) const { return paths[(size_t) (int) icon]; }

    /** A copy of the icon fitted into `area`. */
    juce::Path fitted (VxIcons::Icon icon, juce::Rectangle<float> area) const
    {
        auto p = get (icon);
        VxIcons::fitInto (p, area);
        return p;
    }

private:
    std::array<juce::Path, VxIcons::numIcons> paths;
};
