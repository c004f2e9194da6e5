#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// The length SDL's WAV loader gives, from the header alone: a silent run
// (headless) needs the lengths of its clips but never opens SDL for them.
// PCM and float samples only, as our sounds are; anything else, or a
// damaged file, is 0 as SDL's refusal was.
float WavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return 0.0f;
    in.seekg(0, std::ios::end);
    const std::uint64_t size = std::uint64_t(in.tellg());
    std::uint64_t at = 12;
    int channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t freq = 0;
    while (at + 8 <= size) {
        unsigned char head[8];
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return 0.0f;
        const std::uint32_t length = Le32(head + 4);
        const std::uint64_t body = at + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (length < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt))
                return 0.0f;
            const std::uint16_t tag = Le16(fmt);
            channels = Le16(fmt + 2);
            freq = Le32(fmt + 4);
            blockAlign = Le16(fmt + 12);
            bits = Le16(fmt + 14);
            if (tag != 1 && tag != 3) return 0.0f;  // compressed: SDL's decoders, not ours
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (channels <= 0 || freq == 0 || blockAlign <= 0 || bits <= 0 || bits % 8 != 0)
                return 0.0f;
            // A short file keeps the whole sample frames it has.
            const std::uint64_t bytes = std::min<std::uint64_t>(length, size - body);
            const std::uint64_t frames = bytes / std::uint64_t(blockAlign);
            // SDL widens 24-bit samples to 32.
            const int frameBytes = channels * (bits == 24 ? 4 : bits / 8);
            const auto len = static_cast<Uint32>(frames * std::uint64_t(frameBytes));
            return static_cast<float>(len) / static_cast<float>(frameBytes * int(freq));
        }
        at = body + length + (length & 1);  // chunks are padded to even sizes
    }
    return 0.0f;
}

// Probing a machine without any sound device makes the audio libraries
// print pages of errors; ask SDL only when there is something to open.
bool DevicePlausible() {
#ifdef __linux__
    // Either variable can direct SDL to an output with no /dev/snd entry, such as a dummy driver
    // or a network sound server, so it is enough by itself.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    // With an error_code, a failed lookup counts as "not there" instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        return std::filesystem::exists(std::string(run) + "/pulse/native", ec) ||
               std::filesystem::exists(std::string(run) + "/pipewire-0", ec);
    return false;
#else
    return true;
#endif
}

std::string StemOf(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

// What a clip is known by before anything decodes it: its length from the
// header (WAV; 0 for the rest), or nothing when there is no such file.
std::optional<float> HeaderLength(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return std::filesystem::path(file).extension() == ".wav" ? WavLength(file) : 0.0f;
}

// The mixer and the codecs it brings (about 3 MB resident on the desktop)
// are opened with the sound device, not at start: a headless run, which
// never plays a sound, never maps them.
struct MixerApi {
    // decltype takes only the function's type, so the table itself creates no link dependency on
    // the mixer. The Emscripten table is filled by position and must keep this member order.
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_QuerySpec) QuerySpec;
    decltype(&::Mix_LoadWAV) LoadWAV;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_GetChunk) GetChunk;
};

#ifdef __EMSCRIPTEN__
const MixerApi* OpenMixer(std::string*) {
    static const MixerApi api{&Mix_OpenAudio,   &Mix_CloseAudio,  &Mix_AllocateChannels,
                              &Mix_QuerySpec,   &Mix_LoadWAV,     &Mix_FreeChunk,
                              &Mix_PlayChannel, &Mix_HaltChannel, &Mix_Volume,
                              &Mix_Playing,     &Mix_GetChunk};
    return &api;
}
#else
// F is deduced from the table member and gives dlsym's untyped pointer its signature. Only the
// name is looked up, so `name` and `out` must belong together.
template <class F>
bool Resolve(void* lib, const char* name, F& out, std::string* why) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    if (!out && why) *why = std::string("no ") + name + " in it";
    return out != nullptr;
}

