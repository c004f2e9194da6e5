#include "engine/assets/Prefab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Physics.h"
#include "engine/assets/Content.h"
#include "engine/log/Log.h"
#include "engine/platform/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "support/TweenFixture.h"

namespace {

// Small enough to be nested in the next document, which overrides its name and position but not
// its scale.
const char* kCoin = R"({
  "name": "Coin",
  "transform": {"scale": [0.5, 0.5, 0.5]},
  "components": [{"type": "SphereCollider", "radius": 0.6, "isTrigger": true}]
})";

// Covers the features the main test reads back: own components, inactive and disabled parts, a
// joint reference and a nested prefab. Leg's joint names its body as Hips although Leg is itself a
// child of Hips, so such paths start at the root of the document and not at the joint's node.
const char* kDummy = R"({
  "name": "Dummy",
  "layer": 3,
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
  "components": [
    {"type": "Rigidbody", "isKinematic": true, "mass": 2.5},
    {"type": "ParticleSystem", "burst": 12, "startColor": "#FFCC00", "direction": [0, 0, 1],
     "playOnAwake": true, "seed": 9},
    {"type": "Animator", "speed": 2, "controller": {"layers": [{"states": [{"name": "Idle"}]}]}}
  ],
  "children": [
    {"name": "Arm", "active": false,
     "components": [{"type": "Joint", "connectedBody": "", "anchor": [0, 1, 0]},
                    {"type": "BoxCollider", "size": [1, 2, 1], "enabled": false}]},
    {"name": "Hips", "components": [{"type": "Rigidbody"}],
     "children": [{"name": "Leg", "components": [{"type": "Joint", "connectedBody": "Hips"}]}]},
    {"prefab": "Prefab/Coin", "name": "Reward", "transform": {"position": [0, 1, 0]},
     "children": [{"name": "Shine"}]}
  ]
})";

// Same document, numbers within float rounding (Euler angles go through quaternions).
bool Near(const nlohmann::json& a, const nlohmann::json& b) {
    // This comes before the type test because JSON keeps integers and floats as different types: 2
    // and 2.0 must count as the same number. The tolerance is absolute, so differences below 0.001
    // pass even between tiny values.
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-3;
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    // Walking the keys of one side is enough: the sizes already match, so if every key of a is in
    // b, then b has no others. The contains check must come first, as b is const and indexing it
    // with an absent key is undefined.
    if (a.is_object()) {
        for (auto& [k, v] : a.items())
            if (!b.contains(k) || !Near(v, b[k])) return false;
        return true;
    }
    return a == b;
}

class PrefabTest : public EngineFixture {
  protected:
    void SetUp() override { eng::RegisterEngineComponents(); }
    // Members are built in declaration order, so files does not exist yet when loader is made. The
    // lambda therefore keeps only this and looks at files when it is called, which also lets a
    // test change the map afterwards.
    eng::PrefabLoader loader{[this](std::string_view path) -> eng::Result<std::string> {
        auto it = files.find(std::string(path));
        if (it == files.end()) return eng::Status::Fail("no such prefab");
        return it->second;
    }};
    // Keys carry no extension; the loader adds .json only when it names a file in a message.
    std::map<std::string, std::string> files = {{"Prefab/Coin", kCoin}, {"Prefab/Dummy", kDummy}};
};

