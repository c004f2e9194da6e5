// Every message kind the game sends has someone listening, and every kind
// listened to is sent by something: a sender whose listener was renamed away,
// or a listener waiting for a kind nobody sends, is a silent fault. The scan
// reads the game's own sources; kinds that are one-sided on purpose are listed
// below with the reason.

#include "core/SendType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#ifndef COWBELL_SOURCE_ROOT
#error "the test needs the source root (COWBELL_SOURCE_ROOT)"
#endif

namespace {

namespace fs = std::filesystem;

struct Uses {
    std::set<std::string> sent;
    std::set<std::string> listened;
};

// Comments out, every run of whitespace one space, none beside punctuation:
// a call broken over lines reads like one written on a single line.
std::string Normalise(const std::string& code) {
    std::string noComments;
    for (size_t i = 0; i < code.size();) {
        if (code.compare(i, 2, "//") == 0) {
            i = code.find('\n', i);
            if (i == std::string::npos) break;
        } else if (code.compare(i, 2, "/*") == 0) {
            i = code.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
            noComments += ' ';
        } else {
            noComments += code[i++];
        }
    }
    auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string out;
    bool pendingSpace = false;
    for (char c : noComments) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !out.empty() && ident(out.back()) && ident(c)) out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

void Scan(const std::string& code, Uses& uses) {
    static const std::regex kSent(R"(SendMsg\(SendType::(\w+))");
    // RegisterMsg but not UnregisterMsg; a connection however it is named or
    // braced; a group's Add.
    static const std::regex kListened(
        R"((?:(?:^|[^\w])RegisterMsg\(|MsgConnection(?: \w+)?[({]|(?:\.|->)Add<[^;]*?>\()SendType::(\w+))");
    const std::string text = Normalise(code);
    for (std::sregex_iterator it(text.begin(), text.end(), kSent), end; it != end; ++it)
        uses.sent.insert((*it)[1]);
    for (std::sregex_iterator it(text.begin(), text.end(), kListened), end; it != end; ++it)
        uses.listened.insert((*it)[1]);
}

TEST(BusKindsScan, ReadsTheSpellingsInUse) {
    struct Case {
        const char* code;
        std::set<std::string> sent, listened;
    };
    const Case cases[] = {
        {"Send::SendMsg(SendType::GoldChange);", {"GoldChange"}, {}},
        {"Send::SendMsg(\n    SendType::FxPlay,\n    ObjArray{x});", {"FxPlay"}, {}},
        {"Send::RegisterMsg( SendType::SaveGame, cb);", {}, {"SaveGame"}},
        {"Send::UnregisterMsg(SendType::SaveGame, cb);", {}, {}},
        {"msgs_.Add<&A::OnX>(\n        SendType::ShowCow, this);", {}, {"ShowCow"}},
        {"group->Add<&A::OnX>(SendType::ShowCow, this);", {}, {"ShowCow"}},
        {"MsgConnection conn{SendType::SetPlayer, cb};", {}, {"SetPlayer"}},
        {"c = MsgConnection(SendType::SetPlayer, cb);", {}, {"SetPlayer"}},
        {"// Send::SendMsg(SendType::ShowRate);\n", {}, {}},
        {"/* Send::RegisterMsg(SendType::ShowRate, cb); */", {}, {}},
        {"void Send::SendMsg(SendType type, ObjArray& objs);", {}, {}},
    };
    for (const Case& c : cases) {
        Uses uses;
        Scan(c.code, uses);
        EXPECT_EQ(uses.sent, c.sent) << c.code;
        EXPECT_EQ(uses.listened, c.listened) << c.code;
    }
}

enum class Side { SentOnly, ListenedOnly };

struct Allowed {
    SendType kind;
    Side side;
    const char* why;
};

// One-sided on purpose. An entry that stops being one-sided must go.
const Allowed kAllowed[] = {
    // Nothing in the game listens to these.
    {SendType::GradeChange, Side::SentOnly, "no listener"},
    {SendType::ExpChange, Side::SentOnly, "no listener"},
    {SendType::BoostTime, Side::SentOnly, "no listener"},
    {SendType::BoostBackpackChange, Side::SentOnly, "no listener"},
    {SendType::TotalBoostMulChange, Side::SentOnly, "no listener"},
    {SendType::ClickSpeedUpOpen, Side::SentOnly, "no listener"},
    // Nothing in the game sends these; their listeners stay registered.
    {SendType::RefreshGround, Side::ListenedOnly, "never sent"},
    {SendType::RefreshWall, Side::ListenedOnly, "never sent"},
    {SendType::SelectAction, Side::ListenedOnly, "never sent"},
    {SendType::StopGuide, Side::ListenedOnly, "never sent"},
    {SendType::ToNextWorld, Side::ListenedOnly, "never sent"},
    {SendType::FlyText, Side::ListenedOnly, "never sent"},
    {SendType::ShowButton, Side::ListenedOnly, "never sent"},
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BusKinds, EveryKindSentIsListenedToAndEveryKindListenedToIsSent) {
    const fs::path root = COWBELL_SOURCE_ROOT;
    Uses uses;
    int files = 0;
    for (const char* dir : {"src", "app", "tools"}) {
        if (!fs::exists(root / dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string code = Read(e.path());
            if (code.find("SendType") != std::string::npos) Scan(code, uses);
            ++files;
        }
    }
    ASSERT_GT(files, 0) << "no sources under " << root;

    // Names as the enum spells them; a scanned name that is none is a typo the
    // compiler would have caught, so it means the scan misread something.
    std::map<std::string, SendType> kinds;
    for (int v = 1; std::string(SendTypeName(static_cast<SendType>(v))) != "?"; ++v)
        kinds[SendTypeName(static_cast<SendType>(v))] = static_cast<SendType>(v);
    for (const auto* names : {&uses.sent, &uses.listened})
        for (const std::string& n : *names)
            EXPECT_TRUE(kinds.count(n)) << "scanned a kind named " << n;

    std::map<SendType, const Allowed*> allowed;
    for (const Allowed& a : kAllowed) allowed[a.kind] = &a;

    std::string faults;
    for (const auto& [name, kind] : kinds) {
        const bool sent = uses.sent.count(name) > 0;
        const bool listened = uses.listened.count(name) > 0;
        const Allowed* a = allowed.count(kind) ? allowed[kind] : nullptr;
        if (sent && !listened && !(a && a->side == Side::SentOnly))
            faults += "\n  " + name + ": sent, nobody listens";
        else if (listened && !sent && !(a && a->side == Side::ListenedOnly))
            faults += "\n  " + name + ": listened to, never sent";
        else if (a && !(a->side == Side::SentOnly ? sent && !listened : listened && !sent))
            faults += "\n  " + name + ": allowed as one-sided (" + a->why + ") but no longer is";
    }
    EXPECT_TRUE(faults.empty()) << "message kinds:" << faults;
}

}  // namespace
