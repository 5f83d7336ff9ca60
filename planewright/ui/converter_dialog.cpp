/*
 * Drives the Aircraft Converter dialog: it fills the lists, reacts to controls, and converts,
 * removes or assigns areas to the selected aircraft. Start has to come first, as it loads the
 * converted entries that the handlers look up by title. Install and Remove take the selection in
 * batches and rely on each handled item leaving the list or losing its selection. List labels
 * carry the title, so the label format ties the list to the entries.
 */
#include "planewright/ui/converter_dialog.h"

#include <algorithm>
#include <string_view>

#include "common/aircraft_class.h"
#include "common/areas_config.h"
#include "planewright/ui/converter_controls.h"
#include "planewright/ui/converter_texts.h"

namespace aerolane::planewright {

namespace {

// A converted list label is "XX - title".
constexpr std::size_t kLabelTitleOffset = 5;

// "XX - DC-9" gives "DC-9"; a label of five characters or fewer gives an empty title.
std::string TitleOfLabel(const std::string& label) {
    return label.size() > kLabelTitleOffset ? label.substr(kLabelTitleOffset) : std::string();
}

// TitleOfLabel cuts at a fixed offset, so the abbreviation has to be two characters long for the
// title to come back whole.
std::string LabelOf(int classNumber, const std::string& title) {
    return std::string(AircraftClassAbbreviation(classNumber)) + " - " + title;
}

}  // namespace

// The entries are loaded first because both the labels and the scan's lookup depend on them. After
// an incomplete scan the titles found are still listed, but the class, the areas and the internal
// controls are not set up.
void ConverterDialog::Start() {
    ConverterWindow& window = parts_.window;
    if (!parts_.converted.Load()) {
        parts_.host.ShowMessage(kErrorTitleText, kRegistryScanFailedText, kMessageOk);
        return;
    }
    for (const std::string& label : parts_.converted.Labels()) {
        window.AddListItem(kConvertedListId, label);
    }
    const AircraftListing listing = parts_.aircraft.Scan(
        parts_.state.internalMode,
        [this](std::string_view title) { return parts_.converted.Find(title).has_value(); });
    for (const std::string& title : listing.titles) {
        window.AddListItem(kAircraftListId, title);
    }
    if (!listing.complete) {
        parts_.host.ShowMessage(kErrorTitleText, kAircraftScanFailedText, kMessageOk);
        return;
    }
    if (parts_.state.internalMode) {
        for (int control : {kLibraryLabelId, kLibraryNameId, kExplicitIdLabelId, kExplicitIdId}) {
            window.Show(control, true);
        }
    }
    window.Check(kDefaultClassRadioId);
    FillAreas();
    window.SelectComboItem(0);
    ShowFocusedArea();
}

// The no-area item is added first, so that Start can select it as item 0. Each item carries its
// area code as data, which Install, Assign and ShowFocusedArea read back.
void ConverterDialog::FillAreas() {
    parts_.window.AddComboItem(kNoAreaText, kNoAreaCode);
    for (const AreaEntry& area : AllAreas(ReadAreasConfig(parts_.host.AreasConfig()))) {
        parts_.window.AddComboItem(area.name, area.code);
    }
}

void ConverterDialog::Command(int control, int notification) {
    ConverterWindow& window = parts_.window;
    switch (control) {
        case kDoneId:
            window.End(1);
            break;
        case kHelpId:
            parts_.host.ShowHelp();
            break;
        case kAircraftListId:
            // Install is available only while something is selected; other notifications leave the
            // button alone.
            if (notification == kSelectionChanged) {
                window.Enable(kInstallId, window.SelectedCount(kAircraftListId) > 0);
            }
            break;
        case kConvertedListId:
            if (notification == kSelectionChanged) {
                const bool selected = window.SelectedCount(kConvertedListId) > 0;
                window.Enable(kRemoveId, selected);
                window.Enable(kAssignId, selected);
                ShowFocusedArea();
            }
            break;
        case kInstallId:
            Install();
            // Handled items have left the list by now, so the button is set again from what is
            // still selected.
            window.Enable(kInstallId, window.SelectedCount(kAircraftListId) > 0);
            break;
        case kRemoveId:
            Remove();
            window.Enable(kRemoveId, window.SelectedCount(kConvertedListId) > 0);
            break;
        case kAssignId:
            Assign();
            break;
        default:
            break;
    }
}

// The class is the distance from the first radio button: control 1006 is class 2 and 1018 is class
// 14. Class numbers 12 and 13 cannot result, as they have no button.
int ConverterDialog::CheckedClass() {
    for (int id = kFirstClassRadioId; id <= kLastClassRadioId; ++id) {
        if (parts_.window.IsChecked(id)) {
            return id - kFirstClassRadioId;
        }
    }
    // The group always has one checked; the dialog starts with Medium Liner.
    return kDefaultClassRadioId - kFirstClassRadioId;
}

// Done stays hidden until EndProgress. The range is three units per aircraft, so four selected
// aircraft give 12.
void ConverterDialog::BeginProgress(int count) {
    ConverterWindow& window = parts_.window;
    window.Show(kDoneId, false);
    window.SetProgressRange(kProgressPerAircraft * count);
    progress_ = 0;
    window.SetProgress(0);
    window.Show(kProgressId, true);
}

void ConverterDialog::EndProgress() {
    parts_.window.Show(kProgressId, false);
    parts_.window.Show(kDoneId, true);
}

// Class, area and first explicit id are read once and hold for the whole run. explicitId lives
// outside the loop so that its count goes on from batch to batch.
void ConverterDialog::Install() {
    ConverterWindow& window = parts_.window;
    const int classNumber = CheckedClass();
    const int comboItem = window.ComboSelection();
    const AreaCode areaCode =
        comboItem < 0 ? kNoAreaCode : static_cast<AreaCode>(window.ComboData(comboItem));
    BeginProgress(window.SelectedCount(kAircraftListId));
    unsigned explicitId = window.Number(kExplicitIdId);
    for (;;) {
        // Asks anew each round, since deleting items moves the indexes. With 23 selected, the
        // batches are 10, 10 and 3, and the empty fourth one ends the loop.
        const std::vector<int> batch = window.SelectedIndexes(kAircraftListId, kBatchSize);
        if (batch.empty()) {
            break;
        }
        for (int index : batch) {
            InstallOne(index, areaCode, classNumber, explicitId);
        }
        // Converted or not, each leaves the list; highest first keeps the
        // other indexes valid.
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
            window.DeleteListItem(kAircraftListId, *it);
        }
    }
    EndProgress();
}

