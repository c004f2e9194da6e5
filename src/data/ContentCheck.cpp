/*
 * Checks the content folder in two separate passes and hands back the problems found as data, so
 * one run can report many of them. The table pass loads the start-up tables first, because its
 * later checks read the row caches which that load fills. Those checks append to one shared list
 * and take line numbers from a second read of the table's text. The asset pass walks the folder
 * for JSON files, picks a check from each asset's path and collects one text line per problem. It
 * uses the current engine's prefab cache, or creates an engine for the duration of the call.
 */
#include "data/ContentCheck.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "core/Format.h"
#include "core/ToolMgr.h"
#include "data/LocalAssetMgr.h"
#include "data/RefAchievement.h"
#include "data/RefDataMgr.h"
#include "data/RefLanguage.h"
#include "data/RefSpin.h"
#include "data/RefTask.h"
#include "data/RefTipGift.h"
#include "data/RefUnits.h"
#include "data/RefWorld.h"
#include "data/TaskPrice.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Content.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

std::string ContentProblem::ToString() const {
    std::string out = "refdata/" + table + ".txt";
    if (line > 0) out += ":" + std::to_string(line);
    return out + ": " + reason;
}

namespace {

// Groups task types that share one list, and so one run of prices and unlocks. None marks a type
// outside these groups, and CheckTasks also uses it for "no scene seen yet".
enum class Scene { Home, Exercise, Rank, Battle, None };

// Support types join the scene they support, so their rows take places in the same list as the
// main type. A type not listed here gives None, which CheckTasks reports and then keeps out of the
// scene lists.
Scene SceneOf(TaskType t) {
    switch (t) {
        case TaskType::Home:
            return Scene::Home;
        case TaskType::Exercise:
        case TaskType::ExerciseSupport:
            return Scene::Exercise;
        case TaskType::Rank:
        case TaskType::RankSupport:
            return Scene::Rank;
        case TaskType::Battle:
            return Scene::Battle;
        default:
            return Scene::None;
    }
}

// File line of every row key, numbered as the parser numbers lines.
std::map<std::string, int> KeyLines(const std::string& table) {
    std::map<std::string, int> lines;
    std::unique_ptr<TextAsset> text = LocalAssetMgr::ReadText("refdata/" + table);
    if (!text) return lines;
    int n = 0;
    size_t start = 0;
    const std::string& s = text->text;
    // The bound includes s.size() so that a last line without a newline is still taken. Empty
    // lines do not raise n, just as in LoadTableByText: in "a\n\nb\nc" the row "c" gets number 3
    // although it is the fourth line of the file.
    while (start <= s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        if (end > start) {
            ++n;
            const std::string line = s.substr(start, end - start);
            if (n >= 3) lines.emplace(line.substr(0, line.find('\t')), n);
        }
        start = end + 1;
    }
    return lines;
}

// Holds the problem list while the checks run. Apart from that list it has no state of its own:
// rows come from the static cacheMap of each row class, so LoadAndCollectLog has to run before the
// other methods.
class Checker {
  public:
    std::vector<ContentProblem> problems;

    void Add(std::string table, int line, std::string reason) {
        problems.push_back({std::move(table), line, std::move(reason)});
    }

    // Turns the loader's log into problems. It goes through the captured entries in order and
    // remembers the table named by the last "LoadTable:<...> start ..." line, so an error counts
    // for the table whose load began most recently. The regex must therefore stay in step with the
    // text logged by BaseRefDataMgr::LoadGeneric.
    void LoadAndCollectLog() {
        eng::ScopedLogCapture log;
        RefDataMgr::Instance().InitBasic();
        std::string table = "";
        for (const auto& e : log->entries) {
            static const std::regex start("LoadTable:<(.*)> start \\.\\.\\.");
            std::smatch m;
            if (e.level == eng::LogLevel::Info && std::regex_match(e.message, m, start))
                table = m[1];
            if (e.level == eng::LogLevel::Error) Add(table.empty() ? "?" : table, 0, e.message);
        }
    }

