#pragma once
// Daily sign-in placeholder: the table of sign-in rewards exists (RefSign),
// nothing offers it yet.

#include "core/Singleton.h"

// One day's sign-in, when there is one to keep.
struct SignInfo {};

class SignMgr : public Singleton<SignMgr> {
  public:
    void Init() {}
    void Clear() {}
};
