// What the document asks of the application around it: questions for the user
// and the window actions the document cannot perform itself.
#pragma once

namespace aerolane::tracksmith {

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // Removing the last object would leave the file empty: ask the user
    // (string IDS_CONFIRM_EMPTY_FILE, Yes/No, question icon). True for Yes.
    virtual bool ConfirmEmptyingFile() = 0;

    // After Yes: delete the document's file from disk and post a close request
    // to the document window. The modified flag is already cleared, so the
    // window closes without a save prompt.
    virtual void DeleteFileAndCloseWindow() = 0;

protected:
    DocumentHost() = default;
    DocumentHost(const DocumentHost&) = default;
    DocumentHost& operator=(const DocumentHost&) = default;
};

}  // namespace aerolane::tracksmith