    // Ids must run 0, 1, 2 and so on in table order. The expected id follows the row count and not
    // the last id, so after a gap the later rows are reported too: ids 0, 1, 3, 4 give "3 should
    // be 2" and "4 should be 3".
    void CheckUnits() {
        const auto lines = KeyLines("units");
        int expect = 0;
        for (const auto& [id, row] : RefUnits::cacheMap) {
            const int line = Line(lines, std::to_string(id));
            if (id != expect)
                Add("units", line,
                    "UnitsID " + std::to_string(id) + " should be " + std::to_string(expect));
            if (row->Part.empty()) Add("units", line, "empty suffix");
            ++expect;
        }
        // Widening 0.99f gives a slightly different double than writing 0.99 would, so the cast
        // matters if this cap is to equal one computed from the float.
        const double cap = std::numeric_limits<double>::max() * static_cast<double>(0.99f);
        int steps = 0;
        // Counts how often the cap can be divided by 1000 before it drops below 1000. From about
        // 1.78e308 that takes 102 steps and leaves about 178, so GetUnit(102) must give a suffix
        // and the message asks for at least 103 rows.
        for (double v = cap; v >= 1000.0; v /= 1000.0) ++steps;
        if (ToolMgr::Instance().GetUnit(steps).empty())
            Add("units", 0,
                "the gold cap needs " + std::to_string(steps) + " thousands-steps: at least " +
                    std::to_string(steps + 1) + " rows (the last row is never shown)");
    }

    // Only world 0 is looked at. The find result is a pointer to the owning unique_ptr, so it is
    // tested before get() is called, and a missing row is reported without reading its scene
    // count.
    void CheckWorld() {
        const RefWorld* w =
            RefWorld::cacheMap.find(0) ? RefWorld::cacheMap.find(0)->get() : nullptr;
        if (!w)
            Add("world", 0, "world 0 is missing");
        else if (w->SceneCount != 4)
            Add("world", Line(KeyLines("world"), "0"),
                "world 0 must have 4 scenes, has " + std::to_string(w->SceneCount));
    }

    void CheckTipGifts() {
        bool cash = false, product = false;
        const auto lines = KeyLines("tipgift");
        for (const auto& [id, row] : RefTipGift::cacheMap) {
            cash = cash || row->TipGiftType == TipGiftType::Cash;
            product = product || row->TipGiftType == TipGiftType::GoldProduct;
            if (row->Desc.empty() || !RefLanguage::cacheMap.contains(row->Desc))
                Add("tipgift", Line(lines, std::to_string(id)),
                    "Desc \"" + row->Desc + "\" is no translation key");
        }
        if (!cash) Add("tipgift", 0, "no Cash gift");
        if (!product) Add("tipgift", 0, "no GoldProduct gift");
    }

    // An empty table ends the check at once, since the segment rules would have nothing to test.
    // Otherwise each row is checked alone, and the number of rows is then compared with the places
    // in the window asset.
    void CheckSpin() {
        const auto lines = KeyLines("spin");
        if (RefSpin::cacheMap.empty()) {
            Add("spin", 0, "no segments: the wheel has nothing to draw");
            return;
        }
        for (const auto& [id, row] : RefSpin::cacheMap) {
            const int line = Line(lines, std::to_string(id));
            const std::string name = "segment " + std::to_string(id);
            if (row->Probability <= 0)
                Add("spin", line,
                    name + ": Probability " + std::to_string(row->Probability) +
                        " must be positive (a segment that is never drawn has no place on the "
                        "wheel)");
            // The value is tested only for rewards that are not items, so an Item row gets one
            // problem about its type and none about its amount.
            if (row->RewardType == RewardType::Item)
                Add("spin", line, name + " is an Item: there are no items to give");
            else if (row->Value <= 0)
                Add("spin", line,
                    name + ": Value " + std::to_string(row->Value) + " must be positive");
        }
        // A row past the wheel's last segment could be drawn but never shown.
        if (const int slots = WheelSlots(); slots >= 0 && int(RefSpin::cacheMap.size()) > slots)
            Add("spin", 0,
                std::to_string(RefSpin::cacheMap.size()) + " segments, but the wheel has " +
                    std::to_string(slots) + " places (ui/Win_SpinWindow.json)");
    }

