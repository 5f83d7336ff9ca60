/*
 * Plays the dialog's controls, its host and the converter's parts in memory, so that the dialog's
 * logic runs without real windows, files or conversions. The window keeps its lists and combo
 * sorted as items arrive, and tests alter selection and focus directly, without any notification
 * to the dialog. The converted list works on a copy: Load copies the stored records, the numbering
 * methods change that copy, and Save writes it back. An install goes through a free serial,
 * Append, ShiftForInsert and FillLast, in that order. Conversion work and progress boxes only
 * write to logs that the tests compare.
 */
#include "planewright/tests/module_fakes.h"

#include <algorithm>
#include <charconv>

#include "common/aircraft_class.h"
#include "common/ascii_case.h"
#include "planewright/ui/converter_controls.h"

namespace aerolane::planewright::testing {

namespace {

// Compares character by character with ASCII case folded, so "airbus" and "Airbus" count as equal
// and a shorter text sorts before a longer one that begins with it.
bool SortsBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return FoldAsciiChar(x) < FoldAsciiChar(y);
    });
}

bool IsClassRadio(int control) {
    return std::find(kClassRadioIds.begin(), kClassRadioIds.end(), control) != kClassRadioIds.end();
}

}  // namespace

// Only controls that start disabled or hidden are entered. Enabled and Shown answer true for a
// control without an entry.
ModuleFakeWindow::ModuleFakeWindow() {
    for (int control : {kInstallId, kRemoveId, kAssignId}) {
        enabled_[control] = false;
    }
    for (int control :
         {kProgressId, kLibraryLabelId, kLibraryNameId, kExplicitIdLabelId, kExplicitIdId}) {
        shown_[control] = false;
    }
}

// Creates an empty list on first use, so no list has to be set up beforehand. References into a
// std::map stay valid when another list is added.
ModuleFakeWindow::List& ModuleFakeWindow::ListOf(int list) {
    return lists_[list];
}

void ModuleFakeWindow::AddListItem(int list, const std::string& text) {
    std::vector<Item>& items = ListOf(list).items;
    // upper_bound puts a text after those equal to it, so equal texts stay in the order they were
    // added. Items behind the new one move up an index, while the caret keeps its number.
    auto at = std::upper_bound(
        items.begin(), items.end(), text,
        [](const std::string& t, const Item& item) { return SortsBefore(t, item.text); });
    items.insert(at, Item{text, false});
}

void ModuleFakeWindow::DeleteListItem(int list, int index) {
    // The index must be valid, since erase does not check it. Later items move down by one: after
    // deleting 0, the old 1 is the new 0, so indexes fetched earlier have to be used from the
    // highest down or fetched again.
    List& l = ListOf(list);
    l.items.erase(l.items.begin() + index);
}

int ModuleFakeWindow::ListCount(int list) {
    return static_cast<int>(ListOf(list).items.size());
}

std::string ModuleFakeWindow::ListText(int list, int index) {
    // at() throws for an index out of range. A negative index turns into a huge unsigned one and
    // throws too.
    return ListOf(list).items.at(static_cast<std::size_t>(index)).text;
}

int ModuleFakeWindow::SelectedCount(int list) {
    const std::vector<Item>& items = ListOf(list).items;
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Item& item) { return item.selected; }));
}

std::vector<int> ModuleFakeWindow::SelectedIndexes(int list, int limit) {
    std::vector<int> result;
    const std::vector<Item>& items = ListOf(list).items;
    // Returns the first selected indexes in rising order and stops at the limit. With 23 selected
    // items and a limit of 10 it gives 0 to 9, and the rest only after those are deleted or
    // deselected.
    for (std::size_t i = 0; i < items.size() && static_cast<int>(result.size()) < limit; ++i) {
        if (items[i].selected) {
            result.push_back(static_cast<int>(i));
        }
    }
    return result;
}

void ModuleFakeWindow::Deselect(int list, int index) {
    ListOf(list).items.at(static_cast<std::size_t>(index)).selected = false;
}

int ModuleFakeWindow::FocusedIndex(int list) {
    const List& l = ListOf(list);
    if (l.items.empty()) {
        return -1;
    }
    // Deleting items does not move the caret, so it is cut to the last item here: a caret of 2 in
    // a list that shrank to two items gives 1. An empty list gives -1.
    return std::min(l.caret, static_cast<int>(l.items.size()) - 1);
}

void ModuleFakeWindow::Check(int control) {
    // Class radios exclude each other, so the whole group is cleared before the new one is set.
    // Other controls are simply added.
    if (IsClassRadio(control)) {
        for (int id : kClassRadioIds) {
            checked_.erase(id);
        }
    }
    checked_.insert(control);
}

bool ModuleFakeWindow::IsChecked(int control) {
    return checked_.count(control) != 0;
}

