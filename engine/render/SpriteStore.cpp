#include "engine/render/SpriteStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

// Reads a big-endian number, the byte order PNG uses: 00 00 01 00 is 256. Each byte is widened
// before its shift, so a high first byte cannot run into the sign bit of an int.
std::uint32_t Be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Width and height from the signature and the IHDR chunk that must follow it.
bool PngSize(const std::string& file, int& w, int& h, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open it";
        return false;
    }
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then width and height at offsets
    // 16 and 20. The count is tested first, so a shorter file fails before its missing bytes are
    // looked at.
    unsigned char b[24];
    in.read(reinterpret_cast<char*>(b), sizeof b);
    if (in.gcount() != sizeof b || std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) != 0 ||
        Be32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) {
        why = "it has no PNG header";
        return false;
    }
    const std::uint32_t pw = Be32(b + 16), ph = Be32(b + 20);
    if (pw == 0 || ph == 0 || pw > 0x7fffffffu || ph > 0x7fffffffu) {  // as PNG bounds them
        why = "its header names a size of " + std::to_string(pw) + " x " + std::to_string(ph);
        return false;
    }
    w = int(pw);
    h = int(ph);
    return true;
}

std::string FileOf(std::string_view path) {
    return ContentRoot() + "/" + std::string(path) + ".png";
}

}  // namespace

SpriteStore& SpriteStore::Get() {
    // The fallback serves callers that run without an engine; what it caches is not carried over
    // to an engine's store.
    if (Engine* e = Engine::TryGet()) {
        if (SpriteStore* s = e->Find<SpriteStore>()) return *s;
        return e->Emplace<SpriteStore>();
    }
    static SpriteStore fallback;
    return fallback;
}

const SpriteImage* SpriteStore::Sized(std::string_view path) {
    if (auto it = images_.find(path); it != images_.end()) return it->second.get();
    auto& slot = images_[std::string(path)];  // a failure is remembered as null
    if (!IsSafeAssetPath(path)) {
        Log::Error("Sprite path refused (it must stay inside content/): " + std::string(path));
        return nullptr;
    }
    const std::string file = FileOf(path);
    auto img = std::make_unique<SpriteImage>();
    std::string why;
    if (!PngSize(file, img->width, img->height, why)) {
        Log::Error("Sprite " + std::string(path) + " cannot be loaded from " + file + ": " + why);
        return nullptr;
    }
    img->path = std::string(path);
    slot = std::move(img);
    return slot.get();
}

const SpriteImage* SpriteStore::Load(std::string_view path) {
    const SpriteImage* sized = Sized(path);
    if (!sized || !sized->rgba.empty()) return sized;
    SpriteImage& img = *images_.find(path)->second;
    return Decode(img, img.rgba) ? &img : nullptr;
}

bool SpriteStore::Decode(const SpriteImage& img, std::vector<std::uint8_t>& rgba) {
    if (undecodable_.count(img.path)) return false;
    const std::string file = FileOf(img.path);
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
        undecodable_.insert(img.path);
        Log::Error("Sprite " + img.path + " cannot be loaded from " + file + ": " + IMG_GetError());
        return false;
    }
    SDL_Surface* s =
        SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(raw);
    if (!s || s->w != img.width || s->h != img.height) {
        undecodable_.insert(img.path);
        Log::Error("Sprite " + img.path +
                   (s ? " is not the size its header names" : " has an unreadable pixel format: ") +
                   (s ? "" : SDL_GetError()));
        if (s) SDL_FreeSurface(s);
        return false;
    }
    rgba.resize(size_t(s->w) * size_t(s->h) * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        std::uint8_t* out = rgba.data() + size_t(y) * size_t(s->w) * 4;
        for (int x = 0; x < s->w; ++x) {
            unsigned a = row[x * 4 + 3];
            for (int k = 0; k < 3; ++k)
                out[x * 4 + k] = std::uint8_t((row[x * 4 + k] * a + 127) / 255);
            out[x * 4 + 3] = std::uint8_t(a);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

glm::vec4 SpriteStore::BorderOf(std::string_view pack, std::string_view name) {
    auto it = slices_.find(pack);
    if (it == slices_.end()) {
        // The table is entered before the file is read, so a pack without borders is remembered as
        // empty and not read again.
        auto& table = slices_[std::string(pack)];
        if (auto text = ReadContentText(std::string(pack) + "/slices", ".json")) {
            // With exceptions off, broken JSON yields a discarded value, which also fails the
            // is_object test.
            auto j = nlohmann::json::parse(*text, nullptr, false);
            if (!j.is_object()) {
                Log::Error("Sprite borders " + std::string(pack) +
                           "/slices.json are not a JSON object");
            } else {
                for (auto& [k, v] : j.items()) {
                    if (!k.empty() && k[0] == '_') continue;
                    if (!v.is_array() || v.size() != 4 || !v[0].is_number() || !v[1].is_number() ||
                        !v[2].is_number() || !v[3].is_number()) {
                        Log::Error("Sprite borders of " + k + " in " + std::string(pack) +
                                   "/slices.json want [left, bottom, right, top]");
                        continue;
                    }
                    table[k] = glm::vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                         v[3].get<float>());
                }
            }
        }
        it = slices_.find(pack);
    }
    auto b = it->second.find(std::string(name));
    return b == it->second.end() ? glm::vec4(0.0f) : b->second;
}

SpritePtr SpriteStore::GetSprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    SpritePtr out;
    if (const SpriteImage* img = Sized(path)) {
        auto sp = std::make_shared<Sprite>();
        size_t slash = path.rfind('/');
        std::string_view pack =
            slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        sp->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
        sp->path = std::string(path);
        sp->size = {float(img->width), float(img->height)};
        if (!pack.empty()) sp->border = BorderOf(pack, sp->name);
        out = sp;
    }
    sprites_[std::string(path)] = out;
    return out;
}

}  // namespace eng
