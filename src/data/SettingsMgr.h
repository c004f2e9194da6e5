#pragma once
// The player's settings, each stored as it changes: music, sounds and
// vibration (all on by default) and how amounts are written (unit suffixes
// by default, scientific or engineering), the text size (normal or large)
// and reduced motion. Init applies the stored ones at start-up.

#include <string_view>

#include "core/Singleton.h"
#include "core/ToolMgr.h"

class SettingsMgr : public Singleton<SettingsMgr> {
  public:
    static constexpr std::string_view MUSIC_KEY = "OpenMusic";
    static constexpr std::string_view VIRATE_KEY = "OpenVirate";
    static constexpr std::string_view SOUND_KEY = "OpenSound";
    static constexpr std::string_view NOTATION_KEY = "NumberNotation";
    static constexpr std::string_view TEXT_SIZE_KEY = "TextSize";
    static constexpr std::string_view REDUCED_MOTION_KEY = "ReducedMotion";
    // How much larger "large" texts are drawn, where their rectangles have room.
    static constexpr float LARGE_TEXT_SCALE = 1.25f;

    // The stored sound switches reach the player and the notation reaches
    // the amount format.
    void Init();
    void Clear() {}

    bool OpenMusic() const;
    void SetOpenMusic(bool value);
    bool OpenSound() const;
    void SetOpenSound(bool value);
    bool OpenVirate() const;
    void SetOpenVirate(bool value);
    // An unknown stored value reads as the suffixes.
    NumberNotation Notation() const;
    // Stores it, and every amount on screen is written again (NumberNotationChange).
    void SetNotation(NumberNotation value);
    // Normal text unless large was chosen; applied to every text at once.
    bool LargeText() const;
    void SetLargeText(bool value);
    bool ReducedMotion() const;
    void SetReducedMotion(bool value);
    // The text scale of a choice, on every text now drawn and laid out.
    static void ApplyTextSize(bool large);

  private:
    void ApplySound() const;
};