void ModuleFakeWindow::Show(int control, bool shown) {
    shown_[control] = shown;
    // Looked at after each change and not reset, so a brief moment with the bar visible and Done
    // hidden is still known when both are back to normal.
    if (Shown(kProgressId) && !Shown(kDoneId)) {
        progressWithoutDone_ = true;
    }
}

void ModuleFakeWindow::AddComboItem(const std::string& text, std::uint32_t data) {
    // The selection is an index and is not adjusted here. An entry inserted at or before it
    // changes which text is selected, so the combo should be filled before an entry is chosen.
    auto at = std::upper_bound(
        combo_.begin(), combo_.end(), text,
        [](const std::string& t, const ComboItem& item) { return SortsBefore(t, item.text); });
    combo_.insert(at, ComboItem{text, data});
}

std::string ModuleFakeWindow::ComboText(int index) {
    return combo_.at(static_cast<std::size_t>(index)).text;
}

std::uint32_t ModuleFakeWindow::ComboData(int index) {
    return combo_.at(static_cast<std::size_t>(index)).data;
}

std::string ModuleFakeWindow::Text(int control) {
    auto it = texts_.find(control);
    return it == texts_.end() ? std::string() : it->second;
}

unsigned ModuleFakeWindow::Number(int control) {
    const std::string text = Text(control);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "7" gives 7, while "", "7a", "-1" and a value too large
    // for unsigned give 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::vector<std::string> ModuleFakeWindow::Texts(int list) const {
    std::vector<std::string> result;
    // Uses find because this method is const and must not create the list; a list that was not
    // used yet gives no texts.
    auto it = lists_.find(list);
    if (it != lists_.end()) {
        for (const Item& item : it->second.items) {
            result.push_back(item.text);
        }
    }
    return result;
}

void ModuleFakeWindow::Select(int list, std::string_view text) {
    // Adds to the selection and leaves other items as they are. The text must match exactly, and
    // one that is not in the list selects nothing without any error.
    for (Item& item : ListOf(list).items) {
        if (item.text == text) {
            item.selected = true;
        }
    }
}

void ModuleFakeWindow::SelectAll(int list) {
    for (Item& item : ListOf(list).items) {
        item.selected = true;
    }
}

void ModuleFakeWindow::Focus(int list, std::string_view text) {
    List& l = ListOf(list);
    // Moves only the caret, not the selection. If a text occurs twice, the last one gets the
    // caret.
    for (std::size_t i = 0; i < l.items.size(); ++i) {
        if (l.items[i].text == text) {
            l.caret = static_cast<int>(i);
        }
    }
}

void ModuleFakeWindow::SelectComboText(std::string_view text) {
    for (std::size_t i = 0; i < combo_.size(); ++i) {
        if (combo_[i].text == text) {
            comboSelection_ = static_cast<int>(i);
        }
    }
}

bool ModuleFakeWindow::Enabled(int control) const {
    auto it = enabled_.find(control);
    return it == enabled_.end() || it->second;
}

bool ModuleFakeWindow::Shown(int control) const {
    auto it = shown_.find(control);
    return it == shown_.end() || it->second;
}

int ModuleFakeHost::ShowMessage(const std::string& title, const std::string& text,
                                std::uint32_t flags) {
    messages.push_back({title, text, flags});
    // The scripted answers are used up in order. Once they run out, a Yes/No question gets No, so
    // a removal is not confirmed unless a test says so.
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return flags == kMessageYesNo ? 7 : 1;
}

void ModuleFakeHost::RunConverterDialog() {
    ++dialogRuns;
    // The callback is optional, and calling an empty std::function would throw.
    if (onDialog) {
        onDialog();
    }
}

std::unique_ptr<ProgressBox> ModuleFakeHost::OpenProgressBox(const std::string& title,
                                                             const std::string& text) {
    // Logged before the refusal, so a test sees the attempt even when no box opens.
    progressLog.push_back("open " + title + " / " + text);
    if (!progressBoxOpens) {
        return nullptr;
    }
    // The box keeps a reference to the host's log, so the host has to outlive it.
    return std::make_unique<ModuleFakeProgressBox>(progressLog);
}

AircraftListing ModuleFakeAircraft::Scan(bool internalMode,
                                         const std::function<bool(std::string_view)>& isConverted) {
    AircraftListing listing;
    listing.complete = complete;
    for (const AircraftRecord& record : records) {
        // In internal mode isConverted is not called at all. An incomplete scan still returns its
        // titles; only the flag tells the difference.
        if (internalMode || !isConverted(record.title)) {
            listing.titles.push_back(record.title);
        }
    }
    return listing;
}

AircraftRecord* ModuleFakeAircraft::Find(std::string_view title) {
    for (AircraftRecord& record : records) {
        if (record.title == title) {
            // Points into records, so it holds only until that vector is changed.
            return &record;
        }
    }
    return nullptr;
}

bool ModuleFakeConverted::Load() {
    // The copy is made even when the load is set to fail. It replaces the working list, so changes
    // that were not saved are lost.
    records = stored;
    return loadResult;
}

