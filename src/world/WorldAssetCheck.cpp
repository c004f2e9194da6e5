/*
 * Compares a world's node tree with what the task table asks of it and collects one text line per
 * mismatch. NamesFromTasks first turns the table into the level count and the object, decoration
 * and state names wanted per scene. Check then walks camera anchors and scene levels by child
 * index and hands each to a Checker, which gathers the lines in problems. A missing node cuts
 * short its own branch, and the walk goes on with the next level or scene. Run loads the two
 * prefabs, calls CheckEnvironment and Check, and puts the file name in front of their lines.
 */
#include "world/WorldAssetCheck.h"

#include <algorithm>
#include <memory>
#include <set>

#include "data/RefTask.h"
#include "data/RefWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "world/CameraFocusPort.h"
#include "world/CowMovePort.h"
#include "world/UpgradeType.h"
#include "world/WorldComponents.h"

namespace {

constexpr const char* kFile = "Prefab/World/World_0.json";
constexpr const char* kEnv = "Prefab/Other/Env";

// Names the tasks give to what the scenes show, besides each scene's default.
struct SceneNames {
    // A count, not an index. It starts at 1, so level 0 is checked even for a scene that no task
    // mentions.
    int levels = 1;                   // scene levels the tasks move to
    std::set<std::string> furniture;  // Home
    std::set<std::string> tools;      // shown one at a time on the character
    std::set<std::string> items;      // decorations
    std::set<std::string> states;     // animation states
};

// The vector index is the UpgradeType value, so entry 2 is Rank. The names filled in first are
// wanted even when no task carries them; the table rows then add to them.
std::vector<SceneNames> NamesFromTasks() {
    const auto IsOneOf = [](int id, std::initializer_list<int> ids) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<SceneNames> scenes(4);
    scenes[1].tools = {"Role0"};
    scenes[1].states = {"Idle"};
    scenes[2].tools = {"idle"};
    scenes[2].states = {"idle"};
    scenes[3].tools = {"default"};
    for (const auto& [id, row] : RefTask::cacheMap) {
        const int scene = static_cast<int>(GetUpgradeType(row->TaskType));
        // Supplementary tasks map to 4, which has no entry here.
        if (scene < 0 || scene > 3) continue;
        SceneNames& s = scenes[scene];
        // SceneLevel counts from 0: a highest SceneLevel of 2 gives 3 levels, 0 to 2.
        s.levels = std::max(s.levels, row->SceneLevel + 1);
        const std::string& name = row->Name;
        switch (row->TaskType) {
            case TaskType::Home:
                s.furniture.insert(name);
                break;
            case TaskType::Exercise:
                // Only these task ids add an equipment name; other Exercise rows just count
                // towards the number of levels.
                if (IsOneOf(id, {113, 115, 124, 133, 136})) s.tools.insert(name);
                break;
            case TaskType::ExerciseSupport:
                if (IsOneOf(id, {119, 123, 127})) s.states.insert(name);
                if (id == 121) s.items.insert(name);
                break;
            case TaskType::Rank:
            case TaskType::RankSupport:
                // One name serves twice: a rank row asks for an object in PlayerList and for an
                // animation state, both called the same.
                s.tools.insert(name);
                s.states.insert(name);
                break;
            case TaskType::Battle:
                if (IsOneOf(id, {148, 149, 151, 153, 155})) s.tools.insert(name);
                break;
            default:
                break;
        }
    }
    return scenes;
}

class Checker {
  public:
    std::vector<std::string> problems;

