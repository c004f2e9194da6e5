/*
 * Packs the preference entries into one line of text and brings such a line back into a store.
 * Encode writes a binary payload, puts its length and checksum in front and wraps it as prefix,
 * version, dash and Base64 text. Decode undoes these layers from the outside in and reports the
 * first reason for refusal. Apply replaces the store's content after a backup and rolls back if
 * the commit fails. A code can be imported directly, or queued as a file that ApplyPending later
 * reads, applies and removes.
 */
#include "core/SaveCode.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace SaveCode {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kHeader = 8;  // length + checksum
constexpr std::string_view kFilePrefix = "cowbell-save-";
constexpr std::string_view kFileSuffix = ".txt";

// Table-driven CRC-32 over reflected bits. The table is built on the first call and kept for the
// later ones.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Low byte first whatever the machine's byte order: 0x0102 is written as 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
// The caller must supply at least four bytes. The unsigned cast stops a byte of 0x80 or more from
// spreading its sign into the higher bits.
std::uint32_t GetU32(std::string_view in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

// Seven bits per byte, low group first, with the top bit meaning that more follow: 300 becomes AC
// 02.
void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += char((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += char(v);
}

// A forward-only cursor over the payload. `at` stays at or below in.size(), which lets the
// remaining length be computed without wrapping.
struct Reader {
    std::string_view in;
    size_t at = 0;
    bool ok = true;

    std::optional<std::uint64_t> Varint() {
        std::uint64_t v = 0;
        // Ten groups of seven bits cover 64 bits, so a tenth byte that still announces more is
        // refused, as is running off the end.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= in.size()) return std::nullopt;
            const auto b = static_cast<unsigned char>(in[at++]);
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return std::nullopt;
    }
    std::optional<std::string_view> Bytes() {
        auto n = Varint();
        // Compared with what remains instead of adding n to `at`, because a huge n could wrap the
        // sum and pass.
        if (!n || *n > in.size() - at) return std::nullopt;
        std::string_view s = in.substr(at, size_t(*n));
        at += size_t(*n);
        return s;
    }
};

// Writes no '=' padding: one leftover byte becomes two characters and two become three. The
// reserve formula gives the same counts.
std::string Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16 |
                                std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += kAlphabet[(n >> (6 * k)) & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) n |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        if (rest == 2) out += kAlphabet[(n >> 6) & 63];
    }
    return out;
}

// nullopt on a character outside the alphabet or a length no encoding has.
// `spareBits` tells of low bits left set in the last character: Encode never
// writes them, so each save has exactly one code.
std::optional<std::string> Unbase64(std::string_view text, bool* cutShort, bool* spareBits) {
    *cutShort = text.size() % 4 == 1;
    // One character past a full group of four carries six bits, too few for a byte, so such a text
    // must have been cut.
    if (*cutShort) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const size_t v = kAlphabet.find(c);
        if (v == std::string_view::npos) return std::nullopt;
        // Fewer than eight bits wait between characters, so sixteen are ample and older bits can
        // fall away.
        acc = ((acc << 6) | std::uint32_t(v)) & 0xFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    *spareBits = (acc & ((1u << bits) - 1)) != 0;
    return out;
}