// Reserves an entry with Append, converts, then fills the entry or takes it back. explicitId is
// passed by reference because a success moves it on for the next aircraft.
void ConverterDialog::InstallOne(int index, AreaCode areaCode, int classNumber,
                                 unsigned& explicitId) {
    ConverterWindow& window = parts_.window;
    ConvertedAircraft& converted = parts_.converted;
    // Advanced before the early returns, so a skipped aircraft still counts and the bar catches up
    // at the next one.
    progress_ += kProgressPerAircraft;
    const std::string title = window.ListText(kAircraftListId, index);
    AircraftRecord* aircraft = parts_.aircraft.Find(title);
    if (aircraft == nullptr) {
        return;
    }
    // Zero in the id field means automatic numbering from the next free serial of the class.
    const bool explicitIds = explicitId > 0;
    const int id =
        explicitIds ? static_cast<int>(explicitId) : converted.NextFreeSerial(classNumber);
    // A negative id or a failed Append ends here, before anything is converted.
    if (id < 0 || !converted.Append()) {
        return;
    }
    std::string libraryName = window.Text(kLibraryNameId);
    libraryName.resize(std::min(libraryName.size(), kLibraryNameMaxLength));
    bool convertedOk = false;
    if (!libraryName.empty()) {
        convertedOk = parts_.work.Convert(*aircraft, classNumber, id, libraryName);
    } else {
        convertedOk = parts_.work.Convert(*aircraft, classNumber, id, std::string());
        // Only a conversion without a library name is counted, shown in the converted list and
        // marked for the restart question that OpenConverter asks.
        if (convertedOk) {
            converted.CountConversion(classNumber, id);
            parts_.state.convertedThisRun = true;
            window.AddListItem(kConvertedListId, LabelOf(classNumber, title));
        }
    }
    if (!convertedOk) {
        // Undoes the Append above, so a failed conversion leaves no empty entry.
        converted.RemoveLast();
    } else {
        // The shift comes before FillLast gives the new entry its class and id.
        converted.ShiftForInsert(classNumber, id);
        converted.FillLast(*aircraft, classNumber, id, areaCode);
        // Moves on only after a success: if id 40 fails, the next aircraft tries 40 again, so
        // failures leave no gaps.
        if (explicitIds) {
            ++explicitId;
        }
    }
    window.SetProgress(progress_);
}

