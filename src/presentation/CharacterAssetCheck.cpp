/*
 * Walks a node tree and collects a message for each piece the character components would look up
 * in vain. Run fetches the world prefab and Check walks it with a Checker, whose Node method hands
 * each live component to the test for its type. The tests only read the tree and append to one
 * shared list, so a problem in one component does not hide those of the next. Within a test, a
 * missing base piece such as a controller ends the steps that depend on it.
 */
#include "presentation/CharacterAssetCheck.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "presentation/AniEventProxy.h"
#include "presentation/CharShowProxy.h"
#include "presentation/CowMoveProxy.h"
#include "presentation/CowShowProxy.h"
#include "presentation/DollProxy.h"
#include "presentation/Eyes.h"
#include "presentation/HoldProxy.h"
#include "presentation/SweatProxy.h"
#include "world/WorldComponents.h"

namespace {

constexpr const char* kFile = "Prefab/World/World_0.json";

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

class Checker {
  public:
    std::vector<std::string> problems;

    // An exact repeat is dropped and the order of discovery kept: two curves of one clip on the
    // same missing path give one line.
    void Add(std::string p) {
        if (std::find(problems.begin(), problems.end(), p) == problems.end())
            problems.push_back(std::move(p));
    }

    // Depth first, a node before its children. Whether a node is active is not asked, so
    // characters that start hidden are checked too.
    void Node(const eng::Node& n) {
        for (const auto& c : n.components()) {
            if (!c->IsAlive()) continue;
            if (auto* a = dynamic_cast<const eng::Animator*>(c.get())) Clips(n, *a);
            if (auto* m = dynamic_cast<const CowMoveProxy*>(c.get())) Mover(n, *m);
            if (auto* e = dynamic_cast<const Eyes*>(c.get())) EyesOf(n, *e);
            if (auto* s = dynamic_cast<const CharShowProxy*>(c.get())) Looks(n, *s);
            if (auto* s = dynamic_cast<const CowShowProxy*>(c.get())) Opponents(n, *s);
            if (dynamic_cast<const SweatProxy*>(c.get()) && !n.GetComponent<eng::ParticleSystem>())
                Add(n.Path() + ": SweatProxy has no ParticleSystem beside it");
            if (dynamic_cast<const DollProxy*>(c.get()) && !n.GetComponent<eng::Animator>())
                Add(n.Path() + ": DollProxy has no animation controller beside it");
            if (auto* h = dynamic_cast<const HoldProxy*>(c.get()); h && !h->target.Get())
                Add(n.Path() + ": HoldProxy holds nothing (no target)");
        }
        for (const auto& child : n.children()) Node(*child);
    }

  private:
    // Every node a clip animates exists under the animator; every event it
    // fires has a receiver that knows it.
    void Clips(const eng::Node& n, const eng::Animator& a) {
        const auto& c = a.controller();
        if (!c) return Add(n.Path() + ": Animator has no controller");
        const bool receiver = n.GetComponent<AniEventProxy>() != nullptr;
        for (const eng::AnimClip& clip : c->clips) {
            // An empty path names no child to find, so it is skipped. The other paths are looked
            // up from the animator's node.
            for (const eng::AnimCurve& curve : clip.curves)
                if (!curve.path.empty() && !n.Find(curve.path))
                    Add(n.Path() + ": clip " + Quote(clip.name) + " of " + c->name + " animates " +
                        Quote(curve.path) + ", which is not there");
            for (const eng::AnimEvent& e : clip.events) {
                // An event gives at most one message: an unknown name is reported as such, and
                // only a known one goes on to the question of a receiver. The receiver has to sit
                // on the animator's own node.
                const bool known =
                    std::find(std::begin(AniEventProxy::kEvents), std::end(AniEventProxy::kEvents),
                              e.method) != std::end(AniEventProxy::kEvents);
                if (!known)
                    Add(n.Path() + ": clip " + Quote(clip.name) + " of " + c->name + " fires " +
                        Quote(e.method) + ", which no component handles");
                else if (!receiver)
                    Add(n.Path() + ": clip " + Quote(clip.name) + " of " + c->name + " fires " +
                        Quote(e.method) + " but there is no AniEventProxy to hear it");
            }
        }
    }

    // True when at least one clip of the controller carries the event, whether or not a state
    // plays that clip.
    static bool Fires(const eng::AnimatorController& c, const char* method) {
        for (const auto& clip : c.clips)
            for (const auto& e : clip.events)
                if (e.method == method) return true;
        return false;
    }

    // Conditions refer to parameters by index, so the name is turned into one first. A parameter
    // that is declared but drives no transition does not count as used.
    static bool UsesParam(const eng::AnimatorController& c, const std::string& name) {
        const int p = c.FindParameter(name);
        for (const auto& layer : c.layers)
            for (const auto& t : layer.transitions)
                for (const auto& cond : t.conditions)
                    if (cond.param == p) return true;
        return false;
    }

