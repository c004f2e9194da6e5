/*
 * Registers two world proxies, reading the position through a vector field and the rest as plain
 * members.
 */
#include "launch/WorldComponents.h"

#include "engine/assets/AssetValues.h"
#include "engine/scene/ComponentRegistry.h"
#include "world/WorldComponents.h"

void RegisterWorldComponents() {
    auto& reg = eng::ComponentRegistry::Get();
    reg.Register<CameraPosProxy>().Custom("orinalPos",
                                          eng::VectorField(&CameraPosProxy::orinalPos));
    // The keys here differ from the member names; they must keep the spelling that the assets use.
    reg.Register<GetObjectProxy>()
        .Member<GetObjectProxy>("PlayerList", &GetObjectProxy::playerListPaths)
        .Member<GetObjectProxy>("ItemList", &GetObjectProxy::itemListPaths)
        .Member<GetObjectProxy>("upgradeFx", &GetObjectProxy::upgradeFxPath);
}