TEST_F(PrefabTest, LoadsNodesComponentsAndNestedPrefabsAndWritesThemBack) {
    eng::ScopedLogCapture log;
    const eng::Node* t = loader.Template("Prefab/Dummy");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(t->name(), "Dummy");
    EXPECT_EQ(t->layer(), 3);
    EXPECT_EQ(t->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(t->localEulerAngles().y, 90.0f, 1e-3f);
    auto* body = t->GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FLOAT_EQ(body->mass, 2.5f);
    auto* ps = t->GetComponent<eng::ParticleSystem>();
    EXPECT_EQ(ps->burst, 12);
    // CC is 204, and 204 / 255 is 0.8.
    EXPECT_FLOAT_EQ(ps->startColor.g, 0.8f);
    EXPECT_FALSE(ps->isPlaying());  // templates never wake
    EXPECT_FLOAT_EQ(t->GetComponent<eng::Animator>()->speed, 2.0f);
    const eng::Node* arm = t->Find("Arm");
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_FALSE(arm->GetComponent<eng::BoxCollider>()->enabled());
    EXPECT_EQ(arm->GetComponent<eng::BoxCollider>()->size, glm::vec3(1, 2, 1));
    EXPECT_EQ(t->Find("Hips/Leg")->GetComponent<eng::Joint>()->connectedBody.Get(),
              t->Find("Hips")->GetComponent<eng::Rigidbody>());
    // The nested coin, renamed and moved, with the extra child appended.
    const eng::Node* reward = t->Find("Reward");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->localPosition(), glm::vec3(0, 1, 0));
    // The nested entry gives a position but no scale, so the coin's own 0.5 must survive: a
    // transform override replaces just the fields it names.
    EXPECT_EQ(reward->localScale(), glm::vec3(0.5f));
    EXPECT_TRUE(reward->GetComponent<eng::SphereCollider>()->isTrigger);
    EXPECT_NE(reward->Find("Shine"), nullptr);
    // Loading Dummy also cached the Coin it nests, so there are two entries after a single call.
    EXPECT_EQ(loader.cachedCount(), 2u);
    EXPECT_EQ(loader.Template("Prefab/Dummy"), t);  // cached

    // Instances are copies that wake in the scene; joints follow into the copy.
    eng::Node* a = scene().AddRoot(loader.Instantiate("Prefab/Dummy"));
    eng::Node* b = scene().AddRoot(loader.Instantiate("Prefab/Dummy"));
    EXPECT_TRUE(a->GetComponent<eng::ParticleSystem>()->isPlaying());
    EXPECT_EQ(a->GetComponent<eng::ParticleSystem>()->particleCount(), 12);
    // Compared with b's own body, so a joint still tied to the template or to the first instance
    // would fail.
    EXPECT_EQ(b->Find("Hips/Leg")->GetComponent<eng::Joint>()->connectedBody.Get(),
              b->Find("Hips")->GetComponent<eng::Rigidbody>());
    EXPECT_EQ(a->GetComponent<eng::Animator>()->GetCurrentStateName(), "Idle");

    // Written out and read back, the tree says the same thing.
    const nlohmann::json once = eng::PrefabLoader::ToJson(*t);
    auto again = loader.LoadFromText(once.dump(), "roundtrip.json");
    ASSERT_NE(again, nullptr) << (log->entries.empty() ? "" : log->entries.back().message);
    EXPECT_TRUE(Near(eng::PrefabLoader::ToJson(*again), once)) << once.dump(1);
    // Child 2 is Reward. The source only referred to the coin file, yet the radius is here, so
    // nested prefabs are written out in full. The value is the float widened to double, hence 0.6f
    // and not 0.6.
    EXPECT_EQ(once["children"][2]["components"][0]["radius"], 0.6f);
}

