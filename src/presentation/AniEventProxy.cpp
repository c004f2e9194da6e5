#include "presentation/AniEventProxy.h"

void AniEventProxy::OnAnimationEvent(std::string_view method) {
    if (method == "StartRotato")
        StartRotato();
    else if (method == "EndRotato")
        EndRotato();
    else if (method == "AttackOver")
        AttackOver();
    else if (method == "StartWalk")
        StartWalk();
}

void AniEventProxy::Invoke(const std::vector<Action>& actions) {
    // A hook may add hooks (a mover waking up); only those present now run.
    const size_t n = actions.size();
    for (size_t i = 0; i < n && i < actions.size(); ++i)
        if (actions[i]) actions[i]();
}
