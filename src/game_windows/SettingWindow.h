#pragma once
// The settings, opened by the HUD's gear: music and sound switches, how
// amounts are written (unit suffixes, scientific or engineering, each shown
// with a sample amount), the text size, reduced motion, and the language, one
// button per shipped language in its own name. Switches say "On"/"Off" and a
// chosen option carries a check mark, so that no state is told by colour alone.
// Every choice is stored at once and shows at once: the texts of every open
// window re-read (LangChange) and every amount is written again
// (NumberNotationChange).

#include <vector>

#include "core/ToolMgr.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
    ENG_COMPONENT(SettingWindow)

    SettingWindow() = default;
    SettingWindow(const SettingWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* CLOSE_PATH = "Root/BG/btnClose";
    static constexpr const char* MUSIC_PATH = "Root/BG/Music/btnSwitch";
    static constexpr const char* SOUND_PATH = "Root/BG/Sound/btnSwitch";
    static constexpr const char* SUFFIX_PATH = "Root/BG/Numbers/btnSuffix";
    static constexpr const char* SCIENTIFIC_PATH = "Root/BG/Numbers/btnScientific";
    static constexpr const char* ENGINEERING_PATH = "Root/BG/Numbers/btnEngineering";
    static constexpr const char* NORMAL_TEXT_PATH = "Root/BG/TextSize/btnNormal";
    static constexpr const char* LARGE_TEXT_PATH = "Root/BG/TextSize/btnLarge";
    static constexpr const char* MOTION_PATH = "Root/BG/Motion/btnSwitch";
    // The check mark every choice button holds, shown on the chosen one.
    static constexpr const char* MARK = "txtMark";
    static constexpr const char* LANGUAGES_PATH = "Root/BG/Languages";
    // The hidden template of a language button, copied once per language as "Lang_<code>".
    static constexpr const char* LANG_ITEM = "LangItem";
    // What the notation buttons show: an amount that reads differently in each.
    static constexpr double SAMPLE_AMOUNT = 12345678.0;

    static constexpr const char* ON_COLOR = "#3AD16A";
    static constexpr const char* OFF_COLOR = "#A7A7A7";
    static constexpr const char* CHOSEN_COLOR = "#4A90E2";
    static constexpr const char* IDLE_COLOR = "#FFFFFF";
    static constexpr const char* CHOSEN_TEXT_COLOR = "#FFFFFF";
    static constexpr const char* IDLE_TEXT_COLOR = "#3A3A3A";

    struct LangButton {
        int code = 0;
        eng::Handle<eng::Button> button;
    };

    eng::Handle<eng::Button> btnClose;
    eng::Handle<eng::Button> btnMusic;
    eng::Handle<eng::Button> btnSound;
    eng::Handle<eng::Button> btnSuffix;
    eng::Handle<eng::Button> btnScientific;
    eng::Handle<eng::Button> btnEngineering;
    eng::Handle<eng::Button> btnNormalText;
    eng::Handle<eng::Button> btnLargeText;
    eng::Handle<eng::Button> btnMotion;
    std::vector<LangButton> langButtons;

    void OnCloseClick();
    void OnMusicClick();
    void OnSoundClick();
    void OnSuffixClick();
    void OnScientificClick();
    void OnEngineeringClick();
    void OnNormalTextClick();
    void OnLargeTextClick();
    void OnMotionClick();
    void OnLanguageClick(int code);
    // The switches, the chosen notation and the chosen language as stored.
    void Refresh();

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    void ChooseNotation(NumberNotation n);
    void MakeLanguageButtons();
    void ShowSwitch(eng::Button* b, bool on);
    void ShowChoice(eng::Button* b, bool chosen);
};

// Makes the small windows (settings, rating, loading, battle, game over,
// pause) loadable from their assets.
void RegisterSmallWindows();