// Null (with the reason) when the library is missing or not the one we know.
const MixerApi* OpenMixer(std::string* why) {
    static MixerApi api{};
    static bool ok = false;
    static std::string failure;
    // The library is tried once per process; later calls get the stored outcome, including the
    // failure text.
    static bool tried = false;
    if (!tried) {
        tried = true;
        void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            // dlerror may return null, which a std::string cannot be built from.
            const char* e = dlerror();
            failure = e ? e : "cannot load libSDL2_mixer-2.0.so.0";
        } else {
            // The chain stops at the first missing symbol, so `failure` names that one. The table
            // may then be half filled, which is why `ok` alone decides whether it is handed out.
            ok = Resolve(lib, "Mix_OpenAudio", api.OpenAudio, &failure) &&
                 Resolve(lib, "Mix_CloseAudio", api.CloseAudio, &failure) &&
                 Resolve(lib, "Mix_AllocateChannels", api.AllocateChannels, &failure) &&
                 Resolve(lib, "Mix_QuerySpec", api.QuerySpec, &failure) &&
                 Resolve(lib, "Mix_LoadWAV", api.LoadWAV, &failure) &&
                 Resolve(lib, "Mix_FreeChunk", api.FreeChunk, &failure) &&
                 Resolve(lib, "Mix_PlayChannel", api.PlayChannel, &failure) &&
                 Resolve(lib, "Mix_HaltChannel", api.HaltChannel, &failure) &&
                 Resolve(lib, "Mix_Volume", api.Volume, &failure) &&
                 Resolve(lib, "Mix_Playing", api.Playing, &failure) &&
                 Resolve(lib, "Mix_GetChunk", api.GetChunk, &failure);
            // Kept loaded even when it falls short: a library is not unloaded under SDL.
        }
    }
    if (!ok && why) *why = failure;
    return ok ? &api : nullptr;
}
#endif

const MixerApi& Mix() {
    return *OpenMixer(nullptr);  // only reached once OpenDevice has opened it
}

// Clips of the mixer hold their decoded chunk; a chunk outliving the
// device is leaked rather than freed into a closed mixer.
class MixerClip : public AudioClip {
  public:
    MixerClip(std::string name, float length, Mix_Chunk* chunk, std::shared_ptr<bool> open)
        : AudioClip(std::move(name), length), chunk_(chunk), open_(std::move(open)) {}
    // The clip holds its own share of the flag, so the flag can still be read after the backend is
    // gone.
    ~MixerClip() override {
        if (*open_) Mix().FreeChunk(chunk_);
    }
    Mix_Chunk* chunk() const { return chunk_; }

  private:
    Mix_Chunk* chunk_;
    std::shared_ptr<bool> open_;
};