TEST_F(PrefabTest, BadInputLogsOneLineWithFileAndPathAndLoadsNothing) {
    // Files that fail only when reached through another file: A and B include each other, Outer
    // nests a broken Bad, and Missing names a file that is not in the map. The faulty child is
    // often at index 1, so a wrong index in the path would show.
    files["ui/A"] = R"({"name": "A", "children": [{"prefab": "ui/B"}]})";
    files["ui/B"] = R"({"name": "B", "children": [{"name": "x"}, {"prefab": "ui/A"}]})";
    files["ui/Bad"] = R"({"components": [{"type": "BoxCollider", "size": [1, 2]}]})";
    files["ui/Outer"] = R"({"children": [{"prefab": "ui/Bad"}]})";
    files["ui/Missing"] = R"({"children": [{}, {"prefab": "ui/Gone"}]})";
    struct Case {
        std::string text;  // or "@path" to load that file through the loader
        std::string line;
    };
    // A line reads file, JSON path, reason. When the fault is in a nested file, that file comes
    // first and the place that included it follows in brackets. The byte position counts from one:
    // in the first row the stray closing brace is the tenth byte. The newline inside a key is
    // printed as a question mark, which keeps the message on one line.
    const Case cases[] = {
        {R"({"name": })", "t.json: /: not valid JSON (at byte 10)"},
        {R"({"children": [{"components": [{"type": "Nope"}]}]})",
         "t.json: /children/0/components/0/type: unknown component type \"Nope\""},
        {R"({"components": [{"type": "SphereCollider", "radus": 1}]})",
         "t.json: /components/0/radus: unknown field of SphereCollider"},
        {R"({"components": [{"type": "SphereCollider", "radius": "big"}]})",
         "t.json: /components/0/radius: expected a number"},
        {R"({"components": [{"radius": 1}]})", "t.json: /components/0/type: missing"},
        {R"({"transform": {"position": [1, 2]}})",
         "t.json: /transform/position: expected [x, y, z]"},
        {R"({"transform": {"pos": [1, 2, 3]}})",
         "t.json: /transform/pos: unknown field (position, rotation, scale)"},
        {R"({"childs": []})", "t.json: /childs: unknown field"},
        {"{\"na\\nme\": 1}", "t.json: /na?me: unknown field"},
        {R"({"layer": 40})", "t.json: /layer: expected a whole number from 0 to 31"},
        {R"({"children": [{"active": "yes"}]})",
         "t.json: /children/0/active: expected true or false"},
        {R"({"children": [{"components": [{"type": "Joint", "connectedBody": "Hips"}]}]})",
         "t.json: /children/0/components/0: no Rigidbody at \"Hips\""},
        {R"({"children": [{"prefab": "../secrets"}]})",
         "t.json: /children/0/prefab: refused path \"../secrets\""},
        {R"({"prefab": "/etc/passwd"})", "t.json: /prefab: refused path \"/etc/passwd\""},
        {R"({"prefab": "ui\\Win"})", "t.json: /prefab: refused path \"ui\\Win\""},
        {R"([])", "t.json: /: expected a node object"},
        {"@ui/A",
         "ui/B.json: /children/1/prefab: prefab cycle ui/A -> ui/B -> ui/A (from ui/A.json: "
         "/children/0/prefab)"},
        {"@ui/Outer",
         "ui/Bad.json: /components/0/size: expected [x, y, z] (from ui/Outer.json: "
         "/children/0/prefab)"},
        {"@ui/Missing",
         "ui/Gone.json: /: no such prefab (from ui/Missing.json: /children/1/prefab)"},
        {"@../up", "../up.json: /: refused path \"../up\""},
    };
    for (const Case& c : cases) {
        eng::ScopedLogCapture log;
        // JSON text cannot begin with @, so the marker never clashes with a document given inline.
        const bool viaFile = c.text[0] == '@';
        const bool loaded = viaFile ? loader.Template(c.text.substr(1)) != nullptr
                                    : loader.LoadFromText(c.text, "t.json") != nullptr;
        EXPECT_FALSE(loaded) << c.text;
        // A fault in a nested file must be logged where it is found and not again by each file
        // that includes it.
        ASSERT_EQ(log->entries.size(), 1u) << c.text;
        EXPECT_EQ(log->entries[0].level, eng::LogLevel::Error);
        EXPECT_EQ(log->entries[0].message, c.line);
    }
    EXPECT_EQ(loader.Template("ui/A"), nullptr);  // failures are not cached...
    // B becomes a leaf, which breaks the cycle. A loads only if neither its own failure nor B's
    // was remembered.
    files["ui/B"] = R"({"name": "B"})";
    EXPECT_NE(loader.Template("ui/A"), nullptr);  // ...so a fixed file loads
}

TEST_F(PrefabTest, MissingFileIsTheCallersToReportWhenItAsks) {
    eng::ScopedLogCapture log;
    // Starts as Ok so that the check below proves the loader wrote the status.
    eng::PrefabStatus status = eng::PrefabStatus::Ok;
    EXPECT_EQ(loader.Instantiate("Prefab/Nothing", &status), nullptr);
    EXPECT_EQ(status, eng::PrefabStatus::NotFound);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(loader.Instantiate("Prefab/Nothing"), nullptr);
    // One entry after both calls: passing a status silenced the first, and leaving it out made the
    // second log for itself.
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(log->entries[0].message, "Prefab/Nothing.json: /: no such prefab");
}

