// Opening an airport file for a new document window, with the messages the
// user sees on the way: the damaged note (OK/Cancel, either goes on), the
// empty file (OK/Cancel, then the file does not open), read errors and
// running out of memory (the file does not open: a part of it must never be
// saved over the whole).
#pragma once

#include <QString>
#include <memory>

#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/tracksmith_doc.h"

class QWidget;

namespace aerolane::tracksmith {

class UserPrompts;

// Null when the file does not open; the user has been told why.
// `allocate` is the reader's, for tests.
std::unique_ptr<CTracksmithDoc> LoadAirportDocument(const QString& path, UserPrompts& prompts,
                                                    QWidget* parent,
                                                    const ObjectAllocator& allocate = {});

}  // namespace aerolane::tracksmith
