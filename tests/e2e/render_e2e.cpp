// The real cowbell binary in a window under Xvfb: the gallery's screenshot
// shows what it should, and the game itself plays a script, quits cleanly
// and leaves in its store what its frames wrote.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string BinDir() {
    const char* d = std::getenv("COWBELL_BIN_DIR");
    return d ? d : ".";
}

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Leak checking stays off for windowed runs: the GL and D-Bus libraries of
// the system keep allocations we cannot free or name.
RunResult RunCowbell(const std::string& args) {
    std::string cmd =
        "xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' env ASAN_OPTIONS=detect_leaks=0 '" +
        BinDir() + "/cowbell' " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
    }
};

bool LoadPng(const std::string& path, Picture& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    out.rgba.resize(size_t(s->w) * size_t(s->h) * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.rgba[size_t(y) * size_t(s->w) * 4],
                    static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

// Pixels in the box [x0, x1) × [y0, y1) that pass `test`.
template <class F>
int Count(const Picture& p, int x0, int y0, int x1, int y1, F test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* c = p.At(x, y);
            n += test(int(c[0]), int(c[1]), int(c[2]));
        }
    return n;
}

class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "cowbell-e2e-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

class RenderE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveXvfb())
            GTEST_SKIP() << "xvfb-run is not installed (apt install xvfb xauth): no window to test";
        ASSERT_FALSE(tmp.path.empty());
    }
    TempFolder tmp;
};

// The gallery at the default 450 × 800: far from a blank fill, the red box
// mesh lit red, the 60 % bar filled to 60 %, and the first language line inked.
TEST_F(RenderE2E, GalleryScreenshotShowsEveryKind) {
    const std::string shot = tmp.path + "/gallery.png";
    RunResult r = RunCowbell("--gallery --data-dir '" + tmp.path + "/data' --screenshot '" + shot +
                             "' --after 0.5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("E "), std::string::npos) << "errors were logged:\n" << r.output;
    Picture p;
    ASSERT_TRUE(LoadPng(shot, p)) << IMG_GetError();
    ASSERT_EQ(p.w, 450);
    ASSERT_EQ(p.h, 800);

    std::set<std::uint32_t> colours;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        colours.insert(std::uint32_t(p.rgba[i]) << 16 | std::uint32_t(p.rgba[i + 1]) << 8 |
                       p.rgba[i + 2]);
    EXPECT_GT(colours.size(), 2000u);

    // The red box, left of the sphere in the world view.
    auto red = [](int r, int g, int b) { return r > 140 && g < 70 && b < 70; };
    EXPECT_GT(Count(p, 70, 215, 150, 275, red), 2500);
    // Sky above the world, lighter at the bottom of the gradient than at the top.
    const std::uint8_t* skyTop = p.At(225, 70);
    const std::uint8_t* skyLow = p.At(225, 110);
    EXPECT_GT(skyTop[2], 200);
    EXPECT_LT(skyTop[0], skyLow[0]);

    // The 60 % bar: filled orange up to 60 % of its width, dark beyond.
    auto orange = [](int r, int g, int b) { return r > 200 && g > 90 && g < 210 && b < 90; };
    auto dark = [](int r, int g, int b) { return r < 90 && g < 70 && b < 60; };
    const int barY = 488, barX0 = 21, barX1 = 219;
    const int fillEnd = barX0 + (barX1 - barX0) * 60 / 100;
    EXPECT_GT(Count(p, barX0 + 12, barY - 4, barX0 + 60, barY + 4, orange), 200);
    EXPECT_GT(Count(p, fillEnd + 12, barY - 4, barX1 - 12, barY + 4, dark), 200);
    EXPECT_EQ(Count(p, fillEnd + 12, barY - 4, barX1 - 12, barY + 4, orange), 0);

    // "<color=…>English</color> Train your cow!": red ink, then dark ink.
    auto redInk = [](int r, int g, int b) { return r > 150 && g < 120 && b < 110; };
    auto darkInk = [](int r, int g, int b) { return r < 130 && g < 110 && b < 90; };
    EXPECT_GT(Count(p, 16, 538, 64, 558, redInk), 15);
    EXPECT_GT(Count(p, 70, 538, 160, 558, darkInk), 25);
}

// Dragging the 100-row list scrolls it, and the rows stay inside the viewport.
TEST_F(RenderE2E, GalleryListScrollsAndClips) {
    const std::string still = tmp.path + "/still.png", dragged = tmp.path + "/dragged.png";
    const std::string script = tmp.path + "/drag.txt";
    std::ofstream(script) << "0.3 drag Canvas/Panel/Scroll 0 -500 0.3\n";
    RunResult a = RunCowbell("--gallery --data-dir '" + tmp.path + "/a' --screenshot '" + still +
                             "' --after 1.2");
    RunResult b = RunCowbell("--gallery --data-dir '" + tmp.path + "/b' --screenshot '" + dragged +
                             "' --after 1.2 --script '" + script + "'");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    Picture p, q;
    ASSERT_TRUE(LoadPng(still, p));
    ASSERT_TRUE(LoadPng(dragged, q));
    ASSERT_EQ(p.w, q.w);
    // The viewport of the list at 450 × 800 (design rectangle scaled by 0.6).
    const int x0 = 270, x1 = 428, y0 = 545, y1 = 778;
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            changed += std::abs(int(p.At(x, y)[0]) - int(q.At(x, y)[0])) > 40;
    EXPECT_GT(changed, (x1 - x0) * (y1 - y0) / 20);
    // Just outside the viewport the dark frame shows, not rows scrolled past it.
    auto rowBlue = [](int r, int g, int b) { return r < 120 && g > 130 && b > 220; };
    EXPECT_EQ(Count(q, 290, 536, 410, 542, rowBlue), 0);
    EXPECT_EQ(Count(q, 290, 781, 410, 785, rowBlue), 0);
}

std::map<std::string, std::string> ReadStore(const std::string& file) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto* k = sqlite3_column_text(st, 0);
            auto* v = sqlite3_column_text(st, 1);
            out[k ? reinterpret_cast<const char*>(k) : ""] =
                v ? reinterpret_cast<const char*>(v) : "";
        }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The game with a fresh data folder: a screenshot after 2 s, a tap script,
