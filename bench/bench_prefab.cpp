// Loading and instantiating a 200-node prefab (a window-sized tree with
// colliders, bodies and particles on some nodes).

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/platform/EngineComponents.h"
#include "engine/scene/Node.h"

namespace {

using nlohmann::json;

// 1 root + 9 groups of 1 + 21 children = 199 nodes, plus a nested prefab root = 200.
std::string MakePrefab() {
    json root = {{"name", "Root"}, {"children", json::array()}};
    for (int g = 0; g < 9; ++g) {
        json group = {{"name", "Group" + std::to_string(g)},
                      {"transform", {{"position", {g, 0, 0}}}},
                      {"children", json::array()}};
        for (int i = 0; i < 21; ++i) {
            json n = {{"name", "Item" + std::to_string(i)},
                      {"transform",
                       {{"position", {0, i * 0.5, 0}},
                        {"rotation", {0, i * 10, 0}},
                        {"scale", {1, 1, 1}}}}};
            if (i % 3 == 0) n["components"] = {{{"type", "BoxCollider"}, {"size", {1, 0.5, 1}}}};
            // This assignment replaces the components set above instead of adding to them. Item 15
            // meets both tests (15 % 3 is 0, 15 % 7 is 1) and ends with the body and sphere, not
            // the box. Each group so has six boxes, three bodies and, on item 20, one particle
            // system.
            if (i % 7 == 1)
                n["components"] = {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                   {{"type", "SphereCollider"}, {"radius", 0.25}}};
            if (i == 20)
                n["components"] = {
                    {{"type", "ParticleSystem"}, {"burst", 8}, {"playOnAwake", false}}};
            group["children"].push_back(n);
        }
        root["children"].push_back(group);
    }
    // This child is just a reference by path, which World::Source answers with kCoin.
    root["children"].push_back({{"prefab", "Prefab/Coin"}});
    return root.dump();
}

const char* kCoin =
    R"({"name": "Coin", "components": [{"type": "SphereCollider", "radius": 0.5}]})";

struct World {
    // Declared before the engine, whose initializer reads it; members are built in declaration
    // order.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine{eng::EngineConfig{clock, nullptr}};
    std::string text = MakePrefab();
    World() { eng::RegisterEngineComponents(); }
    // Stands in for files on disk: a known path returns its JSON text, and any other path returns
    // a failed status.
    static eng::Result<std::string> Source(std::string_view path) {
        if (path == "Prefab/Coin") return std::string(kCoin);
        if (path == "ui/Big") return MakePrefab();
        return eng::Status::Fail("missing");
    }
};

// Counts the node itself and then its whole subtree, so a leaf gives 1 and a group with 21 items
// gives 22.
int CountNodes(const eng::Node& n) {
    int c = 1;
    for (auto& ch : n.children()) c += CountNodes(*ch);
    return c;
}

void BM_LoadPrefab200(benchmark::State& state) {
    World w;
    int nodes = 0;
    for (auto _ : state) {
        eng::PrefabLoader loader(World::Source);  // cold: parses the nested prefab too
        // The text was built with the World, so writing the JSON is not part of the measured time.
        auto tree = loader.LoadFromText(w.text, "ui/Big.json");
        nodes = CountNodes(*tree);
        benchmark::DoNotOptimize(tree.get());
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_LoadPrefab200);

void BM_InstantiatePrefab200(benchmark::State& state) {
    World w;
    eng::PrefabLoader loader(World::Source);
    // The template is fetched once before the loop, which leaves cloning, adding to the scene and
    // destroying as the timed work.
    const eng::Node* t = loader.Template("ui/Big");
    for (auto _ : state) {
        eng::Node* n = w.engine.scenes().active().AddRoot(t->Clone());  // wakes in the scene
        // Destroying the clone in the same pass keeps the scene from growing with the number of
        // iterations.
        eng::DestroyNow(n);
    }
    state.counters["nodes"] = CountNodes(*t);
}
BENCHMARK(BM_InstantiatePrefab200);

}  // namespace
