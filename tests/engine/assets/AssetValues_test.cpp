/*
 * Pins down how colours, numbers and vectors are read from JSON, first by calling the readers
 * directly and then through whole prefabs. A reader returns whether it succeeded, fills the output
 * on success and an error text on failure. The prefab tests show the same error texts arriving in
 * the log, with the file name and the JSON path of the field in front. The tests are tables, so a
 * new rule usually means a new row.
 */
#include "engine/assets/AssetValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/log/Log.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/Camera.h"
#include "support/TweenFixture.h"

namespace {

using nlohmann::json;

TEST(AssetValues, ColoursAreHexOrChannelArrays) {
    struct Case {
        const char* text;
        glm::vec4 colour;
    };
    // A missing alpha means opaque. Hex digits may be in either case, and a pair is divided by
    // 255, so 80 gives 128 / 255.
    const Case good[] = {
        {R"("#ff0000")", {1, 0, 0, 1}},
        {R"("#00FF0080")", {0, 1, 0, 128 / 255.0f}},
        {"[0.5, 0.5, 0.5]", {0.5f, 0.5f, 0.5f, 1}},
        {"[1, 0, 0, 0.25]", {1, 0, 0, 0.25f}},
    };
    for (const Case& c : good) {
        // No valid row contains -1, so a channel the reader failed to write would show up.
        glm::vec4 out(-1.0f);
        std::string error;
        EXPECT_TRUE(eng::ReadColor(json::parse(c.text), out, error)) << c.text << ": " << error;
        EXPECT_EQ(out, c.colour) << c.text;
    }
    struct Bad {
        const char* text;
        const char* error;
    };
    // The last row has a good first channel and 1e39 in the second, beyond the float maximum of
    // about 3.4e38. Since the output must stay untouched, the reader cannot store channels one by
    // one as it goes.
    const Bad bad[] = {
        {R"("red")", "expected #RRGGBB or #RRGGBBAA"},
        {R"("#12345")", "expected #RRGGBB or #RRGGBBAA"},
        {R"("#gg0000")", "expected #RRGGBB or #RRGGBBAA"},
        {"[1, 2]", "expected a colour [r, g, b, a]"},
        {R"([1, "a", 3])", "expected a colour [r, g, b, a]"},
        {"7", "expected a colour [r, g, b, a]"},
        {"[1, 1e39, 0]", "number out of range"},
    };
    for (const Bad& c : bad) {
        glm::vec4 out(-1.0f);
        std::string error;
        EXPECT_FALSE(eng::ReadColor(json::parse(c.text), out, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(out, glm::vec4(-1.0f)) << "a refused value leaves the field alone: " << c.text;
    }
}

TEST(AssetValues, NumbersAndVectorsAreFiniteAndWithinTheirBound) {
    struct Case {
        json value;
        double limit;
        const char* error;  // "" when read
    };
    // The 2e9 rows tell the two bounds apart: it is too large for a coordinate yet accepted as a
    // plain number.
    const double coord = eng::kMaxAssetCoordinate, any = eng::kMaxAssetNumber;
    // JSON text has no spelling for infinity or NaN, so those rows build their arrays in code.
    const Case cases[] = {
        {json::parse("[1, -2.5, 3]"), coord, ""},
        {json::parse("[1, 2]"), coord, "expected [x, y, z]"},
        {json::parse("[1, 2, 3, 4]"), any, "expected [x, y, z]"},
        {json::parse(R"([1, "2", 3])"), any, "expected [x, y, z]"},
        {json::parse("{}"), any, "expected [x, y, z]"},
        {json::parse("[0, 2e9, 0]"), coord, "number out of range"},
        {json::parse("[0, 2e9, 0]"), any, ""},
        // Past what a float holds it would read as infinity.
        {json::parse("[0, 1e39, 0]"), any, "number out of range"},
        {json::array({0.0, std::numeric_limits<double>::infinity(), 0.0}), any,
         "number out of range"},
        {json::array({std::nan(""), 0.0, 0.0}), any, "number out of range"},
    };
    for (const Case& c : cases) {
        glm::vec3 out(7.0f);
        std::string error;
        const bool ok = eng::ReadVector<3>(c.value, out, error, c.limit);
        // An empty expected error stands for success, so this one column drives both the result
        // check and the text check.
        EXPECT_EQ(ok, *c.error == '\0') << c.value.dump();
        EXPECT_EQ(error, c.error) << c.value.dump();
        if (!ok) {
            EXPECT_EQ(out, glm::vec3(7.0f)) << c.value.dump();
        }
    }
    float f = 0.0f;
    std::string error;
    EXPECT_TRUE(eng::ReadNumber(json(0.6), f, error));
    // The JSON value is a double, so the reader must round it to the nearest float to match 0.6f
    // exactly.
    EXPECT_EQ(f, 0.6f);
    EXPECT_FALSE(eng::ReadNumber(json("big"), f, error));
    EXPECT_EQ(error, "expected a number");
    glm::vec2 v2;
    EXPECT_FALSE(eng::ReadVector<2>(json::parse("[1]"), v2, error));
    // The wording follows the template size: two components here, three in the table above.
    EXPECT_EQ(error, "expected [x, y]");
}

// Transforms, engine components and camera colours go through the same reader.
class AssetValuesInPrefabs : public EngineFixture {
  protected:
    // Prefab text names components by type, and the loader refuses a type it does not know, so
    // registration has to come before any load.
    void SetUp() override { eng::RegisterEngineComponents(); }
};

TEST_F(AssetValuesInPrefabs, EveryFieldRefusesNumbersOutOfRange) {
    struct Case {
        const char* text;
        const char* line;
    };
    // 1e10 would fit in a float, so the position row fails on the tighter coordinate bound; the
    // 1e39 rows fail on the float range.
    const Case cases[] = {
        {R"({"transform": {"position": [0, 1e10, 0]}})",
         "t.json: /transform/position: number out of range"},
        {R"({"rect": {"pos": [1e39, 0]}})", "t.json: /rect/pos: number out of range"},
        {R"({"components": [{"type": "Image", "color": [1, 1, 1e39]}]})",
         "t.json: /components/0/color: number out of range"},
        {R"({"components": [{"type": "Camera", "fieldOfView": 1e39}]})",
         "t.json: /components/0/fieldOfView: number out of range"},
        {R"({"components": [{"type": "Camera", "backgroundColor": "blue"}]})",
         "t.json: /components/0/backgroundColor: expected #RRGGBB or #RRGGBBAA"},
        {R"({"components": [{"type": "ParticleSystem", "direction": [0, 1]}]})",
         "t.json: /components/0/direction: expected [x, y, z]"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps the count below at one, whatever earlier rows logged.
        eng::ScopedLogCapture log;
        EXPECT_EQ(eng::LoadPrefabFromText(c.text, "t.json"), nullptr) << c.text;
        ASSERT_EQ(log->entries.size(), 1u) << c.text;
        EXPECT_EQ(log->entries[0].message, c.line);
    }
    auto ok = eng::LoadPrefabFromText(
        R"({"components": [{"type": "Camera", "backgroundColor": "#336699", "fieldOfView": 70}]})",
        "t.json");
    ASSERT_NE(ok, nullptr);
    const eng::Camera* cam = ok->GetComponent<eng::Camera>();
    EXPECT_EQ(cam->backgroundColor, glm::vec4(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1));
    EXPECT_EQ(cam->fieldOfView, 70.0f);
}

}  // namespace
