// Fakes of the converter dialog's seams: a model of the dialog's controls,
// the host with scripted answers, and the converter's parts in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/private_profile.h"
#include "planewright/ui/converter_host.h"
#include "planewright/ui/converter_parts.h"
#include "planewright/ui/converter_window.h"

namespace aerolane::planewright::testing {

// The dialog's controls as resource 101 creates them: sorted list boxes,
// a sorted combo, Install, Remove and Assign disabled, the progress bar and
// the InternalMode fields hidden.
class ModuleFakeWindow final : public ConverterWindow {
public:
    // A text with its own selected flag, so the selection moves along with the item when others
    // are inserted or deleted.
    struct Item {
        std::string text;
        bool selected = false;
    };
    // The caret is a plain index, separate from the selection. It may point past the end after
    // deletions; FocusedIndex corrects that when asked.
    struct List {
        std::vector<Item> items;
        int caret = 0;
    };
    // data carries the area code that belongs to the text, for example 0x201 for Delta, and 0 for
    // the entry without an area.
    struct ComboItem {
        std::string text;
        std::uint32_t data = 0;
    };

    ModuleFakeWindow();

    void AddListItem(int list, const std::string& text) override;
    void DeleteListItem(int list, int index) override;
    int ListCount(int list) override;
    std::string ListText(int list, int index) override;
    int SelectedCount(int list) override;
    std::vector<int> SelectedIndexes(int list, int limit) override;
    void Deselect(int list, int index) override;
    int FocusedIndex(int list) override;
    void Check(int control) override;
    bool IsChecked(int control) override;
    void Enable(int control, bool enabled) override { enabled_[control] = enabled; }
    void Show(int control, bool shown) override;
    void AddComboItem(const std::string& text, std::uint32_t data) override;
    int ComboCount() override { return static_cast<int>(combo_.size()); }
    std::string ComboText(int index) override;
    std::uint32_t ComboData(int index) override;
    // Stores the index without checking it against the entries.
    void SelectComboItem(int index) override { comboSelection_ = index; }
    int ComboSelection() override { return comboSelection_; }
    void SetText(int control, const std::string& text) override { texts_[control] = text; }
    std::string Text(int control) override;
    unsigned Number(int control) override;
    void SetProgressRange(int maximum) override { progressMaximum_ = maximum; }
    // Keeps each position and not just the latest, so tests can compare the whole course of the
    // bar.
    void SetProgress(int position) override { progress_.push_back(position); }
    void End(int result) override { ended_ = result; }

    // What a test does and looks at.
    std::vector<std::string> Texts(int list) const;
    void Select(int list, std::string_view text);
    void SelectAll(int list);
    void Focus(int list, std::string_view text);
    void SelectComboText(std::string_view text);
    bool Enabled(int control) const;
    bool Shown(int control) const;
    const std::vector<ComboItem>& ComboItems() const { return combo_; }
    int ProgressMaximum() const { return progressMaximum_; }
    const std::vector<int>& Progress() const { return progress_; }
    std::optional<int> Ended() const { return ended_; }
    // Whether Done was hidden while the progress bar showed, at any time.
    bool ProgressShownWithoutDone() const { return progressWithoutDone_; }

private:
    // Not const, because it creates a missing list.
    List& ListOf(int list);
    std::map<int, List> lists_;
    std::vector<ComboItem> combo_;
    // -1 means that no entry is selected, as before the dialog has chosen one.
    int comboSelection_ = -1;
    std::set<int> checked_;
    // Holds only controls whose state was set; a control without an entry counts as enabled.
    // shown_ works the same way for visibility.
    std::map<int, bool> enabled_;
    std::map<int, bool> shown_;
    std::map<int, std::string> texts_;
    int progressMaximum_ = 100;
    std::vector<int> progress_;
    // Empty until End is called, which keeps a dialog still open apart from one that ended with 0.
    std::optional<int> ended_;
    bool progressWithoutDone_ = false;
};

// Writes what happens to the box into the log of the host that opened it. Copying is ruled out,
// since a copy would add a second "destroyed" entry.
class ModuleFakeProgressBox final : public ProgressBox {
public:
    explicit ModuleFakeProgressBox(std::vector<std::string>& log) : log_(log) {}
    // Logging the destruction lets a test check when the box was closed, not just that it was
    // opened.
    ~ModuleFakeProgressBox() override { log_.emplace_back("destroyed"); }
    ModuleFakeProgressBox(const ModuleFakeProgressBox&) = delete;
    ModuleFakeProgressBox& operator=(const ModuleFakeProgressBox&) = delete;
    void SetRange(int maximum) override { log_.push_back("range " + std::to_string(maximum)); }
    void SetPosition(int position) override {
        log_.push_back("position " + std::to_string(position));
    }

private:
    std::vector<std::string>& log_;
};

struct ModuleFakeMessage {
    std::string title;
    std::string text;
    std::uint32_t flags = 0;
};

// Records what it is asked to do and answers from a script. Tests fill answers, areas and onDialog
// beforehand and read the logs and counters afterwards.
class ModuleFakeHost final : public ConverterHost {
public:
    int ShowMessage(const std::string& title, const std::string& text,
                    std::uint32_t flags) override;
    void ShowHelp() override { ++helpCalls; }
    void RunConverterDialog() override;
    std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& title,
                                                 const std::string& text) override;
    const ProfileSource& AreasConfig() override { return areas; }
    void EndSimulator() override { ++endSimulatorCalls; }
    // Only the module's DLL name is kept, in the order of the calls.
    void Notify(const OutsideModule& module) override { notified.emplace_back(module.dllName); }

