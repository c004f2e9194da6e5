/*
 * Moves a save between devices as a text code. ExportSave encodes the store's entries, writes them
 * to a file and also offers them as a download and on the clipboard; ImportSave finds a code,
 * decodes it and asks before anything is replaced. One window serves both, with an export panel
 * and a confirm panel of which one is active at a time. Between ShowConfirm and the player's
 * answer the code waits in offered_, and Replace queues it instead of changing the running store.
 */
#include "game_windows/SaveTransferWindow.h"

#include <filesystem>

#include "core/AmountText.h"
#include "core/LocalSave.h"
#include "core/Util.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppContext.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/PrefStore.h"
#include "window_framework/KestovMsgTipWindow.h"
#include "window_framework/WindowControls.h"

namespace {

// Empty when the engine has no AppContext; callers take that as having nowhere to read or write
// files.
std::string DataDir() {
    const auto* ctx = eng::Engine::Get().Find<eng::AppContext>();
    return ctx ? ctx->dataDir : std::string();
}

void Notice(std::string_view key) {
    KestovMsgTipWindow::ShowTip(std::string(key), ObjArray{});
}

// A code someone copied: leading spaces aside, it starts like ours.
bool LooksLikeCode(const std::string& text) {
    // Only the prefix is compared, which is enough to tell a code from other copied text; Decode
    // judges the rest. Blank text has no first character to compare and is refused.
    const size_t at = text.find_first_not_of(" \t\r\n");
    return at != std::string::npos &&
           text.compare(at, SaveCode::kPrefix.size(), SaveCode::kPrefix) == 0;
}

}  // namespace

void SaveTransferWindow::ExportSave() {
    const std::string dir = DataDir();
    if (dir.empty()) return Notice(kNotWritten);
    eng::PrefStore& store = LocalSave::Store();
    const std::string code = SaveCode::Encode(store.Entries());
    // Microseconds to whole seconds: 5500000 gives 5.
    const std::int64_t now = eng::Engine::Get().time().wallClock().UnixMicros() / 1000000;
    const std::string name = SaveCode::ExportFileName(now);
    std::string why;
    // The file decides whether the export succeeded: if it fails, neither the download nor the
    // clipboard is tried.
    if (!SaveCode::WriteFile(dir + "/" + name, code, &why)) {
        eng::Log::Error("Save export: " + why);
        return Notice(kNotWritten);
    }
    eng::Log::Info("Save exported to " + dir + "/" + name);
    eng::OfferDownload(name, code);
    const bool copied = eng::SetClipboardText(code);
    // The export is already complete here, so without a window only the confirmation is lost.
    if (SaveTransferWindow* w = Instance()) w->ShowExported(name, dir, copied);
}

void SaveTransferWindow::ImportSave() {
    std::optional<std::string> text = eng::ClipboardText();
    // The clipboard comes first, and the newest export file is read only when the clipboard holds
    // nothing like a code. A copied code that turns out damaged is refused below, not silently
    // swapped for the file.
    if (!text || !LooksLikeCode(*text)) {
        text.reset();
        const std::string dir = DataDir();
        if (auto file = dir.empty() ? std::nullopt : SaveCode::NewestExport(dir))
            text = SaveCode::ReadFile(*file);
    }
    if (!text) return Notice(kNothingToImport);
    const SaveCode::Decoded d = SaveCode::Decode(*text);
    if (!d) return Notice(SaveCode::Message(d.refusal));
    // The text itself is passed on because QueueImport takes the code; the decoded entries serve
    // only for the summary the player sees.
    if (SaveTransferWindow* w = Instance()) w->ShowConfirm(*text, SaveCode::Summarize(*d.entries));
}

void SaveTransferWindow::InitCtrl() {
    btnReplace = Util::GetChildControl<eng::Button>(node(), REPLACE_PATH);
    btnCancel = Util::GetChildControl<eng::Button>(node(), CANCEL_PATH);
    btnOk = Util::GetChildControl<eng::Button>(node(), OK_PATH);
}

void SaveTransferWindow::InitMsg() {
    if (eng::Button* b = btnReplace.Get())
        b->onClick.AddListener<&SaveTransferWindow::OnReplaceClick>(this);
    if (eng::Button* b = btnCancel.Get())
        b->onClick.AddListener<&SaveTransferWindow::OnCancelClick>(this);
    if (eng::Button* b = btnOk.Get()) b->onClick.AddListener<&SaveTransferWindow::OnOkClick>(this);
}

void SaveTransferWindow::ClearMsg() {
    if (eng::Button* b = btnReplace.Get())
        b->onClick.RemoveListener<&SaveTransferWindow::OnReplaceClick>(this);
    if (eng::Button* b = btnCancel.Get())
        b->onClick.RemoveListener<&SaveTransferWindow::OnCancelClick>(this);
    if (eng::Button* b = btnOk.Get())
        b->onClick.RemoveListener<&SaveTransferWindow::OnOkClick>(this);
}

