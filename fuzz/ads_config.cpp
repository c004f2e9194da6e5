// Ad settings text from the fuzzer: parsing never throws; a refused text
// leaves the settings as they were, an accepted one keeps the analytics file
// a plain name inside the data folder.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads_analytics/AdsConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    AdsConfig out;
    out.rewardedUnit = "sentinel";
    std::string error;
    const bool ok = AdsConfig::Parse(text, out, &error);
    if (!ok && (out.rewardedUnit != "sentinel" || error.empty())) std::abort();
    if (ok && (out.analyticsFile.empty() || out.analyticsFile.find('/') != std::string::npos ||
               out.analyticsFile == ".."))
        std::abort();
    return 0;
}
