/*
 * Runs the asset loaders against a small content folder built for the test and checks both the
 * result and the error line of a failure. The fixture points the content root at that folder and
 * removes the sprite loader, so sprites are looked up as files until a test installs a loader of
 * its own. Both settings are global and are put back after each test. A failed load gives null and
 * a log line, and the tests match the wording of that line.
 */
#include "data/LocalAssetMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "engine/assets/Content.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "support/TempDir.h"

namespace {

// The parent folders are made first because ofstream does not create them. Binary mode keeps the
// text byte for byte, so it can be compared after loading.
void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A content folder in a temporary directory, with a secret file beside it
// that no resource path may reach.
class Assets : public ::testing::Test {
  protected:
    void SetUp() override {
        content_ = dir_ / "content";
        WriteFile(content_ + "/refdata/task.txt", "tasks\n");
        WriteFile(content_ + "/Atlas/Icon/coin.svg", "<svg/>");
        WriteFile(dir_ / "secret.txt", "secret");
        eng::SetContentRoot(content_);
        savedLoader_ =
            std::exchange(eng::Image::spriteLoader, nullptr);  // headless unless a test says so
    }
    // The content root is cleared here, before the member dir_ is destroyed, so it does not go on
    // naming this test's folder.
    void TearDown() override {
        eng::SetContentRoot("");
        eng::Image::spriteLoader = savedLoader_;
    }
    std::function<eng::SpritePtr(const std::string&)> savedLoader_;

    TempDir dir_;
    std::string content_;
    LocalAssetMgr& assets = LocalAssetMgr::Instance();
};

TEST_F(Assets, RefDataCallsBackWithTheTextOrNull) {
    eng::ScopedLogCapture log;
    const TextAsset* seen = nullptr;
    std::string text, name;
    bool called = false;
    // Text and name are copied inside the callback, so the later checks do not depend on how long
    // the asset lives. The locals are read straight after the call, so the callback has to run
    // before Load_RefData returns.
    assets.Load_RefData("task", [&](const TextAsset* t) {
        called = true;
        seen = t;
        if (t) text = t->text, name = t->name;
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(text, "tasks\n");
    EXPECT_EQ(name, "task");
    // Cleared so that the next check proves a failed load calls back too, with null, and does not
    // just stay silent.
    called = false;
    assets.Load_RefData("units", [&](const TextAsset* t) {
        called = true;
        seen = t;
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "Failed Load_RefData from refdata/units"));
}

TEST_F(Assets, PathsThatLeaveContentAreRefused) {
    // These try parent steps at the start and after a folder, an absolute path, a backslash, a
    // bare ".." and an empty name. Under refdata, "../../secret" leads to the secret.txt beside
    // the content folder.
    for (const char* bad :
         {"../secret", "../../secret", "x/../../secret", "/etc/hostname", "..\\secret", "..", ""}) {
        eng::ScopedLogCapture log;
        // A marker that is not null and is not dereferenced: if seen is null afterwards, the
        // callback must have run and passed null.
        const TextAsset* seen = reinterpret_cast<const TextAsset*>(1);
        assets.Load_RefData(bad, [&](const TextAsset* t) { seen = t; });
        EXPECT_EQ(seen, nullptr) << bad;
        EXPECT_TRUE(log->Contains(eng::LogLevel::Error,
                                  std::string("Failed Load_RefData from refdata/") + bad));
        EXPECT_EQ(assets.Load_Text("refdata", bad), nullptr);
        EXPECT_EQ(assets.Load_Music(bad), nullptr);
        EXPECT_EQ(assets.Load_UISprite("Icon", bad), nullptr);
    }
    EXPECT_TRUE(LocalAssetMgr::IsSafePath("refdata/task"));
    // Two dots inside a longer name are not a step to the parent folder, so this path is allowed.
    EXPECT_TRUE(LocalAssetMgr::IsSafePath("Prefab/Other/Env..backup"));
    EXPECT_FALSE(LocalAssetMgr::IsSafePath("Prefab/../../x"));
    // The length is given because a plain literal would end at the zero byte and test just "a".
    EXPECT_FALSE(LocalAssetMgr::IsSafePath(std::string("a\0b", 3)));
}

TEST_F(Assets, SpritesAndOtherLoaders) {
    eng::ScopedLogCapture log;
    // No loader is set yet, so the sprite is found through coin.svg in the content folder. Its
    // path carries the atlas folder but no file extension.
    eng::SpritePtr coin = assets.Load_UISprite("Icon", "coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->path, "Atlas/Icon/coin");
    EXPECT_EQ(coin->name, "coin");
    EXPECT_EQ(assets.Load_UISprite("Icon", "gem"), nullptr);
    // With a renderer its store decides.
    eng::Image::spriteLoader = [](const std::string& path) {
        return path == "Atlas/UI/Rank" ? std::make_shared<eng::Sprite>(eng::Sprite{"Rank", path})
                                       : nullptr;
    };
    ASSERT_TRUE(assets.Load_UISprite("UI", "Rank"));
    // The file is still there and was found above, yet the result is null: once a loader is set
    // its answer is final, with no way back to the file.
    EXPECT_EQ(assets.Load_UISprite("Icon", "coin"), nullptr);
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "Load_UISprite: sprite = coin, failed!"));
    // This line dates from the lookup before the loader was set. One capture covers the whole
    // test.
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "Load_UISprite: sprite = gem, failed!"));

