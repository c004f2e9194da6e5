/*
 * Tests the world model's rules without a scene. Tables fills the static task and world tables
 * from text, then Load starts the managers and has the world manager build a FakeWorldView. That
 * view hands each scene a FakeSceneView, and they all write to the one viewCalls list, so calls to
 * different scenes keep their order. MsgLog does the same for bus messages, and Reload rebuilds
 * the world from the store to show what was saved.
 */
#pragma once
// The world model on small hand-written tables: no world scene, a fake view
// that records what the model asks of it, and a recorder of bus messages.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/D2TableMgr.h"
#include "data/RefTask.h"
#include "data/RefWorld.h"
#include "economy/CurrencyMgr.h"
#include "support/GameFixture.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"

// Every message of the kinds asked for, in order, with its arguments.
class MsgLog {
  public:
    struct Entry {
        SendType type;
        ObjArray args;
    };

    // A handler receives only the arguments, so each type gets its own On<T>, which knows the type
    // to record.
    template <SendType... Types>
    void Listen() {
        (Send::RegisterMsg(Types, BroadcastCallBack::Bind<&MsgLog::On<Types>>(this)), ...);
    }
    int Count(SendType type) const {
        int n = 0;
        for (const auto& e : entries) n += e.type == type;
        return n;
    }
    // Arguments of the n-th message of `type`.
    const ObjArray& Args(SendType type, int n = 0) const {
        // n drops only on messages of the wanted type. With n = 1 the first match compares 1 with
        // 0 and moves on, and the second is returned.
        for (const auto& e : entries)
            if (e.type == type && n-- == 0) return e.args;
        // Static because the method returns a reference, which must stay valid after a failed
        // search.
        static const ObjArray none;
        ADD_FAILURE() << "no message " << static_cast<int>(type);
        return none;
    }
    std::vector<SendType> Types() const {
        std::vector<SendType> out;
        for (const auto& e : entries) out.push_back(e.type);
        return out;
    }
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;

  private:
    template <SendType T>
    void On(ObjArray& args) {
        entries.push_back({T, args});
    }
};

// Records every call the model makes on a scene view as "Scene.Call(arg)".
class FakeSceneView : public ISceneView {
  public:
    // The list is held by reference and must outlive the view.
    FakeSceneView(std::string scene, std::vector<std::string>& calls)
        : scene_(std::move(scene)), calls_(calls) {}
    void SetScene() override { Call("SetScene", ""); }
    void SetPlayer(const std::string& name) override { Call("SetPlayer", name); }
    void ShowTool(const std::string& name) override { Call("ShowTool", name); }
    void SetItems(const std::vector<std::string>& names) override {
        std::string joined;
        // Names are joined by commas without spaces, so {"a", "b"} is logged as
        // "Home.SetItems(a,b)".
        for (const auto& n : names) joined += (joined.empty() ? "" : ",") + n;
        Call("SetItems", joined);
    }
    void SetCharacterAnim(const std::string& name) override { Call("SetCharacterAnim", name); }
    void SetCharacterPos(eng::Node* pos) override {
        // The log tells only whether a node was given, not which one.
        Call("SetCharacterPos", pos ? "stand" : "null");
    }
    void SetInitExercise(bool isActive) override {
        Call("SetInitExercise", isActive ? "true" : "false");
    }
    void PlayUpgradeFx() override { Call("PlayUpgradeFx", ""); }
    // A query, so it is not logged. Until a test fills stands, every index gives null.
    eng::Node* GetCharacterPos(int index) override {
        return index >= 0 && index < static_cast<int>(stands.size()) ? stands[index] : nullptr;
    }
    // Not owned: the test keeps these nodes alive.
    std::vector<eng::Node*> stands;

  private:
    void Call(const char* what, const std::string& arg) {
        calls_.push_back(scene_ + "." + what + "(" + arg + ")");
    }
    std::string scene_;
    std::vector<std::string>& calls_;
};

class FakeWorldView : public IWorldView {
  public:
    explicit FakeWorldView(std::vector<std::string>& calls) {
        // The order matters: a name's place is both its scene index and its UpgradeType value.
        const char* names[] = {"Home", "Exercise", "Rank", "Battle"};
        for (const char* n : names) scenes.push_back(std::make_unique<FakeSceneView>(n, calls));
    }
    // Takes at most four scenes, one for each fake. The scene infos get plain pointers, and the
    // fakes stay owned by this view.
    void SetData(WorldInfo& world) override {
        for (int i = 0; i < world.SceneCount(); ++i)
            world.GetSceneInfo(i)->SetSceneView(scenes[i].get());
    }
    void m_Update() override { ++updates; }
    void ClearData() override {}
    ISceneView* GetSceneView(UpgradeType type) override {
        const int i = static_cast<int>(type);
        return i >= 0 && i < 4 ? scenes[i].get() : nullptr;
    }
    std::vector<std::unique_ptr<FakeSceneView>> scenes;
    int updates = 0;
};

// Stands in for the unlock dialog: it remembers the scene it was opened for and counts closes,
// including those made while nothing is open.
class FakeUnlockPrompt : public ISceneUnlockPrompt {
  public:
    bool IsOpen() const override { return open != nullptr; }
    void Open(BaseSceneInfo& scene) override { open = &scene; }
    void Close() override {
        open = nullptr;
        ++closes;
    }
    BaseSceneInfo* open = nullptr;
    int closes = 0;
};

