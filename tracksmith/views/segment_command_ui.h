// What the map's Track Segment command shows, behind a seam like the
// application's prompts: the Track Segment dialog and the message of a
// refused edit. The program shows Qt windows; tests answer.
#pragma once

#include <QString>

#include "tracksmith/dialogs/forms/segment_form.h"

class QWidget;

namespace aerolane::tracksmith {

class SegmentCommandUi {
public:
    virtual ~SegmentCommandUi() = default;

    // Modal; on OK the form holds the user's values and the answer is true.
    virtual bool AskSegment(QWidget* parent, SegmentForm& form) = 0;
    // Why the edit was refused; the track was left as it was.
    virtual void ShowRefusal(QWidget* parent, const QString& text) = 0;

protected:
    SegmentCommandUi() = default;
    SegmentCommandUi(const SegmentCommandUi&) = default;
    SegmentCommandUi& operator=(const SegmentCommandUi&) = default;
};

// The editor's own Track Segment dialog and a warning message box.
class QtSegmentCommandUi final : public SegmentCommandUi {
public:
    bool AskSegment(QWidget* parent, SegmentForm& form) override;
    void ShowRefusal(QWidget* parent, const QString& text) override;
};

}  // namespace aerolane::tracksmith
