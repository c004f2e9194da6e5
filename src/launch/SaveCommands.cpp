/*
 * Carries out one save export or import without the game and turns the outcome into an exit code.
 * The data folder is prepared and locked before anything is read, an incoming file is decoded in
 * full, and only then is the store opened. A waiting import goes into the store ahead of either
 * job, so an export already contains it.
 */
#include "launch/SaveCommands.h"

#include <cstdio>
#include <memory>

#include "core/Format.h"
#include "core/SaveCode.h"
#include "engine/platform/App.h"
#include "engine/store/FolderLock.h"
#include "engine/store/PrefStore.h"

namespace {

// Hands the code straight back, so a caller can report and return in one statement.
int Fail(const eng::AppIdentity& id, int code, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", id.name.c_str(), eng::OneLine(message).c_str());
    return code;
}

}  // namespace

int RunSaveCommand(const eng::AppIdentity& identity, const eng::AppOptions& options,
                   const std::string& exportTo, const std::string& importFrom) {
    const std::string dir = eng::ResolveDataDir(options.dataDir, identity);
    if (auto e = eng::PrepareDataDir(dir)) return Fail(identity, 2, *e);
    eng::FolderLock lock;
    std::string why;
    if (eng::FolderLock::Acquire(dir, lock, &why) != eng::FolderLock::Outcome::Locked)
        return Fail(identity, 2, why);

    // Read first: a refused file must not even open (and so back up) the store.
    SaveCode::Decoded incoming;
    if (!importFrom.empty()) {
        std::optional<std::string> text = SaveCode::ReadFile(importFrom, &why);
        if (!text) return Fail(identity, 1, why);
        incoming = SaveCode::Decode(*text);
        if (!incoming)
            return Fail(identity, 1,
                        importFrom + ": " + std::string(SaveCode::Message(incoming.refusal)));
    }

    eng::PrefStore::Options so;
    so.path = dir + "/" + eng::App::kStoreFile;
    auto opened = eng::PrefStore::Open(so);
    if (!opened)
        return Fail(identity, 2, "cannot open the save store in " + dir + ": " + opened.error());
    // Only borrows what opened holds, so opened has to stay in scope for the rest of the run.
    eng::PrefStore& store = **opened;
    // An import confirmed in the game and not yet started is the save now.
    if (auto refused = SaveCode::ApplyPending(store, dir))
        std::fprintf(stderr, "%s: the import waiting in %s was not applied: %s\n",
                     identity.name.c_str(), dir.c_str(), eng::OneLine(*refused).c_str());

    // Export takes precedence: with both paths set, the import file would be read and checked but
    // not applied.
    if (!exportTo.empty()) {
        const SaveCode::Entries entries = store.Entries();
        if (!SaveCode::WriteFile(exportTo, SaveCode::Encode(entries), &why))
            return Fail(identity, 1, why);
        const SaveCode::Summary s = SaveCode::Summarize(entries);
        std::printf("Exported %zu keys to %s (%s)\n", entries.size(), exportTo.c_str(),
                    SaveCode::SummaryLine(s, Format::Number(s.gold, "0")).c_str());
        return 0;
    }
    // Relies on one path being set: with exportTo empty, entries is filled only by the import
    // branch above.
    const SaveCode::Summary s = SaveCode::Summarize(*incoming.entries);
    std::printf("The save in %s holds: %s\n", importFrom.c_str(),
                SaveCode::SummaryLine(s, Format::Number(s.gold, "0")).c_str());
    // The summary is printed before this, so it appears even when Apply fails and the run ends
    // with 1.
    if (!SaveCode::Apply(store, *incoming.entries, &why)) return Fail(identity, 1, why);
    std::printf("Imported %zu keys; the save it replaced is in the backups\n",
                incoming.entries->size());
    return 0;
}
