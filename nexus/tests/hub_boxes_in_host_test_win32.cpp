// Nexus.dll's boxes, messages and sounds inside the stand-in simulator host,
// called through the Linkage record as other modules call them; the host's
// answerer presses the buttons from inside each box's own message loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "nexus/resources/dialog_ids.h"
#include "nexus/resources/string_ids.h"
#include "samples/generator/picture_generator.h"
#include "simhost/sim_host.h"
#include "siminterface/host_services.h"
#include "siminterface/nexus_services.h"

namespace {

namespace fs = std::filesystem;
namespace sim = aerolane::sim;
namespace ns = aerolane::sim::nexus_services;
using aerolane::simhost::DialogControl;
using aerolane::simhost::DialogRecord;
using aerolane::simhost::SoundCall;

using ShowMessageFn = std::int32_t(SIMCALL*)(const char*, const char*, HBITMAP, std::uint32_t);
using ShowMessageByIdFn = std::int32_t(SIMCALL*)(HINSTANCE, std::uintptr_t, std::uintptr_t, HBITMAP,
                                                 std::uint32_t);
using OpenProgressBoxFn = HWND(SIMCALL*)(HINSTANCE, std::uint32_t, DLGPROC, std::uintptr_t,
                                         std::uintptr_t, HBITMAP);
using QueueMessageFn = std::int32_t(SIMCALL*)(const char*, const char*, std::uint32_t);
using PlaySoundFn = std::int32_t(SIMCALL*)(const char*);
using OpenDocumentFn = std::int32_t(SIMCALL*)(const char*);

// A null module handle names the running executable, so the DLL must lie in the same folder as the
// test program; the working directory plays no part.
std::string ModuleBesideTest() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return (fs::path(std::string(path, n)).parent_path() / "Nexus.dll").string();
}

// Passes a text where a service takes either a string id or a text pointer in one integer. The
// text must outlive the call, which string literals do.
std::uintptr_t Text(const char* text) {
    return reinterpret_cast<std::uintptr_t>(text);
}

struct Button {
    int id;
    std::string caption;
    bool operator==(const Button&) const = default;
};

// Hidden and disabled push buttons are left out, and the rest keep the order of the record, so a
// box with no usable button gives an empty list.
std::vector<Button> ShownButtons(const DialogRecord& box) {
    std::vector<Button> shown;
    for (const DialogControl& c : box.controls) {
        if (c.pushButton && c.visible && c.enabled) {
            shown.push_back({c.id, c.text});
        }
    }
    return shown;
}

// A missing control gives a marker text instead of an empty one, so it cannot pass for a control
// that is expected to be empty, as in the 0xFFFF case below.
std::string ControlText(const DialogRecord& box, int id) {
    for (const DialogControl& c : box.controls) {
        if (c.id == id) {
            return c.text;
        }
    }
    return "(no control)";
}

// Sets the thread's locale for as long as it lives: Wine's resource lookup
// takes the thread locale first (its SetThreadUILanguage changes nothing).
class ThreadLanguage {
public:
    // The old locale is read in the initializer, before the body replaces it, so the destructor
    // can put it back.
    explicit ThreadLanguage(LANGID language) : before_(GetThreadLocale()) {
        SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
    }
    ~ThreadLanguage() { SetThreadLocale(before_); }
    ThreadLanguage(const ThreadLanguage&) = delete;
    ThreadLanguage& operator=(const ThreadLanguage&) = delete;

private:
    LCID before_;
};

