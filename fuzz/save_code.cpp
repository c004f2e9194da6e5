// Save codes from the fuzzer: decoding never crashes, and a code it accepts
// is the one Encode writes for that save (spaces aside), so no second
// spelling of a save, and no damaged one, passes as whole.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/SaveCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SaveCode::Decoded d = SaveCode::Decode(text);
    if (!d) {
        if (SaveCode::Message(d.refusal).empty()) std::abort();
        return 0;
    }
    std::string bare;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') bare += c;
    if (SaveCode::Encode(*d.entries) != bare) std::abort();
    return 0;
}