    // Checks one level object of a scene. Without a Character the rest is skipped, Home's
    // furniture included; without a GetObjectProxy only the two list comparisons are.
    void Level(const eng::Node& level, int scene, const SceneNames& want) {
        const std::string where = level.Path();
        const eng::Node* character = level.Find("Character");
        if (!character) return Add(where + ": no Character");
        const auto* objects = character->GetComponent<GetObjectProxy>();
        if (!objects) Add(where + "/Character: no GetObjectProxy");
        if (!character->GetComponent<ICowMove>()) Add(where + "/Character: no CowMoveProxy");
        if (objects) {
            Names(where + "/Character", "equipment", Named(objects->PlayerList), want.tools);
            Names(where + "/Character", "decoration", Named(objects->ItemList), want.items);
        }
        const auto* anim = character->GetComponentInChildren<eng::Animator>(true);
        // Battle wants no states, so its character may lack a controller. Home wants none either,
        // but needs the controller for the IsMove check below.
        if (!want.states.empty() || scene == 0) {
            if (!anim || !anim->controller()) {
                Add(where + "/Character: no animation controller");
            } else {
                const auto& c = *anim->controller();
                // Only layer 0 counts. A state with no clip, or with a clip of another name, stays
                // out of the set and is reported as missing if a task wants it.
                std::set<std::string> states;
                // The view compares the playing clip's name, so state and clip share it.
                if (!c.layers.empty())
                    for (const auto& st : c.layers[0].states)
                        if (st.clip >= 0 && c.clips[st.clip].name == st.name)
                            states.insert(st.name);
                Names(where + "/Character", "animation state (with its clip)", states, want.states);
                if (scene == 0) {
                    // The result is an index into parameters, negative when there is no such name,
                    // so it is tested before it is used.
                    const int p = c.FindParameter("IsMove");
                    if (p < 0 || c.parameters[p].type != eng::AnimParamType::Bool)
                        Add(where + "/Character: no bool parameter \"IsMove\"");
                }
            }
        }
        if (scene == 0) {
            if (!level.Find("WanderPointRoot")) Add(where + ": no WanderPointRoot");
            const eng::Node* root = level.Find("FurnitureRoot");
            if (!root) return Add(where + ": no FurnitureRoot");
            std::set<std::string> have;
            // Only direct children of FurnitureRoot count; a piece nested deeper is reported as
            // missing.
            for (const auto& c : root->children()) have.insert(c->name());
            Names(where + "/FurnitureRoot", "furniture", have, want.furniture);
        }
    }

    // The camera takes anchors by index: child l of a scene's anchors is the
    // anchor of level l, and its child 0 the centre drags pan and orbit.
    void Anchors(const eng::Node& anchors, const std::string& scene, int levels) {
        // With levels = 2, children 0 and 1 must exist; further children are ignored. A missing
        // anchor skips its centre check, but the later levels are still looked at.
        for (int l = 0; l < levels; ++l) {
            const std::string which = scene + " level " + std::to_string(l);
            const eng::Node* pos = anchors.GetChild(l);
            if (!pos) {
                Add(anchors.Path() + ": no camera anchor \"Level" + std::to_string(l) + "\" for " +
                    which + " (child " + std::to_string(l) + ")");
                continue;
            }
            const eng::Node* centre = pos->GetChild(0);
            if (!centre)
                Add(pos->Path() + ": no scene centre \"Center\" for " + which + " (child 0)");
            else if (!centre->GetComponent<CameraPosProxy>())
                Add(centre->Path() + ": no CameraPosProxy on the scene centre of " + which);
        }
    }

    // Compares one way only: with have {Idle, Run} and want {Idle, Jump}, just Jump is reported.
    // An empty want reports nothing.
    void Names(const std::string& where, const char* what, const std::set<std::string>& have,
               const std::set<std::string>& want) {
        for (const std::string& n : want)
            if (!have.count(n)) Add(where + ": no " + what + " \"" + n + "\"");
    }

    // Empty handles are skipped, so a list entry without a node shows up only as a missing name,
    // and only if that name is wanted.
    static std::set<std::string> Named(const std::vector<eng::Handle<eng::Node>>& list) {
        std::set<std::string> out;
        for (const auto& h : list)
            if (h) out.insert(h->name());
        return out;
    }

    void Add(std::string p) { problems.push_back(std::move(p)); }
};

}  // namespace

