/*
 * Reads an airport file into a new document and turns the reader's result into messages. The
 * checks run from worst to mildest: read errors and lack of memory end the load at once, a damaged
 * file is only announced, and an empty one is refused. The document is handed over only after
 * every check has passed; on any earlier return the unique_ptr destroys it with whatever had been
 * read.
 */
#include "tracksmith/app/ui/document_loader.h"

#include <QFile>
#include <QFileInfo>

#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/document_strings.h"

namespace aerolane::tracksmith {

std::unique_ptr<CTracksmithDoc> LoadAirportDocument(const QString& path, UserPrompts& prompts,
                                                    QWidget* parent,
                                                    const ObjectAllocator& allocate) {
    auto document = std::make_unique<CTracksmithDoc>();
    const QString title = QFileInfo(path).fileName();
    const ReadResult result = ReadAirportFile(
        std::filesystem::path(QFile::encodeName(path).toStdString()), *document, allocate);
    if (result.ioError) {
        const QString reason = QString::fromStdString(result.ioMessage);
        prompts.Ask(parent,
                    reason.isEmpty() ? LoadText(AppText::kUnableToOpen).arg(title)
                                     : LoadText(AppText::kUnableToOpenBecause).arg(title, reason),
                    PromptButtons::kOk, PromptIcon::kExclamation);
        return nullptr;
    }
    if (result.outOfMemory) {
        prompts.Ask(parent, LoadText(AppText::kOutOfMemoryReading).arg(title), PromptButtons::kOk,
                    PromptIcon::kExclamation);
        return nullptr;
    }
    // The answer is ignored and control falls through, so a file that is both damaged and empty
    // brings up this note and then the two below.
    if (result.ShowDamagedNote()) {
        prompts.Ask(parent, LoadString(IDS_FILE_DAMAGED), PromptButtons::kOkCancel,
                    PromptIcon::kExclamation);
    }
    if (result.Empty()) {
        prompts.Ask(parent, LoadString(IDS_FILE_EMPTY), PromptButtons::kOkCancel,
                    PromptIcon::kExclamation);
        prompts.Ask(parent, LoadText(AppText::kReadError).arg(title), PromptButtons::kOk,
                    PromptIcon::kExclamation);
        return nullptr;
    }
    if (!result.Opened()) {
        return nullptr;
    }
    return document;
}

}  // namespace aerolane::tracksmith