// A test puts its files in the folder, calls Start, and then calls the hub's services and looks at
// what the host recorded. Answers for a modal box have to be queued before the call that opens it,
// because that call returns after the box has closed.
class HubBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("nexus-boxes-" + std::to_string(GetCurrentProcessId()) +
                                         "-" + std::to_string(GetTickCount()));
        fs::create_directories(folder_ / "ORB");
    }
    void TearDown() override {
        // The host runs on this folder, so it is ended before the files are deleted; the
        // error_code overload keeps a failed deletion from throwing.
        StopHost();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Failures are read after Deinit, so those found during shut-down count too. The reset makes a
    // second call do nothing, which lets a test stop the host itself before TearDown does.
    void StopHost() {
        if (host_ != nullptr) {
            host_->Deinit();
            for (const aerolane::simhost::HostFailure& f : host_->Failures()) {
                ADD_FAILURE() << "host check failed: " << f.text;
            }
        }
        host_.reset();
    }

    void WriteFile(const fs::path& relative, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(folder_ / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    void Start() {
        aerolane::simhost::HostOptions options;
        options.showWindow = false;
        // A box nobody answers must not hold the test.
        options.cancelUnansweredDialogs = true;
        host_ = std::make_unique<aerolane::simhost::Host>(folder_, options);
        constexpr std::uint32_t kNo = aerolane::simhost::Host::kNotChecked;
        // Bytes of arguments a service takes from the stack, four for each parameter:
        // ShowMessageFn has four parameters, hence 16, and OpenProgressBoxFn six, hence 24. The
        // table must change with the function types above.
        std::vector<std::uint32_t> bytes(ns::kCount, kNo);
        bytes[ns::kShowMessage] = 16;
        bytes[ns::kOpenProgressBox] = 24;
        bytes[ns::kQueueMessage] = 12;
        bytes[ns::kPlaySoundByName] = 4;
        bytes[ns::kShowMessageById] = 20;
        bytes[ns::kOpenDocument] = 4;
        host_->DeclareServices(sim::kModuleNexus, bytes);
        ASSERT_TRUE(host_->LoadModule(ModuleBesideTest()));
        ASSERT_TRUE(host_->Init());
        linkage_ = host_->ModuleRecord(sim::kModuleNexus);
        ASSERT_NE(linkage_, nullptr);
        hub_ = GetModuleHandleA("Nexus.dll");
        ASSERT_NE(hub_, nullptr);
    }

    // Nothing here compares Fn with service k, so the caller must name the type with the right
    // parameters and calling convention.
    template <typename Fn>
    Fn Service(std::size_t k) const {
        return sim::HostService<Fn>(linkage_, k);
    }

    // At least one box must have been shown, as back() on an empty list is undefined.
    const DialogRecord& LastBox() const { return host_->Dialogs().back(); }

    std::vector<std::string> TextsShown() const {
        std::vector<std::string> texts;
        for (const aerolane::simhost::TextCall& t : host_->Texts()) {
            texts.push_back(t.text);
        }
        return texts;
    }

    fs::path folder_;
    std::unique_ptr<aerolane::simhost::Host> host_;
    const void* linkage_ = nullptr;
    HINSTANCE hub_ = nullptr;
};

TEST_F(HubBoxes, FlagsPickTheButtonsAndTheAnswerIsTheResult) {
    Start();
    auto show = Service<ShowMessageFn>(ns::kShowMessage);
    ASSERT_NE(show, nullptr);
    struct Case {
        std::uint32_t flags;
        std::string answer;  // a caption; empty: nothing queued
        std::int32_t result;
        std::vector<Button> buttons;
    };
    // The result is the id of the pressed button: flags 2 with Ignore give 5. Captions are matched
    // without the ampersand and regardless of case, so "abort" presses "&Abort". Flags 0x00010001
    // and 7 show no button at all; with nothing queued the host cancels those boxes, which gives
    // IDCANCEL.
    const Case cases[] = {
        {0x00010001, "", IDCANCEL, {}},
        {2, "Ignore", 5, {{3, "&Abort"}, {4, "&Retry"}, {5, "&Ignore"}}},
        {2, "abort", 3, {{3, "&Abort"}, {4, "&Retry"}, {5, "&Ignore"}}},
        {0x80000000, "OK", 1, {{1, "OK"}}},
        {0x80000004, "No", 7, {{6, "&Yes"}, {7, "&No"}}},
        {3, "Cancel", 2, {{6, "&Yes"}, {7, "&No"}, {2, "Cancel"}}},
        {7, "", IDCANCEL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        if (!c.answer.empty()) {
            host_->QueueDialogCaption(c.answer);
        }
        EXPECT_EQ(show("Traffic", "Line one\nLine two", nullptr, c.flags), c.result);
        const DialogRecord& box = LastBox();
        EXPECT_EQ(box.title, "VEXO Livescape Manager");
        EXPECT_EQ(ControlText(box, IDC_BOX_TITLE), "Traffic");
        EXPECT_EQ(ControlText(box, IDC_BOX_TEXT), "Line one\nLine two");
        EXPECT_EQ(ShownButtons(box), c.buttons);
    }
    // The totals cover the whole run, so an extra box, or a box without its pair of menu-loop
    // messages, would show here.
    EXPECT_EQ(host_->Dialogs().size(), std::size(cases));
    // The simulator holds still while a box is open.
    EXPECT_EQ(host_->ReceivedMessages(WM_ENTERMENULOOP).size(), std::size(cases));
    EXPECT_EQ(host_->ReceivedMessages(WM_EXITMENULOOP).size(), std::size(cases));
}

TEST_F(HubBoxes, CaptionsFollowTheResourceLanguage) {
    Start();
    auto show = Service<ShowMessageFn>(ns::kShowMessage);
    auto byId = Service<ShowMessageByIdFn>(ns::kShowMessageById);
    struct Case {
        const char* what;
        LANGID language;
        std::vector<std::string> captions;  // of flags 2
        const char* errorTitle;
    };
    const Case cases[] = {
        {"German",
         MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN),
         {"&Abbrechen", "&Wiederholen", "&Ignorieren"},
         "LIVESCAPE ERROR"},
        {"Italian",
         MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN),
         {"&Annulla", "&Riprova", "&Ignora"},
         "LIVESCAPE - ERRORE"},
        {"Dutch",
         MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH),
         {"&Stop", "&Probeer opnieuw", "&Negeren"},
         "LIVESCAPE ERROR"},
        {"Japanese, which the hub lacks: English",
         MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT),
         {"&Abort", "&Retry", "&Ignore"},
         "LIVESCAPE ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ThreadLanguage language(c.language);
        host_->QueueDialogAnswer(5);
        EXPECT_EQ(show("t", "x", nullptr, 2), 5);
        std::vector<std::string> captions;
        for (const Button& b : ShownButtons(LastBox())) {
            captions.push_back(b.caption);
        }
        EXPECT_EQ(captions, c.captions);
        // No answer is queued for this box: the host cancels it, and just its title is looked at.
        byId(hub_, IDS_ERROR_TITLE, IDS_ERROR_NO_APPLICATION, nullptr, 0x80000000);
        EXPECT_EQ(ControlText(LastBox(), IDC_BOX_TITLE), c.errorTitle);
    }
}