TEST_F(PrefabTest, RectBlockGoesToTheRectTransformReader) {
    const auto* rect = eng::ComponentRegistry::Get().Find("RectTransform");
    eng::ScopedLogCapture log;
    auto tree = loader.LoadFromText(R"({"rect": {}})", "r.json");
    // The right outcome depends on whether a RectTransform type is registered in this program, so
    // the test asks the registry and checks the matching behaviour.
    if (!rect) {
        EXPECT_EQ(tree, nullptr);
        ASSERT_EQ(log->entries.size(), 1u);
        EXPECT_EQ(log->entries[0].message, "r.json: /rect: no RectTransform reader registered");
        return;
    }
    ASSERT_NE(tree, nullptr);
    // The rect block turns into an ordinary component, the only one on this node.
    ASSERT_EQ(tree->components().size(), 1u);
    EXPECT_EQ(tree->components()[0]->TypeName(), "RectTransform");
    EXPECT_EQ(loader.LoadFromText(R"({"rect": {"noSuchField": 1}})", "r.json"), nullptr);
    // The capture spans several loads, so the newest entry is the one to look at.
    EXPECT_EQ(log->entries.back().message,
              "r.json: /rect/noSuchField: unknown field of RectTransform");
    EXPECT_EQ(loader.LoadFromText(R"({"rect": {}, "transform": {}})", "r.json"), nullptr);
    EXPECT_EQ(log->entries.back().message,
              "r.json: /rect: a node has a transform or a rect, not both");
}

TEST_F(PrefabTest, AForgottenTemplateIsReadAgainAndItsNestedOnesStay) {
    ASSERT_NE(loader.Template("Prefab/Dummy"), nullptr);
    const size_t cached = loader.cachedCount();
    EXPECT_TRUE(loader.Forget("Prefab/Dummy"));
    EXPECT_FALSE(loader.Forget("Prefab/Dummy"));
    EXPECT_FALSE(loader.Forget("Prefab/__none__"));
    EXPECT_EQ(loader.cachedCount(), cached - 1);
    // The next load reads the file as it is now, not a copy kept aside.
    files["Prefab/Dummy"] = R"({"name": "Renamed"})";
    const eng::Node* again = loader.Template("Prefab/Dummy");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), "Renamed");
    EXPECT_EQ(loader.cachedCount(), cached);
}

TEST_F(PrefabTest, ContentFilesAndTheEngineCache) {
    // Through the real content folder: a controller file and a prefab that uses it.
    EXPECT_FALSE(eng::IsSafeAssetPath(""));
    // An empty or dot segment would give one file several spellings, so both are refused.
    EXPECT_FALSE(eng::IsSafeAssetPath("ui//Win"));
    EXPECT_FALSE(eng::IsSafeAssetPath("ui/./Win"));
    EXPECT_TRUE(eng::IsSafeAssetPath("ui/Win_X"));
    eng::ScopedLogCapture log;
    eng::PrefabStatus status;
    // The status argument keeps this miss out of the log; the count of one further down relies on
    // that.
    EXPECT_EQ(eng::Prefabs::Get().Template("Prefab/__none__", &status), nullptr);
    EXPECT_EQ(status, eng::PrefabStatus::NotFound);
    // A controller given as a string refers to a file, whereas kDummy writes its controller inline
    // as an object.
    auto bad = loader.LoadFromText(
        R"({"components": [{"type": "Animator", "controller": "anim/__none__"}]})", "c.json");
    EXPECT_EQ(bad, nullptr);
    ASSERT_EQ(log->entries.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test. What follows
    // "cannot open" is left unchecked and merely printed on failure.
    EXPECT_EQ(
        log->entries[0].message.rfind(
            "c.json: /components/0/controller: controller \"anim/__none__\": cannot open ", 0),
        0u)
        << log->entries[0].message;
}

}  // namespace
