/*
 * Drives the core services through an engine made by the fixture and checks what they leave in the
 * log, the scene tree, the preference file and the current state. Tests that need the started game
 * call Boot(), while those that need just the clock or the store call MakeEngine(). Frames are run
 * by hand, so work spread over frames, such as a scene load or a write to disk, shows after
 * Frames(). Message listeners are locals of their test and are unregistered before it ends.
 */
#include "launch/Launch.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <functional>
#include <locale>

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/LoadSceneMgr.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "support/GameFixture.h"

namespace {

using Spine = GameFixture;

TEST_F(Spine, StartUpLogsAndEndsInMain) {
    Boot();
    EXPECT_EQ(log().IndexOf(" Launch Awake Begin......"), 0);
    EXPECT_EQ(log().IndexOf(" KestovFrameWork Version:0.3.1"), 1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    // The start-up object survives scene loads and carries the routine runner.
    eng::Node* launch = engine().scenes().persistent().roots().front().get();
    EXPECT_EQ(launch->name(), "Launch");
    EXPECT_NE(launch->GetComponent<CoDelegator>(), nullptr);
    // Comparing addresses shows that Instance() finds the component on Launch, not a second one
    // made elsewhere.
    EXPECT_EQ(&CoDelegator::Instance(), launch->GetComponent<CoDelegator>());
}

TEST_F(Spine, SwitchingStatesReportsRepeatsAndUnknownValues) {
    Boot();
    // Boot() ended in Main, so this is a repeat. It is logged as an error but still carried out:
    // preState moves from Loading to Main.
    GameStateMgr::Instance().SwitchState(GameState::Main);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "The Same State, Please Check Code"));
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Main);
    // 9 is reported as undefined, yet it becomes the current state all the same; the switch does
    // not reject it.
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Undefined:9"));
    EXPECT_EQ(static_cast<int>(GameStateMgr::Instance().curState), 9);
}

struct SaveCounter {
    int saves = 0;
    void OnSave(ObjArray&) { ++saves; }
};

TEST_F(Spine, FocusLossAndQuitSaveButRegainingFocusDoesNot) {
    Boot();
    SaveCounter counter;
    Send::RegisterMsg(SendType::SaveGame, BroadcastCallBack::Bind<&SaveCounter::OnSave>(&counter));
    // Losing focus saves once, regaining it adds nothing and quitting saves again, so the count
    // goes 1, 1, 2.
    engine().SendFocus(false);
    EXPECT_EQ(counter.saves, 1);
    engine().SendFocus(true);
    EXPECT_EQ(counter.saves, 1);
    engine().SendQuit();
    EXPECT_EQ(counter.saves, 2);
    // A new Bind of the same method and object equals the registered one, so the callback need not
    // be kept. Without this call the bus would go on holding a pointer to a dead local.
    Send::UnregisterMsg(SendType::SaveGame,
                        BroadcastCallBack::Bind<&SaveCounter::OnSave>(&counter));
}

TEST_F(Spine, ComponentSingletonsAreFoundMadeOrRefused) {
    Boot();
    // A missing one is made on a node named after the class.
    struct Lonely : SingletonMonoBehavior<Lonely> {
        ENG_COMPONENT(Lonely)
    };
    Lonely& made = Lonely::Instance();
    EXPECT_EQ(made.node()->name(), "Lonely");
    EXPECT_EQ(&Lonely::Instance(), &made);
    // A second CoDelegator destroys itself and its node with a warning.
    eng::Node* extra = engine().scenes().active().CreateRoot("extra");
    // The handle turns false once its node is destroyed, where the raw pointer would dangle. No
    // frame runs before the check, so the node has to be gone when AddComponent returns.
    eng::Handle<eng::Node> handle(extra);
    extra->AddComponent<CoDelegator>();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "has instance destory CoDelegator"));
}

TEST_F(Spine, TimeStampRoundsHalvesToEven) {
    MakeEngine();
    // A tie picks the even neighbour: 0.5 s gives 0 and 1.5 s gives 2, but 2.5 s goes down to 2.
    // One microsecond more is no tie and gives 3.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{500'000, 0},
                                                           {1'500'000, 2},
                                                           {2'500'000, 2},
                                                           {2'500'001, 3},
                                                           {1'800'000'000'400'000, 1'800'000'000}};
    for (auto [us, want] : cases) {
        wall().Set(us);
        EXPECT_EQ(TimeMgr::GetTimeStamp(true), want) << us;
    }
    wall().Set(1'500);  // 1.5 ms
    EXPECT_EQ(TimeMgr::GetTimeStamp(false), 2);
}

