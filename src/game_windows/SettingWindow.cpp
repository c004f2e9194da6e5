/*
 * Binds the settings window's buttons to the stored settings and registers the small windows.
 * InitCtrl finds the buttons, InitMsg and ClearMsg attach and detach their listeners, and
 * OnPreOpen builds the language buttons once and draws the current state. Every setting's click
 * handler works the same way: it writes to the settings or language manager, then calls Refresh,
 * which reads everything back. The window keeps no copy of a setting, so what it shows cannot
 * drift from what the managers hold. InitCtrl has to run before InitMsg, which skips buttons that
 * were not found.
 */
#include "game_windows/SettingWindow.h"

#include <string>

#include "core/AmountText.h"
#include "core/Util.h"
#include "data/LanguageMgr.h"
#include "data/SettingsMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "game_windows/LoadingWindow.h"
#include "game_windows/RateWindow.h"
#include "game_windows/StateWindows.h"
#include "window_framework/WindowControls.h"

namespace {
// The first direct child with a Text wins, so a button's label has to stand ahead of any other
// child that carries one. Deeper descendants are not searched. Null when there is no button or no
// label.
eng::Text* LabelOf(eng::Button* b) {
    if (!b) return nullptr;
    for (auto& child : b->node()->children())
        if (auto* t = child->GetComponent<eng::Text>()) return t;
    return nullptr;
}
}  // namespace

void SettingWindow::InitCtrl() {
    btnClose = Util::GetChildControl<eng::Button>(node(), CLOSE_PATH);
    btnMusic = Util::GetChildControl<eng::Button>(node(), MUSIC_PATH);
    btnSound = Util::GetChildControl<eng::Button>(node(), SOUND_PATH);
    btnSuffix = Util::GetChildControl<eng::Button>(node(), SUFFIX_PATH);
    btnScientific = Util::GetChildControl<eng::Button>(node(), SCIENTIFIC_PATH);
    btnEngineering = Util::GetChildControl<eng::Button>(node(), ENGINEERING_PATH);
    btnNormalText = Util::GetChildControl<eng::Button>(node(), NORMAL_TEXT_PATH);
    btnLargeText = Util::GetChildControl<eng::Button>(node(), LARGE_TEXT_PATH);
    btnMotion = Util::GetChildControl<eng::Button>(node(), MOTION_PATH);
    const ToolMgr& tool = ToolMgr::Instance();
    // Each label names its notation explicitly instead of using the chosen one, so the three
    // samples stay different whatever is set. They are written once here and Refresh does not
    // touch them.
    if (eng::Text* t = LabelOf(btnSuffix.Get()))
        t->SetText(tool.ACNumAs(NumberNotation::Suffix, SAMPLE_AMOUNT));
    if (eng::Text* t = LabelOf(btnScientific.Get()))
        t->SetText(tool.ACNumAs(NumberNotation::Scientific, SAMPLE_AMOUNT));
    if (eng::Text* t = LabelOf(btnEngineering.Get()))
        t->SetText(tool.ACNumAs(NumberNotation::Engineering, SAMPLE_AMOUNT));
}

// The empty check keeps a reopened window from adding a second set of buttons. If no button could
// be made, the next opening tries again.
void SettingWindow::OnPreOpen() {
    // The window can be made before the language manager's Init lists the languages.
    if (langButtons.empty()) MakeLanguageButtons();
    Refresh();
}

void SettingWindow::MakeLanguageButtons() {
    eng::Node* root = node()->Find(LANGUAGES_PATH);
    eng::Node* item = root ? root->Find(LANG_ITEM) : nullptr;
    // Without the template the window still opens, only with no language buttons; Refresh then
    // loops over an empty list.
    if (!item) {
        eng::Log::Error(std::string("SettingWindow: no ") + LANGUAGES_PATH + "/" + LANG_ITEM);
        return;
    }
    // The template itself is never a choice, so it is hidden, and each copy is switched on
    // separately.
    item->SetActive(false);
    const LanguageMgr& langs = LanguageMgr::Instance();
    for (const auto& [code, name] : langs.languageDic) {
        eng::Node* copy = root->AddChild(item->Clone());
        // Language code 3, for example, gives a node named "Lang_3".
        copy->SetName("Lang_" + std::to_string(code));
        copy->SetActive(true);
        auto* b = copy->GetComponent<eng::Button>();
        if (!b) continue;
        // A language's own name reads the same in every language: no LangProxy.
        if (eng::Text* t = LabelOf(b)) t->SetText(name);
        // ClearMsg does not remove these listeners, so they hold a handle and do nothing once the
        // window is gone. The code is copied into the lambda, since the loop's name for it refers
        // to the dictionary's entry.
        b->onClick.AddListener([h = eng::Handle<SettingWindow>(this), code = code] {
            if (SettingWindow* w = h.Get()) w->OnLanguageClick(code);
        });
        langButtons.push_back({code, eng::Handle<eng::Button>(b)});
    }
}