// Works in batches like Install, but an object that could not be removed stays in the list.
// RemoveOne deselects such an item; otherwise SelectedIndexes would return it again and the loop
// would not end.
void ConverterDialog::Remove() {
    ConverterWindow& window = parts_.window;
    BeginProgress(window.SelectedCount(kConvertedListId));
    for (;;) {
        const std::vector<int> batch = window.SelectedIndexes(kConvertedListId, kBatchSize);
        if (batch.empty()) {
            break;
        }
        std::vector<int> kept;
        for (int index : batch) {
            if (RemoveOne(index)) {
                kept.push_back(index);
            }
        }
        // Deletes from the highest index down, so that the lower indexes in the batch, and those
        // in kept, still point at the right items.
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
            if (std::find(kept.begin(), kept.end(), *it) == kept.end()) {
                window.DeleteListItem(kConvertedListId, *it);
            }
        }
    }
    EndProgress();
}

// Returns true only when RemoveObject failed and the item has to stay in the list.
bool ConverterDialog::RemoveOne(int index) {
    ConverterWindow& window = parts_.window;
    ConvertedAircraft& converted = parts_.converted;
    progress_ += kProgressPerAircraft;
    const std::string title = TitleOfLabel(window.ListText(kConvertedListId, index));
    const std::optional<ConvertedEntry> entry = converted.Find(title);
    if (!entry) {
        return false;
    }
    // An aircraft that is no longer found cannot go back to the aircraft list after removal, so
    // the user is asked first.
    const bool available = parts_.aircraft.Find(title) != nullptr;
    if (!available) {
        const std::string question = kRemoveQuestionHead + title + kRemoveQuestionTail;
        if (parts_.host.ShowMessage(kRemoveTitleText, question, kMessageYesNo) != kAnswerYes) {
            return false;
        }
    }
    bool kept = false;
    // The object is removed first, since a failure here must leave entry and textures untouched.
    // The object is found by slot, the textures by serial. entry is a local copy, so its numbers
    // hold while the steps below change the converted entries.
    if (parts_.work.RemoveObject(entry->classNumber, entry->slot)) {
        converted.ForgetStation(entry->classNumber, entry->slot);
        parts_.work.DeleteTextures(entry->classNumber, entry->serial, title);
        converted.ShiftForRemoval(entry->classNumber, entry->slot);
        if (available) {
            window.AddListItem(kAircraftListId, title);
        }
        converted.RemoveByTitle(title);
    } else {
        parts_.host.ShowMessage(kErrorTitleText, kRemoveFailedHead + title + kRemoveFailedTail,
                                kMessageOk);
        window.Deselect(kConvertedListId, index);
        kept = true;
    }
    window.SetProgress(progress_);
    return kept;
}

// Nothing is deleted here, so the indexes stay valid and the whole selection is fetched at once,
// with the list's length as limit. No combo selection assigns kNoAreaCode.
void ConverterDialog::Assign() {
    ConverterWindow& window = parts_.window;
    if (window.SelectedCount(kConvertedListId) == 0) {
        return;
    }
    const int comboItem = window.ComboSelection();
    const AreaCode code =
        comboItem < 0 ? kNoAreaCode : static_cast<AreaCode>(window.ComboData(comboItem));
    const int count = window.ListCount(kConvertedListId);
    for (int index : window.SelectedIndexes(kConvertedListId, count)) {
        parts_.converted.AssignArea(TitleOfLabel(window.ListText(kConvertedListId, index)), code);
    }
    ShowFocusedArea();
}

// Left as it is when the focused aircraft or its area cannot be found.
void ConverterDialog::ShowFocusedArea() {
    ConverterWindow& window = parts_.window;
    const int focused = window.FocusedIndex(kConvertedListId);
    if (focused < 0) {
        return;
    }
    const std::optional<ConvertedEntry> entry =
        parts_.converted.Find(TitleOfLabel(window.ListText(kConvertedListId, focused)));
    if (!entry) {
        return;
    }
    // Looks for the first combo item whose data equals the entry's area code and shows that item's
    // text.
    for (int item = 0; item < window.ComboCount(); ++item) {
        if (window.ComboData(item) == entry->areaCode) {
            window.SetText(kAreaTextId, window.ComboText(item));
            return;
        }
    }
}

}  // namespace aerolane::planewright