TEST_F(Spine, LocalSaveEncodings) {
    MakeEngine();
    LocalSave::SetInt("two", 2);
    // A stored 2 reads as false and the default is not used: it stands in for a missing key, not
    // for an odd value.
    EXPECT_FALSE(LocalSave::GetBool("two", true));
    EXPECT_TRUE(LocalSave::GetBool("missing", true));
    LocalSave::SetBool("flag", true);
    EXPECT_EQ(LocalSave::GetInt("flag", 0), 1);

    LocalSave::SetList<std::string>("Scene_Exercise_World0_UNLOCK_ITEMS", {"Helmet", "Armor"});
    EXPECT_EQ(LocalSave::GetString("Scene_Exercise_World0_UNLOCK_ITEMS", ""),
              R"({"target":["Helmet","Armor"]})");
    EXPECT_EQ(LocalSave::GetList<std::string>("Scene_Exercise_World0_UNLOCK_ITEMS"),
              (std::vector<std::string>{"Helmet", "Armor"}));
    LocalSave::SetList<int>("empty", {});
    EXPECT_TRUE(LocalSave::GetList<int>("empty").empty());
    LocalSave::SetString("blank", "");
    EXPECT_TRUE(LocalSave::GetList<int>("blank").empty());
    // A damaged list reads as empty with an error instead of failing the caller.
    LocalSave::SetString("damaged", "{not json");
    EXPECT_TRUE(LocalSave::GetList<int>("damaged").empty());
    EXPECT_EQ(log().entries.back().level, eng::LogLevel::Error);

    LocalSave::SetInt(112, 5);  // keyed by the object's text
    EXPECT_EQ(LocalSave::GetInt("112", 0), 5);
}

struct Named {
    std::string ToString() const { return "Task_7"; }
};

TEST_F(Spine, AnObjectKeyIsItsPlainText) {
    MakeEngine();
    struct Case {
        const char* key;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    // Each case captures its key by value behind two plain functions, so keys of different types
    // fit in one array.
    auto of = [](auto obj, const char* key) {
        return Case{key, [obj](int v) { LocalSave::SetInt(obj, v); },
                    [obj] { return LocalSave::GetInt(obj, -1); }};
    };
    // Numbers take the shortest text that reads back the same, not printf's six decimals.
    const Case cases[] = {
        of(1.5, "1.5"),
        of(1.5f, "1.5"),
        of(0.1, "0.1"),
        of(0.1f, "0.1"),
        of(-2.0, "-2"),
        of(1e15, "1E+15"),
        of(112, "112"),
        of(-7, "-7"),
        of(3'000'000'000LL, "3000000000"),
        of(std::uint8_t{200}, "200"),
        of(true, "True"),
        of('x', "x"),
        of(Named{}, "Task_7"),
    };
    // Some keys share a text, such as 1.5 and 1.5f, so each case writes a new number; a value left
    // by an earlier case cannot pass.
    int value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set(++value);
        EXPECT_EQ(LocalSave::GetInt(c.key, -1), value);
        EXPECT_EQ(c.get(), value);
    }
}

TEST(SerializationTest, DictionaryPairsUpToTheShorterArray) {
    // The third key has no value and is dropped, leaving a with 1 and b with 2.
    auto d = nlohmann::json::parse(R"({"keys":["a","b","c"],"values":[1,2]})")
                 .get<Serialization<std::string, int>>();
    ASSERT_EQ(d.ToDictionary().size(), 2u);
    EXPECT_EQ(d.ToDictionary()[1], (std::pair<std::string, int>{"b", 2}));
    Serialization<std::string, int> back({{"x", 1}, {"y", 2}});
    EXPECT_EQ(nlohmann::json(back).dump(), R"({"keys":["x","y"],"values":[1,2]})");
}

TEST_F(Spine, WritesOfAFrameReachTheFileAndSurviveARestart) {
    Boot();
    LocalSave::SetString("Gold", "145");
    // One frame lets the pending write reach the file, which is then read directly, past the
    // running store.
    Frames(1);
    auto rows = eng::PrefStore::ReadFile(storePath());
    ASSERT_TRUE(rows);
    EXPECT_EQ(std::get<std::string>(rows->at("Gold")), "145");
    Restart();
    EXPECT_EQ(LocalSave::GetString("Gold", "100"), "145");
}

struct ProgressLog {
    std::vector<float> seen;
    void OnProgress(ObjArray& a) { seen.push_back(std::any_cast<float>(a[0])); }
};

TEST_F(Spine, SceneLoadAcrossFramesReportsProgressBelowOne) {
    Boot();
    engine().scenes().RegisterScene("Other", [](eng::Scene& s) { s.CreateRoot("other"); });
    ProgressLog progress;
    Send::RegisterMsg(SendType::LoadingProgress,
                      BroadcastCallBack::Bind<&ProgressLog::OnProgress>(&progress));
    LoadSceneMgr::Instance().LoadScene("Other", GameState::Main, false);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    Frames(5);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(progress.seen.empty());
    for (float p : progress.seen) EXPECT_LT(p, 1.0f);
    EXPECT_NE(engine().scenes().FindRoot("other"), nullptr);
    EXPECT_NE(engine().scenes().FindRoot("Launch"), nullptr);  // survived the load
    Send::UnregisterMsg(SendType::LoadingProgress,
                        BroadcastCallBack::Bind<&ProgressLog::OnProgress>(&progress));
}

TEST_F(Spine, StartUpPinsTheNumberCultureWhateverTheDevice) {
    // A device locale that writes decimal commas must not leak into the game.
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::exception&) {
        // Used where the German locale is not installed. A locale built from a facet has no name,
        // so the name check at the end still fails unless Boot() replaces it.
        std::locale::global(
            std::locale(std::locale::classic(), new std::numpunct_byname<char>("C")));
    }
    // snprintf follows the C locale and std::locale() the C++ one, so both are set here and both
    // are checked after Boot().
    std::setlocale(LC_ALL, "");
    Boot();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1.5");
    EXPECT_EQ(std::locale().name(), "C");
}

}  // namespace
