#pragma once
// Runs routines for code that is not itself a scene component.

#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/time/Routine.h"

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
    ENG_COMPONENT(CoDelegator)

    static eng::RoutineHandle Coroutine(eng::Routine routine, std::string name = {},
                                        eng::RoutineUse use = eng::RoutineUse::Game);
    static void StopCoroutineEx(const eng::Routine& routine);
    static void StopCoroutineEx(eng::RoutineHandle routine);
    static void StopCoroutineEx(std::string_view routine);
};