    // Children of the wheel node in the window asset; -1 when there is no such asset.
    static int WheelSlots() {
        // Follows the node names Root, BG and spinBg down through "children". The result -1 makes
        // CheckSpin skip the comparison, while 0 means the asset is there but is not readable JSON
        // or lacks a node on the way; in that case any segment is one too many.
        std::unique_ptr<TextAsset> text = LocalAssetMgr::ReadText("ui/Win_SpinWindow");
        if (!text) return -1;
        // With exceptions switched off, bad JSON yields a discarded value. It is no object, so the
        // first step of the walk finds no child and the function returns 0.
        const nlohmann::json root = nlohmann::json::parse(text->text, nullptr, false);
        const nlohmann::json* n = &root;
        for (const char* name : {"Root", "BG", "spinBg"}) {
            const nlohmann::json* next = nullptr;
            if (n->is_object() && n->contains("children") && (*n)["children"].is_array())
                for (const auto& c : (*n)["children"])
                    if (c.is_object() && c.value("name", "") == name) next = &c;
            if (!next) return 0;
            n = next;
        }
        return n->contains("children") && (*n)["children"].is_array() ? int((*n)["children"].size())
                                                                      : 0;
    }

    // Checks each row alone and then its goal against the goals of earlier rows, so the first row
    // with a goal passes and later ones with the same goal are reported.
    void CheckAchievements() {
        const auto lines = KeyLines("achievement");
        if (RefAchievement::cacheMap.empty()) {
            Add("achievement", 0, "no achievements");
            return;
        }
        static const std::set<std::string> scenes = {"Home", "Exercise", "Rank", "Battle"};
        std::set<std::string> goals;
        for (const auto& [id, row] : RefAchievement::cacheMap) {
            const int line = Line(lines, std::to_string(id));
            const std::string name = "achievement " + std::to_string(id);
            if (row->Kind == AchievementKind::None) Add("achievement", line, name + " has no kind");
            // Written as a negated comparison so that a NaN target fails as well; "Target <= 0"
            // would let it through.
            if (!(row->Target > 0))
                Add("achievement", line,
                    name + ": Target " + Format::Text(row->Target) + " must be positive");
            if (row->HasScene() && !scenes.count(row->Scene))
                Add("achievement", line,
                    name + ": Scene \"" + row->Scene + "\" is not Home, Exercise, Rank or Battle");
            // A kind without a scene may leave the cell empty or write "None". Other text there
            // has no effect on the goal and is reported.
            if (!row->HasScene() && row->Scene != "None" && !row->Scene.empty())
                Add("achievement", line,
                    name + " is " + EnumName(row->Kind) + ", which takes no scene (\"" +
                        row->Scene + "\")");
            if (row->Name.empty() || !RefLanguage::cacheMap.contains(row->Name))
                Add("achievement", line,
                    name + ": Name \"" + row->Name + "\" is no translation key");
            // Two rows with one goal would be reached together: one is dead weight.
            const std::string goal = EnumName(row->Kind) + "/" +
                                     (row->HasScene() ? row->Scene : "") + "/" +
                                     Format::Text(row->Target);
            // The scene enters the goal only for kinds that use one, so two rows of such a
            // sceneless kind with equal targets collide even if their Scene cells differ.
            if (!goals.insert(goal).second)
                Add("achievement", line, name + " repeats the goal of an earlier row");
        }
    }

