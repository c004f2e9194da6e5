#include "engine/assets/Prefab.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetValues.h"
#include "engine/assets/Content.h"
#include "engine/assets/PrefabLinks.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace eng {

using json = nlohmann::json;

namespace {

// The root is depth 0, so nodes may sit up to 64 levels below it; this bounds the recursion in
// Fill.
constexpr int kMaxDepth = 64;    // nodes inside nodes within one file
// Counts the files being read at once, the outermost included. Text given to LoadFromText is not
// counted.
constexpr int kMaxNesting = 16;  // prefabs inside prefabs
// This type has a "rect" block of its own, both when reading and when writing, instead of an entry
// in "components".
constexpr const char* kRectType = "RectTransform";

// JSON pointer segment (RFC 6901), with control characters made visible so
// that an error stays on one line.
std::string Segment(std::string_view key) {
    // The key "a/b~c" becomes "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            out += '?';
        else
            out += c;
    }
    return out;
}

// Works on the finished line, since messages can carry type names, paths or exception texts that
// Segment never saw.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return s;
}

Result<std::string> DefaultSource(std::string_view path) {
    return ReadContentText(path, ".json");
}

}  // namespace

// State of one top-level load: where the first error happened.
struct PrefabLoader::Build {
    std::string file, path, message;  // the error, when failed
    std::string via;                  // outer files that referenced the failing one
    PrefabStatus status = PrefabStatus::Ok;
    int nesting = 0;

    // The result is false in both cases, so that callers can write "return Fail(...)".
    bool Fail(const std::string& f, const std::string& p, std::string m,
              PrefabStatus s = PrefabStatus::Invalid) {
        if (status != PrefabStatus::Ok) return false;  // keep the first, innermost error
        file = f;
        path = p;
        message = std::move(m);
        status = s;
        return false;
    }
    // An error reads like "ui/Win.json: /children/0/layer: expected a whole number from 0 to 31";
    // an empty path, the document itself, shows as "/".
    std::string Line() const {
        std::string line = file + ": " + (path.empty() ? "/" : path) + ": " + message;
        if (!via.empty()) line += " (" + via + ")";
        return OneLine(line);
    }
};

namespace {

// A component whose links wait until the tree is complete, with its place in the JSON for the
// error. The tree owns the component.
struct Linked {
    PrefabLinked* component;
    std::string path;
};

// Reads one node object into `node` (already attached to its parent, so that
// field readers see the hierarchy).
class NodeReader {
  public:
    // Keeps references to b and file, so both must outlive the reader. When nested returns null,
    // it must have recorded the error itself, because Make adds none.
    NodeReader(PrefabLoader::Build& b, const std::string& file,
               std::function<const Node*(std::string_view, const std::string&)> nested)
        : b_(b), file_(file), nested_(std::move(nested)) {}

    std::unique_ptr<Node> Root(const json& j) {
        std::unique_ptr<Node> root;
        if (!Make(j, "", root)) return nullptr;
        if (!Fill(*root, j, "", 0)) return nullptr;
        // Links come last because a component may name a node further down the file: one under
        // /children/0 can point at a body under /children/3. Components copied from a nested
        // prefab are not in this list; they were resolved against their own root when that
        // template loaded.
        for (auto& l : links_) {
            std::string why;
            if (!l.component->ResolvePrefabLinks(*root, why)) return Fail(l.path, why), nullptr;
        }
        return root;
    }

  private:
    bool Fail(const std::string& path, std::string why) { return b_.Fail(file_, path, why); }

    // A new node, or a copy of the nested prefab it names.
    bool Make(const json& j, const std::string& p, std::unique_ptr<Node>& out) {
        if (!j.is_object()) return Fail(p, "expected a node object");
        auto it = j.find("prefab");
        if (it == j.end()) {
            out = std::make_unique<Node>("GameObject");
            return true;
        }
        if (!it->is_string()) return Fail(p + "/prefab", "expected a prefab path");
        const std::string ref = it->get<std::string>();
        const Node* t = nested_(ref, p + "/prefab");
        if (!t) return false;
        // A copy, so that what Fill changes next doesn't reach the cached template.
        out = t->Clone();
        return true;
    }

