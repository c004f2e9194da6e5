#pragma once
// Pooled effects the effect manager plays on request (FxPlay).

enum class FxType : int {
    Upgrade = 0,
};