// Reads the layout Encode writes and refuses the whole payload at the first mismatch, so a partial
// set of entries is not returned.
std::optional<Entries> ParsePayload(std::string_view payload) {
    Reader r{payload};
    auto count = r.Varint();
    // An entry takes at least one byte, so a larger count cannot be real and is refused before the
    // loop.
    if (!count || *count > payload.size()) return std::nullopt;
    Entries out;
    for (std::uint64_t i = 0; i < *count; ++i) {
        if (r.at >= payload.size()) return std::nullopt;
        const int kind = static_cast<unsigned char>(payload[r.at++]);
        auto key = r.Bytes();
        if (!key) return std::nullopt;
        eng::PrefStore::Value value;
        if (kind == int(eng::PrefStore::Kind::Int)) {
            auto z = r.Varint();
            if (!z) return std::nullopt;
            // Undoes the zigzag form: 4 gives 2, while 3 gives 1 with all bits flipped, which is
            // -2.
            value = std::int64_t((*z >> 1) ^ (~(*z & 1) + 1));
        } else if (kind == int(eng::PrefStore::Kind::Float)) {
            if (payload.size() - r.at < 8) return std::nullopt;
            std::uint64_t bits = 0;
            for (int k = 0; k < 8; ++k)
                bits |= std::uint64_t(static_cast<unsigned char>(payload[r.at + k])) << (8 * k);
            r.at += 8;
            double d;
            // Copies the bit pattern, so the double comes back exactly as it was saved.
            std::memcpy(&d, &bits, sizeof d);
            value = d;
        } else if (kind == int(eng::PrefStore::Kind::String)) {
            auto s = r.Bytes();
            if (!s) return std::nullopt;
            value = std::string(*s);
        } else {
            return std::nullopt;
        }
        // A repeated key is refused, since one of its two values would be lost silently.
        if (!out.emplace(std::string(*key), std::move(value)).second) return std::nullopt;
    }
    // Bytes left after the last entry also make the payload invalid.
    if (r.at != payload.size()) return std::nullopt;
    return out;
}

}  // namespace

std::string_view Message(Refusal r) {
    switch (r) {
        case Refusal::Empty:
            return "There is no save code";
        case Refusal::Foreign:
            return "This is not a save code of this game";
        case Refusal::NewerVersion:
            return "This save comes from a newer version of the game";
        case Refusal::Truncated:
            return "This save code is incomplete";
        case Refusal::Damaged:
            return "This save code is damaged";
    }
    // Reached by a value outside the enum; keeping the switch without a default lets compilers
    // warn about a missing case.
    return "This save code is damaged";
}

// Each entry is kind, key length, key and value, in the order ParsePayload reads them. Changing
// this layout makes existing codes unreadable unless kVersion changes with it.
std::string Encode(const Entries& entries) {
    std::string payload;
    PutVarint(payload, entries.size());
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            payload += char(eng::PrefStore::Kind::Int);
            PutVarint(payload, key.size());
            payload += key;
            const auto u = static_cast<std::uint64_t>(*i);
            // Zigzag keeps small negative numbers short: -2 becomes 3 and takes one byte, where
            // its plain 64-bit pattern would take ten.
            PutVarint(payload, (u << 1) ^ (*i < 0 ? ~std::uint64_t(0) : 0));
        } else if (const auto* d = std::get_if<double>(&value)) {
            payload += char(eng::PrefStore::Kind::Float);
            PutVarint(payload, key.size());
            payload += key;
            std::uint64_t bits;
            std::memcpy(&bits, d, sizeof bits);
            for (int k = 0; k < 8; ++k) payload += char((bits >> (8 * k)) & 0xFF);
        } else {
            const auto& s = std::get<std::string>(value);
            payload += char(eng::PrefStore::Kind::String);
            PutVarint(payload, key.size());
            payload += key;
            PutVarint(payload, s.size());
            payload += s;
        }
    }
    std::string bytes;
    PutU32(bytes, std::uint32_t(payload.size()));
    // The checksum covers the payload alone; the length in front lets Decode tell a cut code from
    // an altered one.
    PutU32(bytes, Crc32(payload));
    bytes += payload;
    return std::string(kPrefix) + std::to_string(kVersion) + "-" + Base64(bytes);
}

