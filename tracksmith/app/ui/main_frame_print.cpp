/*
 * Runs the print dialogs on one shared QPrinter, so what is chosen in Print Setup still holds for
 * a later print or preview. Print and Print Preview take the active document window, ask it
 * whether the command is enabled, and let its PrintMap do the drawing.
 */
#include "tracksmith/app/ui/main_frame.h"

#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/views/st_graph_view.h"

// Printing the active document's map: Print, Print Preview and Print Setup.
namespace aerolane::tracksmith {

QPrinter& CMainFrame::Printer() {
    // Created on first use and prepared only then; preparing it on every call could undo the
    // user's choices.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        CSTGraphView::PreparePrinter(*printer_);
    }
    return *printer_;
}

void CMainFrame::OnPrintSetup() {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

void CMainFrame::OnPrint() {
    CChildFrame* child = ActiveChildFrame();
    if (child == nullptr || !child->IsCommandEnabled(ID_FILE_PRINT)) {
        return;
    }
    QPrintDialog dialog(&Printer(), this);
    CSTGraphView::PreparePrinting(dialog);
    // PrintMap runs only after the dialog is accepted, so cancelling shows no failure message.
    if (dialog.exec() == QDialog::Accepted && !child->PrintMap(&Printer())) {
        prompts_.Ask(this, LoadText(AppText::kPrintFailed), PromptButtons::kOk,
                     PromptIcon::kExclamation);
    }
}

void CMainFrame::OnPrintPreview() {
    CChildFrame* child = ActiveChildFrame();
    if (child == nullptr || !child->IsCommandEnabled(ID_FILE_PRINT_PREVIEW)) {
        return;
    }
    QPrintPreviewDialog preview(&Printer(), this);
    // The preview can ask for its pages several times. The QPointer turns null if the document
    // window is destroyed meanwhile, and the request is then ignored.
    QPointer<CChildFrame> target = child;
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [target](QPrinter* printer) {
        if (target) {
            target->PrintMap(printer);
        }
    });
    preview.resize(size() * 9 / 10);
    preview.exec();
}

}  // namespace aerolane::tracksmith