    // Each translation must contain the numbered placeholders of its key, in whatever order. A key
    // such as "{0} of {1}" asks for both "{0}" and "{1}" in each column. Placeholders that occur
    // only in the translation are not reported.
    void CheckLanguage() {
        const auto lines = KeyLines("language");
        static const std::regex placeholder("\\{[0-9]+\\}");
        for (const auto& [key, row] : RefLanguage::cacheMap) {
            const int line = Line(lines, key);
            // A set, so a placeholder used twice in the key is looked for, and reported, once per
            // column.
            std::set<std::string> wanted;
            for (auto it = std::sregex_iterator(key.begin(), key.end(), placeholder);
                 it != std::sregex_iterator(); ++it)
                wanted.insert(it->str());
            const std::pair<const char*, const std::string*> cells[] = {
                {"CN", &row->CN}, {"ZH_TW", &row->ZH_TW}, {"DE", &row->DE},
                {"ES", &row->ES}, {"FR", &row->FR},       {"JA", &row->JA},
                {"KO", &row->KO}, {"PT", &row->PT},       {"RU", &row->RU},
            };
            for (const auto& [column, text] : cells) {
                // An empty cell would lack every placeholder too, so it is reported once and its
                // placeholder test is skipped.
                if (text->empty()) {
                    Add("language", line, "\"" + key + "\" has no " + column + " text");
                    continue;
                }
                for (const std::string& p : wanted)
                    if (text->find(p) == std::string::npos)
                        Add("language", line, "\"" + key + "\" " + column + " text lacks " + p);
            }
        }
    }