    // Lays the keys over what the node already has. On a copied prefab, absent keys keep the
    // copy's values, while components and children are added to the existing ones.
    bool Fill(Node& node, const json& j, const std::string& p, int depth) {
        if (depth > kMaxDepth) return Fail(p, "nodes nested too deep");
        for (auto& item : j.items()) {
            const std::string& key = item.key();
            static const char* kKeys[] = {"name", "active",     "layer",    "transform",
                                          "rect", "components", "children", "prefab"};
            // A misspelt key fails the load instead of being silently ignored.
            if (std::none_of(std::begin(kKeys), std::end(kKeys),
                             [&](const char* k) { return key == k; }))
                return Fail(p + "/" + Segment(key), "unknown field");
        }
        if (j.contains("transform") && j.contains("rect"))
            return Fail(p + "/rect", "a node has a transform or a rect, not both");
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) return Fail(p + "/name", "expected a string");
            node.SetName(it->get<std::string>());
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) return Fail(p + "/active", "expected true or false");
            node.SetActive(it->get<bool>());
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // The type test comes first, so 2.0 is refused. Unsigned values too large for long
            // long turn negative in the conversion and fail the range test too. The range fits the
            // 32-bit layer masks used by ray tests.
            if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31)
                return Fail(p + "/layer", "expected a whole number from 0 to 31");
            node.SetLayer(static_cast<int>(it->get<long long>()));
        }
        if (auto it = j.find("transform"); it != j.end() && !Transform(node, *it, p + "/transform"))
            return false;
        if (auto it = j.find("rect"); it != j.end() && !Rect(node, *it, p + "/rect")) return false;
        if (auto it = j.find("components"); it != j.end()) {
            const std::string cp = p + "/components";
            if (!it->is_array()) return Fail(cp, "expected an array");
            for (size_t i = 0; i < it->size(); ++i)
                if (!Component(node, (*it)[i], cp + "/" + std::to_string(i))) return false;
        }
        if (auto it = j.find("children"); it != j.end()) {
            const std::string cp = p + "/children";
            if (!it->is_array()) return Fail(cp, "expected an array");
            for (size_t i = 0; i < it->size(); ++i) {
                const std::string chp = cp + "/" + std::to_string(i);
                std::unique_ptr<Node> child;
                if (!Make((*it)[i], chp, child)) return false;
                // Ownership moves to the parent here, so the raw pointer is what Fill continues
                // with.
                Node* raw = node.AddChild(std::move(child), false);
                if (!Fill(*raw, (*it)[i], chp, depth + 1)) return false;
            }
        }
        return true;
    }

    bool Transform(Node& node, const json& t, const std::string& p) {
        if (!t.is_object()) return Fail(p, "expected an object");
        for (auto& [key, value] : t.items()) {
            glm::vec3 v;
            std::string why;
            const std::string kp = p + "/" + Segment(key);
            if (key != "position" && key != "rotation" && key != "scale")
                return Fail(kp, "unknown field (position, rotation, scale)");
            // A failure may leave earlier keys applied, which does no harm because the whole tree
            // is then dropped.
            if (!ReadVector<3>(value, v, why, kMaxAssetCoordinate)) return Fail(kp, why);
            if (key == "position")
                node.SetLocalPosition(v);
            else if (key == "rotation")
                node.SetLocalEulerAngles(v);
            else
                node.SetLocalScale(v);
        }
        return true;
    }

    // The rect block is the RectTransform's own stored fields.
    bool Rect(Node& node, const json& r, const std::string& p) {
        if (!r.is_object()) return Fail(p, "expected an object");
        const auto* info = ComponentRegistry::Get().Find(kRectType);
        if (!info) return Fail(p, "no RectTransform reader registered");
        eng::Component* rect = nullptr;
        // A copied prefab may bring its own RectTransform; the block then changes that one instead
        // of adding a second.
        for (auto& c : node.components())
            if (c->IsAlive() && c->TypeName() == kRectType) rect = c.get();
        if (!rect) rect = node.AddComponent(info->make());
        if (!rect) return Fail(p, "RectTransform could not be added");
        // Nothing is skipped here, as the block carries no "type" key.
        return Fields(*info, *rect, r, p, nullptr);
    }

    bool Component(Node& node, const json& c, const std::string& p) {
        if (!c.is_object()) return Fail(p, "expected a component object");
        auto t = c.find("type");
        if (t == c.end()) return Fail(p + "/type", "missing");
        if (!t->is_string()) return Fail(p + "/type", "expected a type name");
        const std::string type = t->get<std::string>();
        const auto* info = ComponentRegistry::Get().Find(type);
        if (!info) return Fail(p + "/type", "unknown component type \"" + type + "\"");
        std::unique_ptr<eng::Component> made;
        // Caught here rather than in Parse, so that the error can name the component's path.
        try {
            made = info->make();
        } catch (const std::exception& e) {
            return Fail(p + "/type", std::string("cannot create: ") + e.what());
        }
        if (!made) return Fail(p + "/type", "cannot create \"" + type + "\"");
        // Added before its fields are read, so that readers can reach the node through the
        // component.
        eng::Component* comp = node.AddComponent(std::move(made));
        if (!comp) return Fail(p + "/type", "\"" + type + "\" could not be added");
        if (!Fields(*info, *comp, c, p, "type")) return false;
        // Collected for Root, which resolves them once the last child is in place.
        if (auto* l = dynamic_cast<PrefabLinked*>(comp)) links_.push_back({l, p});
        return true;
    }

    bool Fields(const ComponentRegistry::TypeInfo& info, eng::Component& comp, const json& obj,
                const std::string& p, const char* skip) {
        // This json type keeps its keys sorted, so fields are applied in alphabetical order, not
        // in file order. A reader must not count on another field having been set before it.
        for (auto& [key, value] : obj.items()) {
            if (skip && key == skip) continue;
            const std::string kp = p + "/" + Segment(key);
            // Handled for every type here, so a registered field called "enabled" would never be
            // read.
            if (key == "enabled") {
                if (!value.is_boolean()) return Fail(kp, "expected true or false");
                comp.SetEnabled(value.get<bool>());
                continue;
            }
            auto f = info.fields.find(key);
            // A field that can be written but has no reader counts as unknown.
            if (f == info.fields.end() || !f->second.read)
                return Fail(kp, "unknown field of " + info.name);
            std::string why;
            bool ok = false;
            try {
                ok = f->second.read(comp, value, why);
            } catch (const std::exception& e) {
                why = e.what();
            }
            if (!ok) return Fail(kp, why.empty() ? "bad value" : why);
        }
        return true;
    }

    PrefabLoader::Build& b_;
    const std::string& file_;
    std::function<const Node*(std::string_view, const std::string&)> nested_;
    std::vector<Linked> links_;
};

}  // namespace

