// The helpers of core/Util.h that read translations and sprites: declared in
// core, which cannot see this layer, and defined here.
#include "core/Util.h"
#include "data/LangProxy.h"
#include "data/LocalAssetMgr.h"

void Util::SetText(eng::Text* text, std::string_view key) {
    LangProxy::SetText(text, key);
}

void Util::SetTextFormat(eng::Text* text, std::string_view key, const ObjArray& args) {
    LangProxy::SetTextFormat(text, key, args);
}

void Util::SetSprite(eng::Image* image, std::string_view spriteName, std::string_view atlasName,
                     bool setNative) {
    if (!image) return;
    eng::SpritePtr sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) {
        eng::Log::Error("Sprite is null " + std::string(atlasName) + "/" + std::string(spriteName));
        image->ClearSprite();
        return;
    }
    image->SetSprite(sprite);
    if (setNative) image->SetNativeSize();
}
