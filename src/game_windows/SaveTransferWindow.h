#pragma once
// Moving the save in and out from the settings window. Export writes the
// save's code to cowbell-save-<date>.txt in the data folder, puts it on the
// clipboard where there is one, and shows where it went. Import takes a code
// on the clipboard, else the newest export in the data folder, shows what
// it holds and replaces the save only when the player confirms: the code
// waits for a fresh start of the game (see SaveCode::QueueImport), which
// follows at once. A refused code is a notice with its reason.

#include <string>

#include "core/SaveCode.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class SaveTransferWindow : public BaseWindowWrapper<SaveTransferWindow> {
    ENG_COMPONENT(SaveTransferWindow)

    SaveTransferWindow() = default;
    SaveTransferWindow(const SaveTransferWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* TITLE_PATH = "Root/BG/txtTitle";
    static constexpr const char* CONFIRM_PATH = "Root/BG/Confirm";
    static constexpr const char* EXPORT_PATH = "Root/BG/Export";
    static constexpr const char* GOLD_PATH = "Root/BG/Confirm/Gold/txtValue";
    static constexpr const char* TASKS_PATH = "Root/BG/Confirm/Tasks/txtValue";
    static constexpr const char* TIME_PATH = "Root/BG/Confirm/Time/txtValue";
    static constexpr const char* REPLACE_PATH = "Root/BG/Confirm/btnReplace";
    static constexpr const char* CANCEL_PATH = "Root/BG/Confirm/btnCancel";
    static constexpr const char* FILE_PATH = "Root/BG/Export/txtFile";
    static constexpr const char* FOLDER_PATH = "Root/BG/Export/txtFolder";
    static constexpr const char* CLIPBOARD_PATH = "Root/BG/Export/txtClipboard";
    static constexpr const char* OK_PATH = "Root/BG/Export/btnOk";

    static constexpr const char* kExportedTitle = "Save exported";
    static constexpr const char* kConfirmTitle = "Import this save?";
    static constexpr const char* kNothingToImport = "No save found to import";
    static constexpr const char* kNotWritten = "The save could not be written";
    static constexpr const char* kLoadsNextStart =
        "The imported save loads when the game starts again";
    // Folder names break after a slash past this many characters.
    static constexpr size_t kFolderLine = 38;

    // The settings' two buttons.
    static void ExportSave();
    static void ImportSave();

    void ShowExported(const std::string& file, const std::string& folder, bool onClipboard);
    void ShowConfirm(const std::string& code, const SaveCode::Summary& summary);
    void OnReplaceClick();
    void OnCancelClick();
    void OnOkClick();

    // The code the confirm window would import.
    const std::string& offered() const { return offered_; }

    // `folder` on lines of about `width` characters, broken after slashes.
    static std::string BreakPath(const std::string& folder, size_t width);

  protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    eng::Handle<eng::Button> btnReplace, btnCancel, btnOk;
    std::string offered_;
};

// The settings window's "SaveRow": its Export and Import buttons.
class SaveRowView : public eng::Component {
    ENG_COMPONENT(SaveRowView)

    static constexpr const char* EXPORT_PATH = "btnExport";
    static constexpr const char* IMPORT_PATH = "btnImport";

  protected:
    void Awake() override;
};

void RegisterSaveTransfer();
