/*
 * Builds small content folders in a temporary directory, runs ContentCheck over them and compares
 * the problem texts it returns. The ContentChecks fixture writes a full set of tables that passes;
 * a case then overwrites one file and looks for its message among the results. AssetChecks does
 * the same for sprites, animations, windows and prefabs, but there one faulty file must give
 * exactly one message. Both fixtures point the global content root at their own folder, so files
 * must be written there before a check runs, and the loops over cases call SetUp again to return
 * to the passing state.
 */
#include "data/ContentCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/RefAchievement.h"
#include "data/RefLanguage.h"
#include "data/RefSpin.h"
#include "data/RefTask.h"
#include "data/RefTipGift.h"
#include "data/RefUnits.h"
#include "data/RefWorld.h"
#include "engine/assets/Content.h"
#include "launch/GameComponents.h"
#include "support/TempDir.h"

namespace {

// Creates the folders first, because an ofstream does not make them and would fail silently.
// Binary mode keeps line ends and odd bytes exactly as given, and the temporary stream closes at
// the end of its statement, so the file is complete before a check reads it.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Units(int rows) {
    std::string t = "units\nUnitsID\tPart\n";
    for (int i = 0; i < rows; ++i) t += std::to_string(i) + "\tu" + std::to_string(i) + "\n";
    return t;
}

// One row with ten cells in the column order of GoodTasks. ChangeScene stays False and SceneLevel
// and CameraOffset stay 0, so cases built with it differ only in the cells they pass in.
std::string Task(int id, const std::string& type, const std::string& name, int maxLevel,
                 const std::string& pre = "None") {
    return std::to_string(id) + "\t" + type + "\t" + name + "\ticon\ttip\tFalse\t0\t" +
           std::to_string(maxLevel) + "\t0\t" + pre + "\n";
}

std::string Achievements(const std::string& rows) {
    return "a\nId\tKind\tScene\tTarget\tName\n" + rows;
}

// Has the same two-line head as Achievements. An empty argument gives a table without rows, which
// is itself a reported problem.
std::string Spin(const std::string& rows) {
    return "s\nIndex\tRewardType\tValue\tProbability\n" + rows;
}

// A window asset whose wheel has `places` segment nodes.
std::string SpinWindow(int places) {
    // The comma goes before each segment but the first, since JSON allows none at the end. The
    // nodes directly under spinBg are the places that are compared with the rows of the spin
    // table.
    std::string segments;
    for (int i = 0; i < places; ++i) segments += std::string(i ? ", " : "") + "{\"name\": \"s\"}";
    return R"({"name": "SpinWindow", "children": [{"name": "Root", "children": [{"name": "BG", )"
           R"("children": [{"name": "spinBg", "children": [)" +
           segments + "]}]}]}]}";
}

// The fixed ids and one task per scene: a table that passes.
std::string GoodTasks() {
    std::string t =
        "tasks\nTaskId\tTaskType\tName\tIconName\tTipName\tChangeScene\tSceneLevel\tMaxLevel\tCamer"
        "aOffset\t"
        "Precondition\n";
    // Rows of one scene must stand together, or the split rule reports them. Exercise and
    // ExerciseSupport may alternate, as they do from 111 to 136, because they count as one scene.
    t += Task(100, "Home", "Bed", 1);
    t += Task(111, "Exercise", "Rope", 10) + Task(112, "ExerciseSupport", "Bottle", 10);
    // The precondition asks for task 111 at level 10, exactly its MaxLevel, so the passing table
    // covers the upper end of the allowed range.
    t += Task(113, "Exercise", "Helmet", 10, "[111-10]") + Task(115, "Exercise", "Hand pads", 10);
    t += Task(117, "Exercise", "Body", 10) + Task(119, "ExerciseSupport", "Pushup", 10);
    t += Task(121, "ExerciseSupport", "Poster", 10) + Task(123, "ExerciseSupport", "Squat", 10);
    t += Task(124, "Exercise", "Foot pads", 10) + Task(127, "ExerciseSupport", "Punch", 10);
    t += Task(133, "Exercise", "Shoulder pads", 10) + Task(136, "Exercise", "Armor", 10);
    t += Task(140, "Rank", "Flex", 10);
    for (int id : {148, 149, 151, 153, 155}) t += Task(id, "Battle", "Foe", 10);
    return t;
}