    // Works in stages that build on each other: single rows and the scene lists first, then prices
    // by place in a list, then preconditions, then a simulated unlocking that needs both the lists
    // and the parsed preconditions. The fixed ids come last and use the same lists.
    void CheckTasks() {
        const auto lines = KeyLines("task");
        auto lineOf = [&](int id) { return Line(lines, std::to_string(id)); };
        if (RefTask::cacheMap.empty()) {
            Add("task", 0, "no tasks");
            return;
        }
        // Lists per scene in table order; each scene one contiguous run.
        std::map<Scene, std::vector<const RefTask*>> lists;
        // Scenes whose run of rows has ended. With rows Home, Exercise, Home, the Exercise row
        // closes Home, so the third row is reported. Further Home rows directly after it stay
        // silent, because the scene no longer changes.
        std::set<Scene> closed;
        Scene previous = Scene::None;
        for (const auto& [id, t] : RefTask::cacheMap) {
            const Scene s = SceneOf(t->TaskType);
            if (s == Scene::None) {
                Add("task", lineOf(id),
                    "task " + std::to_string(id) + " has no scene (type " + EnumName(t->TaskType) +
                        ")");
                // A row without a scene leaves `previous` alone, so it does not split the run of
                // the scene around it.
                continue;
            }
            if (s != previous) {
                if (closed.count(s))
                    Add("task", lineOf(id),
                        "task " + std::to_string(id) +
                            " splits its scene's rows: prices restart after another scene's rows");
                if (previous != Scene::None) closed.insert(previous);
                previous = s;
            }
            // A row that splits its scene is still added, so the later stages see the full list
            // and do not report follow-up faults for its absence.
            lists[s].push_back(t.get());
            if (t->Name.empty())
                Add("task", lineOf(id), "task " + std::to_string(id) + " has no Name");
            if (t->IconName.empty())
                Add("task", lineOf(id), "task " + std::to_string(id) + " has no IconName");
            if (t->TipName.empty())
                Add("task", lineOf(id), "task " + std::to_string(id) + " has no TipName");
            if (t->MaxLevel < 1)
                Add("task", lineOf(id), "task " + std::to_string(id) + " has MaxLevel below 1");
            if (t->SceneLevel < 0)
                Add("task", lineOf(id),
                    "task " + std::to_string(id) + " has a negative SceneLevel");
            // The negated comparison catches negative numbers and NaN, and isfinite catches
            // positive infinity, which is not below zero.
            if (!(t->CameraOffset >= 0.0f) || !std::isfinite(t->CameraOffset))
                Add("task", lineOf(id), "task " + std::to_string(id) + " has a bad CameraOffset");
            // With no language rows loaded at all, each name would count as untranslated, so the
            // test is skipped then. Empty names have been reported above.
            for (const std::string* text : {&t->Name, &t->TipName})
                if (!text->empty() && !RefLanguage::cacheMap.empty() &&
                    !RefLanguage::cacheMap.contains(*text))
                    Add("task", lineOf(id),
                        "\"" + *text + "\" of task " + std::to_string(id) + " has no translation");
        }
        // Indexing creates an empty list for a scene with no rows, so the four scenes are present
        // in `lists` from here on.
        for (Scene s : {Scene::Home, Scene::Exercise, Scene::Rank, Scene::Battle})
            if (lists[s].empty()) Add("task", 0, "a scene has no tasks");
        // Prices grow with the place in the scene: too long a list overflows them.
        for (auto& [scene, list] : lists)
            for (size_t i = 0; i < list.size(); ++i) {
                // The index counts from 0 while the message counts from 1. In a list of 10 tasks a
                // problem at i = 7 gives after = 2 and reads "at place 8 of its scene (and 2 tasks
                // after it)".
                const auto why = TaskPriceOf(list[i]->TaskType, static_cast<int>(i)).Problem();
                if (!why) continue;
                const size_t after = list.size() - i - 1;
                Add("task", lineOf(list[i]->TaskId),
                    "task " + std::to_string(list[i]->TaskId) + ": " + *why + " at place " +
                        std::to_string(i + 1) + " of its scene" +
                        (after == 0   ? ""
                         : after == 1 ? " (and the task after it)"
                                      : " (and " + std::to_string(after) + " tasks after it)"));
                // One line per scene is enough, since the places after this one are counted in its
                // text.
                break;
            }

        // Preconditions.
        std::map<int, std::vector<std::pair<int, int>>> conditions;
        static const std::regex piece("\\[([0-9]+)-([0-9]+)\\]");
        for (const auto& [id, t] : RefTask::cacheMap) {
            // "None" is the one way to say a task has no precondition. An empty cell goes on to
            // the loop, yields one empty piece and is reported.
            if (t->Precondition == "None") continue;
            std::set<int> seen;
            size_t start = 0;
            // Cuts the cell at each '+' and tests the pieces in turn: "[12-5]+[13-2]" asks for
            // task 12 at level 5 and task 13 at level 2. The loop ends after the piece that has no
            // '+' behind it, so a trailing '+' leaves an empty piece that is reported.
            while (true) {
                const size_t plus = t->Precondition.find('+', start);
                const std::string p = t->Precondition.substr(
                    start, plus == std::string::npos ? std::string::npos : plus - start);
                std::smatch m;
                if (!std::regex_match(p, m, piece)) {
                    Add("task", lineOf(id),
                        "task " + std::to_string(id) + ": precondition piece \"" + p +
                            "\" is not [TaskId-Level]");
                } else {
                    const int other = std::stoi(m[1]);
                    const std::optional<int> level = Format::ParseInt(m[2].str());
                    const auto* row = RefTask::cacheMap.find(other);
                    // The order of these tests matters: the row must exist before its MaxLevel is
                    // read, and a piece gets only the first problem that applies. The level may be
                    // at most the MaxLevel of the task it names, which is what lets the unlock
                    // stage ignore levels.
                    if (!row)
                        Add("task", lineOf(id),
                            "task " + std::to_string(id) + ": precondition names missing task " +
                                m[1].str());
                    else if (!level || *level < 1 || *level > (*row)->MaxLevel)
                        Add("task", lineOf(id),
                            "task " + std::to_string(id) + ": precondition level " + m[2].str() +
                                " of task " + m[1].str() + " is outside 1.." +
                                std::to_string((*row)->MaxLevel));
                    else if (other == id)
                        Add("task", lineOf(id), "task " + std::to_string(id) + " requires itself");
                    else if (!seen.insert(other).second)
                        Add("task", lineOf(id),
                            "task " + std::to_string(id) + " lists task " + m[1].str() + " twice");
                    else
                        conditions[id].push_back({other, *level});
                }
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
        }

        // Every task must be reachable: its predecessor unlocks and every
        // precondition task unlocks (levels are capped, checked above).
        std::set<int> unlocked;
        bool grew = true;
        // Repeats passes over the scene lists until one adds nothing. Within a list the walk stops
        // at the first task that cannot unlock yet, as those behind it need it, and a later pass
        // resumes there once another scene has supplied the missing task. Tasks that wait for each
        // other in a circle never get in. The loop ends because `unlocked` only grows.
        while (grew) {
            grew = false;
            for (auto& [scene, list] : lists)
                for (size_t i = 0; i < list.size(); ++i) {
                    const int id = list[i]->TaskId;
                    if (unlocked.count(id)) continue;
                    if (i > 0 && !unlocked.count(list[i - 1]->TaskId)) break;
                    bool ok = true;
                    for (auto [other, level] : conditions[id]) ok = ok && unlocked.count(other);
                    if (!ok) break;
                    unlocked.insert(id);
                    grew = true;
                }
        }
        // Rows without a scene are in no list and so never unlock here; they are left out because
        // their missing scene has been reported.
        for (const auto& [id, t] : RefTask::cacheMap)
            if (SceneOf(t->TaskType) != Scene::None && !unlocked.count(id))
                Add("task", lineOf(id), "task " + std::to_string(id) + " can never unlock");

        CheckFixedIds(lists, lineOf);
    }

    // `lists` must hold the rows in table order, since the places of the first tasks are read from
    // it. `lineOf` is the caller's lookup, passed in so that the table text is not read again.
    template <class LineOf>
    void CheckFixedIds(std::map<Scene, std::vector<const RefTask*>>& lists, LineOf lineOf) {
        // A null name accepts any name. A missing row ends the check for that id, while an
        // existing row can be reported for both its type and its name.
        auto want = [&](int id, TaskType type, const char* name) {
            const auto* row = RefTask::cacheMap.find(id);
            if (!row) {
                Add("task", 0, "fixed task " + std::to_string(id) + " is missing");
                return;
            }
            const RefTask& t = **row;
            if (t.TaskType != type)
                Add("task", lineOf(id),
                    "fixed task " + std::to_string(id) + " must be " + EnumName(type) + ", is " +
                        EnumName(t.TaskType));
            if (name && t.Name != name)
                Add("task", lineOf(id),
                    "fixed task " + std::to_string(id) + " must be named \"" + name + "\"");
        };
        want(100, TaskType::Home, nullptr);
        want(111, TaskType::Exercise, nullptr);
        want(112, TaskType::ExerciseSupport, nullptr);
        want(113, TaskType::Exercise, "Helmet");
        want(115, TaskType::Exercise, "Hand pads");
        want(124, TaskType::Exercise, "Foot pads");
        want(133, TaskType::Exercise, "Shoulder pads");
        want(136, TaskType::Exercise, "Armor");
        want(117, TaskType::Exercise, nullptr);
        for (int id : {119, 121, 123, 127}) want(id, TaskType::ExerciseSupport, nullptr);
        for (int id : {148, 149, 151, 153, 155}) want(id, TaskType::Battle, nullptr);
        // The tutorial buys these first.
        auto first = [&](Scene s, size_t index, int id) {
            // A list too short to have this place counts as a mismatch, so the size is tested
            // before indexing. If the task is missing altogether, lineOf gives 0 and the problem
            // stands for the table.
            auto& l = lists[s];
            if (l.size() <= index || l[index]->TaskId != id)
                Add("task", lineOf(id),
                    "task " + std::to_string(id) + " must be number " + std::to_string(index + 1) +
                        " of its scene");
        };
        first(Scene::Home, 0, 100);
        first(Scene::Exercise, 0, 111);
        first(Scene::Exercise, 1, 112);
    }

  private:
    // Returns 0 for a key that is not in the table text, which ToString prints as a problem
    // without a line.
    static int Line(const std::map<std::string, int>& lines, const std::string& key) {
        auto it = lines.find(key);
        return it == lines.end() ? 0 : it->second;
    }
};

}  // namespace

// The load comes first because the checks after it read the caches it fills. The others do not
// depend on one another; their order only sets the order of the problems.
std::vector<ContentProblem> ContentCheck::Run() {
    Checker c;
    c.LoadAndCollectLog();
    c.CheckUnits();
    c.CheckWorld();
    c.CheckTasks();
    c.CheckTipGifts();
    c.CheckSpin();
    c.CheckAchievements();
    c.CheckLanguage();
    return c.problems;
}

namespace {

namespace fs = std::filesystem;

// JSON pointer text of a child of `at`.
std::string Child(const std::string& at, const std::string& key) {
    // Escapes as JSON pointers require: '~' becomes "~0" and '/' becomes "~1". Going character by
    // character keeps the new '~' from being escaped again, so "a/b~c" turns into "a~1b~0c".
    std::string escaped;
    for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return at + "/" + escaped;
}

// Checks one asset at a time through File and gathers the lines in `problems`. The list is also
// read along the way: Prefab compares its size to see whether the path check found something.
class AssetChecker {
  public:
    std::vector<std::string> problems;