std::vector<std::string> WorldAssetCheck::Check(const eng::Node& world) {
    Checker ck;
    const RefWorld* row = RefWorld::cacheMap.find(0) ? RefWorld::cacheMap.find(0)->get() : nullptr;
    // The name arrays hold four entries, so a SceneCount of 6 is cut to 4. With no world row 0,
    // all four scenes are checked.
    const int sceneCount = std::min(row ? row->SceneCount : 4, 4);
    const std::vector<SceneNames> names = NamesFromTasks();
    const char* sceneNames[] = {"Home", "Exercise", "Rank", "Battle"};

    const eng::Node* cameras = world.Find("CameraPosRoot");
    const eng::Node* scenes = world.Find("Scene");
    if (!cameras) ck.Add(world.name() + ": no CameraPosRoot");
    if (!scenes) ck.Add(world.name() + ": no Scene");
    // A missing CameraPosRoot or Scene was reported once above; the loop then passes over that
    // half silently and still checks the other.
    for (int i = 0; i < sceneCount; ++i) {
        const SceneNames& want = names[i];
        const std::string scene = sceneNames[i];
        if (const eng::Node* anchors = cameras ? cameras->GetChild(i) : nullptr)
            ck.Anchors(*anchors, scene, want.levels);
        else if (cameras)
            ck.Add(cameras->Path() + ": no camera anchors \"" + scene + "\" for the " + scene +
                   " scene (child " + std::to_string(i) + ")");
        const eng::Node* object = scenes ? scenes->GetChild(i) : nullptr;
        if (!object) {
            if (scenes)
                ck.Add(scenes->Path() + ": no " + scene + " scene (child " + std::to_string(i) +
                       ")");
            continue;
        }
        // The rank stage keeps one level object and moves the cow between stands.
        const int levelObjects = i == 2 ? 1 : want.levels;
        for (int l = 0; l < levelObjects; ++l) {
            if (const eng::Node* level = object->GetChild(l))
                ck.Level(*level, i, want);
            else
                ck.Add(object->Path() + ": " + scene + " has no level " + std::to_string(l));
        }
        // Rank levels are stands under the one level object, so the stands must cover the level
        // count: a highest SceneLevel of 4 needs 5 children, and 4 would be reported.
        if (i == 2) {
            const eng::Node* stands = object->Find("M3_0/CharacterPos");
            if (!stands)
                ck.Add(object->Path() + ": no M3_0/CharacterPos");
            else if (stands->childCount() < want.levels)
                ck.Add(stands->Path() + ": " + std::to_string(stands->childCount()) +
                       " stands, the rank tasks use " + std::to_string(want.levels));
        }
    }
    return ck.problems;
}

// Gives at most one line, because the Camera component can only be looked for once its node is
// found.
std::vector<std::string> WorldAssetCheck::CheckEnvironment(const eng::Node& env) {
    const eng::Node* camera = env.Find(kMainCameraName);
    if (!camera) return {env.name() + ": no \"" + kMainCameraName + "\""};
    if (!camera->GetComponent<eng::Camera>())
        return {camera->Path() + ": no Camera on \"" + kMainCameraName + "\""};
    return {};
}

std::vector<std::string> WorldAssetCheck::Run() {
    // The content check runs without the game around it.
    std::unique_ptr<eng::Engine> own;
    // An engine that already exists is used as it is. Otherwise this one lives until Run returns,
    // which outlasts every use of the templates; the result holds only strings.
    if (!eng::Engine::TryGet()) own = std::make_unique<eng::Engine>();
    eng::RegisterEngineComponents();
    std::vector<std::string> out;
    const eng::Node* env = eng::Prefabs::Get().Template(kEnv);
    if (!env)
        out.push_back(std::string(kEnv) + ".json: cannot be loaded");
    else
        for (std::string& p : CheckEnvironment(*env))
            out.push_back(std::string(kEnv) + ".json: " + p);
    const eng::Node* world = eng::Prefabs::Get().Template("Prefab/World/World_0");
    if (!world) {
        // Lines already collected for the environment are still returned.
        out.push_back(std::string(kFile) + ": cannot be loaded");
        return out;
    }
    for (std::string& p : Check(*world)) out.push_back(std::string(kFile) + ": " + p);
    return out;
}