    // Checks a mover against the animators on its direct children, the same ones
    // CowMoveProxy::CollectAnimators picks up. Triggers and event receivers are required of each
    // controller, while the walk and attack events are judged over all of them together.
    void Mover(const eng::Node& n, const CowMoveProxy& m) {
        // What the mover finds on its direct children when it wakes.
        std::vector<const eng::Animator*> animators;
        for (const auto& child : n.children())
            if (auto* a = child->GetComponent<eng::Animator>()) animators.push_back(a);
        if (animators.empty())
            return Add(n.Path() + ": CowMoveProxy has no child with an animation controller");
        bool walks = false, attacks = false, chained = false;
        for (const eng::Animator* a : animators) {
            const auto& c = a->controller();
            // Skipped without a message here: Clips reports the missing controller when the walk
            // reaches that child.
            if (!c) continue;
            // The mover picks the number at random as it plays, so a gap in the series would only
            // show now and then. That is why each number is looked up.
            for (int i = 1; i <= CowMoveProxy::ACTION_COUNT; ++i)
                Trigger(*a, "Action" + std::to_string(i));
            for (int i = 1; i <= CowMoveProxy::ATTACK_COUNT; ++i)
                Trigger(*a, "Attack" + std::to_string(i));
            // Collected with "or" across the children: one child whose clips fire the event is
            // enough.
            walks |= Fires(*c, "StartWalk");
            chained |= Fires(*c, "AttackOver");
            for (int i = 1; i <= CowMoveProxy::ATTACK_COUNT; ++i)
                attacks |= UsesParam(*c, "Attack" + std::to_string(i));
            // HookEvents subscribes through the AniEventProxy of each direct child, so without one
            // on this node these events never reach the mover.
            if ((Fires(*c, "StartWalk") || Fires(*c, "StartRotato") || Fires(*c, "AttackOver")) &&
                !a->node()->GetComponent<AniEventProxy>())
                Add(a->node()->Path() +
                    ": no AniEventProxy to pass the clips' events to the mover");
        }
        // The two kinds of mover need different events. One that can move needs "StartWalk"; one
        // that stands needs "AttackOver", which makes it trigger its next attack, but only if some
        // transition uses an attack trigger. A standing character that merely declares those
        // triggers passes.
        if (m.CanMove && !walks)
            Add(n.Path() + ": a wandering character's clips never fire \"StartWalk\"");
        if (!m.CanMove && attacks && !chained)
            Add(n.Path() + ": the attack clips never fire \"AttackOver\"");
    }

    // The type counts as well as the name: a bool called "Attack1" is reported just like a missing
    // one. The caller must have made sure that the animator has a controller.
    void Trigger(const eng::Animator& a, const std::string& name) {
        const auto& c = *a.controller();
        const int p = c.FindParameter(name);
        if (p < 0 || c.parameters[p].type != eng::AnimParamType::Trigger)
            Add(a.node()->Path() + ": controller " + c.name + " has no trigger " + Quote(name));
    }

    // The controller and the eye nodes are tested independently, so an Eyes without an "eyes"
    // child gives three lines: one for the controller and one for each eye.
    void EyesOf(const eng::Node& n, const Eyes&) {
        const eng::Node* eyes = n.Find("eyes");
        const eng::Animator* a = eyes ? eyes->GetComponent<eng::Animator>() : nullptr;
        if (!a || !a->controller()) {
            Add(n.Path() + ": Eyes has no child \"eyes\" with an animation controller");
        } else {
            const auto& c = *a->controller();
            const int p = c.FindParameter(Eyes::IDLE_NUM);
            if (p < 0 || c.parameters[p].type != eng::AnimParamType::Int)
                Add(eyes->Path() + ": controller " + c.name + " has no int parameter \"idleNum\"");
        }
        for (const char* path : {"eyes/eye/eyeL", "eyes/eye/eyeR"})
            if (!n.Find(path)) Add(n.Path() + ": Eyes has no " + Quote(path));
    }

    // CharShowProxy skips an empty link silently when it shows its pieces, so a missing one is
    // made visible here. Going through EachField covers a new link as soon as it is added there.
    void Looks(const eng::Node& n, const CharShowProxy& s) {
        CharShowProxy::EachField([&](const char* key, NodeLink CharShowProxy::*m) {
            if (!(s.*m).Get()) Add(n.Path() + ": CharShowProxy has no " + key);
        });
    }

    // Compares the opponents in the PlayerList of the parent's GetObjectProxy with the list of the
    // CowShowProxy. The match is by node name, not by identity, so a renamed node counts as
    // missing. Empty entries are ignored on both sides, and without that parent component there is
    // nothing to compare.
    void Opponents(const eng::Node& n, const CowShowProxy& s) {
        std::set<std::string> listed;
        for (const NodeLink& l : s.showCowList)
            if (l.Get()) listed.insert(l.Get()->name());
        const eng::Node* character = n.parent();
        const auto* objects = character ? character->GetComponent<GetObjectProxy>() : nullptr;
        if (!objects) return;
        for (const auto& h : objects->PlayerList)
            if (h && !listed.count(h->name()))
                Add(n.Path() + ": CowShowProxy does not list the opponent " + Quote(h->name()));
    }
};

}  // namespace

std::vector<std::string> CharacterAssetCheck::Check(const eng::Node& world) {
    Checker ck;
    ck.Node(world);
    return ck.problems;
}

std::vector<std::string> CharacterAssetCheck::Run() {
    // An engine is created only when none is running, and it lives until the return so that the
    // template can be read throughout the check.
    std::unique_ptr<eng::Engine> own;
    if (!eng::Engine::TryGet()) own = std::make_unique<eng::Engine>();
    const eng::Node* world = eng::Prefabs::Get().Template("Prefab/World/World_0");
    // A failed load returns a line of its own, since an empty list would read as an asset without
    // problems.
    if (!world) return {std::string(kFile) + ": cannot be loaded"};
    std::vector<std::string> out;
    for (std::string& p : Check(*world)) out.push_back(std::string(kFile) + ": " + p);
    return out;
}