class MixerBackend : public AudioBackend {
  public:
    static constexpr int kChannels = 16;
    MixerBackend() : open_(std::make_shared<bool>(true)) { Mix().AllocateChannels(kChannels); }
    ~MixerBackend() override {
        // Order matters: voices stop first, then the flag tells surviving clips not to free their
        // chunks, and only then are the mixer and SDL's audio closed.
        Mix().HaltChannel(-1);
        *open_ = false;
        Mix().CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::string_view name() const override { return "sdl2_mixer"; }

    std::shared_ptr<AudioClip> Load(const std::string& file) override {
        Mix_Chunk* chunk = Mix().LoadWAV(file.c_str());
        if (!chunk) {
            Log::Error("Audio: cannot decode " + file + ": " + Mix_GetError());
            return nullptr;
        }
        // The mixer converts a sound to the device's format while loading, so the length in bytes
        // has to be divided by the device's frame size and rate, not the file's.
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix().QuerySpec(&freq, &format, &channels);
        const int frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
        const float length = frameBytes > 0 && freq > 0 ? static_cast<float>(chunk->alen) /
                                                              static_cast<float>(frameBytes * freq)
                                                        : 0.0f;
        return std::make_shared<MixerClip>(StemOf(file), length, chunk, open_);
    }

    int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override {
        // A null clip, or one made by another backend, has no chunk to play and yields 0.
        auto* mc = dynamic_cast<MixerClip*>(clip.get());
        if (!mc) return 0;
        // -1 asks for the first free channel and fails when all 16 are busy. As the loop count, -1
        // repeats endlessly and 0 plays once.
        const int ch = Mix().PlayChannel(-1, mc->chunk(), loop ? -1 : 0);
        if (ch < 0) return 0;
        // Maps 0..1 onto the mixer's integer scale, whose maximum is 128: 0.5 becomes 64, and 1.7
        // is clamped to 128.
        Mix().Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        chunks_[ch] = mc->chunk();
        // Voice ids stay unique across channel reuse: channel + 1 + generation.
        gen_[ch] += kChannels;
        // Channel 3 gives id 3 + 1 + 16 = 20 on its first use and 36 on its second.
        return ch + 1 + gen_[ch];
    }
    void Stop(int voice) override {
        const int ch = Channel(voice);
        if (ch >= 0) Mix().HaltChannel(ch);
    }
    void SetVolume(int voice, float volume) override {
        const int ch = Channel(voice);
        if (ch >= 0)
            Mix().Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
    bool IsPlaying(int voice) const override {
        const int ch = Channel(voice);
        return ch >= 0 && Mix().Playing(ch) != 0;
    }

  private:
    // Undoes the id arithmetic of Play: 20 gives channel 19 % 16 = 3 and generation 16. Once
    // channel 3 has been reused its generation is 32, so id 20 yields -1 and its holder cannot
    // stop or alter the newer sound.
    int Channel(int voice) const {
        if (voice <= 0) return -1;
        const int ch = (voice - 1) % kChannels;
        if (gen_[ch] != voice - 1 - ch) return -1;  // the channel moved on to another sound
        if (Mix().GetChunk(ch) != chunks_[ch]) return -1;
        return ch;
    }
    std::shared_ptr<bool> open_;
    // Plain pointers kept for comparison in Channel; they do not keep a clip alive.
    Mix_Chunk* chunks_[kChannels] = {};
    int gen_[kChannels] = {};
};

}  // namespace

// A clip known by its file until the first sound opens the device; then it
// is decoded, once, by the device's backend.
class PendingClip : public AudioClip {
  public:
    PendingClip(std::string name, float length, std::string file)
        : AudioClip(std::move(name), length), file_(std::move(file)) {}
    const std::shared_ptr<AudioClip>& Decoded(AudioBackend& device) {
        if (!tried_) {
            tried_ = true;
            decoded_ = device.Load(file_);
        }
        return decoded_;
    }

  private:
    std::string file_;
    bool tried_ = false;
    std::shared_ptr<AudioClip> decoded_;
};

// The first screen makes no sound, and opening the device (the mixer and
// its codecs, the sound server's connection and thread) is a good part of a
// desktop start: it waits for the first sound.
class DeferredBackend : public AudioBackend {
  public:
    explicit DeferredBackend(std::function<std::unique_ptr<AudioBackend>()> open)
        : open_(std::move(open)) {}
    std::string_view name() const override { return device_ ? device_->name() : "deferred"; }
    std::shared_ptr<AudioClip> Load(const std::string& file) override {
        if (device_) return device_->Load(file);
        const std::optional<float> length = HeaderLength(file);
        return length ? std::make_shared<PendingClip>(StemOf(file), *length, file) : nullptr;
    }
    int Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override {
        if (!clip) return 0;
        if (!device_) device_ = open_();
        if (auto* pending = dynamic_cast<PendingClip*>(clip.get()))
            return device_->Play(pending->Decoded(*device_), loop, volume);
        return device_->Play(clip, loop, volume);
    }
    void Stop(int voice) override {
        if (device_) device_->Stop(voice);
    }
    void SetVolume(int voice, float volume) override {
        if (device_) device_->SetVolume(voice, volume);
    }
    bool IsPlaying(int voice) const override { return device_ && device_->IsPlaying(voice); }

