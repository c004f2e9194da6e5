// Every window asset, opened in the real game in every language of the
// translation table, at normal and at large text, and laid out at the
// 750 x 1334 design size: each text's
// lines must fit its rectangle and every widget must stay on the screen.
// Texts are measured with the fonts and line breaking the renderer draws with;
// it wraps every text at its rectangle's width and never clips it; large text
// grows a text only as far as its rectangle has room, so a word wider than the
// rectangle or more lines than its height show.
//
// A new Win_*.json joins by itself, opened by name. A window whose code writes
// texts (amounts, names, countdowns) gets its states below, so that the check
// sees what the player can see, with the widest amounts the game can show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ads_analytics/AdManager.h"
#include "ads_analytics/AdType.h"
#include "ads_analytics/MyAdManager.h"
#include "ads_analytics/TestAdNetwork.h"
#include "core/GameOptions.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "data/LanguageMgr.h"
#include "data/RefAchievement.h"
#include "data/RefEnums.h"
#include "data/SettingsMgr.h"
#include "economy/AchievementMgr.h"
#include "economy/TipGiftInfo.h"
#include "economy/TipMgr.h"
#include "engine/assets/Content.h"
#include "engine/platform/AppContext.h"
#include "engine/render/UiText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game_windows/FlyRewardWindow.h"
#include "game_windows/GoldItemWindow.h"
#include "game_windows/RecordWindows.h"
#include "game_windows/SaveNotice.h"
#include "game_windows/SaveTransferWindow.h"
#include "game_windows/SettingWindow.h"
#include "game_windows/TipGiftWindow.h"
#include "support/GameFixture.h"
#include "window_framework/KestovMsgTipWindow.h"
#include "window_framework/WindowMgr.h"
#include "world/BaseSceneInfo.h"
#include "world/UpgradeType.h"
#include "world/WorldMgr.h"

namespace {

// The translation table's columns and the device-language code that shows each.
const std::map<std::string, int>& ColumnCodes() {
    static const std::map<std::string, int> codes = {
        {"Key", 10}, {"CN", 40}, {"ZH_TW", 41}, {"DE", 15}, {"ES", 34},
        {"FR", 14},  {"ID", 20}, {"IT", 21},    {"JA", 22}, {"KO", 23},
        {"PT", 28},  {"RU", 30}, {"TH", 36},    {"TR", 37}, {"VI", 39}};
    return codes;
}

struct Case {
    std::string window;  // registration name: "OfflineWindow" for Win_OfflineWindow.json
    std::string column;  // of content/refdata/language.txt; "Key" is English
    bool large = false;  // the player's large text
};

std::string Shown(const std::string& column) {
    return column == "Key" ? "EN" : column;
}

std::vector<std::string> WindowNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(eng::ContentRoot() + "/ui", ec)) {
        const std::string file = e.path().filename().string();
        if (file.rfind("Win_", 0) == 0 && e.path().extension() == ".json")
            names.push_back(file.substr(4, file.size() - 4 - 5));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> LanguageColumns() {
    std::ifstream in(eng::ContentRoot() + "/refdata/language.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Key\t", 0) != 0) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> columns;
        std::stringstream cells(line);
        for (std::string c; std::getline(cells, c, '\t');)
            if (!c.empty()) columns.push_back(c);
        return columns;
    }
    return {"Key"};
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Every window in every language at both text sizes. Under the sanitizers
// (each case boots the whole game, slowly) the four that differ most in script
// and length, and three of them at large text: the optimised tree checks the
// rest, and a layout fault is no memory fault.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const auto& w : WindowNames())
        for (const auto& c : LanguageColumns())
            for (bool large : {false, true}) {
                const bool few = c == "Key" || c == "CN" || c == "DE" || (!large && c == "RU");
                if (!kSanitized || few) cases.push_back({w, c, large});
            }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name =
        info.param.window + "_" + Shown(info.param.column) + (info.param.large ? "_LargeText" : "");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::string OneLine(std::string s) {
    for (size_t p = s.find('\n'); p != std::string::npos; p = s.find('\n', p + 2))
        s.replace(p, 1, "\\n");
    return s;
}

std::string Num(float v) {
    std::ostringstream o;
    o << std::round(v * 10.0f) / 10.0f;
    return o.str();
}

class WindowOverflow : public GameFixture, public ::testing::WithParamInterface<Case> {
  protected:
    // Long enough for the open animations (scale-in 0.2 s), short of the tip's self-close.
    static constexpr double kSettle = 0.5;
    // Rectangles are floats; a tenth of a unit is nothing anyone sees.
    static constexpr float kSlack = 0.1f;

