#pragma once
// Prefabs: node trees stored as JSON (format in content/README.md), read by
// one loader. A loaded prefab is a template: a detached tree that never wakes;
// instantiating is Node::Clone of it.
//
// Bad input never crashes: the load returns null after one error line
//   "ui/Win_X.json: /children/2/components/0/size: expected [x, y, z]".
// A missing file is reported to the caller through PrefabStatus::NotFound and
// logged only when the caller does not ask for the status, so that callers
// with their own missing-resource text can use it.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace eng {

class Node;

enum class PrefabStatus { Ok, NotFound, Refused, Invalid };

// Fetches the text of a prefab by asset path, or says why it cannot.
using PrefabSource = std::function<Result<std::string>(std::string_view assetPath)>;

class PrefabLoader {
  public:
    // No source: files content/<path>.json.
    explicit PrefabLoader(PrefabSource source = nullptr);
    ~PrefabLoader();
    PrefabLoader(const PrefabLoader&) = delete;
    PrefabLoader& operator=(const PrefabLoader&) = delete;

    // The cached template of `assetPath` (loaded on first use); null on failure.
    const Node* Template(std::string_view assetPath, PrefabStatus* status = nullptr);
    // A fresh copy of the template.
    std::unique_ptr<Node> Instantiate(std::string_view assetPath, PrefabStatus* status = nullptr);
    // Builds a tree from prefab text; `label` names it in error lines. Nested
    // references load through Template.
    std::unique_ptr<Node> LoadFromText(std::string_view text, std::string_view label,
                                       PrefabStatus* status = nullptr);

    // Drops the cached template of `assetPath` (false: none was cached); the
    // next Template loads it again. For a tree made once and kept, whose
    // template would otherwise stay beside it, as large, for the whole run.
    // Pointers to the template read as dangling after this.
    bool Forget(std::string_view assetPath);

    size_t cachedCount() const { return templates_.size(); }
    void Clear() { templates_.clear(); }

    // Writes a tree back out in the same format (components through their
    // registered field writers; types without one are left out).
    static nlohmann::json ToJson(const Node& node);

    struct Build;  // one load's error state (internal)

  private:
    std::unique_ptr<Node> Parse(std::string_view text, const std::string& file, Build& b);
    // `from`/`at`: the file and JSON path of the reference being followed ("" at the top).
    const Node* TemplateInternal(std::string_view assetPath, Build& b, const std::string& from,
                                 const std::string& at);

    PrefabSource source_;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> templates_;
    std::vector<std::string> loading_;  // files being loaded, outermost first (cycles)
};

// The current engine's prefab cache (keyed by asset path), made on first use.
class Prefabs {
  public:
    static PrefabLoader& Get();
};

// Loads prefab text with nested references refused (tools, fuzzing).
std::unique_ptr<Node> LoadPrefabFromText(std::string_view text, std::string_view label);

}  // namespace eng
