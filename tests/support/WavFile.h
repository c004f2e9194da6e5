#pragma once
// Small PCM sound files written for tests, so no test depends on the shipped sounds' lengths.

#include <cstdint>
#include <string>

namespace testwav {

struct Wav {
    std::uint16_t tag = 1;  // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint32_t frames = 1000;
    std::string chunkBefore;   // a chunk of this many bytes' body ahead of the data
    std::int64_t cutData = 0;  // bytes of sample data missing at the end of the file
};

// Creates the folders on the way.
void Write(const std::string& path, const Wav& w);

// 8-bit mono at 8 kHz: `samples` / 8000 seconds.
inline void WriteSilence(const std::string& path, std::uint32_t samples) {
    Wav w;
    w.rate = 8000;
    w.bits = 8;
    w.frames = samples;
    Write(path, w);
}

}  // namespace testwav