    // Needs valid JSON before anything else, then chooses one check by asset path. A reader given
    // for exactly this asset comes before the folder rules, so it replaces the built-in check. A
    // path that matches none of them is a problem in itself.
    void File(const std::string& asset, const std::string& text,
              const std::map<std::string, ContentCheck::AssetReader>& readers) {
        const std::string file = asset + ".json";
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            problems.push_back(file + ": not valid JSON");
            return;
        }
        if (auto reader = readers.find(asset); reader != readers.end()) {
            if (auto why = reader->second(text)) problems.push_back(file + ": " + *why);
        } else if (asset.starts_with("Atlas/") && asset.ends_with("/slices")) {
            // Cuts off "/slices", 7 characters, so "Atlas/Main/slices" gives the pack "Atlas/Main"
            // that the sprite names are appended to.
            Slices(file, asset.substr(0, asset.size() - 7), doc);
        } else if (asset.starts_with("anim/")) {
            std::string why;
            if (!eng::AnimatorController::FromJson(doc, asset, why))
                problems.push_back(file + ": " + why);
        } else if (asset.starts_with("ui/") || asset.starts_with("Prefab/")) {
            Prefab(file, asset, doc);
        } else {
            problems.push_back(file + ": no part of the game reads this asset");
        }
    }

  private:
    void Add(const std::string& file, const std::string& at, const std::string& why) {
        problems.push_back(file + ": " + (at.empty() ? "" : at + ": ") + why);
    }