// Every listener added here needs its counterpart in ClearMsg; a button missing there would keep
// calling this window, and would fire twice if InitMsg ran again.
void SettingWindow::InitMsg() {
    if (eng::Button* b = btnClose.Get()) b->onClick.AddListener<&SettingWindow::OnCloseClick>(this);
    if (eng::Button* b = btnMusic.Get()) b->onClick.AddListener<&SettingWindow::OnMusicClick>(this);
    if (eng::Button* b = btnSound.Get()) b->onClick.AddListener<&SettingWindow::OnSoundClick>(this);
    if (eng::Button* b = btnSuffix.Get())
        b->onClick.AddListener<&SettingWindow::OnSuffixClick>(this);
    if (eng::Button* b = btnScientific.Get())
        b->onClick.AddListener<&SettingWindow::OnScientificClick>(this);
    if (eng::Button* b = btnEngineering.Get())
        b->onClick.AddListener<&SettingWindow::OnEngineeringClick>(this);
    if (eng::Button* b = btnNormalText.Get())
        b->onClick.AddListener<&SettingWindow::OnNormalTextClick>(this);
    if (eng::Button* b = btnLargeText.Get())
        b->onClick.AddListener<&SettingWindow::OnLargeTextClick>(this);
    if (eng::Button* b = btnMotion.Get())
        b->onClick.AddListener<&SettingWindow::OnMotionClick>(this);
}

// Removal matches on the same method and object that InitMsg passed, so the two lists have to
// change together.
void SettingWindow::ClearMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.RemoveListener<&SettingWindow::OnCloseClick>(this);
    if (eng::Button* b = btnMusic.Get())
        b->onClick.RemoveListener<&SettingWindow::OnMusicClick>(this);
    if (eng::Button* b = btnSound.Get())
        b->onClick.RemoveListener<&SettingWindow::OnSoundClick>(this);
    if (eng::Button* b = btnSuffix.Get())
        b->onClick.RemoveListener<&SettingWindow::OnSuffixClick>(this);
    if (eng::Button* b = btnScientific.Get())
        b->onClick.RemoveListener<&SettingWindow::OnScientificClick>(this);
    if (eng::Button* b = btnEngineering.Get())
        b->onClick.RemoveListener<&SettingWindow::OnEngineeringClick>(this);
    if (eng::Button* b = btnNormalText.Get())
        b->onClick.RemoveListener<&SettingWindow::OnNormalTextClick>(this);
    if (eng::Button* b = btnLargeText.Get())
        b->onClick.RemoveListener<&SettingWindow::OnLargeTextClick>(this);
    if (eng::Button* b = btnMotion.Get())
        b->onClick.RemoveListener<&SettingWindow::OnMotionClick>(this);
}

void SettingWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<SettingWindow>();
}

// A switch flips what is stored, not what the button shows, and then redraws from the store. The
// sound and motion switches do the same.
void SettingWindow::OnMusicClick() {
    SettingsMgr& s = SettingsMgr::Instance();
    s.SetOpenMusic(!s.OpenMusic());
    Refresh();
}

void SettingWindow::OnSoundClick() {
    SettingsMgr& s = SettingsMgr::Instance();
    s.SetOpenSound(!s.OpenSound());
    Refresh();
}

// The three notation buttons meet here. Tapping the one already chosen skips the setter, so
// nothing is stored or announced again; the redraw runs either way.
void SettingWindow::ChooseNotation(NumberNotation n) {
    if (SettingsMgr::Instance().Notation() != n) SettingsMgr::Instance().SetNotation(n);
    Refresh();
}

void SettingWindow::OnSuffixClick() {
    ChooseNotation(NumberNotation::Suffix);
}

void SettingWindow::OnScientificClick() {
    ChooseNotation(NumberNotation::Scientific);
}

void SettingWindow::OnEngineeringClick() {
    ChooseNotation(NumberNotation::Engineering);
}

// Text size is one flag behind two buttons: this one only ever clears it and OnLargeTextClick only
// ever sets it. A tap on the current size leaves the setting alone.
void SettingWindow::OnNormalTextClick() {
    if (SettingsMgr::Instance().LargeText()) SettingsMgr::Instance().SetLargeText(false);
    Refresh();
}

void SettingWindow::OnLargeTextClick() {
    if (!SettingsMgr::Instance().LargeText()) SettingsMgr::Instance().SetLargeText(true);
    Refresh();
}

void SettingWindow::OnMotionClick() {
    SettingsMgr& s = SettingsMgr::Instance();
    s.SetReducedMotion(!s.ReducedMotion());
    Refresh();
}