  private:
    std::function<std::unique_ptr<AudioBackend>()> open_;
    std::unique_ptr<AudioBackend> device_;
};

std::shared_ptr<AudioClip> NullAudioBackend::Load(const std::string& file) {
    const std::optional<float> length = HeaderLength(file);
    return length ? std::make_shared<AudioClip>(StemOf(file), *length) : nullptr;
}

// Ids count up from 1, so 0 stays free for "nothing played". A null clip is not recorded.
int NullAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!clip) return 0;
    played.push_back({clip->name(), loop, volume});
    const int id = next_++;
    // Only looping voices stay "playing": one-shots end at once.
    if (loop) voices_.push_back({id, loop, volume});
    return id;
}

void NullAudioBackend::Stop(int voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = volume;
}

bool NullAudioBackend::IsPlaying(int voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.id == voice; });
}

// Without an engine, callers share one process-wide null backend. With one, the first call that
// finds no Audio installs a null backend in the engine.
Audio& Audio::Get() {
    Engine* engine = Engine::TryGet();
    if (!engine) {
        static Audio detached(std::make_unique<NullAudioBackend>());
        return detached;
    }
    if (Audio* a = engine->Find<Audio>()) return *a;
    return engine->Emplace<Audio>(std::make_unique<NullAudioBackend>());
}

std::unique_ptr<AudioBackend> Audio::OpenDeviceOnFirstSound(
    std::function<std::unique_ptr<AudioBackend>()> open) {
    return std::make_unique<DeferredBackend>(open ? std::move(open) : &Audio::OpenDevice);
}

std::unique_ptr<AudioBackend> Audio::OpenDevice() {
    if (!DevicePlausible()) {
        Log::Info("Audio: no sound device, sound is off");
        return std::make_unique<NullAudioBackend>();
    }
    std::string why;
    if (!OpenMixer(&why)) {
        Log::Warning("Audio: the mixer library cannot be loaded, sound is off (" + why + ")");
        return std::make_unique<NullAudioBackend>();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device, sound is off (") + SDL_GetError() + ")");
        return std::make_unique<NullAudioBackend>();
    }
    // A buffer of 1024 frames at 44100 Hz is about 23 ms of sound.
    if (Mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: cannot open the audio device, sound is off (") +
                     Mix_GetError() + ")");
        // Balances SDL_InitSubSystem, since no MixerBackend exists to do it. It comes after the
        // log line so that the error text is read first.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioBackend>();
    }
    // From here the backend owns the open device, and its destructor closes it.
    return std::make_unique<MixerBackend>();
}

// The value is stored unclamped and also reaches a running voice. One-shots already started keep
// their volume.
void AudioSource::SetVolume(float v) {
    volume_ = v;
    if (voice_) Audio::Get().backend().SetVolume(voice_, v);
}

// Stopping first keeps one clip voice per source; with no clip set, Play therefore just silences
// it.
void AudioSource::Play() {
    Stop();
    if (!clip) return;
    voice_ = Audio::Get().backend().Play(clip, loop, volume_);
}

void AudioSource::Stop() {
    if (!voice_) return;
    // Without an engine, Get would return the detached backend, which did not issue this id. The
    // id is cleared either way, so a second Stop, as from OnDisable then OnDestroy, does nothing.
    if (Engine::TryGet()) Audio::Get().backend().Stop(voice_);
    voice_ = 0;
}

// voice_ stays set after a sound runs out, so the backend has to be asked.
bool AudioSource::isPlaying() const {
    return voice_ && Audio::Get().backend().IsPlaying(voice_);
}

// The id is dropped, so Stop does not reach a one-shot. Volumes multiply: 0.5 on the source and
// 0.5 here play at 0.25.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    Audio::Get().backend().Play(oneShot, false, volume_ * volumeScale);
}

}  // namespace eng