// An empty source means the content folder.
PrefabLoader::PrefabLoader(PrefabSource source)
    : source_(source ? std::move(source) : PrefabSource(DefaultSource)) {}

PrefabLoader::~PrefabLoader() = default;

std::unique_ptr<Node> PrefabLoader::Parse(std::string_view text, const std::string& file,
                                          Build& b) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        b.Fail(file, "", "not valid JSON (at byte " + std::to_string(e.byte) + ")");
        return nullptr;
    } catch (const std::exception&) {
        b.Fail(file, "", "not valid JSON");
        return nullptr;
    }
    // The callback holds b and file by reference, which is fine because the reader ends with this
    // call.
    NodeReader reader(b, file, [this, &b, &file](std::string_view ref, const std::string& at) {
        const Node* t = TemplateInternal(ref, b, file, at);
        if (!t && b.status != PrefabStatus::Ok) {
            // The line is the innermost file's; name each reference that led there.
            if (!(b.file == file && b.path == at)) {
                if (!b.via.empty()) b.via += ", ";
                b.via += "from " + file + ": " + at;
            }
            // NotFound is kept for the prefab that was asked for. A missing nested one makes the
            // outer file invalid, so Report logs it.
            if (b.status == PrefabStatus::NotFound) b.status = PrefabStatus::Invalid;
        }
        return t;
    });
    try {
        return reader.Root(doc);
    } catch (const std::exception& e) {
        // Readers are not supposed to throw; a bad one must still not take the game down.
        b.Fail(file, "", std::string("load failed: ") + e.what());
        return nullptr;
    }
}

const Node* PrefabLoader::TemplateInternal(std::string_view path, Build& b, const std::string& from,
                                           const std::string& at) {
    // Only complete trees get in here, so a prefab that failed is read again at the next request.
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    const std::string file = std::string(path) + ".json";
    if (!IsSafeAssetPath(path)) {
        // A top-level request has no referring file, so the error goes under the prefab's own
        // name.
        b.Fail(from.empty() ? file : from, at, "refused path \"" + std::string(path) + "\"",
               PrefabStatus::Refused);
        return nullptr;
    }
    // loading_ holds the paths being read right now. They are not in the cache yet, so without
    // this test a prefab that leads back to itself would recurse: a naming b and b naming a gives
    // "prefab cycle a -> b -> a".
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        std::string chain;
        for (auto& l : loading_) chain += l + " -> ";
        b.Fail(from, at, "prefab cycle " + chain + std::string(path));
        return nullptr;
    }
    if (b.nesting >= kMaxNesting) {
        b.Fail(from, at, "prefabs nested too deep");
        return nullptr;
    }
    const Result<std::string> text = source_(path);
    if (!text) {
        b.Fail(file, "", text.error(), PrefabStatus::NotFound);
        return nullptr;
    }
    // Parse turns exceptions from the JSON parser and the field readers into a null tree, so the
    // two steps after it also undo these when a load fails.
    loading_.emplace_back(path);
    ++b.nesting;
    auto tree = Parse(*text, file, b);
    --b.nesting;
    loading_.pop_back();
    if (!tree) return nullptr;
    // Taken before the move; the node itself stays where it is when the map takes ownership.
    const Node* raw = tree.get();
    templates_.emplace(std::string(path), std::move(tree));
    return raw;
}