TEST_F(HubBoxes, TitleAndTextAsIdsOrTexts) {
    Start();
    auto byId = Service<ShowMessageByIdFn>(ns::kShowMessageById);
    ASSERT_NE(byId, nullptr);
    const std::string noApplication =
        "\n\n\nNo application is associated with the requested task.\n\nPlease install a "
        "suitable application and try again.";
    struct Case {
        HINSTANCE instance;
        std::uintptr_t title;
        std::uintptr_t text;
        std::string wantTitle;
        std::string wantText;
    };
    // Ids and texts can be mixed between the two arguments. A null instance still finds the hub's
    // own title, and an id that names no string, 0xFFFF, gives an empty text.
    const Case cases[] = {
        {hub_, IDS_ERROR_TITLE, IDS_ERROR_NO_APPLICATION, "LIVESCAPE ERROR", noApplication},
        {hub_, Text("Own title"), IDS_ABOUT_TITLE, "Own title", "VEXO Livescape Manager"},
        {hub_, IDS_ERROR_TITLE, Text("Own text"), "LIVESCAPE ERROR", "Own text"},
        {nullptr, IDS_ERROR_TITLE, 0xFFFF, "LIVESCAPE ERROR", ""},
    };
    for (const Case& c : cases) {
        host_->QueueDialogAnswer(1);
        EXPECT_EQ(byId(c.instance, c.title, c.text, nullptr, 0), 1);
        EXPECT_EQ(ControlText(LastBox(), IDC_BOX_TITLE), c.wantTitle);
        EXPECT_EQ(ControlText(LastBox(), IDC_BOX_TEXT), c.wantText);
    }
}