// Switching happens only for a different language, so tapping the current one costs no more than a
// redraw.
void SettingWindow::OnLanguageClick(int code) {
    if (LanguageMgr::Instance().CurLang() != code) LanguageMgr::Instance().SwitchLanguage(code);
    Refresh();
}

// Redraws every button, not just the tapped one, because choosing an option must also unmark its
// neighbour. With Scientific stored, the Suffix and Engineering buttons get false and Scientific
// gets true. Buttons that were not found arrive as null and are skipped.
void SettingWindow::Refresh() {
    const SettingsMgr& s = SettingsMgr::Instance();
    ShowSwitch(btnMusic.Get(), s.OpenMusic());
    ShowSwitch(btnSound.Get(), s.OpenSound());
    const NumberNotation n = s.Notation();
    ShowChoice(btnSuffix.Get(), n == NumberNotation::Suffix);
    ShowChoice(btnScientific.Get(), n == NumberNotation::Scientific);
    ShowChoice(btnEngineering.Get(), n == NumberNotation::Engineering);
    // Both buttons read the same flag, one of them negated, so exactly one is marked.
    ShowChoice(btnNormalText.Get(), !s.LargeText());
    ShowChoice(btnLargeText.Get(), s.LargeText());
    // "On" here means that motion is reduced, not that animations are running.
    ShowSwitch(btnMotion.Get(), s.ReducedMotion());
    const int lang = LanguageMgr::Instance().CurLang();
    for (const LangButton& l : langButtons) ShowChoice(l.button.Get(), l.code == lang);
}

// The image tinted is the one on the button's own node; the label sits on a child.
void SettingWindow::ShowSwitch(eng::Button* b, bool on) {
    if (!b) return;
    if (auto* img = b->node()->GetComponent<eng::Image>())
        img->SetColor(ToolMgr::Instance().HexToColor(on ? ON_COLOR : OFF_COLOR));
    Util::SetText(LabelOf(b), on ? "On" : "Off");
}

// Background and label colours change as a pair: white text on the chosen colour, dark text on the
// white idle one. Changing only one of them could make the label unreadable. Image, label and mark
// are each optional.
void SettingWindow::ShowChoice(eng::Button* b, bool chosen) {
    if (!b) return;
    const ToolMgr& tool = ToolMgr::Instance();
    if (auto* img = b->node()->GetComponent<eng::Image>())
        img->SetColor(tool.HexToColor(chosen ? CHOSEN_COLOR : IDLE_COLOR));
    if (eng::Text* t = LabelOf(b))
        t->SetColor(tool.HexToColor(chosen ? CHOSEN_TEXT_COLOR : IDLE_TEXT_COLOR));
    if (eng::Node* mark = b->node()->Find(MARK)) mark->SetActive(chosen);
}

// Has to run before any of these windows is loaded. AmountText is registered along with them
// although it is a component and not a window.
void RegisterSmallWindows() {
    auto& reg = eng::ComponentRegistry::Get();
    reg.Register<SettingWindow>();
    reg.Register<RateWindow>();
    reg.Register<LoadingWindow>();
    reg.Register<BattleWindow>();
    reg.Register<GameOverWindow>();
    reg.Register<PauseWindow>();
    reg.Register<AmountText>();
    // Lists the controls expected in the window, by path and type. The path constants are the ones
    // InitCtrl uses, so a renamed path reaches both. The last entry is written out by hand and has
    // to follow LANGUAGES_PATH and LANG_ITEM when either changes.
    WindowControls::Declare("SettingWindow", {{SettingWindow::CLOSE_PATH, "Button"},
                                              {SettingWindow::MUSIC_PATH, "Button"},
                                              {SettingWindow::SOUND_PATH, "Button"},
                                              {SettingWindow::SUFFIX_PATH, "Button"},
                                              {SettingWindow::SCIENTIFIC_PATH, "Button"},
                                              {SettingWindow::ENGINEERING_PATH, "Button"},
                                              {SettingWindow::NORMAL_TEXT_PATH, "Button"},
                                              {SettingWindow::LARGE_TEXT_PATH, "Button"},
                                              {SettingWindow::MOTION_PATH, "Button"},
                                              {"Root/BG/Languages/LangItem", "Button"}});
    WindowControls::Declare("RateWindow",
                            {{RateWindow::YES_PATH, "Button"}, {RateWindow::NO_PATH, "Button"}});
    WindowControls::Declare("LoadingWindow", {{LoadingWindow::FILL_PATH, "Image"}});
    WindowControls::Declare("BattleWindow", {{BattleWindow::PAUSE_PATH, "Button"}});
    WindowControls::Declare("GameOverWindow", {{GameOverWindow::BACK_PATH, "Button"}});
    WindowControls::Declare("PauseWindow", {{PauseWindow::RESUME_PATH, "Button"},
                                            {PauseWindow::SETTING_PATH, "Button"}});
}