// a clean quit from the script, and the store holds the frames' writes.
TEST_F(RenderE2E, GamePlaysAScriptAndQuitsCleanly) {
    const std::string data = tmp.path + "/data", shot = tmp.path + "/game.png",
                      script = tmp.path + "/taps.txt";
    std::ofstream(script) << "# a few taps across the screen, then quit\n"
                             "0.5 tap 375 667\n"
                             "1.0 tap 375 1200\n"
                             "1.5 drag 375 900 375 500 0.3\n"
                             "2.6 quit\n";
    RunResult r = RunCowbell("--data-dir '" + data + "' --size 360x640 --screenshot '" + shot +
                             "' --after 2 --script '" + script + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Launch Awake Begin"), std::string::npos) << r.output;
    // Start-up's time and the peak memory, for the boot benchmark.
    EXPECT_NE(r.output.find("Reached the main state after "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Peak resident memory: "), std::string::npos) << r.output;
    Picture p;
    ASSERT_TRUE(LoadPng(shot, p)) << IMG_GetError();
    EXPECT_EQ(p.w, 360);
    EXPECT_EQ(p.h, 640);
    auto store = ReadStore(data + "/prefs.sqlite3");
    ASSERT_FALSE(store.empty()) << "no store in " << data;
    for (const char* key : {"CurLanguage", "Gold", "LEVEL"}) EXPECT_TRUE(store.count(key)) << key;
    EXPECT_TRUE(fs::exists(data + "/cowbell.log"));
}

std::map<std::string, std::string> ReadTexts(const std::string& file) {
    std::map<std::string, std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return out;
}

bool SetStored(const std::string& file, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    const std::string sql = "UPDATE prefs SET value = '" + value + "' WHERE key = '" + key + "'";
    ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_changes(db) == 1;
    sqlite3_close(db);
    return ok;
}

// A new player in the real window: the first two tutorial steps are followed
// by tapping where the finger points, which buys the first two exercises;
// the gold counter shows the stored gold. Twenty taps inside a second never
// overdraw the gold, and the x10 step buys many levels at once.
TEST_F(RenderE2E, ANewPlayerBuysByFollowingTheFingerAndGoldNeverGoesNegative) {
    const std::string data = tmp.path + "/data", script = tmp.path + "/play.txt",
                      texts = tmp.path + "/texts.txt";
    const std::string window = "UIRoot2D/NormalPanel/Win_UpgradeWindow/Root/SelectBG/";
    const std::string firstBuy =
        "\"" + window +
        "ItemBG/Scroll View/Viewport/Exercise/Upgrade_Exercise(Clone)/Root/"
        "btnUpgrade\"";
    const std::string finger = "UIRoot2D/TipsPanel/Win_GuideWindow/Finger/Tip";
    const std::string gold =
        "UIRoot2D/NormalPanel/Win_TopDataWindow/Root/IncomeBg/BgMoney/txtMoney";
    std::ofstream(script) << "1.0 tap " << finger << "\n"
                          << "12.0 tap " << finger << "\n"
                          << "13.0 quit\n";
    RunResult r = RunCowbell("--data-dir '" + data + "' --size 360x640 --script '" + script +
                             "' --dump-texts '" + texts + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto store = ReadStore(data + "/prefs.sqlite3");
    EXPECT_EQ(store["Task_111_World0_Level"], "1");
    EXPECT_EQ(store["Task_112_World0_Level"], "1");
    // Under a thousand the amount format writes the whole number.
    const double stored = std::stod(store["Gold"]);
    ASSERT_LT(stored, 1000.0);
    EXPECT_EQ(ReadTexts(texts)[gold], std::to_string(std::llround(stored)));

    // Twenty taps in one second on what gold can barely pay. The game earns
    // while it starts, more on a loaded machine, so the stake leaves a margin
    // well below what ten levels cost.
    ASSERT_TRUE(SetStored(data + "/prefs.sqlite3", "Gold", "150"));
    std::ofstream taps(script, std::ios::trunc);
    for (int i = 0; i < 20; ++i) taps << 1.0 + i * 0.05 << " tap " << firstBuy << "\n";
    taps << "2.5 quit\n";
    taps.close();
    r = RunCowbell("--data-dir '" + data + "' --size 360x640 --script '" + script + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    store = ReadStore(data + "/prefs.sqlite3");
    EXPECT_GE(std::stod(store["Gold"]), 0.0);
    const int afterTaps = std::stoi(store["Task_111_World0_Level"]);
    EXPECT_GT(afterTaps, 1);
    EXPECT_LT(afterTaps, 10);

    // Rich: the step goes to x10 and one tap buys up to the level cap (10).
    ASSERT_TRUE(SetStored(data + "/prefs.sqlite3", "Gold", "100000"));
    std::ofstream(script, std::ios::trunc) << "1.0 tap \"" << window << "TopSelect/X Bg\"\n"
                                           << "1.5 tap " << firstBuy << "\n"
                                           << "2.5 quit\n";
    r = RunCowbell("--data-dir '" + data + "' --size 360x640 --script '" + script + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    store = ReadStore(data + "/prefs.sqlite3");
    EXPECT_EQ(store["Task_111_World0_Level"], "10");
}

// The settings in the real window: the HUD's gear opens them, a language
// choice re-texts the HUD and a notation choice rewrites the gold, and both
// are stored for the next start.
TEST_F(RenderE2E, TheGearsSettingsChangeTheHudsLanguageAndNumbers) {
    const std::string data = tmp.path + "/data", script = tmp.path + "/play.txt",
                      texts = tmp.path + "/texts.txt";
    const std::string income =
        "UIRoot2D/NormalPanel/Win_MainWindow/Root/RightPanel/DoubleAdButton/Label";
    const std::string gold =
        "UIRoot2D/NormalPanel/Win_TopDataWindow/Root/IncomeBg/BgMoney/txtMoney";
    const std::string settings = "UIRoot2D/ModalPanel/Win_SettingWindow/Root/BG/";
    // A first purchase (the finger's) stores the gold; then the player is rich.
    std::ofstream(script) << "1.0 tap UIRoot2D/TipsPanel/Win_GuideWindow/Finger/Tip\n2.0 quit\n";
    RunResult r = RunCowbell("--data-dir '" + data + "' --size 360x640 --script '" + script + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(SetStored(data + "/prefs.sqlite3", "Gold", "1234567"));

    std::ofstream(script, std::ios::trunc) << "1.5 quit\n";
    r = RunCowbell("--data-dir '" + data + "' --size 360x640 --script '" + script +
                   "' --dump-texts '" + texts + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto before = ReadTexts(texts);
    EXPECT_EQ(before.at(income), "Income");
    EXPECT_EQ(before.at(gold), "1.23M");

    // Wide steps: the sanitized build takes a while over its first look at the window.
    std::ofstream(script, std::ios::trunc)
        << "1.0 tap UIRoot2D/NormalPanel/Win_TopDataWindow/Root/BtnSetting\n"
        << "2.5 tap " << settings << "Languages/Lang_30\n"
        << "3.2 tap " << settings << "Numbers/btnScientific\n"
        << "3.9 tap " << settings << "btnClose\n"
        << "4.6 quit\n";
    r = RunCowbell("--data-dir '" + data + "' --size 360x640 --script '" + script +
                   "' --dump-texts '" + texts + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto after = ReadTexts(texts);
    EXPECT_EQ(after.at(income), "Доход");
    EXPECT_EQ(after.at(gold), "1.23e6");
    EXPECT_EQ(after.count(settings + "txtTitle"), 0u) << "the settings did not close";
    auto store = ReadStore(data + "/prefs.sqlite3");
    EXPECT_EQ(store["CurLanguage"], "30");
    EXPECT_EQ(store["NumberNotation"], "1");
}

// The HUD on a landscape desktop window: the design area is a centred column
// of the full window height (the top bar whole at the top), the world fills
// the sides, and the HUD's buttons sit inside the column.
TEST_F(RenderE2E, GameHudFitsALandscapeWindow) {
    const std::string shot = tmp.path + "/wide.png";
    RunResult r = RunCowbell("--data-dir '" + tmp.path + "/data' --size 1280x720 --screenshot '" +
                             shot + "' --after 1.5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Picture p;
    ASSERT_TRUE(LoadPng(shot, p)) << IMG_GetError();
    ASSERT_EQ(p.w, 1280);
    ASSERT_EQ(p.h, 720);
    // 720 / 1334 pixels per design unit: the 750-wide column spans x 437.6 .. 842.4.
    const double s = 720.0 / 1334.0;
    const int left = int(640 - 375 * s), right = int(640 + 375 * s);
    auto navy = [](int r, int g, int b) { return r < 70 && g < 80 && b > 50 && b < 110; };
    auto yellow = [](int r, int g, int b) { return r > 230 && g > 170 && b < 90; };
    // The top bar's navy panel, inside the column, just below the top edge.
    EXPECT_GT(Count(p, left + 100, 8, right - 100, 12, navy), 300);
    EXPECT_EQ(Count(p, 0, 8, left - 4, 50, navy), 0);
    EXPECT_EQ(Count(p, right + 4, 8, 1280, 50, navy), 0);
    // The coin of the gold counter at the column's left, the yellow income
    // button at its right, nothing of either beyond it.
    EXPECT_GT(Count(p, left + 4, 10, left + 50, 50, yellow), 100);
    const int buttonY0 = int(184 * s), buttonY1 = int((184 + 140) * s);
    EXPECT_GT(Count(p, right - int(170 * s), buttonY0, right, buttonY1, yellow), 500);
    // (The world beside the column may hold a yellow thing or two, never a button's worth.)
    EXPECT_LT(Count(p, right + 4, buttonY0, 1280, buttonY1, yellow), 50);
}

// A drag on the world turns the camera in the real program (script input,
// the UI's hit test, the touch area beneath the windows, the camera); a tap
// does not: two tapped runs show the same picture, a dragged one another.
TEST_F(RenderE2E, AFingerOnTheWorldTurnsTheCamera) {
    auto run = [&](const std::string& name, const std::string& action) {
        const std::string script = tmp.path + "/" + name + ".txt",
                          shot = tmp.path + "/" + name + ".png";
        std::ofstream(script) << "1.0 " << action << "\n";
        RunResult r =
            RunCowbell("--data-dir '" + tmp.path + "/" + name + "' --size 360x640 --screenshot '" +
                       shot + "' --after 2.5 --script '" + script + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        Picture p;
        EXPECT_TRUE(LoadPng(shot, p)) << IMG_GetError();
        return p;
    };
    const Picture tapped = run("tap", "tap 375 500"), again = run("again", "tap 375 500"),
                  dragged = run("drag", "drag 100 500 650 500 0.4");
    ASSERT_EQ(tapped.rgba.size(), dragged.rgba.size());
    ASSERT_EQ(tapped.rgba.size(), again.rgba.size());
    // The share of the world's pixels (between the top bar and the upgrade
    // panel) that changed visibly.
    auto changed = [](const Picture& a, const Picture& b) {
        const int y0 = a.h * 15 / 100, y1 = a.h * 45 / 100;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < a.w; ++x) {
                const size_t i = (size_t(y) * a.w + x) * 4;
                n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                         std::abs(a.rgba[i + 2] - b.rgba[i + 2]) >
                     24;
            }
        return double(n) / double(a.w * (y1 - y0));
    };
    // The characters wander between runs; a turned camera moves the whole world.
    const double still = changed(tapped, again), turned = changed(tapped, dragged);
    EXPECT_GT(turned, 0.02) << "tap/tap " << still;
    EXPECT_GT(turned, 3 * still) << "tap/tap " << still << ", tap/drag " << turned;
}

// An amount as the HUD writes it: "850", "1.25K", "+$3.10/s".
double ShownAmount(std::string text) {
    static const std::pair<const char*, double> kUnits[] = {{"K", 1e3}, {"M", 1e6}, {"B", 1e9}};
    size_t start = text.find_first_of("0123456789");
    if (start == std::string::npos) return -1;
    size_t used = 0;
    const double v = std::stod(text.substr(start), &used);
    const std::string rest = text.substr(start + used);
    for (auto [unit, mul] : kUnits)
        if (rest.rfind(unit, 0) == 0) return v * mul;
    return v;
}

// The flying bonus in the real window: a script buys the first exercise, taps
// the bonus when it has flown in a minute later, accepts its cash, watches the
// test advert to the end and closes it. The gold shown grows by the offer
// (and the few seconds of income the advert lasted). The offer's kind is
// drawn; a seed makes it the same every run, and the test takes the first
// seed whose bonus carries cash.
TEST_F(RenderE2E, TheFlyingBonusPaysItsCashForAWatchedAdvert) {
    const std::string hud = "UIRoot2D/NormalPanel/Win_TopDataWindow/Root/";
    const std::string gold = hud + "IncomeBg/BgMoney/txtMoney";
    const std::string income = hud + "imgSecondIncomeBG/txtSecondIncome";
    const std::string offer = "UIRoot2D/NormalPanel/Win_FlyRewardWindow/Root/BG/BG/";
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string run = tmp.path + "/seed" + std::to_string(seed);
        fs::create_directories(run);
        const std::string script = run + "/bonus.txt", before = run + "/before.txt",
                          after = run + "/after.txt";
        std::ofstream(script) << "1.0 tap UIRoot2D/TipsPanel/Win_GuideWindow/Finger/Tip\n"
                              << "63.0 tap UIRoot2D/NormalPanel/Win_MainWindow/Root/FlyReward/"
                                 "Button/fly\n"
                              << "64.0 texts " << before << "\n"
                              << "64.2 tap " << offer << "FlyRewardMoney/btnCollect\n"
                              << "80.0 tap UIRoot2D/SystemPanel/Win_AdvertisementWindow/Root/"
                                 "btnClose\n"
                              << "82.0 texts " << after << "\n"
                              << "82.5 quit\n";
        RunResult r = RunCowbell("--data-dir '" + run + "/data' --size 360x640 --seed " +
                                 std::to_string(seed) + " --script '" + script + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto shown = ReadTexts(before);
        if (!shown.count(offer + "FlyRewardMoney/txtCoin")) {
            ASSERT_TRUE(shown.count(offer + "FlyRewardAccelerate/btnAccelerate/txtAd"))
                << "no offer open after the tap on the bonus\n"
                << r.output;
            continue;  // a speed-up: the next seed
        }
        const double offered = ShownAmount(shown[offer + "FlyRewardMoney/txtCoin"]);
        const double perSecond = ShownAmount(shown[income]);
        const double goldBefore = ShownAmount(shown[gold]);
        ASSERT_GT(perSecond, 0.0);
        // Five minutes of income, as the HUD rounds both.
        EXPECT_NEAR(offered, perSecond * 300.0, offered * 0.01);
        auto later = ReadTexts(after);
        EXPECT_FALSE(later.count(offer + "FlyRewardMoney/txtCoin")) << "the offer stayed open";
        const double grown = ShownAmount(later[gold]) - goldBefore;
        // The advert's 16 s of income come on top; the HUD shows three digits.
        const double ad = perSecond * 18.0;
        EXPECT_GE(grown, offered * 0.99) << later[gold] << " after " << shown[gold];
        EXPECT_LE(grown, offered * 1.01 + ad) << later[gold] << " after " << shown[gold];
        return;
    }
    FAIL() << "three seeds in a row offered a speed-up";
}

// Without a display the game says so in one line and exits 2; --headless
// and a screenshot together are refused the same way.
TEST(RenderE2ENoDisplay, RefusesWithOneLine) {
    TempFolder tmp;
    for (const std::string& args :
         {std::string("--seconds 1"), std::string("--headless --screenshot x.png")}) {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '" +
                          BinDir() + "/cowbell' --data-dir '" + tmp.path + "/d' " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_TRUE(p);
        std::string out;
        std::array<char, 1024> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), 2) << args << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    }
}

}  // namespace
