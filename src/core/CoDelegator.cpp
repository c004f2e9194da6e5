/*
 * Starts coroutines on the CoDelegator singleton and stops them through the engine's routine host.
 */
#include "core/CoDelegator.h"

namespace {
eng::RoutineHost& Host() {
    return eng::Engine::Get().routines();
}
}  // namespace

eng::RoutineHandle CoDelegator::Coroutine(eng::Routine routine, std::string name) {
    return Instance().StartCoroutine(std::move(routine), std::move(name));
}

void CoDelegator::StopCoroutineEx(const eng::Routine& routine) {
    Host().Stop(routine);
}
void CoDelegator::StopCoroutineEx(eng::RoutineHandle routine) {
    Host().Stop(routine);
}
// The singleton is passed with the name because Coroutine starts its routines on it.
void CoDelegator::StopCoroutineEx(std::string_view routine) {
    Host().StopByName(routine, &Instance());
}