    EXPECT_EQ(assets.Load_Music("bell"), nullptr);
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "Failed Load_Music from Sound/bell"));

    auto text = assets.Load_Text("refdata", "task");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "tasks\n");
    EXPECT_EQ(assets.Load_Text("refdata", "world"), nullptr);
    // Load_Text reports its failure under the name Load_Asset and gives the asset's name without
    // the folder.
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "Failed Load_Asset from world"));
    ASSERT_TRUE(assets.Load_Asset<TextAsset>("refdata", "task"));
    ASSERT_TRUE(assets.Load_Asset<eng::Sprite>("Atlas/UI", "Rank"));  // the store above
    EXPECT_EQ(assets.Load_Asset<eng::AudioClip>("Sound", "moo"), nullptr);
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "Failed Load_Asset from moo"));
}

TEST_F(Assets, TemplatesByFolderWithTheirFailureLines) {
    eng::Engine engine;  // the prefab cache is the engine's
    WriteFile(content_ + "/Prefab/Particle/FxFly.json", R"({"name": "FxFly"})");
    WriteFile(content_ + "/ui/Win_MainWindow.json", R"({"name": "Win"})");
    // The file really exists where "Prefab/../../Escape" leads, so the null expected below comes
    // from the refusal of the path and not from a missing file.
    WriteFile(dir_ / "Escape.json", R"({"name": "Escape"})");
    eng::ScopedLogCapture log;
    const eng::Node* fly = assets.Load_Prefab("Particle/FxFly");
    ASSERT_TRUE(fly);
    EXPECT_EQ(fly->name(), "FxFly");
    EXPECT_EQ(assets.Load_Prefab("Particle/FxFly"), fly);  // loaded once
    // Load_UI puts "ui/Win_" before the name, so "MainWindow" reads ui/Win_MainWindow.json.
    ASSERT_TRUE(assets.Load_UI("MainWindow"));
    // The generic loader must return the same node as Load_Prefab, so both share one cached
    // template.
    EXPECT_EQ(assets.Load_Asset<eng::Node>("Prefab/Particle", "FxFly"), fly);
    // Has to come before the table below, whose initialisers run the failing loads and write to
    // this log.
    EXPECT_TRUE(log->entries.empty());

    // The loads happen while the array is built, so all their lines are logged before the loop
    // starts. Several loaders share the Load_UIPrefab wording, which leaves the path to tell them
    // apart.
    struct Case {
        const eng::Node* got;
        const char* line;
    } cases[] = {
        {assets.Load_UI("Nope"), "Failed UIPrb_Local from ui/Win_Nope"},
        {assets.Load_UIPrefab("WindowMask"), "Failed Load_UIPrefab from ui/Prefab/WindowMask"},
        {assets.Load_Prefab("Other/Env"), "Failed Load_UIPrefab from Prefab/Other/Env"},
        {assets.Load_Avatar("cow"), "Failed Load_UIPrefab from Atlas/Avatar/cow"},
        {assets.Load_Anim("blink"), "Failed Load_Anim from Atlas/Anim/blink"},
        {assets.Load_Prefab("../../Escape"), "Failed Load_UIPrefab from Prefab/../../Escape"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, nullptr) << c.line;
        EXPECT_TRUE(log->Contains(eng::LogLevel::Error, c.line)) << c.line;
    }
}

}  // namespace