// A task row: id, type, name, ChangeScene, SceneLevel, MaxLevel, CameraOffset, Precondition.
inline std::string TaskRow(int id, const char* type, const std::string& name, bool change = false,
                           int sceneLevel = 0, int maxLevel = 100, float cameraOffset = 0,
                           const std::string& pre = "None") {
    // Columns must keep the order of the header in Tables; "icon" and "tip" are fillers.
    // TaskRow(111, "Home", "Bed") gives 111, Home, Bed, icon, tip, FALSE, 0, 100, 0.000000, None,
    // split by tabs.
    return std::to_string(id) + "\t" + type + "\t" + name + "\ticon\ttip\t" +
           (change ? "TRUE" : "FALSE") + "\t" + std::to_string(sceneLevel) + "\t" +
           std::to_string(maxLevel) + "\t" + std::to_string(cameraOffset) + "\t" + pre + "\n";
}

class WorldModel : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Makes the engine and store but does not boot, so no game scene is loaded.
        MakeEngine();
    }
    void TearDown() override {
        // The base shuts the game down first, while the tables are still filled. They are static
        // and would otherwise carry over into the next test.
        GameFixture::TearDown();
        RefTask::cacheMap.clear();
        RefWorld::cacheMap.clear();
    }

    // Rows made with TaskRow; world 0 gets `sceneCount` scenes.
    void Tables(const std::string& taskRows, int sceneCount = 4) {
        // Cleared first so that a second call replaces the rows instead of adding to them.
        RefTask::cacheMap.clear();
        RefWorld::cacheMap.clear();
        const std::string task =
            "tasks\nTaskId\tTaskType\tName\tIconName\tTipName\tChangeScene\tSceneLevel\tMaxLevel\tC"
            "ameraOffset\t"
            "Precondition\n" +
            taskRows;
        D2TableMgr::LoadByTable(RefTask::cacheMap, D2TableMgr::LoadTableByText("task", task, 2, 3));
        const std::string world =
            "worlds\nItemId\tSceneCount\n0\t" + std::to_string(sceneCount) + "\n";
        D2TableMgr::LoadByTable(RefWorld::cacheMap,
                                D2TableMgr::LoadTableByText("world", world, 2, 3));
    }

    // Wallet, tutorial and world as start-up makes them, with the fake view.
    WorldInfo& Load(double gold = 100) {
        CurrencyMgr::Instance().Init();
        CurrencyMgr::Instance().SetGold(gold);
        GuideMgr::Instance().Init();
        WorldMgr& mgr = WorldMgr::Instance();
        mgr.Init();
        // The prompt and the view factory must be in place before LoadWorld, which builds the
        // view.
        mgr.SetUnlockPrompt(&prompt);
        mgr.SetWorldViewFactory([this](eng::Node*) {
            auto v = std::make_unique<FakeWorldView>(viewCalls);
            // The manager owns the view; this plain pointer follows the latest one built and is
            // replaced on each load.
            view = v.get();
            return v;
        });
        mgr.LoadWorldData();
        mgr.LoadWorld(mgr.GetCurWorldIndex());
        // Added once per fixture. Without the flag a second Load would update the world twice a
        // frame.
        if (!driven_) {
            engine().AddSystem(eng::Phase::Input, [] {
                if (WorldMgr::HasInstance()) WorldMgr::Instance().m_Update();
            });
            driven_ = true;
        }
        // Drops the calls made while loading, so a test sees only what it causes itself.
        viewCalls.clear();
        return *mgr.GetCurWorldInfo();
    }
    // Drops the world and builds it again from the store.
    WorldInfo& Reload() {
        // Wallet, tutorial, prompt and factory stay as Load left them. References to the old world
        // or its tasks must be fetched again.
        WorldMgr& mgr = WorldMgr::Instance();
        mgr.LoadWorldData();
        mgr.LoadWorld(0);
        viewCalls.clear();
        return *mgr.GetCurWorldInfo();
    }

    WorldInfo& world() { return *WorldMgr::Instance().GetCurWorldInfo(); }
    TaskInfo& task(int id) {
        TaskInfo* t = world().GetTaskMgr().GetTask(id);
        EXPECT_NE(t, nullptr) << id;
        return *t;
    }
    double gold() { return CurrencyMgr::Instance().Gold(); }
    // The purchase as the item views make it.
    bool Buy(int id) {
        TaskInfo& t = task(id);
        // Gold equal to the cost is enough. One coin short, it returns false with wallet and task
        // untouched.
        if (gold() < t.GetCost()) return false;
        const int n = t.GetUpgradeUpCount();
        // Paid before Upgrade, so the price is the one for the level the task still has.
        CurrencyMgr::Instance().MinusCoin(t.GetCost());
        t.Upgrade(n);
        return true;
    }

    std::vector<std::string> viewCalls;
    FakeWorldView* view = nullptr;
    FakeUnlockPrompt prompt;
    MsgLog msgs;

  private:
    bool driven_ = false;
};