    // The rule the sprite store applies to slices.json, and the sprites it names.
    void Slices(const std::string& file, const std::string& pack, const nlohmann::json& doc) {
        if (!doc.is_object()) {
            Add(file, "", "not a JSON object");
            return;
        }
        for (const auto& [key, v] : doc.items()) {
            // Keys that begin with an underscore are not taken as sprites. The empty test comes
            // first so that key[0] exists.
            if (!key.empty() && key[0] == '_') continue;
            if (!v.is_array() || v.size() != 4 ||
                !std::all_of(v.begin(), v.end(), [](const auto& n) { return n.is_number(); }))
                Add(file, Child("", key), "want [left, bottom, right, top]");
            else if (!SpriteExists(pack + "/" + key))
                Add(file, Child("", key), "no sprite " + pack + "/" + key);
        }
    }

    // Checks paths first and runs the loader only when they gave no problem for this asset. Loader
    // errors are read from the captured log, because Template itself returns just success or
    // failure.
    void Prefab(const std::string& file, const std::string& asset, const nlohmann::json& doc) {
        const size_t before = problems.size();
        Paths(file, doc, "");
        // The paths' own lines say more than the loader's first error would.
        if (problems.size() != before) return;
        eng::ScopedLogCapture log;
        eng::PrefabStatus status = eng::PrefabStatus::Ok;
        if (eng::Prefabs::Get().Template(asset, &status)) return;
        // A fault met in a prefab this one uses is that prefab's line.
        bool told = false;
        for (const auto& e : log->entries) {
            if (e.level != eng::LogLevel::Error) continue;
            // Set even for an error that belongs to a nested prefab. The fallback line below is
            // then held back, since that prefab has its own turn in the folder walk; it is used
            // only when loading failed without an error in the log.
            told = true;
            if (e.message.starts_with(file + ": ")) problems.push_back(e.message);
        }
        if (!told) Add(file, "", "cannot be loaded");
    }

