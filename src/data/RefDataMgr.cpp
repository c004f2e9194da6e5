/*
 * Fills the start-up tables in one synchronous pass, and separately runs optional loader
 * coroutines in sequence.
 */
#include "data/RefDataMgr.h"

#include "core/CoDelegator.h"
#include "data/RefAchievement.h"
#include "data/RefLanguage.h"
#include "data/RefSpin.h"
#include "data/RefTask.h"
#include "data/RefTipGift.h"
#include "data/RefUnits.h"
#include "data/RefWorld.h"
#include "engine/core/Engine.h"

void RefDataMgr::InitBasic() {
    RefUnits::PlugIntoToolMgr();
    // Clearing destroys the rows the maps own, so pointers taken earlier from a GetRef must not be
    // kept across this call.
    RefUnits::cacheMap.clear();
    RefWorld::cacheMap.clear();
    RefTask::cacheMap.clear();
    RefTipGift::cacheMap.clear();
    RefLanguage::cacheMap.clear();
    RefSpin::cacheMap.clear();
    RefAchievement::cacheMap.clear();
    LoadGeneric(RefUnits::cacheMap);
    LoadGeneric(RefWorld::cacheMap);
    LoadGeneric(RefTask::cacheMap);
    LoadGeneric(RefTipGift::cacheMap);
    LoadGeneric(RefLanguage::cacheMap);
    // The prize wheel's segments.
    LoadGeneric(RefSpin::cacheMap);
    // The goals the records window lists.
    LoadGeneric(RefAchievement::cacheMap);
}

eng::Routine RefDataMgr::Init() {
    eng::Log::Info("RefDataMgr Init Start!!!");
    for (auto& loader : loaders) {
        // The handle is polled once per frame, so the next loader starts only when this one has
        // stopped running; one that finishes at once costs no frame.
        eng::RoutineHandle h = CoDelegator::Coroutine(loader());
        while (eng::Engine::Get().routines().IsRunning(h)) co_await eng::NextFrame{};
    }
    eng::Log::Info("RefDataMgr Init End!!!");
}
