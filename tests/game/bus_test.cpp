/*
 * Checks the rules of message delivery with listeners that write their names to a shared log and
 * can change the registrations, or send again, while a message is being delivered. The order of
 * the log shows who was called and when; the argument array shows what one listener passes on to
 * the next and back to the sender.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Send.h"

namespace {

std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    Listener* victim = nullptr;  // unregistered during delivery
    bool addLate = false;
    Listener* late = nullptr;
    bool sendNested = false;

    // Logs first and acts afterwards, so a nested listener's entry comes after this one's. The
    // argument is written last and only if there is one, as SendGold passes none.
    void OnX(ObjArray& args) {
        g_calls.push_back(name);
        if (victim) Send::UnregisterMsg(SendType::GoldChange, Cb(victim));
        if (addLate && late) Send::RegisterMsg(SendType::GoldChange, Cb(late));
        if (sendNested) Send::SendMsg(SendType::DiamondChange);
        if (!args.empty()) args[0] = std::string("changed by ") + name;
    }
    void OnNested(ObjArray&) { g_calls.push_back(name + ".nested"); }
    // Builds a new callback on each call. Unregistering works because callbacks for the same
    // object and method compare equal.
    static BroadcastCallBack Cb(Listener* l) { return BroadcastCallBack::Bind<&Listener::OnX>(l); }
};

class BusTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // The listeners are locals of the test body and are already gone here, so nothing may be sent
    // before the reset.
    void TearDown() override { ISingleton::ResetAll(); }
    void SendGold() { Send::SendMsg(SendType::GoldChange); }
};

TEST_F(BusTest, SameMethodOnSameObjectRegistersOnce) {
    Listener a{"a"};
    Send::RegisterMsg(SendType::GoldChange, Listener::Cb(&a));
    Send::RegisterMsg(SendType::GoldChange, Listener::Cb(&a));
    SendGold();
    EXPECT_EQ(g_calls, std::vector<std::string>{"a"});
    Send::UnregisterMsg(SendType::GoldChange, Listener::Cb(&a));
    SendGold();
    // One removal undoes both registrations; they are not counted.
    EXPECT_EQ(g_calls.size(), 1u);
    // Another method of the same object is another listener.
    EXPECT_FALSE(BroadcastCallBack::Bind<&Listener::OnNested>(&a) == Listener::Cb(&a));
}

TEST_F(BusTest, DeliveryUsesASnapshot) {
    Listener b{"b"}, c{"c"};
    Listener a{"a", &b, true, &c};
    Send::RegisterMsg(SendType::GoldChange, Listener::Cb(&a));
    Send::RegisterMsg(SendType::GoldChange, Listener::Cb(&b));
    SendGold();  // b removed by a still runs this time; c added by a waits
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
    g_calls.clear();
    a.victim = nullptr;
    a.addLate = false;
    SendGold();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(BusTest, NestedSendsFinishBeforeTheRestAndArgumentsAreShared) {
    Listener a{"a"}, b{"b"}, n{"n"};
    a.sendNested = true;
    Send::RegisterMsg(SendType::GoldChange, Listener::Cb(&a));
    Send::RegisterMsg(SendType::GoldChange, Listener::Cb(&b));
    Send::RegisterMsg(SendType::DiamondChange, BroadcastCallBack::Bind<&Listener::OnNested>(&n));
    ObjArray args{std::string("original")};
    Send::SendMsg(SendType::GoldChange, args);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "n.nested", "b"}));
    // Listener a wrote its name first and b overwrote it. The cast throws unless the value is held
    // as a std::string, which is why the literals are wrapped.
    EXPECT_EQ(std::any_cast<std::string>(args[0]), "changed by b");
    // Nobody listens to this kind: nothing happens.
    Send::SendMsg(SendType::ShowRate);
}

}  // namespace