// Each test gets its own folder, but the rows are loaded into static maps that outlive the fixture
// and have to be cleared by hand.
class ContentChecks : public ::testing::Test {
  protected:
    // Rewrites every table, so calling it again undoes the edit of the previous case. It removes
    // nothing, though: a window file written under ui/ stays in place for whatever runs after it
    // in the same test.
    void SetUp() override {
        // The gold cap needs at least 103 rows. This table has one more than that, and the failing
        // case with 102 has one too few.
        Write(dir_ / "refdata/units.txt", Units(104));
        Write(dir_ / "refdata/world.txt", "w\nItemId\tSceneCount\n0\t4\n");
        Write(dir_ / "refdata/tipgift.txt",
              "g\nIndex\tTipGiftType\tDesc\n1\tCash\tGift\n2\tGoldProduct\tGift\n");
        // Every name the fixtures use, translated.
        std::string lang = "l\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n";
        // The cells fill the columns in order, so CN is 礼, DE is G, ES is R and FR is C, while ID,
        // IT, TH, TR and VI stay empty. The set still passes, so a gap in those five is no
        // problem, whereas an empty DE cell is reported. A name used by a new case has to be added
        // here too.
        for (const char* key :
             {"Gift",      "tip",           "Bed",    "Rope",   "Bottle", "Helmet",
              "Hand pads", "Body",          "Pushup", "Poster", "Squat",  "Foot pads",
              "Punch",     "Shoulder pads", "Armor",  "Flex",   "Foe",    "Far",
              "Later",     "Lamp",          "Hat",    "X",      "Goal"})
            lang += std::string(key) + "\t礼\tG\tR\tC\t\t\t贈\t선\tP\tП\t\t\t\t禮\n";
        Write(dir_ / "refdata/language.txt", lang);
        Write(dir_ / "refdata/task.txt", GoodTasks());
        // Two segments, which SpinWindow(2) matches and SpinWindow(1) does not.
        Write(dir_ / "refdata/spin.txt", Spin("1\tCoin\t60\t3\n2\tCoin\t600\t1\n"));
        // FirstPurchase may name a scene, and None stands for no scene. The second Target is in
        // exponent form, so 1e12 has to be accepted as a number.
        Write(dir_ / "refdata/achievement.txt",
              Achievements("1\tFirstPurchase\tHome\t1\tGoal\n2\tIncome\tNone\t1e12\tGoal\n"));
        eng::SetContentRoot(dir_.path());
    }
    void TearDown() override {
        // The content root and the maps are shared by the whole test program. Without this, the
        // next test would start with this folder's setting and rows.
        eng::SetContentRoot("");
        RefUnits::cacheMap.clear();
        RefWorld::cacheMap.clear();
        RefTask::cacheMap.clear();
        RefTipGift::cacheMap.clear();
        RefLanguage::cacheMap.clear();
        RefSpin::cacheMap.clear();
        RefAchievement::cacheMap.clear();
    }
    // The text form of a problem holds the file, the line if there is one, and the message, so one
    // string comparison covers them all.
    std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const ContentProblem& p : ContentCheck::Run()) out.push_back(p.ToString());
        return out;
    }
    TempDir dir_;
};

