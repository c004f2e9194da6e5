#pragma once
// A whole save as one line of text a player can keep or carry to another
// device: "CWB1-" then base64url (no padding) of
//   [payload length: u32 LE][CRC-32 of the payload: u32 LE][payload]
// where the payload is a varint count of entries, then per entry a kind
// byte (1 int, 2 float, 3 string), the key (varint length + bytes) and the
// value (zigzag varint; 8-byte IEEE double LE; varint length + bytes).
// Decoding is strict: any code that is not exactly what Encode writes is
// refused, so one changed character never slips through as another save.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/PrefStore.h"

namespace SaveCode {

using Entries = std::map<std::string, eng::PrefStore::Value>;

inline constexpr std::string_view kPrefix = "CWB";
inline constexpr int kVersion = 1;

enum class Refusal { Empty, Foreign, NewerVersion, Truncated, Damaged };

// The English message, and the language key of the same text.
std::string_view Message(Refusal r);

struct Decoded {
    std::optional<Entries> entries;
    Refusal refusal = Refusal::Empty;  // when there are no entries
    explicit operator bool() const { return entries.has_value(); }
};

std::string Encode(const Entries& entries);
// Spaces and line breaks anywhere are ignored: codes get wrapped when pasted.
Decoded Decode(std::string_view text);

// What a save holds, for the player to check before it replaces theirs.
struct Summary {
    double gold = 0.0;
    int tasksOwned = 0;                 // tasks of any world at level 1 or more
    std::optional<double> playSeconds;  // saves from before play time was counted have none
};
Summary Summarize(const Entries& entries);
// "Gold 1.23M, tasks owned 12, play time 3h 5m" (amounts in `gold` as given).
std::string SummaryLine(const Summary& s, std::string_view goldText);
// "3h 5m", "12m 4s", "40s"; "-" when unknown.
std::string PlayTimeText(std::optional<double> seconds);

// Backs the current save up (a store in memory has none), then makes the
// store exactly `entries` and commits. False, with the store as it was,
// when the backup or the commit fails.
bool Apply(eng::PrefStore& store, const Entries& entries, std::string* why = nullptr);

// Decode, then Apply when the code is whole. The refusal's message (or why
// the store refused) on failure; the store changes only on success.
std::optional<std::string> ImportInto(eng::PrefStore& store, std::string_view text);

// "cowbell-save-2026-12-23.txt" for a Unix time (UTC date).
std::string ExportFileName(std::int64_t unixSeconds);
// Writes the code (and a newline) to `path`. False with the reason otherwise.
bool WriteFile(const std::string& path, const std::string& code, std::string* why = nullptr);
std::optional<std::string> ReadFile(const std::string& path, std::string* why = nullptr);
// The newest cowbell-save-*.txt in `dir` (by name: the date sorts), if any.
std::optional<std::string> NewestExport(const std::string& dir);

// An import confirmed in the running game waits in this file of the data
// folder for the next start: the game holds the old save in memory and
// would write parts of it back over the new one.
inline constexpr std::string_view kPendingFile = "save-import.txt";
bool QueueImport(const std::string& dataDir, const std::string& code, std::string* why = nullptr);
bool HasPendingImport(const std::string& dataDir);
// At start-up, before the game reads the store: applies the waiting import
// and removes its file. The message when it could not be applied (a refused
// code's file is removed too; one the store refused stays for the next try).
std::optional<std::string> ApplyPending(eng::PrefStore& store, const std::string& dataDir);

// Where the statistics keep the play time (whole seconds; StatsMgr::PLAY_SECONDS).
inline constexpr std::string_view kPlayTimeKey = "Stats_PlaySeconds";

}  // namespace SaveCode