    void SetUp() override {
        GameFixture::SetUp();
        // Layout measures with the fonts, as in the program.
        eng::Text::measurer = &eng::MeasureText;
    }
    void TearDown() override {
        GameFixture::TearDown();
        eng::Text::measurer = nullptr;
        eng::Text::sizeScale = 1.0f;
    }

    eng::Node* WindowNode() {
        BaseWindow* w = WindowMgr::Instance().GetWindow(GetParam().window);
        return w ? w->node() : nullptr;
    }
    eng::Text* TextAt(const std::string& path) {
        eng::Node* win = WindowNode();
        eng::Node* n = win ? win->Find(path) : nullptr;
        return n ? n->GetComponent<eng::Text>() : nullptr;
    }
    void OpenByName() { WindowMgr::Instance().OpenWindow(GetParam().window); }

    // The amount ACNum writes that takes the most room in this widget: 999.99
    // of every unit up to the gold cap, in either number notation, measured in
    // the widget's font at the size it is drawn.
    std::string WidestAmount(const eng::Text& t, const std::string& prefix) {
        std::string widest;
        int widestPx = -1;
        eng::TextStyle style = eng::DrawStyleOf(t, 1.0f);
        style.wrapWidth = 0;
        style.pixelSize = int(std::lround(float(t.fontSize) * eng::Text::sizeScale));
        for (double amount = 999.99; std::isfinite(amount) && amount < 1.7e308; amount *= 1000.0)
            for (NumberNotation n : {NumberNotation::Suffix, NumberNotation::Scientific,
                                     NumberNotation::Engineering}) {
                const std::string s = prefix + ToolMgr::Instance().ACNumAs(n, amount);
                const int px = eng::TextCache::Get().LayOut({{s, t.color()}}, style).width;
                if (px > widestPx) widest = s, widestPx = px;
            }
        return widest;
    }
    // A state of the window to check: what it is, and how the game gets there.
    struct State {
        std::string what;
        std::function<void()> enter;
    };
    std::vector<State> StatesOf(const std::string& window);

    void Check(const std::string& state);
    void CheckText(const eng::Text& t, const std::string& where);
    // False (and reported) when the graphic reaches past the screen's edges.
    bool CheckOnScreen(const eng::Graphic& g, const std::string& where);

