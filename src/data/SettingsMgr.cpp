#include "data/SettingsMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/SoundMgr.h"
#include "engine/core/Engine.h"

void SettingsMgr::Init() {
    ToolMgr::Instance().notation = Notation();
    ApplySound();
}

bool SettingsMgr::OpenMusic() const {
    return LocalSave::GetBool(MUSIC_KEY, true);
}
void SettingsMgr::SetOpenMusic(bool value) {
    LocalSave::SetBool(MUSIC_KEY, value);
    ApplySound();
}
bool SettingsMgr::OpenSound() const {
    return LocalSave::GetBool(SOUND_KEY, true);
}
void SettingsMgr::SetOpenSound(bool value) {
    LocalSave::SetBool(SOUND_KEY, value);
    ApplySound();
}
bool SettingsMgr::OpenVirate() const {
    return LocalSave::GetBool(VIRATE_KEY, true);
}
void SettingsMgr::SetOpenVirate(bool value) {
    LocalSave::SetBool(VIRATE_KEY, value);
}

NumberNotation SettingsMgr::Notation() const {
    const int v = LocalSave::GetInt(NOTATION_KEY, static_cast<int>(NumberNotation::Suffix));
    return v == static_cast<int>(NumberNotation::Scientific) ? NumberNotation::Scientific
                                                             : NumberNotation::Suffix;
}

void SettingsMgr::SetNotation(NumberNotation value) {
    LocalSave::SetInt(NOTATION_KEY, static_cast<int>(value));
    ToolMgr::Instance().notation = value;
    Send::SendMsg(SendType::NumberNotationChange);
}

void SettingsMgr::ApplySound() const {
    // Only where the start-up object brought its player (not in bare tools).
    eng::Engine* engine = eng::Engine::TryGet();
    if (!engine) return;
    if (!SoundMgr::HasInstance() && !engine->scenes().FindFirstObjectOfType<SoundMgr>()) return;
    SoundMgr& sound = SoundMgr::Instance();
    sound.SetMusicVol(1.0f, !OpenMusic());
    sound.SetSoundVo(1.0f, !OpenSound());
}
