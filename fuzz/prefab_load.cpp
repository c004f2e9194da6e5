// Prefab text from the fuzzer: the load either builds a tree (which must copy
// and write back) or returns null after exactly one single-line error.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/EngineComponents.h"
#include "engine/scene/Node.h"

namespace {

struct ErrorCounter : eng::LogSink {
    int errors = 0;
    bool multiline = false;
    void Write(eng::LogLevel level, std::string_view message) override {
        if (level != eng::LogLevel::Error) return;
        ++errors;
        if (message.find('\n') != std::string_view::npos) multiline = true;
    }
};

struct Setup {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine{eng::EngineConfig{clock, nullptr}};
    std::shared_ptr<ErrorCounter> counter = std::make_shared<ErrorCounter>();
    Setup() {
        eng::RegisterEngineComponents();
        eng::Log::AddSink(counter);
    }
};

const char* kCoin = R"({"name": "Coin", "components": [{"type": "SphereCollider", "radius": 0.5}],
  "children": [{"name": "Model", "transform": {"scale": [2, 2, 2]}}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Nested references may name a fixed prefab or the input itself (cycles).
    eng::PrefabLoader loader([&](std::string_view path) -> eng::Result<std::string> {
        if (path == "Prefab/Coin") return std::string(kCoin);
        if (path == "self") return text;
        return eng::Status::Fail("no such prefab");
    });
    setup.counter->errors = 0;
    setup.counter->multiline = false;
    auto tree = loader.LoadFromText(text, "fuzz.json");
    if (tree) {
        auto copy = tree->Clone();
        (void)eng::PrefabLoader::ToJson(*copy).dump();
    } else if (setup.counter->errors != 1 || setup.counter->multiline) {
        std::abort();  // a failed load must say why, once, on one line
    }
    return 0;
}