    // Every field naming another asset, wherever in the tree it sits.
    void Paths(const std::string& file, const nlohmann::json& j, const std::string& at) {
        if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i) Paths(file, j[i], at + "/" + std::to_string(i));
            return;
        }
        if (!j.is_object()) return;
        for (const auto& [key, v] : j.items()) {
            const std::string here = Child(at, key);
            // One of these keys with a value that is not a string is walked like other nodes, so
            // paths inside it are still found.
            if (v.is_string() && (key == "sprite" || key == "prefab" || key == "controller")) {
                const std::string path = v.get<std::string>();
                // An empty controller means none; the others always name something.
                if (key == "controller" && path.empty()) continue;
                // The path rule is tested before the file lookup, so a refused path is never
                // searched for and gets one problem only.
                if (!eng::IsSafeAssetPath(path))
                    Add(file, here, "refused path \"" + path + "\" (it must stay inside content/)");
                else if (key == "sprite" ? !SpriteExists(path)
                                         : LocalAssetMgr::FindFile(path, {".json"}).empty())
                    Add(file, here, "no " + key + " " + path);
                continue;
            }
            Paths(file, v, here);
        }
    }

    // The build turns the source tree's drawings into the pictures the game loads.
    static bool SpriteExists(const std::string& path) {
        return !LocalAssetMgr::FindFile(path, {".png", ".svg"}).empty();
    }
};

}  // namespace

std::vector<std::string> ContentCheck::Assets(const std::map<std::string, AssetReader>& readers) {
    // The prefab cache is the current engine's.
    std::unique_ptr<eng::Engine> own;
    // An engine that already exists is used as it is. One created here lives until the function
    // returns, so the prefab checks below have it for their whole run.
    if (!eng::Engine::TryGet()) own = std::make_unique<eng::Engine>();
    AssetChecker c;
    const fs::path root = LocalAssetMgr::ContentDir();
    std::vector<std::string> assets;
    std::error_code ec;
    // Errors arrive in `ec` both from opening the folder and from each step. A failed step ends
    // the walk, which is why `ec` is tested again after the loop.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::string rel = it->path().lexically_relative(root).generic_string();
        // Drops ".json", 5 characters: "ui/Win_SpinWindow.json" becomes "ui/Win_SpinWindow", the
        // form used for reader keys and folder rules. generic_string gives forward slashes on
        // every platform, which those rules rely on.
        assets.push_back(rel.substr(0, rel.size() - 5));
    }
    // A partly read folder would give an incomplete result, so this one line is returned and no
    // asset is checked.
    if (ec) return {"content folder " + root.string() + " cannot be read: " + ec.message()};
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(assets.begin(), assets.end());
    for (const std::string& asset : assets) {
        std::ifstream in(root / (asset + ".json"), std::ios::binary);
        if (!in.is_open()) {
            c.problems.push_back(asset + ".json: cannot be read");
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        c.File(asset, text.str(), readers);
    }
    return c.problems;
}