// White space is dropped first, so a code wrapped over several lines still reads. `refusal` is set
// ahead of each group of checks to the reason their early returns should carry, so the order of
// the assignments matters.
Decoded Decode(std::string_view text) {
    std::string code;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') code += c;
    Decoded out;
    if (code.empty()) return out;
    out.refusal = Refusal::Foreign;
    if (code.compare(0, kPrefix.size(), kPrefix) != 0) return out;
    size_t at = kPrefix.size();
    const size_t digits = at;
    while (at < code.size() && at - digits < 6 && code[at] >= '0' && code[at] <= '9') ++at;
    if (at == digits || at >= code.size() || code[at] != '-') {
        // "CWB1" cut before its dash is ours, only short.
        if (at > digits && at == code.size()) out.refusal = Refusal::Truncated;
        return out;
    }
    // The scan above lets through one to six digits, so stoi can neither throw nor overflow.
    const int version = std::stoi(code.substr(digits, at - digits));
    // Tested before the body is decoded, since a newer version may lay it out differently.
    if (version > kVersion) {
        out.refusal = Refusal::NewerVersion;
        return out;
    }
    out.refusal = Refusal::Damaged;
    if (version != kVersion) return out;
    bool cutShort = false, spareBits = false;
    auto bytes = Unbase64(std::string_view(code).substr(at + 1), &cutShort, &spareBits);
    if (!bytes) {
        // A length no encoding has means missing characters; a character outside the alphabet
        // stays Damaged.
        if (cutShort) out.refusal = Refusal::Truncated;
        return out;
    }
    if (bytes->size() < kHeader) {
        out.refusal = Refusal::Truncated;
        return out;
    }
    const std::uint32_t length = GetU32(*bytes);
    const std::string_view payload = std::string_view(*bytes).substr(kHeader);
    // Fewer bytes than announced means the end was lost. More bytes than announced falls to the
    // next test and counts as Damaged.
    if (payload.size() < length) {
        out.refusal = Refusal::Truncated;
        return out;
    }
    if (spareBits || payload.size() != length ||
        Crc32(payload) != GetU32(std::string_view(*bytes).substr(4)))
        return out;
    // If parsing fails, entries stays empty and the refusal is still Damaged from above.
    out.entries = ParsePayload(payload);
    return out;
}

// Gathers the few figures shown to the player about a save. Missing or unreadable gold counts as
// 0, while a missing play time stays unset.
Summary Summarize(const Entries& entries) {
    Summary s;
    auto number = [](const eng::PrefStore::Value& v) -> std::optional<double> {
        if (const auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
        if (const auto* d = std::get_if<double>(&v)) return *d;
        const std::string& t = std::get<std::string>(v);
        char* end = nullptr;
        const double d = std::strtod(t.c_str(), &end);
        // The whole string must be a finite number. Empty text needs its own test because strtod
        // then stops at the terminator, just as it does after a full read.
        if (t.empty() || *end != '\0' || !std::isfinite(d)) return std::nullopt;
        return d;
    };
    if (auto it = entries.find("Gold"); it != entries.end())
        s.gold = number(it->second).value_or(0);
    if (auto it = entries.find(std::string(kPlayTimeKey)); it != entries.end())
        s.playSeconds = number(it->second);
    // Task levels sit under "Task_<id>_World<n>_Level".
    constexpr std::string_view task = "Task_", level = "_Level";
    for (const auto& [key, value] : entries) {
        // The length test keeps prefix and suffix from sharing characters: "Task_Level" has 10
        // characters, not more than 5 + 6, and is skipped although both comparisons would match.
        if (key.size() <= task.size() + level.size() || key.compare(0, task.size(), task) != 0 ||
            key.compare(key.size() - level.size(), level.size(), level) != 0)
            continue;
        // A level counts when stored as an integer above zero; floats and strings under such a key
        // are ignored.
        if (const auto* i = std::get_if<std::int64_t>(&value); i && *i > 0) ++s.tasksOwned;
    }
    return s;
}

std::string PlayTimeText(std::optional<double> seconds) {
    if (!seconds || *seconds < 0) return "-";
    const auto total = static_cast<long long>(*seconds);
    const long long h = total / 3600, m = total / 60 % 60, sec = total % 60;
    char buf[48];
    if (h > 0)
        std::snprintf(buf, sizeof buf, "%lldh %lldm", h, m);
    else if (m > 0)
        std::snprintf(buf, sizeof buf, "%lldm %llds", m, sec);
    else
        std::snprintf(buf, sizeof buf, "%llds", sec);
    return buf;
}

std::string SummaryLine(const Summary& s, std::string_view goldText) {
    return "Gold " + std::string(goldText) + ", tasks owned " + std::to_string(s.tasksOwned) +
           ", play time " + PlayTimeText(s.playSeconds);
}

// Replaces everything in the store instead of merging. On false the old entries are in place, and
// `why`, which may be null, holds the reason.
bool Apply(eng::PrefStore& store, const Entries& entries, std::string* why) {
    // A store with nothing committed has nothing to lose; any other is kept first.
    if (!store.inMemory()) {
        // Committing first writes pending changes and shows that the store takes writes before
        // anything is replaced.
        if (!store.Commit()) {
            if (why) *why = "the save store refuses writes";
            return false;
        }
        if (store.size() > 0 && !store.Backup()) {
            if (why) *why = "the current save could not be backed up";
            return false;
        }
    }
    // A copy taken before the replacement, so that a refused commit can be undone in memory.
    const Entries before = store.Entries();
    store.ReplaceAll(entries);
    if (!store.Commit()) {
        store.ReplaceAll(before);
        if (why) *why = "the save store refused the new save";
        return false;
    }
    return true;
}

// The result is an error text: nullopt means the import succeeded.
std::optional<std::string> ImportInto(eng::PrefStore& store, std::string_view text) {
    Decoded d = Decode(text);
    if (!d) return std::string(Message(d.refusal));
    std::string why;
    if (!Apply(store, *d.entries, &why)) return why;
    return std::nullopt;
}

// The date is in UTC, and time 0 gives "cowbell-save-1970-01-01.txt". Year first makes names sort
// by date, which NewestExport depends on. Two exports on one day share a name.
std::string ExportFileName(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
    return std::string(kFilePrefix) + date + std::string(kFileSuffix);
}

bool WriteFile(const std::string& path, const std::string& code, std::string* why) {
    // Through a temporary: a half-written file must never replace a good export.
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << code << '\n';
        // Buffered output may fail only when it is flushed, so the stream is tested afterwards.
        out.flush();
        if (!out) {
            if (why) *why = "cannot write " + tmp;
            return false;
        }
    }
    std::error_code ec;
    // The temporary lies beside the target, so the rename stays within one directory.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        if (why) *why = "cannot write " + path;
        return false;
    }
    return true;
}

