#pragma once
// Where the game's resources live. Every resource is a file under content/
// (the engine's content root: beside the executable, or $COWBELL_CONTENT_DIR), addressed by a
// folder prefix plus a name without extension: "refdata/task" is content/refdata/task.txt. A failed
// load is logged with the path and yields nothing; callers decide what to do. A name that would
// leave content/ (a ".." step, an absolute path, a backslash) is refused the same way and never
// opened.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Singleton.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Node;
}

// A loaded text resource.
struct TextAsset {
    std::string name;  // file name without folder or extension ("task")
    std::string text;
};

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
  public:
    static constexpr std::string_view basic_ui = "ui/";
    static constexpr std::string_view basic_refdata = "refdata/";
    static constexpr std::string_view basic_music = "Sound/";

    LocalAssetMgr();

    // Development file operations are not part of the game; the folder is kept
    // for tools that want it.
    std::string EditorFilePath;

    void Init();
    void Clear() {}

    // Always calls back before returning: the text, or null on failure.
    void Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback);
    // Templates (JSON prefabs, cached by the engine; instantiate with Clone).
    const eng::Node* Load_UI(std::string_view name);        // "ui/Win_" + name
    const eng::Node* Load_UIPrefab(std::string_view name);  // "ui/Prefab/" + name
    const eng::Node* Load_Prefab(std::string_view name);    // "Prefab/" + name
    void Unload_Prefab(std::string_view name);              // the next load reads it again
    const eng::Node* Load_Avatar(std::string_view name);    // "Atlas/Avatar/" + name
    const eng::Node* Load_Anim(std::string_view name);      // "Atlas/Anim/" + name
    std::shared_ptr<eng::AudioClip> Load_Music(std::string_view name);
    // "Atlas/{pack}/{name}" through the renderer's sprite store; without a
    // renderer (headless) a sprite that only names its path, when the file exists.
    eng::SpritePtr Load_UISprite(std::string_view pack, std::string_view name);
    // Any resource by folder and name (TextAsset, eng::AudioClip, eng::Node
    // templates, eng::Sprite); null, logged with the name only, on failure.
    template <class T>
    auto Load_Asset(std::string_view path, std::string_view name) {
        const std::string full = std::string(path) + "/" + std::string(name);
        auto found = [&](auto result) {
            if (!result) eng::Log::Error("Failed Load_Asset from " + std::string(name));
            return result;
        };
        if constexpr (std::is_same_v<T, TextAsset>)
            return found(std::shared_ptr<TextAsset>(ReadText(full)));
        else if constexpr (std::is_same_v<T, eng::AudioClip>)
            return found(ReadClip(full));
        else if constexpr (std::is_same_v<T, eng::Node>)
            return found(ReadTemplate(full));
        else {
            static_assert(std::is_same_v<T, eng::Sprite>, "no loader for this resource type");
            return found(ReadSprite(full));
        }
    }
    std::unique_ptr<TextAsset> Load_Text(std::string_view path, std::string_view name);
    void Load_Scene(std::string_view name);

    // The content folder in use.
    static std::string ContentDir();
    // A resource path that stays inside content/.
    static bool IsSafePath(std::string_view path);
    // The file of a resource path with one of the extensions, or "".
    static std::string FindFile(std::string_view path,
                                std::initializer_list<std::string_view> exts);

    static std::unique_ptr<TextAsset> ReadText(std::string_view path);
    // The same by resource path, silent: null when missing or refused.
    static std::shared_ptr<eng::AudioClip> ReadClip(std::string_view path);
    static const eng::Node* ReadTemplate(std::string_view path);
    static eng::SpritePtr ReadSprite(std::string_view path);
};
