// The application's string table: its own texts by number, and the
// document's (tracksmith/document/document_strings.h) behind them.
#pragma once

#include <string_view>

namespace aerolane::tracksmith {

enum AppStringId : int {
    IDS_MAINFRAME_TITLE = 128,
    IDS_DOCUMENT_TYPE = 129,
    IDS_NO_SIMULATOR = 136,
    IDS_STATUS_FROM = 32789,  // status pane widths
    IDS_STATUS_TO = 32790,
    IDS_STATUS_SPAN = 32791,
};

// Text of a string of either table; empty when the id is unknown.
std::string_view AppString(int id);

// Fields of the document type string, separated by '\n': window title, document
// name, new-file name, filter name, extension, file type id, file type name.
enum class DocTypeField : int {
    kWindowTitle = 0,
    kDocName = 1,
    kFileNewName = 2,
    kFilterName = 3,
    kFilterExt = 4,
    kRegFileTypeId = 5,
    kRegFileTypeName = 6,
};
std::string_view DocTypeString(DocTypeField field);

}  // namespace aerolane::tracksmith
