#pragma once
// The music and vibration switches, both on by default.

#include <string_view>

#include "core/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
  public:
    static constexpr std::string_view MUSIC_KEY = "OpenMusic";
    static constexpr std::string_view VIRATE_KEY = "OpenVirate";

    void Init() {}
    void Clear() {}

    bool OpenMusic() const;
    void SetOpenMusic(bool value);
    bool OpenVirate() const;
    void SetOpenVirate(bool value);
};
