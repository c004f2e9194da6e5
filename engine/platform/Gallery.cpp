/*
 * Registers the component types and a scene callback that builds the sample screen. The callback
 * loads the gallery prefab, moves its children out to become scene roots, fills the scroll list
 * under the canvas with numbered rows and then lays the list out. A missing prefab or list node is
 * logged and ends the build early.
 */
#include "engine/platform/Gallery.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiComponents.h"

namespace eng {

namespace {
constexpr int kRows = 100;
}

void RegisterGalleryScene(Engine& engine) {
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterRenderComponents();
    engine.scenes().RegisterScene(std::string(kGalleryScene), [](Scene& scene) {
        auto root = Prefabs::Get().Instantiate("Prefab/Gallery/Gallery");
        if (!root) {
            Log::Error("The gallery prefab Prefab/Gallery/Gallery cannot be loaded");
            return;
        }
        // The canvas and cameras are roots, as a game scene has them.
        std::vector<std::unique_ptr<Node>> parts;
        while (root->childCount() > 0) parts.push_back(root->GetChild(0)->Detach());
        Node* canvas = nullptr;
        for (auto& p : parts) {
            // The scene takes ownership here, so the canvas is remembered by the pointer AddRoot
            // returns; p is empty afterwards.
            Node* n = scene.AddRoot(std::move(p));
            if (n->name() == "Canvas") canvas = n;
        }
        Node* content = canvas ? canvas->Find("Panel/Scroll/Viewport/Content") : nullptr;
        if (!content) {
            Log::Error("The gallery prefab has no Canvas/Panel/Scroll/Viewport/Content");
            return;
        }
        for (int i = 1; i <= kRows; ++i) {
            auto row = Prefabs::Get().Instantiate("Prefab/Gallery/Row");
            if (!row) return;
            row->SetName("Row" + std::to_string(i));
            if (auto* label = row->Find("Label"))
                if (auto* t = label->GetComponent<Text>())
                    t->SetText("Row <color=#ffe066>" + std::to_string(i) + "</color> of " +
                               std::to_string(kRows));
            // Even rows get a pale blue tint, so neighbouring rows can be told apart.
            if (i % 2 == 0)
                if (auto* img = row->GetComponent<Image>())
                    img->SetColor({0.85f, 0.9f, 1.0f, 1.0f});
            content->AddChild(std::move(row));
        }
        // Done once after the last row is added, so that 100 rows cost one forced rebuild and not
        // one each.
        if (auto* rt = content->GetComponent<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    });
}

}  // namespace eng