// The first check runs without a window file, and its absence alone is no problem. The number of
// places is compared with the two spin rows once the file exists.
TEST_F(ContentChecks, AGoodSetPasses) {
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    // With the window asset: a wheel with as many places as segments.
    Write(dir_ / "ui/Win_SpinWindow.json", SpinWindow(2));
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Messages come in two shapes. A problem found in a row starts with file and line, while load
// errors and problems of a whole table start with the file alone. Load errors carry the loader's
// own wording, Chinese included.
TEST_F(ContentChecks, EachFaultIsNamedWithTableAndLine) {
    struct Case {
        // The file is taken relative to refdata/ unless it starts with ui/. The text replaces the
        // whole file, so most task cases start from GoodTasks and append or edit a row.
        std::string file, text, expected;
    } cases[] = {
        {"task.txt", GoodTasks() + Task(160, "Battle", "Far", 5, "[999-1]"),
         "refdata/task.txt:22: task 160: precondition names missing task 999"},
        {"task.txt", GoodTasks() + Task(160, "Battle", "Far", 5, "[140-11]"),
         "refdata/task.txt:22: task 160: precondition level 11 of task 140 is outside 1..10"},
        {"task.txt", GoodTasks() + Task(160, "Battle", "Far", 5, "[140-1]+[140-2]"),
         "refdata/task.txt:22: task 160 lists task 140 twice"},
        {"task.txt", GoodTasks() + Task(160, "Battle", "Far", 5, "140-1"),
         "refdata/task.txt:22: task 160: precondition piece \"140-1\" is not [TaskId-Level]"},
        {"task.txt",
         GoodTasks() + Task(160, "Battle", "Far", 5, "[161-1]") + Task(161, "Battle", "Later", 5),
         "refdata/task.txt:22: task 160 can never unlock"},
        {"task.txt", GoodTasks() + Task(160, "Home", "Lamp", 1),
         "refdata/task.txt:22: task 160 splits its scene's rows: prices restart after another "
         "scene's rows"},
        {"task.txt", GoodTasks() + Task(160, "Battle", "Far", 0),
         "refdata/task.txt:22: task 160 has MaxLevel below 1"},
        {"task.txt", GoodTasks() + "113\tBattle\tX\n",
         "refdata/task.txt: ParseTable duplicate key, line dropped: "
         "An item with the same key has already been added. name: "
         "task, key: 113, line: 22"},
        {"task.txt",
         [] {
             std::string t = GoodTasks();
             // Hat has a translation in SetUp, so this edit breaks the rule on fixed names and not
             // the one on translations.
             t.replace(t.find("Helmet"), 6, "Hat");
             return t;
         }(),
         "refdata/task.txt:6: fixed task 113 must be named \"Helmet\""},
        {"task.txt",
         [] {
             std::string t = GoodTasks();
             // Replaces ten characters: the id, a tab and Battle. Searching for id and type
             // together finds this row and not another Battle row.
             t.replace(t.find("153\tBattle"), 10, "153\tRank");
             return t;
         }(),
         "refdata/task.txt:20: fixed task 153 must be Battle, is Rank"},
        {"task.txt", GoodTasks() + "160\tBattle\tFar\ticon\ttip\tyes\t0\t5\t0\tNone\n",
         "refdata/task.txt: 表\"RefTask\"：第22行第ChangeScene列数据填写错误: yes"},
        {"task.txt",
         [] {
             // Furniture prices grow fastest: the 25th no longer fits.
             std::string t = GoodTasks();
             std::string more;
             for (int id = 101; id <= 125; ++id) more += Task(id, "Home", "Lamp", 1);
             // The rows go in right behind task 100. Appended at the end, they would be cut off
             // from their scene and trip the split rule as well.
             t.insert(t.find("111\tExercise"), more);
             return t;
         }(),
         "refdata/task.txt:27: task 124: price overflows to infinity at place 25 of its scene (and "
         "the task after it)"},
        {"units.txt", Units(102),
         "refdata/units.txt: the gold cap needs 102 thousands-steps: at least 103 rows "
         "(the last row is never shown)"},
        {"world.txt", "w\nItemId\tSceneCount\n0\t3\n",
         "refdata/world.txt:3: world 0 must have 4 scenes, has 3"},
        {"tipgift.txt", "g\nIndex\tTipGiftType\tDesc\n1\tCash\tGift\n",
         "refdata/tipgift.txt: no GoldProduct gift"},
        {"language.txt",
         "l\nKey\tCN\tDE\tES\tFR\tJA\tKO\tPT\tRU\tZH_TW\nGift\t礼\t\tR\tC\t贈\t선\tP\tП\t禮\n",
         "refdata/language.txt:3: \"Gift\" has no DE text"},
        {"task.txt", std::string("tasks\nTaskId\x80\n"),
         "refdata/task.txt: ParseTable text is not UTF-8 text, no rows loaded, name: task"},
        {"spin.txt", Spin(""), "refdata/spin.txt: no segments: the wheel has nothing to draw"},
        {"spin.txt", Spin("1\tCoin\t60\t3\n2\tCoin\t600\t0\n"),
         "refdata/spin.txt:4: segment 2: Probability 0 must be positive (a segment that is "
         "never drawn has no place on the wheel)"},
        {"spin.txt", Spin("1\tCoin\t60\t-2\n"),
         "refdata/spin.txt:3: segment 1: Probability -2 must be positive (a segment that is "
         "never drawn has no place on the wheel)"},
        {"spin.txt", Spin("1\tCoin\t60\t3\n7\tItem\t1\t1\n"),
         "refdata/spin.txt:4: segment 7 is an Item: there are no items to give"},
        {"spin.txt", Spin("1\tCoin\t0\t3\n"),
         "refdata/spin.txt:3: segment 1: Value 0 must be positive"},
        {"spin.txt", Spin("1\tGold\t60\t3\n"),
         "refdata/spin.txt: 字段名RewardType:填写错误 RewardType枚举不存在Gold这个值, "
         "将返回一个默认值"},
        {"achievement.txt", Achievements(""), "refdata/achievement.txt: no achievements"},
        {"achievement.txt", Achievements("1\tLevels\tNone\t10\tGoal\n1\tTaps\tNone\t5\tGoal\n"),
         "refdata/achievement.txt: ParseTable duplicate key, line dropped: An item with the same "
         "key has already been added. name: achievement, key: 1, line: 4"},
        {"achievement.txt", Achievements("1\tJumps\tNone\t10\tGoal\n"),
         "refdata/achievement.txt:3: achievement 1 has no kind"},
        {"achievement.txt", Achievements("1\tTaps\tNone\t0\tGoal\n"),
         "refdata/achievement.txt:3: achievement 1: Target 0 must be positive"},
        {"achievement.txt", Achievements("1\tAds\tNone\t-3\tGoal\n"),
         "refdata/achievement.txt:3: achievement 1: Target -3 must be positive"},
        {"achievement.txt", Achievements("1\tTaps\tNone\t10\tNo such text\n"),
         "refdata/achievement.txt:3: achievement 1: Name \"No such text\" is no translation key"},
        {"achievement.txt", Achievements("1\tSceneUnlock\tGarden\t1\tGoal\n"),
         "refdata/achievement.txt:3: achievement 1: Scene \"Garden\" is not Home, Exercise, Rank "
         "or "
         "Battle"},
        {"achievement.txt", Achievements("1\tTaps\tRank\t10\tGoal\n"),
         "refdata/achievement.txt:3: achievement 1 is Taps, which takes no scene (\"Rank\")"},
        {"achievement.txt", Achievements("1\tTaps\tNone\t10\tGoal\n2\tTaps\tNone\t10\tGoal\n"),
         "refdata/achievement.txt:4: achievement 2 repeats the goal of an earlier row"},
        {"ui/Win_SpinWindow.json", SpinWindow(1),
         "refdata/spin.txt: 2 segments, but the wheel has 1 places (ui/Win_SpinWindow.json)"},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp once for the test. This call restores the tables
        // that the previous case overwrote.
        SetUp();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        const bool ui = c.file.rfind("ui/", 0) == 0;
        Write(dir_ / ((ui ? "" : "refdata/") + c.file), c.text);
        const std::vector<std::string> problems = Problems();
        // Only membership is asked for, because one edit may cause several problems: the furniture
        // case also repeats ids such as 111 that the table already holds.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.expected), problems.end())
            << c.expected << "\n got first: " << (problems.empty() ? "(none)" : problems[0]);
    }
}

// A small content folder with one asset of each kind, all sound.
class AssetChecks : public ::testing::Test {
  protected:
    void SetUp() override {
        // Assets name their components by type, and an unknown type is a problem, so the types
        // must be registered before a check.
        RegisterGameComponents();
        // Each case starts from the sound folder again.
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(e.path());
        // The picture holds just three letters of text: the check wants the file to exist, not to
        // decode. References leave out the extension, so Atlas/UI/ok means this file.
        Write(dir_ / "Atlas/UI/ok.png", "png");
        // The _comment entry passes although it is neither a sprite nor a list of four numbers. An
        // entry such as ok must name a sprite beside this file and give its four borders.
        Write(dir_ / "Atlas/UI/slices.json", R"({"_comment": "x", "ok": [1, 2, 3, 4]})");
        // The parts refer to each other by name: the layer starts in state W, and state W plays
        // clip W.
        Write(dir_ / "anim/Wobble.json", R"({"parameters": [], "clips": [{"name": "W",
            "length": 1, "loop": true, "curves": []}], "layers": [{"name": "Base",
            "default": "W", "states": [{"name": "W", "clip": "W"}]}]})");
        Write(dir_ / "config/ads.json", R"({"units": {"rewarded": "r"}})");
        Write(dir_ / "ui/Win_A.json", Window("Atlas/UI/ok"));
        Write(dir_ / "Prefab/Particle/Fx.json", Particle("Atlas/UI/ok"));
        Write(dir_ / "Prefab/Other/Moving.json", Moving("anim/Wobble"));
        // Holder nests Moving, which uses the Wobble controller, so the sound folder has a chain
        // of references across three files.
        Write(dir_ / "Prefab/Other/Holder.json", Holder("Prefab/Other/Moving"));
        eng::SetContentRoot(dir_.path());
    }
    void TearDown() override { eng::SetContentRoot(""); }

    // Static, so that its address fits the plain function pointer in Place. The sprite belongs to
    // the first component of the first child, hence the expected position
    // /children/0/components/0/sprite.
    static std::string Window(const std::string& sprite) {
        return R"({"name": "Win_A", "layer": 5, "rect": {"stretch": true}, "children": [
            {"name": "Icon", "components": [{"type": "Image", "sprite": ")" +
               Json(sprite) + R"("}]}]})";
    }
    static std::string Particle(const std::string& sprite) {
        return R"({"name": "Fx", "components": [{"type": "ParticleSystem", "sprite": ")" +
               Json(sprite) + R"("}]})";
    }
    // The Animator sits on the root and not on the child, so a bad path is reported at
    // /components/0/controller.
    static std::string Moving(const std::string& controller) {
        return R"({"name": "Moving", "children": [{"name": "Post"}], "components": [
            {"type": "Animator", "controller": ")" +
               Json(controller) + R"("}]})";
    }
    static std::string Holder(const std::string& prefab) {
        return R"({"name": "Holder", "children": [{"name": "In", "prefab": ")" + Json(prefab) +
               R"("}]})";
    }
    static std::string Json(const std::string& text) {
        std::string out;
        // Backslashes are the only characters in these paths that JSON needs escaped. They are
        // doubled in the file and come back single from the parser, which is how the expected
        // message shows them.
        for (char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out;
    }

    std::vector<std::string> Problems() {
        return ContentCheck::Assets(
            {{"config/ads", [](const std::string& text) -> std::optional<std::string> {
                  // The reader returns a message for text it rejects and nullopt otherwise. It
                  // objects only to a quoted mode, so a lone opening brace gets past it and is
                  // reported by the check itself as invalid JSON.
                  if (text.find("\"mode\"") != std::string::npos) return "bad mode";
                  return std::nullopt;
              }}});
    }
    TempDir dir_;
};

