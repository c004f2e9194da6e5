#pragma once
// The player's settings, each stored as it changes: music, sounds and
// vibration (all on by default) and how amounts are written (unit suffixes
// by default, or scientific). Init applies the stored ones at start-up.

#include <string_view>

#include "core/Singleton.h"
#include "core/ToolMgr.h"

class SettingsMgr : public Singleton<SettingsMgr> {
  public:
    static constexpr std::string_view MUSIC_KEY = "OpenMusic";
    static constexpr std::string_view VIRATE_KEY = "OpenVirate";
    static constexpr std::string_view SOUND_KEY = "OpenSound";
    static constexpr std::string_view NOTATION_KEY = "NumberNotation";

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

  private:
    void ApplySound() const;
};
