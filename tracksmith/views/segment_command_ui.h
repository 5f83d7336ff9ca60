// What the map's Track Segment command shows: the Track Segment dialog and
// the message of a refused edit. The document window answers with the
// application's dialogs and prompts; tests answer for themselves.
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

}  // namespace aerolane::tracksmith
