/*
 * Keeps the player's choices in LocalSave and passes them on to the parts that use them. Getters
 * read the store each time, with a default for a choice never made; setters write first and then
 * update ToolMgr, the text scale or the sound player. Init pushes the stored values out once,
 * without storing or broadcasting a notation change.
 */
#include "data/SettingsMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

void SettingsMgr::Init() {
    ToolMgr::Instance().notation = Notation();
    ToolMgr::Instance().reducedMotion = ReducedMotion();
    ApplyTextSize(LargeText());
    ApplySound();
}

bool SettingsMgr::OpenMusic() const {
    return LocalSave::GetBool(MUSIC_KEY, true);
}
void SettingsMgr::SetOpenMusic(bool value) {
    // Stored before ApplySound, which reads the switch back from LocalSave.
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
    // Only the two other notations are let through; a stored Suffix also takes the default branch,
    // like any unknown number.
    switch (static_cast<NumberNotation>(v)) {
        case NumberNotation::Scientific:
        case NumberNotation::Engineering:
            return static_cast<NumberNotation>(v);
        default:
            return NumberNotation::Suffix;
    }
}

void SettingsMgr::SetNotation(NumberNotation value) {
    LocalSave::SetInt(NOTATION_KEY, static_cast<int>(value));
    ToolMgr::Instance().notation = value;
    // Sent last, so that listeners redrawing their amounts already find the new notation in
    // ToolMgr.
    Send::SendMsg(SendType::NumberNotationChange);
}

bool SettingsMgr::LargeText() const {
    // Only a stored 1 means large; any other number reads as normal.
    return LocalSave::GetInt(TEXT_SIZE_KEY, 0) == 1;
}

void SettingsMgr::SetLargeText(bool value) {
    LocalSave::SetInt(TEXT_SIZE_KEY, value ? 1 : 0);
    ApplyTextSize(value);
}

bool SettingsMgr::ReducedMotion() const {
    return LocalSave::GetBool(REDUCED_MOTION_KEY, false);
}

void SettingsMgr::SetReducedMotion(bool value) {
    LocalSave::SetBool(REDUCED_MOTION_KEY, value);
    ToolMgr::Instance().reducedMotion = value;
}

void SettingsMgr::ApplyTextSize(bool large) {
    const float scale = large ? LARGE_TEXT_SCALE : 1.0f;
    // With the scale unchanged there is nothing to measure again, so the walk over all components
    // is skipped.
    if (eng::Text::sizeScale == scale) return;
    eng::Text::sizeScale = scale;
    // Layouts sized by their texts measure them again.
    eng::Engine* engine = eng::Engine::TryGet();
    // The scale is static and already set by now, so without an engine only the layout marking is
    // left out.
    if (!engine) return;
    engine->scenes().Broadcast([](eng::Component& c) {
        if (auto* t = dynamic_cast<eng::Text*>(&c))
            if (auto* rt = t->rectTransform()) eng::LayoutRebuilder::MarkLayoutForRebuild(rt);
    });
}

void SettingsMgr::ApplySound() const {
    // Only where the start-up object brought its player (not in bare tools).
    eng::Engine* engine = eng::Engine::TryGet();
    if (!engine) return;
    // The scenes are searched only when no instance is registered; if that finds none either, the
    // switches stay stored but unapplied.
    if (!SoundMgr::HasInstance() && !engine->scenes().FindFirstObjectOfType<SoundMgr>()) return;
    SoundMgr& sound = SoundMgr::Instance();
    // The volume passed is 1.0 whether on or off; the negated switch beside it is what changes.
    sound.SetMusicVol(1.0f, !OpenMusic());
    sound.SetSoundVo(1.0f, !OpenSound());
}