namespace {
void Report(const PrefabLoader::Build& b, PrefabStatus* status) {
    if (status) *status = b.status;
    if (b.status == PrefabStatus::Ok) return;
    // Silent only for a caller that passed a status to look at; otherwise a missing prefab is
    // logged as well.
    if (b.status == PrefabStatus::NotFound && status) return;  // the caller reports it
    Log::Error(b.Line());
}
}  // namespace

// The node returned belongs to the cache. Clone it before changing it or putting it in a scene, as
// Instantiate does.
const Node* PrefabLoader::Template(std::string_view path, PrefabStatus* status) {
    Build b;
    const Node* t = TemplateInternal(path, b, "", "");
    Report(b, status);
    return t;
}

bool PrefabLoader::Forget(std::string_view path) {
    const auto it = templates_.find(path);
    if (it == templates_.end()) return false;
    templates_.erase(it);
    return true;
}

std::unique_ptr<Node> PrefabLoader::Instantiate(std::string_view path, PrefabStatus* status) {
    const Node* t = Template(path, status);
    return t ? t->Clone() : nullptr;
}

// The label stands in for the file name in errors. The result is not cached, but prefabs it names
// go through this loader's source and cache.
std::unique_ptr<Node> PrefabLoader::LoadFromText(std::string_view text, std::string_view label,
                                                 PrefabStatus* status) {
    Build b;
    const std::string file(label);
    auto tree = Parse(text, file, b);
    // Makes sure a null tree never comes with an Ok status.
    if (!tree && b.status == PrefabStatus::Ok) b.Fail(file, "", "load failed");
    Report(b, status);
    return tree;
}

// ------------------------------------------------------------------ writing

json PrefabLoader::ToJson(const Node& n) {
    // Values equal to a new node's defaults are left out. Copies of nested prefabs are written in
    // full, without a "prefab" key.
    json j = json::object();
    j["name"] = n.name();
    if (!n.activeSelf()) j["active"] = false;
    if (n.layer() != 0) j["layer"] = n.layer();
    json comps = json::array();
    json rect;
    bool hasRect = false;
    for (auto& c : n.components()) {
        if (!c->IsAlive()) continue;
        const auto* info = ComponentRegistry::Get().Find(c->TypeName());
        // Types without a registry entry are dropped, since Component would refuse them on
        // loading.
        if (!info) continue;
        json cj = json::object();
        const bool isRect = c->TypeName() == kRectType;
        // Rect passes every key to Fields, where a "type" would count as an unknown field.
        if (!isRect) cj["type"] = std::string(c->TypeName());
        if (!c->enabled()) cj["enabled"] = false;
        for (auto& [key, field] : info->fields)
            if (field.write) cj[key] = field.write(*c);
        if (isRect) {
            rect = std::move(cj);
            hasRect = true;
        } else {
            comps.push_back(std::move(cj));
        }
    }
    // A node gets one block or the other, because Fill refuses both together.
    if (hasRect) {
        j["rect"] = std::move(rect);
    } else {
        json t = json::object();
        if (n.localPosition() != glm::vec3(0.0f)) t["position"] = WriteVector<3>(n.localPosition());
        // glm takes w first, so this is the identity rotation.
        if (n.localRotation() != glm::quat(1, 0, 0, 0))
            t["rotation"] = WriteVector<3>(n.localEulerAngles());
        if (n.localScale() != glm::vec3(1.0f)) t["scale"] = WriteVector<3>(n.localScale());
        if (!t.empty()) j["transform"] = std::move(t);
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    if (n.childCount() > 0) {
        json ch = json::array();
        for (auto& c : n.children())
            if (c->IsAlive()) ch.push_back(ToJson(*c));
        j["children"] = std::move(ch);
    }
    return j;
}

// ------------------------------------------------------------------ access

namespace {
// Gives the shared loader a type of its own under which the engine can find it.
struct PrefabCache {
    PrefabLoader loader;
};
}  // namespace

PrefabLoader& Prefabs::Get() {
    Engine& e = Engine::Get();
    // Created on first use and kept by the engine, so the cached templates belong to that engine.
    if (auto* c = e.Find<PrefabCache>()) return c->loader;
    return e.Emplace<PrefabCache>().loader;
}

std::unique_ptr<Node> LoadPrefabFromText(std::string_view text, std::string_view label) {
    // A text that names another prefab fails with this message. The loader ends with the call,
    // while the tree belongs to the caller.
    PrefabLoader loader([](std::string_view) -> Result<std::string> {
        return Status::Fail("nested prefabs are not available here");
    });
    return loader.LoadFromText(text, label);
}

}  // namespace eng
