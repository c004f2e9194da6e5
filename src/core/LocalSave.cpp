/*
 * Forwards typed reads and writes to the engine's preference store, which Store() looks up on
 * every call. Bools travel through the int functions, so they share one stored form.
 */
#include "core/LocalSave.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"

eng::PrefStore& LocalSave::Store() {
    auto& engine = eng::Engine::Get();
    if (auto* s = engine.Find<eng::PrefStore>()) return *s;
    eng::PrefStore::Options o;
    // Without a registered store, values live in memory and are gone when the process ends.
    o.inMemory = true;
    // An in-memory store has no folder to be refused by.
    std::shared_ptr<eng::PrefStore> s = *eng::PrefStore::Open(o);
    // The engine takes a share of the store, which keeps the returned reference valid after the
    // local pointer goes.
    return engine.Adopt(s);
}

int LocalSave::GetInt(std::string_view key, int d) {
    return Store().GetInt(key, d);
}
void LocalSave::SetInt(std::string_view key, int v) {
    Store().SetInt(key, v);
}
float LocalSave::GetFloat(std::string_view key, float d) {
    return Store().GetFloat(key, d);
}
void LocalSave::SetFloat(std::string_view key, float v) {
    Store().SetFloat(key, v);
}
std::string LocalSave::GetString(std::string_view key, std::string_view d) {
    return Store().GetString(key, d);
}
void LocalSave::SetString(std::string_view key, std::string_view v) {
    Store().SetString(key, v);
}
bool LocalSave::GetBool(std::string_view key, bool d) {
    // The default is turned into 1 or 0 first, so a missing key passes the same comparison as a
    // stored one.
    return GetInt(key, d ? 1 : 0) == 1;
}
void LocalSave::SetBool(std::string_view key, bool v) {
    SetInt(key, v ? 1 : 0);
}
bool LocalSave::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void LocalSave::SaveAll() {
    Store().Commit();
}
void LocalSave::DeleteAll() {
    Store().DeleteAll();
}
