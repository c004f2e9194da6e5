#include "support/WavFile.h"

#include <filesystem>
#include <fstream>

namespace testwav {

void Write(const std::string& path, const Wav& w) {
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint16_t block = std::uint16_t(w.channels * w.bits / 8);
    const std::uint32_t data = w.frames * block;
    const std::uint32_t extra =
        w.chunkBefore.empty() ? 0 : 8 + std::uint32_t((w.chunkBefore.size() + 1) & ~size_t(1));
    f << "RIFF";
    u32(4 + 24 + extra + 8 + data);
    f << "WAVEfmt ";
    u32(16);
    u16(w.tag);
    u16(w.channels);
    u32(w.rate);
    u32(w.rate * block);
    u16(block);
    u16(w.bits);
    if (!w.chunkBefore.empty()) {
        f << "LIST";
        u32(std::uint32_t(w.chunkBefore.size()));
        f << w.chunkBefore;
        if (w.chunkBefore.size() % 2) f.put('\0');
    }
    f << "data";
    u32(data);
    // Silence: zero is silent for every sample kind here but 8-bit (128).
    f << std::string(size_t(std::int64_t(data) - w.cutData), w.bits == 8 ? '\x80' : '\0');
}

}  // namespace testwav