    // A problem seen in several states is reported once, with every state.
    void Report(const std::string& problem) {
        for (auto& [p, states] : problems_)
            if (p == problem) {
                if (states.back() != state_) states.push_back(state_);
                return;
            }
        problems_.push_back({problem, {state_}});
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> problems_;
    std::string state_;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.window << " in " << Shown(c.column) << (c.large ? " at large text" : "");
}

std::vector<WindowOverflow::State> WindowOverflow::StatesOf(const std::string& window) {
    // Puts `text()` into the widget at `path`, as the window's code would.
    auto fill = [this](std::string path, std::function<std::string(const eng::Text&)> text) {
        return [this, path, text] {
            OpenByName();
            eng::Text* t = TextAt(path);
            if (!t) {
                Report(path + ": no text widget there (the check's list is stale)");
                return;
            }
            t->SetText(text(*t));
        };
    };
    if (window == "OfflineWindow")
        return {{"as opened", [this] { OpenByName(); }},
                {"paying the widest amount",
                 fill("Root/BG/missionsBg/txtCash",
                      [this](const eng::Text& t) { return WidestAmount(t, ""); })}};
    if (window == "UnlockWindow") {
        std::vector<State> states;
        // The world offers each locked scene when the camera turns to it.
        WorldInfo* world = WorldMgr::Instance().CurWorldInfo();
        for (UpgradeType scene :
             {UpgradeType::Home, UpgradeType::Exercise, UpgradeType::Rank, UpgradeType::Battle}) {
            const BaseSceneInfo* info = world ? world->GetSceneInfo(scene) : nullptr;
            if (!info || info->IsUnlock()) continue;
            states.push_back({"offering " + EnumName(scene), [world, scene] {
                                  world->SetCurInSceneIndex(static_cast<int>(scene));
                              }});
        }
        states.push_back({"asking the widest cost",
                          fill("Root/Image/BG/txtCost",
                               [this](const eng::Text& t) { return WidestAmount(t, "$"); })});
        return states;
    }
    if (window == "AdvertisementWindow") {
        TestAdNetwork* net = AdManager::Instance().testNetwork();
        return {{"showing a rewarded ad",
                 [this] {
                     for (int i = 0; i < 120 && !MyAdManager::IsRewardADReady(); ++i) Step(0.25);
                     MyAdManager::ShowRewardAD(AdType::FreeGold, [] {});
                 }},
                {"after a rewarded ad was watched to the end", [this, net] {
                     for (int i = 0; i < 400 && net && net->Countdown() > 0; ++i) Step(0.25, 0.05);
                 }}};
    }
    if (window == "StatsWindow") {
        // Every record at its widest: amounts, counts past a billion, a very long play.
        auto widest = [this] {
            OpenByName();
            for (const char* row : StatsWindow::ROW_NAMES) {
                eng::Text* t =
                    TextAt(std::string(StatsWindow::ROWS_PATH) + "/" + row + "/txtValue");
                if (!t) return Report(std::string(row) + ": no txtValue");
                const std::string r = row;
                t->SetText(r == "PlayTime" ? "99999:59:59"
                           : r == "GoldEarned" || r == "GoldOffline" || r == "BestIncome"
                               ? WidestAmount(*t, "")
                               : "9999999999");
            }
        };
        return {{"as opened", [this] { OpenByName(); }}, {"the widest records", widest}};
    }
    if (window == "AchievementWindow") {
        // Every goal open with the widest progress, then every goal reached.
        auto open = [this] {
            OpenByName();
            for (const auto& [id, row] : RefAchievement::cacheMap) {
                const std::string item = std::string(AchievementWindow::LIST_PATH) + "/Ach_" +
                                         std::to_string(id) + "/txtProgress";
                if (eng::Text* t = TextAt(item)) {
                    const std::string w = row->Kind == AchievementKind::Income ||
                                                  row->Kind == AchievementKind::GoldEarned
                                              ? WidestAmount(*t, "")
                                              : std::string("99999");
                    t->SetText(w + " / " + w);
                }
            }
        };
        auto reached = [this] {
            for (const auto& [id, row] : RefAchievement::cacheMap)
                LocalSave::SetInt(AchievementMgr::KeyOf(id), 1);
            AchievementMgr::Instance().Init();
            OpenByName();
            if (AchievementWindow* w = AchievementWindow::Instance()) w->Refresh();
        };
        return {{"as opened", [this] { OpenByName(); }},
                {"every goal open, the widest progress", open},
                {"every goal reached", reached}};
    }
    if (window == "SpinWindow") {
        // Every segment at the widest amount, and the widest prize under the wheel.
        auto widest = [this] {
            OpenByName();
            for (int i = 0; i < 8; ++i)
                if (eng::Text* t = TextAt("Root/BG/spinBg/Item" + std::to_string(i) + "/Text"))
                    t->SetText(WidestAmount(*t, ""));
            eng::Text* prize = TextAt("Root/BG/txtPrize");
            if (!prize) return Report("Root/BG/txtPrize: no text widget there");
            prize->node()->SetActive(true);
            prize->SetText(WidestAmount(*prize, "+"));
        };
        return {{"as opened", [this] { OpenByName(); }},
                {"the widest amounts on the wheel and as the prize", widest}};
    }
    if (window == "TipGiftWindow" || window == "GoldItemWindow") {
        const bool chest = window == "TipGiftWindow";
        TipGift& gifts = TipMgr::Instance().tipGift;
        TipGiftInfo* gift = gifts.GetGiftTip(chest ? TipGiftType::Cash : TipGiftType::GoldProduct);
        auto widest = [this](std::vector<std::string> paths) {
            return [this, paths] {
                for (const auto& path : paths)
                    if (eng::Text* t = TextAt(path)) t->SetText(WidestAmount(*t, ""));
            };
        };
        if (chest)
            return {{"offering a chest, the claim button shown",
                     [this, gift] {
                         TipGiftWindow::Instance()->OpenWindow(gift);
                         Step(2.1);
                     }},
                    {"with the widest amounts",
                     widest({"Root/BG/txtCount", "Root/BG/btnAD/txtCount"})}};
        return {{"offering a trophy", [gift] { GoldItemWindow::Instance()->OpenWindow(gift, 1); }},
                {"with the widest amount", widest({"Root/txtCount"})}};
    }
    if (window == "MainWindow")
        return {{"as opened", [this] { OpenByName(); }},
                {"with the wheel's button, once the gym earns",
                 [] {
                     if (WorldInfo* w = WorldMgr::Instance().CurWorldInfo()) w->PerSecondIncome = 1;
                 }},
                {"with a chest and a trophy in the tip column", [this] {
                     OpenByName();
                     TipGift& gifts = TipMgr::Instance().tipGift;
                     for (TipGiftType kind : {TipGiftType::Cash, TipGiftType::GoldProduct})
                         Send::SendMsg(SendType::ShowTip,
                                       ObjArray{static_cast<TipInfo*>(gifts.GetGiftTip(kind))});
                 }}};
    if (window == "SettingWindow")
        return {{"as opened", [this] { OpenByName(); }},
                {"with music and sound off, scientific numbers",
                 [this] {
                     OpenByName();
                     if (SettingWindow* w = SettingWindow::Instance()) {
                         w->OnMusicClick();
                         w->OnSoundClick();
                         w->OnScientificClick();
                     }
                 }},
                {"with engineering numbers and reduced motion, the other text size", [this] {
                     OpenByName();
                     if (SettingWindow* w = SettingWindow::Instance()) {
                         w->OnEngineeringClick();
                         w->OnMotionClick();
                         if (GetParam().large)
                             w->OnNormalTextClick();
                         else
                             w->OnLargeTextClick();
                     }
                 }}};
    if (window == "FlyRewardWindow") {
        auto offer = [](FlyRewardType kind) {
            return [kind] { FlyRewardWindow::Instance()->OpenWindow(kind, 0.0); };
        };
        return {{"offering a speed-up", offer(FlyRewardType::Boost)},
                {"offering double income", offer(FlyRewardType::DoubleIncome)},
                {"offering the widest cash", [this] {
                     FlyRewardWindow::Instance()->OpenWindow(FlyRewardType::Coin, 0.0);
                     eng::Text* t = FlyRewardWindow::Instance()->txtReward.Get();
                     if (t) t->SetText(WidestAmount(*t, ""));
                 }}};
    }
    if (window == "SaveTransferWindow") {
        auto confirm = [this](double gold, int tasks, std::optional<double> seconds) {
            return [this, gold, tasks, seconds] {
                SaveTransferWindow* w = SaveTransferWindow::Instance();
                if (!w) return Report("no SaveTransferWindow");
                w->ShowConfirm("CWB1-", SaveCode::Summary{gold, tasks, seconds});
                if (eng::Text* t = TextAt(SaveTransferWindow::GOLD_PATH))
                    t->SetText(WidestAmount(*t, ""));
            };
        };
        const std::string deep =
            "/home/a-player-with-a-long-name/.local/share/cowbell-data-folders/cowbell";
        return {{"confirming the widest save", confirm(9.99e99, 999, 3.6e8)},
                {"confirming a save without play time", confirm(100, 0, std::nullopt)},
                {"telling where a deep export went", [deep] {
                     SaveTransferWindow::Instance()->ShowExported("cowbell-save-2026-12-23.txt",
                                                                  deep + deep, true);
                 }}};
    }
    if (window == "KestovMsgTipWindow")
        return {{"telling that no ad is ready", [] { KestovMsgTipWindow::ShowNoAdTip(); }},
                {"telling that progress cannot be saved",
                 [] { KestovMsgTipWindow::ShowTip(SaveNotice::kText, ObjArray{}); }},
                {"telling that there is no save to import",
                 [] { KestovMsgTipWindow::ShowTip(SaveTransferWindow::kNothingToImport, {}); }},
                {"refusing a save from a newer version", [] {
                     KestovMsgTipWindow::ShowTip(
                         std::string(SaveCode::Message(SaveCode::Refusal::NewerVersion)), {});
                 }}};
    return {{"as opened", [this] { OpenByName(); }}};
}

void WindowOverflow::CheckText(const eng::Text& t, const std::string& where) {
    const eng::RectTransform* rt = t.rectTransform();
    const std::string text = t.plainText();
    if (!rt || text.empty()) return;
    const eng::Rect& rc = rt->rect();
    // Pixels per local unit at the design size: the rectangle as the canvas sees it.
    const auto corners = rt->GetCanvasCorners();
    const float ppl = rc.width > 0 ? glm::length(corners[3] - corners[0]) / rc.width : 1.0f;
    if (!(ppl > 0.01f)) return;
    const eng::TextLayout lay =
        eng::TextCache::Get().LayOut(eng::GlyphRunsOf(t, t.color()), eng::DrawStyleOf(t, ppl));
    if (lay.lines.empty()) {
        Report(where + " \"" + OneLine(text) + "\": nothing laid out");
        return;
    }
    const float w = float(lay.width) / ppl, h = float(lay.height) / ppl;
    const std::string head = where + " \"" + OneLine(text) + "\": ";
    const std::string allowed = ", the rectangle is " + Num(rc.width) + " x " + Num(rc.height);
    if (w > rc.width + kSlack) {
        const auto& line =
            *std::max_element(lay.lines.begin(), lay.lines.end(),
                              [](const auto& a, const auto& b) { return a.width < b.width; });
        std::string word = line.text;
        while (!word.empty() && word.back() == ' ') word.pop_back();
        const bool oneWord = word.find(' ') == std::string::npos;
        Report(head + (oneWord ? "the word \"" : "the line \"") + word + "\" needs " + Num(w) +
               " wide" + allowed);
    }
    if (h > rc.height + kSlack)
        Report(head + std::to_string(lay.lines.size()) + " line(s) need " + Num(w) + " x " +
               Num(h) + allowed);
}

bool WindowOverflow::CheckOnScreen(const eng::Graphic& g, const std::string& where) {
    if (g.IsCulled()) return true;
    eng::Rect r = g.canvasRect();
    // Only the part inside a scroll view's viewport is drawn.
    if (eng::Rect clip; g.GetClipRect(clip))
        r = eng::Rect::MinMax(glm::max(r.min(), clip.min()), glm::min(r.max(), clip.max()));
    const glm::vec2 half = eng::UiSystem::Get().canvasSize() * 0.5f;
    if (r.x >= -half.x - kSlack && r.y >= -half.y - kSlack && r.max().x <= half.x + kSlack &&
        r.max().y <= half.y + kSlack)
        return true;
    Report(where + ": spans x " + Num(r.x) + ".." + Num(r.max().x) + ", y " + Num(r.y) + ".." +
           Num(r.max().y) + ", outside the screen's " + Num(-half.x) + ".." + Num(half.x) + ", " +
           Num(-half.y) + ".." + Num(half.y));
    return false;
}

void WindowOverflow::Check(const std::string& state) {
    state_ = state;
    eng::Node* win = WindowNode();
    if (!win) return;
    // `outside`: an ancestor is already reported off the screen; its children go with it.
    std::function<void(eng::Node&, const std::string&, bool)> walk =
        [&](eng::Node& n, const std::string& path, bool outside) {
            // What is hidden now is checked in the state that shows it.
            if (!n.IsAlive() || !n.activeInHierarchy()) return;
            for (auto& comp : n.components()) {
                if (!comp->IsAlive() || !comp->enabled()) continue;
                auto* g = dynamic_cast<eng::Graphic*>(comp.get());
                if (!g) continue;
                if (!outside) outside = !CheckOnScreen(*g, path);
                if (auto* t = dynamic_cast<eng::Text*>(g)) CheckText(*t, path);
            }
            for (auto& child : n.children()) walk(*child, path + "/" + child->name(), outside);
        };
    walk(*win, win->name(), false);
}

TEST_P(WindowOverflow, TextsFitTheirRectanglesAndWidgetsStayOnScreen) {
    const Case& c = GetParam();
    const auto code = ColumnCodes().find(c.column);
    ASSERT_NE(code, ColumnCodes().end())
        << "language.txt has a column " << c.column << " this check has no language code for";
    MakeEngine();
    // The ad overlay needs an ad to show, whatever the shipped fill mode.
    engine().Emplace<GameOptions>(GameOptions{"always"});
    Boot();
    for (const auto& f : eng::TextCache::Get().fontFiles())
        ASSERT_FALSE(f.empty()) << "a font is missing, texts cannot be measured (see the log)";
    eng::UiSystem::Get().SetScreenSize({eng::ui::kDesignWidth, eng::ui::kDesignHeight});
    LanguageMgr::Instance().SetCurLang(code->second);
    SettingsMgr::Instance().SetLargeText(c.large);
    Frames(1);
    ASSERT_NE(WindowMgr::Instance().GetWindow(c.window), nullptr)
        << "the window manager cannot make Win_" << c.window << ".json into a window";

    for (const State& s : StatesOf(c.window)) {
        s.enter();
        Step(kSettle);
        ASSERT_TRUE(WindowMgr::Instance().IsOpen(c.window)) << "not open " << s.what;
        Check(s.what);
    }
    std::string report;
    for (const auto& [p, states] : problems_) {
        report += "\n  " + p + "  [";
        for (size_t i = 0; i < states.size(); ++i) report += (i ? "; " : "") + states[i];
        report += "]";
    }
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(c) << ":" << report;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowOverflow, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
