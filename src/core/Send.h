#pragma once
// The game's message bus.

#include "core/BaseSend.h"
#include "core/SendType.h"

class Send : public BaseSend<Send, SendType> {
public:
    static void RegisterMsg(SendType type, BroadcastCallBack callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    static void UnregisterMsg(SendType type, BroadcastCallBack callback) {
        Instance().BaseUnregisterMsg(type, callback);
    }
    static void SendMsg(SendType type, ObjArray& objs) { Instance().BaseSendMsg(type, objs); }
    static void SendMsg(SendType type, ObjArray&& objs) { Instance().BaseSendMsg(type, objs); }
    // No arguments: an empty array (an empty vector costs no allocation).
    static void SendMsg(SendType type) {
        ObjArray none;
        Instance().BaseSendMsg(type, none);
    }
};
