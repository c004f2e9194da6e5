#pragma once
// Reuse of scene-object instances, keyed by template name. Templates are
// loaded once (LocalAssetMgr::Load_Prefab) and cached by name only, so the
// same name under two folders shares the first template loaded. Idle
// instances come back oldest-recycled first.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/LocalAssetMgr.h"
#include "engine/scene/Node.h"

class ObjectPool : public Singleton<ObjectPool> {
  public:
    // Idle instances by instance name (template name + "(Clone)"), in recycling
    // order. A vector, not a deque: a queue that empties and fills again keeps
    // its buffer, where a deque gives back and refills blocks as it moves.
    std::map<std::string, std::vector<eng::Handle<eng::Node>>, std::less<>> poolDic;
    // Loaded templates by template name (the prefab cache owns them).
    std::map<std::string, const eng::Node*, std::less<>> GODic;
    // The pool of plain resources (GetObj / RecycleObj).
    std::map<std::string, std::deque<std::shared_ptr<TextAsset>>, std::less<>> allPoolDic;

    void Init();
    eng::Node* PoolTrans() const { return poolTrans.Get(); }
    eng::Node* GetTrans() const { return poolTrans.Get(); }

    eng::Node* Get(std::string_view prefabName, eng::Node* parentTrans, bool isResetPos);
    eng::Node* Get(std::string_view prefabName, bool isResetPos);
    eng::Node* Get(std::string_view path, std::string_view prefabName, eng::Node* parentTrans,
                   bool isResetPos);
    eng::Node* Get(std::string_view path, std::string_view prefabName, bool isResetPos);
    // `path` may be empty (no folder). Null when the template cannot be loaded.
    eng::Node* GetGO(std::string_view path, std::string_view prefabName, eng::Node* parentTrans,
                     bool isResetPos);
    eng::Node* Recycle(eng::Node* o, bool isResetParent);
    // Lets the template go once its one instance is made (the world: a
    // template as large as the world itself). Idle instances stay pooled; a
    // new one loads the template again.
    void DropTemplate(std::string_view path, std::string_view prefabName);

    // Plain resources: text assets by folder and name.
    std::shared_ptr<TextAsset> GetObj(std::string_view path, std::string_view prefabName);
    std::shared_ptr<TextAsset> RecycleObj(std::shared_ptr<TextAsset> t);

    // Forgets every list and template; destroys nothing.
    void Clear();

  private:
    eng::Handle<eng::Node> poolTrans;
};