    std::vector<ModuleFakeMessage> messages;
    std::deque<int> answers;  // then 7 (No) for Yes/No, 1 (OK) otherwise
    int helpCalls = 0;
    int dialogRuns = 0;
    std::function<void()> onDialog;
    // When false, OpenProgressBox returns null, so callers can be tested without a box.
    bool progressBoxOpens = true;
    std::vector<std::string> progressLog;  // "open", "range n", "position n", "destroyed"
    PrivateProfile areas;
    int endSimulatorCalls = 0;
    std::vector<std::string> notified;
};

// The aircraft the scan finds: every title, found whole.
class ModuleFakeAircraft final : public SimulatorAircraft {
public:
    AircraftListing Scan(bool internalMode,
                         const std::function<bool(std::string_view)>& isConverted) override;
    AircraftRecord* Find(std::string_view title) override;
    void Release() override { ++releases; }

    // Find hands out pointers into this vector, so it must not grow or shrink while one is in use.
    std::vector<AircraftRecord> records;
    bool complete = true;
    int releases = 0;
};

// Tests fill this by position, as in {2, 1, 3, 0, 0, "Cessna Skylane"}: class 2, slot 1, serial 3.
// The first three are all int, so a change in their order would still compile and quietly swap the
// numbers. The slot moves when other aircraft of the class come or go, while the serial stays.
struct ModuleFakeRecord {
    int classNumber = 0;
    int slot = 0;
    int serial = 0;
    AreaCode areaCode = kNoAreaCode;
    std::uint32_t airA = 0;
    std::string title;
};

// The registry's list with the numbering rules of Install and Remove.
class ModuleFakeConverted final : public ConvertedAircraft {
public:
    bool Open() override { return openResult; }
    bool Load() override;
    void Release() override { ++releases; }
    std::vector<std::string> Labels() override;
    std::optional<ConvertedEntry> Find(std::string_view title) override;
    int NextFreeSerial(int classNumber) override;
    bool Append() override;
    // Takes back the record of the latest Append. The list must not be empty, so it may follow
    // only an Append that returned true.
    void RemoveLast() override { records.pop_back(); }
    void FillLast(const AircraftRecord& aircraft, int classNumber, int id,
                  AreaCode areaCode) override;
    void CountConversion(int classNumber, int slot) override;
    void ShiftForInsert(int classNumber, int slot) override;
    void ForgetStation(int classNumber, int slot) override;
    void ShiftForRemoval(int classNumber, int slot) override;
    void RemoveByTitle(std::string_view title) override;
    bool AssignArea(std::string_view title, AreaCode code) override;
    bool Changed() override { return changed; }
    void Save() override;
    void Reset() override;

    bool openResult = true;
    bool loadResult = true;
    bool appendResult = true;
    std::vector<ModuleFakeRecord> stored;   // what the registry file holds
    std::vector<ModuleFakeRecord> records;  // the converted list
    // Conversions minus removals by class number, counted from zero and not from the stored
    // records.
    std::map<int, int> counts;
    std::vector<std::string> forgotten;  // "class slot"
    bool changed = false;
    int saves = 0;
    int resets = 0;
    int releases = 0;
    // Not owned, and may stay null; a full class then returns -1 without a message.
    ModuleFakeHost* host = nullptr;  // shows the serial messages
};

// Conversion and removal: titles in failConvert or classes in failRemove
// fail; everything is logged.
class ModuleFakeWork final : public ConversionWork {
public:
    // Changes neither the aircraft nor any list; it logs the call and fails for the titles in
    // failConvert.
    bool Convert(AircraftRecord& aircraft, int classNumber, int id,
                 const std::string& libraryName) override;
    bool RemoveObject(int classNumber, int slot) override;
    // Takes the serial where RemoveObject takes the slot. The log keeps the two apart, so a test
    // notices if they are mixed up.
    void DeleteTextures(int classNumber, int serial, const std::string& title) override;
    void DeleteAllLibraries() override { calls.emplace_back("delete libraries"); }
    void DeleteAllTextures() override { calls.emplace_back("delete textures"); }

    std::set<std::string> failConvert;
    // One switch for all removals, whatever the class or slot.
    bool failRemove = false;
    // All work goes into this one log, so tests can check the order between different kinds of
    // call, such as an object removed before its textures.
    std::vector<std::string> calls;
};

}  // namespace aerolane::planewright::testing
