#include "core/Send.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace {

std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    Listener* victim = nullptr;  // unregistered during delivery
    bool addLate = false;
    Listener* late = nullptr;
    bool sendNested = false;

    void OnX(ObjArray& args) {
        g_calls.push_back(name);
        if (victim) Send::UnregisterMsg(SendType::GoldChange, Cb(victim));
        if (addLate && late) Send::RegisterMsg(SendType::GoldChange, Cb(late));
        if (sendNested) Send::SendMsg(SendType::DiamondChange);
        if (!args.empty()) args[0] = std::string("changed by ") + name;
    }
    void OnNested(ObjArray&) { g_calls.push_back(name + ".nested"); }
    static BroadcastCallBack Cb(Listener* l) { return BroadcastCallBack::Bind<&Listener::OnX>(l); }
};

class BusTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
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
    EXPECT_EQ(g_calls.size(), 1u);
    // Another method of the same object is another listener.
    EXPECT_FALSE(BroadcastCallBack::Bind<&Listener::OnNested>(&a) == Listener::Cb(&a));
}

TEST_F(BusTest, DeliveryUsesASnapshot) {
    Listener b{"b"}, c{"c"};
    Listener a{"a", &b, true, &c};
    Send::RegisterMsg(SendType::GoldChange, Listener::Cb(&a));
    Send::RegisterMsg(SendType::GoldChange, Listener::Cb(&b));
    SendGold();  // b removed by a is not called after its removal; c added by a waits
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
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
    EXPECT_EQ(std::any_cast<std::string>(args[0]), "changed by b");
    // Nobody listens to this kind: nothing happens.
    Send::SendMsg(SendType::ShowRate);
}

// A listener that owns another one's life: destroying it mid-delivery must not
// leave the bus calling into freed memory (ASan catches it if it does).
struct Owner {
    std::unique_ptr<struct Owned> owned;
    void OnGold(ObjArray&);
};
struct Owned {
    MsgConnection conn{SendType::GoldChange, BroadcastCallBack::Bind<&Owned::OnGold>(this)};
    void OnGold(ObjArray&) { g_calls.push_back("owned"); }
};
void Owner::OnGold(ObjArray&) {
    g_calls.push_back("owner");
    owned.reset();
}

TEST_F(BusTest, AListenerDestroyedByAnotherDuringDeliveryIsNotCalled) {
    Owner owner;
    MsgConnection first(SendType::GoldChange, BroadcastCallBack::Bind<&Owner::OnGold>(&owner));
    owner.owned = std::make_unique<Owned>();
    SendGold();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"owner"}));
    // The connection died with its owner: later sends do not reach it either.
    SendGold();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"owner", "owner"}));
}

TEST_F(BusTest, ConnectionsUnregisterWhenDroppedAndSurviveMoves) {
    Listener a{"a"};
    MsgConnection kept;
    {
        MsgConnection c(SendType::GoldChange, Listener::Cb(&a));
        kept = std::move(c);
    }  // the moved-from connection leaves the registration alone
    SendGold();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
    kept.Disconnect();
    SendGold();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
    // Re-registering the same method after removal during a delivery waits for the next send.
    MsgConnections group;
    group.Add<&Listener::OnX>(SendType::GoldChange, &a);
    group.Clear();
    EXPECT_FALSE(Send::Instance().BaseHasListener(SendType::GoldChange));
}

enum class Colour { Red = 0, Blue = 1 };

TEST_F(BusTest, ArgReadsTheSpellingsSendersUseAndLogsTheRest) {
    struct Case {
        ObjArray objs;
        size_t index;
        int want;
        bool error;
    };
    const Case cases[] = {
        {{7}, 0, 7, false},                 // int as int
        {{7L}, 0, 7, false},                // long sent for an int
        {{std::string("x")}, 0, -1, true},  // wrong type: fallback and one error
        {{}, 0, -1, true},                  // too short
    };
    for (const Case& c : cases) {
        struct L {
            const Case* c;
            int got = 0;
            void On(ObjArray& o) { got = Arg<int>(o, c->index, -1); }
        } l{&c};
        MsgConnection conn(SendType::SetPlayerIndex, BroadcastCallBack::Bind<&L::On>(&l));
        ObjArray objs = c.objs;
        eng::ScopedLogCapture log;
        Send::SendMsg(SendType::SetPlayerIndex, objs);
        EXPECT_EQ(l.got, c.want);
        int errors = 0;
        for (const auto& e : log->entries)
            if (e.level == eng::LogLevel::Error &&
                e.message.find("SetPlayerIndex") != std::string::npos &&
                e.message.find("[0]") != std::string::npos)
                ++errors;
        EXPECT_EQ(errors, c.error ? 1 : 0);
    }
    ObjArray e{Colour::Blue};
    EXPECT_EQ(Arg<Colour>(e, 0), Colour::Blue);
    ObjArray i{1};
    EXPECT_EQ(Arg<Colour>(i, 0), Colour::Blue);
    ObjArray f{1.5f};
    EXPECT_DOUBLE_EQ(Arg<double>(f, 0), 1.5);
}

TEST_F(BusTest, ReconnectingTheSameRegistrationKeepsIt) {
    Listener a{"a"};
    MsgConnection c(SendType::GoldChange, Listener::Cb(&a));
    c = MsgConnection(SendType::GoldChange, Listener::Cb(&a));
    SendGold();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
    c = MsgConnection(SendType::DiamondChange, Listener::Cb(&a));
    SendGold();
    EXPECT_EQ(g_calls.size(), 1u);
    c = {};
    Send::SendMsg(SendType::DiamondChange);
    EXPECT_EQ(g_calls.size(), 1u);
}

// A cloned component copies its fields; the clone is another listener and
// must not own (and later drop) the original's registrations.
TEST_F(BusTest, CopiedConnectionGroupsStartEmpty) {
    Listener a{"a"}, b{"b"};
    MsgConnections original;
    original.Add<&Listener::OnX>(SendType::GoldChange, &a);
    {
        MsgConnections copy(original);
        EXPECT_TRUE(copy.Empty());
        copy.Add<&Listener::OnX>(SendType::GoldChange, &b);
        MsgConnections assigned;
        assigned = original;
        EXPECT_TRUE(assigned.Empty());
        original = copy;  // keeps its own
    }
    SendGold();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
}

}  // namespace
