#include "data/ObjectPool.h"

#include "engine/core/Engine.h"

void ObjectPool::Init() {
    poolTrans = eng::Engine::Get().scenes().active().CreateRoot("Pool");
}

eng::Node* ObjectPool::Get(std::string_view prefabName, eng::Node* parentTrans, bool isResetPos) {
    return GetGO({}, prefabName, parentTrans, isResetPos);
}
eng::Node* ObjectPool::Get(std::string_view prefabName, bool isResetPos) {
    // If Init has not made the pool node, this parent is null and a new instance becomes a root of
    // the active scene.
    return GetGO({}, prefabName, poolTrans.Get(), isResetPos);
}
eng::Node* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                           eng::Node* parentTrans, bool isResetPos) {
    return GetGO(path, prefabName, parentTrans, isResetPos);
}
eng::Node* ObjectPool::Get(std::string_view path, std::string_view prefabName, bool isResetPos) {
    return GetGO(path, prefabName, poolTrans.Get(), isResetPos);
}

namespace {
// The asset name of a prefab under `path` ("" for the top).
std::string AssetName(std::string_view path, const std::string& prefab) {
    return path.empty() ? prefab : std::string(path) + "/" + prefab;
}

// Ownership of the copy moves to the parent or the scene; the returned pointer only borrows it.
eng::Node* Attach(std::unique_ptr<eng::Node> copy, eng::Node* parent) {
    if (parent) return parent->AddChild(std::move(copy), false);
    return eng::Engine::Get().scenes().active().AddRoot(std::move(copy));
}
}  // namespace

eng::Node* ObjectPool::GetGO(std::string_view path, std::string_view prefabName,
                             eng::Node* parentTrans, bool isResetPos) {
    const std::string key(prefabName);
    const std::string cloneName = key + "(Clone)";
    eng::Node* go = nullptr;

    auto idle = poolDic.find(cloneName);
    if (idle != poolDic.end()) {
        // An idle instance destroyed by other code is dropped rather than handed out.
        auto& list = idle->second;
        size_t taken = 0;
        while (taken < list.size() && !go) go = list[taken++].Get();
        list.erase(list.begin(), list.begin() + std::ptrdiff_t(taken));
        if (go) {
            if (parentTrans)
                go->SetParent(parentTrans, true);
            else
                go->SetParent(nullptr, true);
        }
    }
    if (!go) {
        auto cached = GODic.find(key);
        const eng::Node* tmpl = cached != GODic.end() ? cached->second : nullptr;
        if (!tmpl) {
            tmpl = LocalAssetMgr::Instance().Load_Prefab(AssetName(path, key));
            if (!tmpl) return nullptr;  // the loader has said what is missing
            GODic[key] = tmpl;
        }
        go = Attach(tmpl->Clone(), parentTrans);
    }
    go->SetName(cloneName);
    if (isResetPos) {
        go->SetLocalPosition(glm::vec3(0.0f));
        go->SetLocalEulerAngles(glm::vec3(0.0f));
    }
    go->SetActive(true);
    return go;
}

void ObjectPool::DropTemplate(std::string_view path, std::string_view prefabName) {
    const auto cached = GODic.find(prefabName);
    if (cached == GODic.end()) return;
    GODic.erase(cached);
    LocalAssetMgr::Instance().Unload_Prefab(AssetName(path, std::string(prefabName)));
}

eng::Node* ObjectPool::Recycle(eng::Node* o, bool isResetParent) {
    if (!o) return o;
    poolDic[o->name()].push_back(eng::Handle<eng::Node>(o));
    // Without the flag or a pool node, the instance stays under its present parent, merely
    // inactive.
    if (isResetParent && poolTrans) o->SetParent(poolTrans.Get(), true);
    o->SetActive(false);
    return o;
}

std::shared_ptr<TextAsset> ObjectPool::GetObj(std::string_view path, std::string_view prefabName) {
    const std::string cloneName = std::string(prefabName) + "(Clone)";
    auto& list = allPoolDic[cloneName];
    if (!list.empty()) {
        auto t = list.front();
        list.pop_front();
        t->name = cloneName;
        return t;
    }
    std::shared_ptr<TextAsset> t = LocalAssetMgr::Instance().Load_Text(path, prefabName);
    if (!t) return nullptr;
    list.push_back(t);
    t->name = cloneName;
    return t;
}

std::shared_ptr<TextAsset> ObjectPool::RecycleObj(std::shared_ptr<TextAsset> t) {
    // The name set by GetObj is the pool key here; null is passed through and not stored.
    if (t) allPoolDic[t->name].push_back(t);
    return t;
}

void ObjectPool::Clear() {
    poolDic.clear();
    allPoolDic.clear();
    GODic.clear();
}