// Returns the bytes unchanged, including the newline WriteFile adds; Decode drops it.
std::optional<std::string> ReadFile(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Picks the greatest name, not the latest modification time, so copying files around does not
// change the choice. A folder that cannot be opened gives nullopt.
std::optional<std::string> NewestExport(const std::string& dir) {
    std::optional<std::string> best;
    std::string bestName;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // At least one character must stand between prefix and suffix.
        if (name.size() <= kFilePrefix.size() + kFileSuffix.size() ||
            name.compare(0, kFilePrefix.size(), kFilePrefix) != 0 ||
            name.compare(name.size() - kFileSuffix.size(), kFileSuffix.size(), kFileSuffix) != 0 ||
            !e.is_regular_file(ec))
            continue;
        if (!best || name > bestName) {
            bestName = name;
            best = e.path().string();
        }
    }
    return best;
}

namespace {
std::string PendingPath(const std::string& dataDir) {
    return dataDir + "/" + std::string(kPendingFile);
}
}  // namespace

// Replaces an import queued earlier, since there is one pending file per data folder.
bool QueueImport(const std::string& dataDir, const std::string& code, std::string* why) {
    return WriteFile(PendingPath(dataDir), code, why);
}

bool HasPendingImport(const std::string& dataDir) {
    // With an error code the check does not throw, and a failed lookup counts as no pending
    // import.
    std::error_code ec;
    return std::filesystem::exists(PendingPath(dataDir), ec);
}

// nullopt covers both nothing pending and a successful import; any text is a message about a
// failure.
std::optional<std::string> ApplyPending(eng::PrefStore& store, const std::string& dataDir) {
    const std::string path = PendingPath(dataDir);
    if (!HasPendingImport(dataDir)) return std::nullopt;
    std::string why;
    std::optional<std::string> text = ReadFile(path, &why);
    if (!text) return why;
    const Decoded d = Decode(*text);
    std::error_code ec;
    if (!d) {
        // A code that does not decode would fail again every time, so its file is dropped.
        std::filesystem::remove(path, ec);
        return std::string(Message(d.refusal));
    }
    // When the store refuses, the file stays, so a later call can try again. It is removed only
    // after the new save is committed.
    if (!Apply(store, *d.entries, &why)) return why;
    std::filesystem::remove(path, ec);
    return std::nullopt;
}

}  // namespace SaveCode