// Breaks after a slash once the line has reached width. With width 10, "/home/user/games/x" is cut
// after its second part, where the line is 11 long, giving "/home/user/" and "games/x". Without a
// slash the line is cut at width + 16. Neither cut is made after the last character, so the result
// never ends in an added line break.
std::string SaveTransferWindow::BreakPath(const std::string& folder, size_t width) {
    std::string out;
    size_t line = 0;
    for (size_t i = 0; i < folder.size(); ++i) {
        out += folder[i];
        ++line;
        const bool more = i + 1 < folder.size();
        if (folder[i] == '/' && more && line >= width) {
            out += '\n';
            line = 0;
        } else if (line >= width + 16 && more) {
            // A name longer than a line is cut where it must be.
            out += '\n';
            line = 0;
        }
    }
    return out;
}

void SaveTransferWindow::ShowExported(const std::string& file, const std::string& folder,
                                      bool onClipboard) {
    // Drops a code left from an earlier import question, so the export view holds nothing to
    // replace the save with.
    offered_.clear();
    Util::SetText(Util::GetChildControl<eng::Text>(node(), TITLE_PATH), kExportedTitle);
    if (eng::Node* n = node()->Find(CONFIRM_PATH)) n->SetActive(false);
    if (eng::Node* n = node()->Find(EXPORT_PATH)) n->SetActive(true);
    if (auto* t = Util::GetChildControl<eng::Text>(node(), FILE_PATH)) t->SetText(file);
    if (auto* t = Util::GetChildControl<eng::Text>(node(), FOLDER_PATH))
        t->SetText(BreakPath(folder, kFolderLine));
    // The clipboard line shows only if the copy worked, so the player is not told to paste
    // something that is not there.
    if (eng::Node* n = node()->Find(CLIPBOARD_PATH)) n->SetActive(onClipboard);
    WindowMgr::Instance().OpenWindow<SaveTransferWindow>();
}

void SaveTransferWindow::ShowConfirm(const std::string& code, const SaveCode::Summary& summary) {
    // Kept until Replace or Cancel, so the code that is queued is the one summarized here, even if
    // the clipboard changes meanwhile.
    offered_ = code;
    Util::SetText(Util::GetChildControl<eng::Text>(node(), TITLE_PATH), kConfirmTitle);
    if (eng::Node* n = node()->Find(EXPORT_PATH)) n->SetActive(false);
    if (eng::Node* n = node()->Find(CONFIRM_PATH)) n->SetActive(true);
    AmountText::Set(Util::GetChildControl<eng::Text>(node(), GOLD_PATH), summary.gold);
    if (auto* t = Util::GetChildControl<eng::Text>(node(), TASKS_PATH))
        t->SetText(std::to_string(summary.tasksOwned));
    if (auto* t = Util::GetChildControl<eng::Text>(node(), TIME_PATH))
        t->SetText(SaveCode::PlayTimeText(summary.playSeconds));
    WindowMgr::Instance().OpenWindow<SaveTransferWindow>();
}

void SaveTransferWindow::OnReplaceClick() {
    const std::string dir = DataDir();
    std::string why;
    // Checked left to right, so QueueImport runs only with both a code and a directory. In the
    // first two cases why stays empty and nothing is logged, but the player gets the notice all
    // the same.
    if (offered_.empty() || dir.empty() || !SaveCode::QueueImport(dir, offered_, &why)) {
        if (!why.empty()) eng::Log::Error("Save import: " + why);
        WindowMgr::Instance().CloseWindow<SaveTransferWindow>();
        return Notice(kNotWritten);
    }
    offered_.clear();
    WindowMgr::Instance().CloseWindow<SaveTransferWindow>();
    // The running game still holds the old progress, so it is asked to quit once the import is
    // queued; where there is no AppControl, a notice is shown instead.
    if (auto* app = eng::Engine::Get().Find<eng::AppControl>())
        app->quitAsked = true;
    else
        Notice(kLoadsNextStart);
}

void SaveTransferWindow::OnCancelClick() {
    offered_.clear();
    WindowMgr::Instance().CloseWindow<SaveTransferWindow>();
}

void SaveTransferWindow::OnOkClick() {
    WindowMgr::Instance().CloseWindow<SaveTransferWindow>();
}

// Both actions are static and the lambdas capture nothing, so the buttons do not depend on this
// view or on an open transfer window.
void SaveRowView::Awake() {
    if (auto* b = Util::GetChildControl<eng::Button>(node(), EXPORT_PATH))
        b->onClick.AddListener([] { SaveTransferWindow::ExportSave(); });
    if (auto* b = Util::GetChildControl<eng::Button>(node(), IMPORT_PATH))
        b->onClick.AddListener([] { SaveTransferWindow::ImportSave(); });
}

void RegisterSaveTransfer() {
    auto& reg = eng::ComponentRegistry::Get();
    reg.Register<SaveTransferWindow>();
    reg.Register<SaveRowView>();
    WindowControls::Declare("SaveTransferWindow", {{SaveTransferWindow::TITLE_PATH, "Text"},
                                                   {SaveTransferWindow::GOLD_PATH, "Text"},
                                                   {SaveTransferWindow::TASKS_PATH, "Text"},
                                                   {SaveTransferWindow::TIME_PATH, "Text"},
                                                   {SaveTransferWindow::REPLACE_PATH, "Button"},
                                                   {SaveTransferWindow::CANCEL_PATH, "Button"},
                                                   {SaveTransferWindow::FILE_PATH, "Text"},
                                                   {SaveTransferWindow::FOLDER_PATH, "Text"},
                                                   {SaveTransferWindow::CLIPBOARD_PATH, "Text"},
                                                   {SaveTransferWindow::OK_PATH, "Button"}});
}