std::vector<std::string> ModuleFakeConverted::Labels() {
    std::vector<std::string> labels;
    for (const ModuleFakeRecord& record : records) {
        labels.push_back(std::string(AircraftClassAbbreviation(record.classNumber)) + " - " +
                         record.title);
    }
    return labels;
}

std::optional<ConvertedEntry> ModuleFakeConverted::Find(std::string_view title) {
    for (const ModuleFakeRecord& record : records) {
        if (record.title == title) {
            return ConvertedEntry{record.classNumber, record.slot, record.serial, record.areaCode};
        }
    }
    return std::nullopt;
}

int ModuleFakeConverted::NextFreeSerial(int classNumber) {
    // Takes the lowest gap in the class: with serials 1 and 3 in use the answer is 2. When 1 to
    // 255 are all taken it shows a message, if a host is set, and returns -1.
    for (int serial = 1; serial <= 255; ++serial) {
        const bool taken = std::any_of(records.begin(), records.end(), [&](const auto& record) {
            return record.classNumber == classNumber && record.serial == serial;
        });
        if (!taken) {
            return serial;
        }
    }
    if (host != nullptr) {
        host->ShowMessage("full", "no room", kMessageOk);
    }
    return -1;
}

bool ModuleFakeConverted::Append() {
    if (!appendResult) {
        return false;
    }
    // The new record is blank, with class, slot and serial 0, until FillLast writes it. The serial
    // search starts at 1 and so does not mistake it for a taken number.
    records.emplace_back();
    return true;
}

void ModuleFakeConverted::FillLast(const AircraftRecord& aircraft, int classNumber, int id,
                                   AreaCode areaCode) {
    // Overwrites the last record, so a successful Append must come first. The id becomes both slot
    // and serial; the two drift apart only through later shifts.
    records.back() = {classNumber, id, id, areaCode, aircraft.airA, aircraft.title};
}

void ModuleFakeConverted::CountConversion(int classNumber, int /*slot*/) {
    ++counts[classNumber];
    changed = true;
}

void ModuleFakeConverted::ShiftForInsert(int classNumber, int slot) {
    for (ModuleFakeRecord& record : records) {
        // Makes room at the slot by moving it and the higher ones of the class up, leaving serials
        // alone. It has to run before FillLast, or the new record would be moved too: one filled
        // with slot 2 would end up at 3.
        if (record.classNumber == classNumber && record.slot >= slot && record.slot != 0) {
            ++record.slot;
        }
    }
}

void ModuleFakeConverted::ForgetStation(int classNumber, int slot) {
    forgotten.push_back(std::to_string(classNumber) + " " + std::to_string(slot));
    // counts starts empty and Load does not fill it, so it holds the net change of the run and can
    // go below zero.
    --counts[classNumber];
    changed = true;
}

void ModuleFakeConverted::ShiftForRemoval(int classNumber, int slot) {
    for (ModuleFakeRecord& record : records) {
        // Strictly greater, so the removed record keeps its slot whether it is erased before or
        // after this. With slot 1 removed, slots 2 and 3 become 1 and 2.
        if (record.classNumber == classNumber && record.slot > slot) {
            --record.slot;
        }
    }
}

void ModuleFakeConverted::RemoveByTitle(std::string_view title) {
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const ModuleFakeRecord& record) { return record.title == title; });
    if (it != records.end()) {
        records.erase(it);
    }
}

bool ModuleFakeConverted::AssignArea(std::string_view title, AreaCode code) {
    for (ModuleFakeRecord& record : records) {
        if (record.title == title) {
            record.areaCode = code;
            // Set only when the title is found; an unknown title leaves the list unchanged and
            // returns false.
            changed = true;
            return true;
        }
    }
    return false;
}

void ModuleFakeConverted::Save() {
    ++saves;
    stored = records;
    changed = false;
}

void ModuleFakeConverted::Reset() {
    ++resets;
    // Clears what is stored and the counts. The working list stays until the next Load.
    stored.clear();
    counts.clear();
}

bool ModuleFakeWork::Convert(AircraftRecord& aircraft, int classNumber, int id,
                             const std::string& libraryName) {
    // Logged before the result is decided, so failed conversions appear as well. The library name
    // is added only when there is one.
    calls.push_back("convert " + aircraft.title + " " + std::to_string(classNumber) + " " +
                    std::to_string(id) + (libraryName.empty() ? "" : " " + libraryName));
    return failConvert.count(aircraft.title) == 0;
}

bool ModuleFakeWork::RemoveObject(int classNumber, int slot) {
    calls.push_back("remove " + std::to_string(classNumber) + " " + std::to_string(slot));
    // The call is in the log even when the removal is set to fail.
    return !failRemove;
}

void ModuleFakeWork::DeleteTextures(int classNumber, int serial, const std::string& title) {
    calls.push_back("textures " + std::to_string(classNumber) + " " + std::to_string(serial) + " " +
                    title);
}

}  // namespace aerolane::planewright::testing
