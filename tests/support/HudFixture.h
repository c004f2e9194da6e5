#pragma once
// The booted game with its HUD open: the two HUD windows, the first purchase
// (so that the gym earns), bus messages as the rewards send them, and the
// pooled objects by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Send.h"
#include "data/ObjectPool.h"
#include "economy/CurrencyMgr.h"
#include "engine/scene/Node.h"
#include "game_windows/MainWindow.h"
#include "game_windows/TopDataWindow.h"
#include "support/GameFixture.h"
#include "world/WorldMgr.h"

class HudGame : public GameFixture {
  protected:
    static constexpr const char* kMainPath = "UIRoot2D/NormalPanel/Win_MainWindow";
    static constexpr const char* kIncomeButton =
        "UIRoot2D/NormalPanel/Win_MainWindow/Root/RightPanel/DoubleAdButton";

    TopDataWindow& Top() { return *TopDataWindow::Instance(); }
    MainWindow& Main() { return *MainWindow::Instance(); }

    // The first task of the home: the gym earns from then on.
    void BuyFirstTask() {
        TaskInfo* t = WorldMgr::Instance().GetCurWorldInfo()->GetTaskMgr().GetTask(111);
        ASSERT_NE(t, nullptr);
        const int n = t->GetUpgradeUpCount();
        CurrencyMgr::Instance().MinusCoin(t->GetCost());
        t->Upgrade(n);
        ASSERT_GT(WorldMgr::Instance().PerSecondIncome(), 0.0);
    }

    static void Post(SendType type, ObjArray args) { Send::SendMsg(type, args); }

    // Instances of a pooled object ("FxFly(Clone)") under `root`, by state.
    static std::vector<eng::Node*> Pooled(eng::Node* root, const std::string& name, bool active) {
        std::vector<eng::Node*> out;
        if (!root) return out;
        Collect(root, name + "(Clone)", active, out);
        return out;
    }
    static size_t Idle(const std::string& name) {
        auto& dic = ObjectPool::Instance().poolDic;
        auto it = dic.find(name + "(Clone)");
        if (it == dic.end()) return 0;
        size_t n = 0;
        for (auto& h : it->second) n += h.Get() != nullptr;
        return n;
    }

  private:
    static void Collect(eng::Node* n, const std::string& name, bool active,
                        std::vector<eng::Node*>& out) {
        for (auto& c : n->children()) {
            if (!c->IsAlive()) continue;
            if (c->name() == name && c->activeSelf() == active) out.push_back(c.get());
            Collect(c.get(), name, active, out);
        }
    }
};