TEST_F(AssetChecks, ASoundFolderPasses) {
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Every kind of path the game refuses, in every field that names an asset:
// each is reported where it stands, with the same rule the loaders apply.
TEST_F(AssetChecks, EveryRefusedPathIsReportedWhereItStands) {
    // The text function builds an asset around a path, at is the position of the field inside the
    // JSON with indexes from 0, and field is the word used when the target does not exist.
    struct Place {
        const char* file;
        std::string (*text)(const std::string&);
        const char* at;
        const char* field;
    } places[] = {
        {"ui/Win_A.json", &Window, "/children/0/components/0/sprite", "sprite"},
        {"Prefab/Particle/Fx.json", &Particle, "/components/0/sprite", "sprite"},
        {"Prefab/Other/Moving.json", &Moving, "/components/0/controller", "controller"},
        {"Prefab/Other/Holder.json", &Holder, "/children/0/prefab", "prefab"},
    };
    const char* refused[] = {"../Atlas/UI/ok",
                             "/etc/passwd",
                             "Atlas\\UI\\ok",
                             "C:/Atlas/ok",
                             "Atlas//UI/ok",
                             "Atlas/./ok",
                             ""};
    for (const Place& p : places) {
        for (const char* path : refused) {
            SetUp();
            Write(dir_ / p.file, p.text(path));
            const std::string want = std::string(p.file) + ": " + p.at + ": refused path \"" +
                                     path + "\" (it must stay inside content/)";
            // An empty controller is left out, so this test expects nothing of that one pair.
            if (std::string(p.field) == "controller" && std::string(path).empty()) continue;
            // Comparing the whole list also shows that a refused path is reported once, without a
            // second message about a missing target.
            EXPECT_EQ(Problems(), std::vector<std::string>{want}) << p.file << " " << path;
        }
        SetUp();
        // This path obeys the path rule but leads nowhere, so the message changes from refused to
        // missing and names the field.
        Write(dir_ / p.file, p.text("Atlas/UI/gone"));
        EXPECT_EQ(Problems(), std::vector<std::string>{std::string(p.file) + ": " + p.at + ": no " +
                                                       p.field + " Atlas/UI/gone"});
    }
}

TEST_F(AssetChecks, EachFaultyAssetIsNamed) {
    struct Case {
        const char* file;
        std::string text;
        // Left empty where only the file name at the front of the message is checked.
        std::string expected;
    } cases[] = {
        {"config/ads.json", "{", "config/ads.json: not valid JSON"},
        {"config/ads.json", R"({"testNetwork": {"mode": "x"}})", "config/ads.json: bad mode"},
        {"ui/UIRoot.json", "[1,", "ui/UIRoot.json: not valid JSON"},
        {"Atlas/UI/slices.json", R"({"ok": [1, 2, 3]})",
         "Atlas/UI/slices.json: /ok: want [left, bottom, right, top]"},
        {"Atlas/UI/slices.json", R"({"gone": [1, 2, 3, 4]})",
         "Atlas/UI/slices.json: /gone: no sprite Atlas/UI/gone"},
        {"Atlas/UI/slices.json", "[]", "Atlas/UI/slices.json: not a JSON object"},
        {"anim/Wobble.json", R"({"layers": 3})", ""},
        {"Prefab/Other/Env.json", R"({"name": "Env", "components": [{"type": "NoSuchThing"}]})",
         ""},
        {"notes/readme.json", "{}", "notes/readme.json: no part of the game reads this asset"},
    };
    for (const Case& c : cases) {
        // This SetUp empties the folder, so a file that a case adds, such as notes/readme.json,
        // cannot disturb the count of the next case.
        SetUp();
        Write(dir_ / c.file, c.text);
        const std::vector<std::string> problems = Problems();
        // An ASSERT and not an EXPECT, because the lines below read problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.file << ": " << c.text << "\n"
                                       << ::testing::PrintToString(problems);
        if (c.expected.empty())
            EXPECT_TRUE(problems[0].starts_with(c.file)) << problems[0];
        else
            EXPECT_EQ(problems[0], c.expected);
    }
}

}  // namespace
