#pragma once
// A character built in code on a headless engine: a "Character" node with a
// CowMoveProxy and a child "Cow" that plays a small controller and relays its
// events. Enough to drive the mover without the world asset.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/Random.h"
#include "core/Singleton.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "presentation/AniEventProxy.h"
#include "presentation/CowMoveProxy.h"
#include "support/TweenFixture.h"

class CharacterFixture : public EngineFixture {
  public:
    // States "Idle", "Action1".."Action4", "Attack1", "Attack2", each entered
    // from anywhere by its trigger; `events` adds clip events [state, time, method].
    static std::shared_ptr<const eng::AnimatorController> Controller(
        const nlohmann::json& events = nlohmann::json::array()) {
        nlohmann::json doc = {{"parameters", nlohmann::json::array()},
                              {"clips", nlohmann::json::array()},
                              {"layers", nlohmann::json::array()}};
        nlohmann::json states = nlohmann::json::array(), trans = nlohmann::json::array();
        for (const char* s :
             {"Idle", "Action1", "Action2", "Action3", "Action4", "Attack1", "Attack2"}) {
            nlohmann::json clip = {{"name", s},
                                   {"length", 1.0},
                                   {"loop", false},
                                   {"curves", nlohmann::json::array()},
                                   {"events", nlohmann::json::array()}};
            for (const auto& e : events)
                if (e[0] == s) clip["events"].push_back({{"time", e[1]}, {"method", e[2]}});
            doc["clips"].push_back(clip);
            states.push_back({{"name", s}, {"clip", s}});
            if (std::string(s) != "Idle") {
                doc["parameters"].push_back({{"name", s}, {"type", "trigger"}});
                trans.push_back({{"from", "*"}, {"to", s}, {"conditions", {{{"param", s}}}}});
            }
        }
        doc["layers"].push_back(
            {{"name", "Base"}, {"default", "Idle"}, {"states", states}, {"transitions", trans}});
        std::string error;
        auto c = eng::AnimatorController::FromJson(doc, "test", error);
        EXPECT_TRUE(c) << error;
        return c;
    }

  protected:
    void TearDown() override { ISingleton::ResetAll(); }

    // Builds the character at `at` and wakes it.
    CowMoveProxy* MakeCharacter(bool canMove,
                                const nlohmann::json& events = nlohmann::json::array(),
                                glm::vec3 at = {3, 0, -2}) {
        Random::Seed(7);
        character = scene().CreateRoot("Character");
        character->SetLocalPosition(at);
        eng::Node* cow = character->AddChild("Cow");
        anim = cow->AddComponent<eng::Animator>();
        anim->SetController(Controller(events));
        cow->AddComponent<AniEventProxy>();
        mover = character->AddComponent<CowMoveProxy>();
        mover->CanMove = canMove;
        return mover;
    }

    const std::string& State() const { return anim->GetCurrentStateName(); }
    bool InAction() const { return State().rfind("Action", 0) == 0; }

    eng::Node* character = nullptr;
    eng::Animator* anim = nullptr;
    CowMoveProxy* mover = nullptr;
};
