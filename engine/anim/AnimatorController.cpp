/*
 * Builds a controller from JSON in one pass and evaluates animation curves. Load checks a cache
 * keyed by path, then reads and parses the text and hands it to FromJson, which reads parameters,
 * clips and layers in that order because layers refer to the other two by index. Names are
 * resolved to indices here, so a finished controller holds positions in its own vectors. The
 * readers share one error string and return false on the first problem, which drops the half-built
 * controller.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetValues.h"
#include "engine/assets/Content.h"

namespace eng {

using nlohmann::json;

// Finds the two keys around the time and blends between them. With keys at 0 and 2 whose x values
// are 0 and 10, time 0.5 gives f = 0.25 and x = 2.5. A curve without keys yields zero.
glm::vec3 AnimCurve::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    // These two exits also protect the search below: past them the time lies strictly between the
    // first and last key, so both the found key and the one before it exist.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Picks the first key strictly later than the time. When keys share a time the last of them
    // becomes the left one: with keys at 0, 1, 1 and 2, sampling at 1 returns the second key at 1,
    // which makes an instant jump.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *it;
    const AnimKey& a = *(it - 1);
    // An on/off value holds until the next key's time is reached, so no in-between value ever gets
    // compared with the 0.5 threshold.
    if (property == AnimProperty::Active) return a.value;
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    // Rotations are blended per Euler component too, so going from 350 to 10 passes through 180
    // and not through 0.
    return a.value + (b.value - a.value) * f;
}

// Linear search by exact name. The loader relies on -1 both to reject unknown names and to detect
// duplicates before a state is added.
int AnimLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Conditions store the index returned here, so the order of the parameters must not change once
// layers have been read.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Small strict reader: every failure names the JSON path it happened at, and
// unknown keys are errors so that typos in content surface at load time.
struct Reader {
    // Refers to the caller's string, so the reader must not outlive it.
    std::string& error;

    // Always returns false, so a caller can report and leave in one statement. The document root
    // has an empty path and is shown as "/".
    bool Fail(const std::string& path, const std::string& why) {
        error = (path.empty() ? "/" : path) + ": " + why;
        return false;
    }
    // Checks the type and the allowed keys, but not that a key is present. Callers test contains()
    // before indexing, because operator[] on a const json object with an absent key is undefined
    // behaviour.
    bool Object(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
        if (!j.is_object()) return Fail(path, "expected an object");
        for (auto& item : j.items()) {
            const std::string& k = item.key();
            if (std::none_of(keys.begin(), keys.end(), [&](const char* a) { return k == a; }))
                return Fail(path + "/" + k, "unknown field");
        }
        return true;
    }
    bool String(const json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Fail(path, "expected a string");
        out = j.get<std::string>();
        return true;
    }
    bool Number(const json& j, const std::string& path, float& out) {
        std::string why;
        // ReadNumber supplies the reason, and the JSON path is added here so that number errors
        // look like the others.
        return ReadNumber(j, out, why, kMaxAssetCoordinate) ? true : Fail(path, why);
    }
    bool Bool(const json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Fail(path, "expected true or false");
        out = j.get<bool>();
        return true;
    }
    bool Array(const json& j, const std::string& path) {
        return j.is_array() ? true : Fail(path, "expected an array");
    }
};

// Fills the clip in place and may leave it partly filled on failure, so the caller has to discard
// it then. The length is read before the events because their times are checked against it.
bool ReadClip(Reader& r, const json& j, const std::string& path, AnimClip& clip) {
    if (!r.Object(j, path, {"name", "length", "loop", "curves", "events"})) return false;
    if (!j.contains("name")) return r.Fail(path + "/name", "missing");
    if (!r.String(j["name"], path + "/name", clip.name)) return false;
    if (!j.contains("length")) return r.Fail(path + "/length", "missing");
    if (!r.Number(j["length"], path + "/length", clip.length)) return false;
    // Zero is accepted; such a clip can then only hold events at time 0.
    if (clip.length < 0.0f) return r.Fail(path + "/length", "negative length");
    if (j.contains("loop") && !r.Bool(j["loop"], path + "/loop", clip.loop)) return false;
    if (j.contains("curves")) {
        const json& cs = j["curves"];
        const std::string cp = path + "/curves";
        if (!r.Array(cs, cp)) return false;
        for (size_t i = 0; i < cs.size(); ++i) {
            const std::string p = cp + "/" + std::to_string(i);
            const json& c = cs[i];
            if (!r.Object(c, p, {"path", "property", "keys"})) return false;
            AnimCurve curve;
            if (c.contains("path") && !r.String(c["path"], p + "/path", curve.path)) return false;
            std::string prop;
            if (!c.contains("property")) return r.Fail(p + "/property", "missing");
            if (!r.String(c["property"], p + "/property", prop)) return false;
            // Built once, on the first curve read, and shared by later calls.
            static const std::map<std::string, AnimProperty> kProps = {
                {"position", AnimProperty::Position},
                {"rotation", AnimProperty::Rotation},
                {"scale", AnimProperty::Scale},
                {"active", AnimProperty::Active}};
            auto it = kProps.find(prop);
            if (it == kProps.end())
                return r.Fail(p + "/property", "unknown property \"" + prop +
                                                   "\" (position, rotation, scale, active)");
            curve.property = it->second;
            // Counts the time as well as the values: an active key looks like [1.5, 1], a position
            // key like [1.5, 0, 2, 0].
            const size_t width = curve.property == AnimProperty::Active ? 2 : 4;
            if (!c.contains("keys")) return r.Fail(p + "/keys", "missing");
            const json& ks = c["keys"];
            if (!r.Array(ks, p + "/keys")) return false;
            // Rejecting an empty list means a loaded curve never falls back to the zero value in
            // Sample.
            if (ks.empty()) return r.Fail(p + "/keys", "no keys");
            for (size_t k = 0; k < ks.size(); ++k) {
                const std::string kp = p + "/keys/" + std::to_string(k);
                if (!ks[k].is_array() || ks[k].size() != width)
                    return r.Fail(
                        kp, width == 2 ? "expected [time, 0 or 1]" : "expected [time, x, y, z]");
                AnimKey key;
                if (!r.Number(ks[k][0], kp + "/0", key.time)) return false;
                // Element d goes to component d - 1, since element 0 is the time. An active key
                // writes x only and leaves y and z at 0.
                for (size_t d = 1; d < width; ++d)
                    if (!r.Number(ks[k][d], kp + "/" + std::to_string(d), key.value[int(d - 1)]))
                        return false;
                // Sample's binary search needs ascending times. Equal times pass on purpose of the
                // strict comparison, so two keys at one time can describe a jump.
                if (!curve.keys.empty() && key.time < curve.keys.back().time)
                    return r.Fail(kp + "/0", "keys out of time order");
                curve.keys.push_back(key);
            }
            clip.curves.push_back(std::move(curve));
        }
    }
    if (j.contains("events")) {
        const json& es = j["events"];
        const std::string ep = path + "/events";
        if (!r.Array(es, ep)) return false;
        for (size_t i = 0; i < es.size(); ++i) {
            const std::string p = ep + "/" + std::to_string(i);
            if (!r.Object(es[i], p, {"time", "method"})) return false;
            AnimEvent ev;
            if (!es[i].contains("time")) return r.Fail(p + "/time", "missing");
            if (!r.Number(es[i]["time"], p + "/time", ev.time)) return false;
            if (!es[i].contains("method")) return r.Fail(p + "/method", "missing");
            if (!r.String(es[i]["method"], p + "/method", ev.method)) return false;
            // Both ends are inclusive: a clip of length 2 accepts events at 0 and at 2, but not at
            // 2.1.
            if (ev.time < 0.0f || ev.time > clip.length)
                return r.Fail(p + "/time", "outside the clip");
            clip.events.push_back(std::move(ev));
        }
        // Events, unlike keys, may be listed in any order. The stable sort keeps events with the
        // same time in file order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    return true;
}

// Resolves the parameter first, because its type decides which modes are valid and whether a value
// is required. The controller's parameters must therefore be complete before this is called.
bool ReadCondition(Reader& r, const AnimatorController& c, const json& j, const std::string& p,
                   AnimCondition& out) {
    if (!r.Object(j, p, {"param", "mode", "value"})) return false;
    std::string name;
    if (!j.contains("param")) return r.Fail(p + "/param", "missing");
    if (!r.String(j["param"], p + "/param", name)) return false;
    out.param = c.FindParameter(name);
    if (out.param < 0) return r.Fail(p + "/param", "unknown parameter \"" + name + "\"");
    const AnimParamType type = c.parameters[out.param].type;
    // Bools and triggers default to "if". Number parameters have no default: the empty string is
    // not in the mode table, so leaving the mode out ends in the error below.
    std::string mode = (type == AnimParamType::Bool || type == AnimParamType::Trigger) ? "if" : "";
    if (j.contains("mode") && !r.String(j["mode"], p + "/mode", mode)) return false;
    static const std::map<std::string, AnimCondition::Mode> kModes = {
        {"if", AnimCondition::Mode::If},           {"ifNot", AnimCondition::Mode::IfNot},
        {"equals", AnimCondition::Mode::Equals},   {"notEqual", AnimCondition::Mode::NotEqual},
        {"greater", AnimCondition::Mode::Greater}, {"less", AnimCondition::Mode::Less}};
    auto it = kModes.find(mode);
    if (it == kModes.end())
        return r.Fail(p + "/mode", mode.empty() ? "missing for a number parameter"
                                                : "unknown mode \"" + mode + "\"");
    out.mode = it->second;
    // These two modes test a truth value, while the other four compare against a number.
    const bool flag = out.mode == AnimCondition::Mode::If || out.mode == AnimCondition::Mode::IfNot;
    // Runs before the general checks because "ifNot" counts as a flag mode and would pass them for
    // a trigger.
    if (type == AnimParamType::Trigger && out.mode != AnimCondition::Mode::If)
        return r.Fail(p + "/mode", "a trigger only takes \"if\"");
    if (!flag && (type == AnimParamType::Bool || type == AnimParamType::Trigger))
        return r.Fail(p + "/mode", "\"" + mode + "\" needs a number parameter");
    if (flag && (type == AnimParamType::Int || type == AnimParamType::Float))
        return r.Fail(p + "/mode", "\"" + mode + "\" needs a bool or trigger parameter");
    // A value given with "if" or "ifNot" is accepted as a known field but not read.
    if (!flag) {
        if (!j.contains("value")) return r.Fail(p + "/value", "missing");
        if (!r.Number(j["value"], p + "/value", out.value)) return false;
    }
    return true;
}

}  // namespace

// Each early return of null releases the partly built controller, so a caller gets either a
// complete one or none. Only the layers section is mandatory; parameters and clips may be absent.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& doc,
                                                                       std::string name,
                                                                       std::string& error) {
    Reader r{error};
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    if (!r.Object(doc, "", {"parameters", "clips", "layers"})) return nullptr;

    if (doc.contains("parameters")) {
        const json& ps = doc["parameters"];
        if (!r.Array(ps, "/parameters")) return nullptr;
        for (size_t i = 0; i < ps.size(); ++i) {
            const std::string p = "/parameters/" + std::to_string(i);
            if (!r.Object(ps[i], p, {"name", "type", "default"})) return nullptr;
            AnimParam param;
            // The comma operator discards the false from Fail and returns the null pointer this
            // function needs. The same form is used throughout the function.
            if (!ps[i].contains("name")) return r.Fail(p + "/name", "missing"), nullptr;
            if (!r.String(ps[i]["name"], p + "/name", param.name)) return nullptr;
            // The new parameter is not in the list yet, so a hit can only be an earlier one with
            // the same name.
            if (c->FindParameter(param.name) >= 0)
                return r.Fail(p + "/name", "duplicate parameter"), nullptr;
            std::string type;
            if (!ps[i].contains("type")) return r.Fail(p + "/type", "missing"), nullptr;
            if (!r.String(ps[i]["type"], p + "/type", type)) return nullptr;
            if (type == "float")
                param.type = AnimParamType::Float;
            else if (type == "int")
                param.type = AnimParamType::Int;
            else if (type == "bool")
                param.type = AnimParamType::Bool;
            else if (type == "trigger")
                param.type = AnimParamType::Trigger;
            else
                return r.Fail(p + "/type",
                              "unknown type \"" + type + "\" (float, int, bool, trigger)"),
                       nullptr;
            // Values of each type are stored as a float, and true or false becomes 1 or 0. Integer
            // parameters are rounded, so 2.6 is stored as 3.
            if (ps[i].contains("default")) {
                const json& d = ps[i]["default"];
                if (d.is_boolean())
                    param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else if (!r.Number(d, p + "/default", param.defaultValue))
                    return nullptr;
                if (param.type == AnimParamType::Int)
                    param.defaultValue = std::round(param.defaultValue);
            }
            c->parameters.push_back(std::move(param));
        }
    }

    if (doc.contains("clips")) {
        const json& cs = doc["clips"];
        if (!r.Array(cs, "/clips")) return nullptr;
        for (size_t i = 0; i < cs.size(); ++i) {
            AnimClip clip;
            const std::string p = "/clips/" + std::to_string(i);
            if (!ReadClip(r, cs[i], p, clip)) return nullptr;
            // States find their clip by name, so a repeated name would make that lookup ambiguous.
            for (auto& other : c->clips)
                if (other.name == clip.name) return r.Fail(p + "/name", "duplicate clip"), nullptr;
            c->clips.push_back(std::move(clip));
        }
    }

    if (!doc.contains("layers")) return r.Fail("/layers", "missing"), nullptr;
    const json& ls = doc["layers"];
    if (!r.Array(ls, "/layers")) return nullptr;
    if (ls.empty()) return r.Fail("/layers", "no layers"), nullptr;
    for (size_t li = 0; li < ls.size(); ++li) {
        const std::string lp = "/layers/" + std::to_string(li);
        const json& l = ls[li];
        if (!r.Object(l, lp, {"name", "default", "states", "transitions"})) return nullptr;
        AnimLayer layer;
        if (l.contains("name") && !r.String(l["name"], lp + "/name", layer.name)) return nullptr;
        if (!l.contains("states")) return r.Fail(lp + "/states", "missing"), nullptr;
        const json& ss = l["states"];
        if (!r.Array(ss, lp + "/states")) return nullptr;
        // With at least one state per layer, the initial defaultState of 0 is a valid index even
        // when the layer names no default.
        if (ss.empty()) return r.Fail(lp + "/states", "no states"), nullptr;
        for (size_t si = 0; si < ss.size(); ++si) {
            const std::string sp = lp + "/states/" + std::to_string(si);
            if (!r.Object(ss[si], sp, {"name", "clip", "speed"})) return nullptr;
            AnimState st;
            if (!ss[si].contains("name")) return r.Fail(sp + "/name", "missing"), nullptr;
            if (!r.String(ss[si]["name"], sp + "/name", st.name)) return nullptr;
            if (layer.FindState(st.name) >= 0)
                return r.Fail(sp + "/name", "duplicate state"), nullptr;
            if (ss[si].contains("clip")) {
                std::string clipName;
                if (!r.String(ss[si]["clip"], sp + "/clip", clipName)) return nullptr;
                // Clip names are unique by now, so at most one index matches. A state without a
                // "clip" field skips this and keeps -1, whereas a name that matches nothing is an
                // error.
                for (size_t k = 0; k < c->clips.size(); ++k)
                    if (c->clips[k].name == clipName) st.clip = static_cast<int>(k);
                if (st.clip < 0)
                    return r.Fail(sp + "/clip", "unknown clip \"" + clipName + "\""), nullptr;
            }
            if (ss[si].contains("speed") && !r.Number(ss[si]["speed"], sp + "/speed", st.speed))
                return nullptr;
            layer.states.push_back(std::move(st));
        }
        // Resolved only after the whole state list is read, so the default may be any state of the
        // layer.
        if (l.contains("default")) {
            std::string def;
            if (!r.String(l["default"], lp + "/default", def)) return nullptr;
            layer.defaultState = layer.FindState(def);
            if (layer.defaultState < 0)
                return r.Fail(lp + "/default", "unknown state \"" + def + "\""), nullptr;
        }
        if (l.contains("transitions")) {
            const json& ts = l["transitions"];
            if (!r.Array(ts, lp + "/transitions")) return nullptr;
            // Sorted into two lists while reading, so any-state transitions can go first whatever
            // their place in the file. Entries A to B, * to C, B to A end up as * to C, A to B, B
            // to A.
            std::vector<AnimTransition> any, own;
            for (size_t ti = 0; ti < ts.size(); ++ti) {
                const std::string tp = lp + "/transitions/" + std::to_string(ti);
                const json& t = ts[ti];
                if (!r.Object(t, tp, {"from", "to", "exitTime", "conditions"})) return nullptr;
                AnimTransition tr;
                std::string from, to;
                if (!t.contains("from")) return r.Fail(tp + "/from", "missing"), nullptr;
                if (!r.String(t["from"], tp + "/from", from)) return nullptr;
                // A "*" leaves the source at -1, the mark for any state.
                if (from != "*") {
                    tr.from = layer.FindState(from);
                    if (tr.from < 0)
                        return r.Fail(tp + "/from", "unknown state \"" + from + "\""), nullptr;
                }
                if (!t.contains("to")) return r.Fail(tp + "/to", "missing"), nullptr;
                if (!r.String(t["to"], tp + "/to", to)) return nullptr;
                tr.to = layer.FindState(to);
                if (tr.to < 0) return r.Fail(tp + "/to", "unknown state \"" + to + "\""), nullptr;
                // The separate flag tells an explicit exit time of 0 from an absent one, as both
                // leave the number at 0.
                if (t.contains("exitTime")) {
                    if (!r.Number(t["exitTime"], tp + "/exitTime", tr.exitTime)) return nullptr;
                    if (tr.exitTime < 0.0f)
                        return r.Fail(tp + "/exitTime", "negative exit time"), nullptr;
                    tr.hasExitTime = true;
                }
                if (t.contains("conditions")) {
                    const json& cs = t["conditions"];
                    if (!r.Array(cs, tp + "/conditions")) return nullptr;
                    for (size_t ci = 0; ci < cs.size(); ++ci) {
                        AnimCondition cond;
                        if (!ReadCondition(r, *c, cs[ci], tp + "/conditions/" + std::to_string(ci),
                                           cond))
                            return nullptr;
                        tr.conditions.push_back(cond);
                    }
                }
                // Either one is enough on its own; with neither, the transition would have nothing
                // to wait for.
                if (tr.conditions.empty() && !tr.hasExitTime)
                    return r.Fail(tp, "needs conditions or an exit time"), nullptr;
                (tr.from < 0 ? any : own).push_back(std::move(tr));
            }
            layer.transitions = std::move(any);
            layer.transitions.insert(layer.transitions.end(), own.begin(), own.end());
        }
        c->layers.push_back(std::move(layer));
    }
    return c;
}

namespace {
// The map is created on first use. std::less<> allows lookup by string_view without building a
// temporary string.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}
}  // namespace

// A cache hit returns the shared controller at once and leaves the error string untouched. The
// path doubles as the controller's name.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path,
                                                                   std::string& error) {
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    const auto text = ReadContentText(path, ".json");
    if (!text) {
        error = text.error();
        return nullptr;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that is tested next.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    auto c = FromJson(doc, std::string(path), error);
    // The cache stores the same pointer that is returned, so later loads of this path share one
    // object.
    if (c) Cache().emplace(std::string(path), c);
    return c;
}

// Drops only the cache's own references. Controllers still held elsewhere stay alive, and the next
// Load of a path reads the content again.
void AnimatorController::ClearCache() {
    Cache().clear();
}

}  // namespace eng
