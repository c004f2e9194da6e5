#include "data/LocalAssetMgr.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Format.h"
#include "engine/assets/Content.h"
#include "engine/assets/Prefab.h"
#include "engine/ui/Graphic.h"

namespace fs = std::filesystem;

namespace {

// A template, or null after the loader's own failure line.
const eng::Node* LoadTemplate(const std::string& path, std::string_view failure) {
    const eng::Node* t = LocalAssetMgr::ReadTemplate(path);
    // The failure text comes from the caller, and the null is still returned, so callers must
    // check the result.
    if (!t) eng::Log::Error(std::string(failure) + path);
    return t;
}

}  // namespace

LocalAssetMgr::LocalAssetMgr() {
    EditorFilePath = ContentDir() + "/Editor";
}

void LocalAssetMgr::Init() {
    for (char& c : EditorFilePath)
        if (c == '/') c = '\\';
}

std::string LocalAssetMgr::ContentDir() {
    return eng::ContentRoot();
}

bool LocalAssetMgr::IsSafePath(std::string_view path) {
    return eng::IsSafeAssetPath(path);
}

std::string LocalAssetMgr::FindFile(std::string_view path,
                                    std::initializer_list<std::string_view> exts) {
    // The check comes before the path is joined to the content folder, so a refused path never
    // reaches the file system.
    if (!IsSafePath(path)) return "";
    const std::string base = ContentDir() + "/" + std::string(path);
    // With an error code, is_regular_file reports a file system error as false instead of
    // throwing, and the search goes on to the next extension.
    std::error_code ec;
    // The order of the extensions is their priority: for "refdata/task", ReadText takes task.txt
    // even when task.json exists too.
    for (std::string_view ext : exts) {
        std::string file = base + std::string(ext);
        if (fs::is_regular_file(file, ec)) return file;
    }
    return "";
}

std::unique_ptr<TextAsset> LocalAssetMgr::ReadText(std::string_view path) {
    const std::string file = FindFile(path, {".txt", ".json"});
    if (file.empty()) return nullptr;
    // Binary mode keeps the bytes as they are in the file, without line-end translation on
    // Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream ss;
    ss << in.rdbuf();
    auto asset = std::make_unique<TextAsset>();
    asset->name = fs::path(file).stem().string();
    asset->text = std::move(ss).str();
    return asset;
}

void LocalAssetMgr::Load_RefData(std::string_view name,
                                 const std::function<void(const TextAsset*)>& callback) {
    const std::string path = std::string(basic_refdata) + std::string(name);
    std::unique_ptr<TextAsset> asset = ReadText(path);
    if (!asset) eng::Log::Error("Failed Load_RefData from " + path);
    // The asset is owned here and freed on return, so a callback must copy whatever it wants to
    // keep. It runs on failure too, with null.
    if (callback) callback(asset.get());
}

const eng::Node* LocalAssetMgr::Load_UI(std::string_view name) {
    return LoadTemplate(std::string(basic_ui) + "Win_" + std::string(name),
                        "Failed UIPrb_Local from ");
}

const eng::Node* LocalAssetMgr::Load_UIPrefab(std::string_view name) {
    return LoadTemplate(std::string(basic_ui) + "Prefab/" + std::string(name),
                        "Failed Load_UIPrefab from ");
}

// Prefab and Avatar report with the UI prefab text, as they always have.
const eng::Node* LocalAssetMgr::Load_Prefab(std::string_view name) {
    return LoadTemplate("Prefab/" + std::string(name), "Failed Load_UIPrefab from ");
}

void LocalAssetMgr::Unload_Prefab(std::string_view name) {
    eng::Prefabs::Get().Forget("Prefab/" + std::string(name));
}

const eng::Node* LocalAssetMgr::Load_Avatar(std::string_view name) {
    return LoadTemplate("Atlas/Avatar/" + std::string(name), "Failed Load_UIPrefab from ");
}

const eng::Node* LocalAssetMgr::Load_Anim(std::string_view name) {
    return LoadTemplate("Atlas/Anim/" + std::string(name), "Failed Load_Anim from ");
}

std::shared_ptr<eng::AudioClip> LocalAssetMgr::ReadClip(std::string_view path) {
    const std::string file = FindFile(path, {".wav", ".ogg", ".mp3", ".flac"});
    // An empty file name stands for both a refused and a missing path; the audio engine is not
    // asked in either case.
    return file.empty() ? nullptr : eng::Audio::Get().LoadClip(file);
}

const eng::Node* LocalAssetMgr::ReadTemplate(std::string_view path) {
    if (!IsSafePath(path)) return nullptr;
    // The status is required by the call but not passed on; callers see only a null template.
    eng::PrefabStatus status;
    return eng::Prefabs::Get().Template(path, &status);
}

eng::SpritePtr LocalAssetMgr::ReadSprite(std::string_view path) {
    if (!IsSafePath(path)) return nullptr;
    // With a loader installed, its answer is final, and the file check below is not made.
    if (eng::Image::spriteLoader) return eng::Image::spriteLoader(std::string(path));
    // Sprites are authored as SVG and rasterised to PNG at build time.
    if (FindFile(path, {".png", ".svg"}).empty()) return nullptr;
    auto s = std::make_shared<eng::Sprite>();
    const size_t slash = path.rfind('/');
    // "Atlas/Hero/a" gives the name "a"; a path without a slash is used whole.
    s->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    s->path = std::string(path);
    return s;
}

std::shared_ptr<eng::AudioClip> LocalAssetMgr::Load_Music(std::string_view name) {
    const std::string path = std::string(basic_music) + std::string(name);
    std::shared_ptr<eng::AudioClip> clip = ReadClip(path);
    if (!clip) eng::Log::Error("Failed Load_Music from " + path);
    return clip;
}

eng::SpritePtr LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    eng::SpritePtr sprite =
        ReadSprite(Format::Str("Atlas/{0}/{1}", std::string(pack), std::string(name)));
    if (!sprite) eng::Log::Error("Load_UISprite: sprite = " + std::string(name) + ", failed!");
    return sprite;
}

std::unique_ptr<TextAsset> LocalAssetMgr::Load_Text(std::string_view path, std::string_view name) {
    std::unique_ptr<TextAsset> asset = ReadText(std::string(path) + "/" + std::string(name));
    if (!asset) eng::Log::Error("Failed Load_Asset from " + std::string(name));
    return asset;
}

void LocalAssetMgr::Load_Scene(std::string_view name) {
    // Logged before the switch, so the request shows in the log even if loading then fails.
    eng::Log::Warning("Load_Scene : " + std::string(name));
    eng::Engine::Get().scenes().LoadScene(std::string(name));
}