TEST_F(HubBoxes, DefaultPictureFromBannerOrNone) {
    struct Case {
        const char* what;
        bool banner;
        int width;  // 0: no picture
    };
    // Width and height differ so that swapping them would show. The case without a file comes
    // second and relies on the removal below.
    const Case cases[] = {{"Banner.SUR", true, 3}, {"no Banner.SUR", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(folder_ / "ORB" / "Banner.SUR");
        if (c.banner) {
            WriteFile(fs::path("ORB") / "Banner.SUR",
                      aerolane::samples::PictureFileBytes({.width = 3, .height = 5}));
        }
        Start();
        host_->QueueDialogAnswer(1);
        EXPECT_EQ(Service<ShowMessageFn>(ns::kShowMessage)("t", "x", nullptr, 0), 1);
        // The record belongs to the host, so this reference must not be used after StopHost below.
        const DialogRecord& box = LastBox();
        ASSERT_EQ(box.controls.front().id, IDC_BOX_PICTURE);
        EXPECT_EQ(box.controls.front().pictureWidth, c.width);
        EXPECT_EQ(box.controls.front().pictureHeight, c.banner ? 5 : 0);
        EXPECT_EQ(host_->Dialogs().size(), 1U) << "no error box";
        StopHost();
    }
}

TEST_F(HubBoxes, ProgressBoxBelongsToItsCaller) {
    Start();
    auto open = Service<OpenProgressBoxFn>(ns::kOpenProgressBox);
    ASSERT_NE(open, nullptr);
    // The box is modeless, so the call returns at once with its window and no answer is queued.
    // The null instance again leads to the hub's own strings.
    HWND box = open(nullptr, 0, nullptr, Text("Copying"), IDS_ABOUT_TITLE, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(GetWindow(box, GW_OWNER), host_->MainWindow());
    ASSERT_EQ(host_->ModelessDialogs(), std::vector<HWND>{box});
    const DialogRecord& opened = LastBox();
    EXPECT_FALSE(opened.modal);
    EXPECT_EQ(opened.title, "VEXO Scenery manager");
    EXPECT_EQ(ControlText(opened, IDC_BOX_TEXT), "VEXO Livescape Manager");
    HWND bar = GetDlgItem(box, IDC_BOX_PROGRESS);
    ASSERT_NE(bar, nullptr) << "the progress bar's class was registered";
    // 40 lies inside a progress bar's default range of 0 to 100, so a real progress control gives
    // it back unchanged.
    SendMessageA(bar, WM_USER + 2, 40, 0);                // PBM_SETPOS
    EXPECT_EQ(SendMessageA(bar, WM_USER + 8, 0, 0), 40);  // PBM_GETPOS

    host_->StepFrames(2);
    EXPECT_TRUE(IsWindow(box)) << "the hub does not close it";
    DestroyWindow(box);
    host_->StepFrames(1);
    EXPECT_TRUE(host_->ModelessDialogs().empty());
    EXPECT_TRUE(LastBox().closed);
}

TEST_F(HubBoxes, FailedDocumentsShowTheirErrorBox) {
    // The extension is one that no program is expected to be registered for, so the file exists
    // but cannot be opened; the .exe in the second case does not exist.
    std::ofstream(folder_ / "ORB" / "readme.qqqz") << "no application opens this";
    Start();
    auto open = Service<OpenDocumentFn>(ns::kOpenDocument);
    ASSERT_NE(open, nullptr);
    struct Case {
        const char* document;
        UINT text;
    };
    const Case cases[] = {
        {"ORB\\readme.qqqz", IDS_ERROR_NO_APPLICATION},
        {"ORB\\missing.exe", IDS_ERROR_CANNOT_RUN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // Counted afresh in each turn, because both cases share one host and its list of boxes
        // keeps growing.
        const std::size_t before = host_->Dialogs().size();
        host_->QueueDialogAnswer(1);
        EXPECT_EQ(open(c.document), 0);
        ASSERT_EQ(host_->Dialogs().size(), before + 1);
        // The expected text is loaded from the DLL's own resources, so it follows the language in
        // use and need not be repeated here.
        char want[256] = {};
        LoadStringA(hub_, c.text, want, sizeof want);
        EXPECT_EQ(ControlText(LastBox(), IDC_BOX_TITLE), "LIVESCAPE ERROR");
        EXPECT_EQ(ControlText(LastBox(), IDC_BOX_TEXT), want);
        EXPECT_EQ(ShownButtons(LastBox()), (std::vector<Button>{{1, "OK"}}));
    }
}

TEST_F(HubBoxes, ElevenMessagesInOneTickKeepTheLastTen) {
    Start();
    auto queue = Service<QueueMessageFn>(ns::kQueueMessage);
    ASSERT_NE(queue, nullptr);
    std::vector<std::string> texts;
    for (int i = 1; i <= 11; ++i) {
        texts.push_back("message " + std::to_string(i));
    }
    // All eleven calls report success, although message 1 is the one that gets dropped: messages 2
    // to 11 are shown.
    for (const std::string& t : texts) {
        EXPECT_EQ(queue(t.c_str(), nullptr, 1), 1);
    }
    EXPECT_EQ(host_->HandlerCount(sim::kEventTimer), 1U);
    host_->StepTimerTicks(61);
    EXPECT_EQ(TextsShown(), std::vector<std::string>(texts.begin() + 1, texts.end()));
    EXPECT_EQ(host_->Texts().front().duration, 18U);
    EXPECT_EQ(host_->HandlerCount(sim::kEventTimer), 0U) << "detached once empty";
    // Neither an empty text without a sound nor a duration of 0 is accepted, and a refused message
    // attaches no timer handler.
    EXPECT_EQ(queue("", nullptr, 5), 0);
    EXPECT_EQ(queue("late", nullptr, 0), 0);
    EXPECT_EQ(host_->HandlerCount(sim::kEventTimer), 0U);
}

TEST_F(HubBoxes, SoundOnlyMessageShowsNoText) {
    // Four bytes are enough, since the file just has to exist under the sound's name plus .WAV.
    std::ofstream(folder_ / "ORB" / "Ding.WAV", std::ios::binary) << "RIFF";
    Start();
    EXPECT_EQ(Service<QueueMessageFn>(ns::kQueueMessage)("", "ORB\\Ding", 3), 1);
    host_->StepTimerTicks(1);
    EXPECT_TRUE(host_->Texts().empty());
    ASSERT_FALSE(host_->Sounds().empty());
    EXPECT_EQ(host_->Sounds().front().name, "ORB\\Ding");
    EXPECT_EQ(host_->SoundsPlaying(), 1U);
    // The handler is gone after 19 ticks in all. A shown text of duration 3 would last 3 x 18 =
    // 54, so a message without text does not hold the queue for its duration.
    host_->StepTimerTicks(18);
    EXPECT_EQ(host_->HandlerCount(sim::kEventTimer), 0U);
}

TEST_F(HubBoxes, ThreeSoundsWhileOnePlaysKeepTheThirdWaiting) {
    for (const char* name : {"a", "b", "c", "d"}) {
        std::ofstream(folder_ / "ORB" / (std::string(name) + ".WAV"), std::ios::binary) << "RIFF";
    }
    Start();
    auto play = Service<PlaySoundFn>(ns::kPlaySoundByName);
    // Sound a plays at once and b waits; c takes b's place, and d takes c's. That leaves a and d,
    // two loaded sounds, though each call reports 1, even for a sound that is replaced later.
    for (const char* name : {"ORB\\a", "ORB\\b", "ORB\\c", "ORB\\d"}) {
        EXPECT_EQ(play(name), 1) << name;
    }
    EXPECT_EQ(play("ORB\\missing"), 0);
    EXPECT_EQ(host_->SoundsPlaying(), 1U);
    EXPECT_EQ(host_->SoundsLoaded(), 2U) << "the playing one and one waiting";
    host_->StepFrames(60);
    std::vector<std::string> started;
    for (const SoundCall& s : host_->Sounds()) {
        if (s.op == SoundCall::Op::kStart) {
            started.push_back(s.name);
        }
    }
    EXPECT_EQ(started, (std::vector<std::string>{"ORB\\a", "ORB\\d"}));
}

}  // namespace
