// validate-content: loads every table and every JSON asset as the game does
// and lists what is wrong with them, one line each. Exit 1 when anything is.
//   validate-content [content-dir]

#include <cstdio>

#include "ads_analytics/AdsConfig.h"
#include "data/ContentCheck.h"
#include "data/LocalAssetMgr.h"
#include "data/RefAchievement.h"
#include "data/RefLanguage.h"
#include "data/RefSpin.h"
#include "data/RefTask.h"
#include "data/RefTipGift.h"
#include "data/RefUnits.h"
#include "data/RefWorld.h"
#include "engine/assets/Content.h"
#include "launch/GameComponents.h"
#include "launch/GameIdentity.h"
#include "presentation/CharacterAssetCheck.h"
#include "window_framework/WindowControls.h"
#include "world/WorldAssetCheck.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: validate-content [content-dir]\n");
        return 2;
    }
    eng::SetContentDirVariable(GameIdentity().contentDirVariable);
    if (argc == 2) eng::SetContentRoot(argv[1]);
    const auto problems = ContentCheck::Run();
    for (const ContentProblem& p : problems) std::fprintf(stderr, "%s\n", p.ToString().c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "validate-content: %zu problem(s) in %s\n", problems.size(),
                     LocalAssetMgr::ContentDir().c_str());
        return 1;
    }
    RegisterGameComponents();  // every window declares its paths when registered
    // Every JSON asset, read as the game reads it, with the paths it names:
    // first, as its lines say exactly where a window went wrong.
    const auto assetProblems = ContentCheck::Assets(
        {{"config/ads", [](const std::string& text) -> std::optional<std::string> {
              AdsConfig config;
              std::string why;
              if (AdsConfig::Parse(text, config, &why)) return std::nullopt;
              return why;
          }}});
    for (const std::string& p : assetProblems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!assetProblems.empty()) {
        std::fprintf(stderr, "validate-content: %zu asset problem(s)\n", assetProblems.size());
        return 1;
    }
    // Windows: every node path their code looks up exists, with the right widget.
    const auto windowProblems = WindowControls::CheckAll();
    for (const std::string& p : windowProblems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!windowProblems.empty()) {
        std::fprintf(stderr, "validate-content: %zu window problem(s)\n", windowProblems.size());
        return 1;
    }
    // The world asset: every object, anchor and animation state the task table names.
    const auto worldProblems = WorldAssetCheck::Run();
    for (const std::string& p : worldProblems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!worldProblems.empty()) {
        std::fprintf(stderr, "validate-content: %zu world problem(s)\n", worldProblems.size());
        return 1;
    }
    // The characters: their movers' triggers and clip events, eyes, looks and props.
    const auto characterProblems = CharacterAssetCheck::Run();
    for (const std::string& p : characterProblems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!characterProblems.empty()) {
        std::fprintf(stderr, "validate-content: %zu character problem(s)\n",
                     characterProblems.size());
        return 1;
    }
    std::printf(
        "validate-content: tables OK (units %zu, world %zu, task %zu, tipgift %zu, language %zu, "
        "spin %zu, achievement %zu)\n",
        RefUnits::cacheMap.size(), RefWorld::cacheMap.size(), RefTask::cacheMap.size(),
        RefTipGift::cacheMap.size(), RefLanguage::cacheMap.size(), RefSpin::cacheMap.size(),
        RefAchievement::cacheMap.size());
    return 0;
}
