// Converting the generator's test aircraft through the module's Win32 side
// inside the stand-in host: models loaded by 1/149, resources found through
// 1/160 and the system, code walked with 14/11, and every failure shown by
// Nexus's service 26 from Planewright.dll's string table.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "nexus/resources/dialog_ids.h"
#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/class_library_reader.h"
#include "planewright/conversion/model_conversion.h"
#include "planewright/conversion/texture_copier.h"
#include "planewright/conversion/texture_names.h"
#include "planewright/win32/host_model_code_win32.h"
#include "planewright/win32/host_model_loader_win32.h"
#include "planewright/win32/host_texture_log_win32.h"
#include "planewright/win32/hub_converter_messages_win32.h"
#include "planewright/win32/library_files_win32.h"
#include "planewright/win32/model_file_reader_win32.h"
#include "planewright/win32/texture_files_win32.h"
#include "samples/generator/test_aircraft.h"
#include "simhost/sim_host.h"
#include "siminterface/host_services.h"
#include "siminterface/nexus_services.h"

namespace aerolane::planewright {
namespace {

namespace fs = std::filesystem;
namespace ns = aerolane::sim::nexus_services;
using aerolane::samples::TestAircraft;
using aerolane::samples::TestAircraftSet;
using aerolane::simhost::DialogControl;
using aerolane::simhost::DialogRecord;

// Resolves name against the folder of the running test executable, since a null module handle
// means the executable itself. The current directory therefore plays no part in finding the DLLs.
// The returned length n bounds the string built from path.
std::string BesideTest(const char* name) {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return (fs::path(std::string(path, n)).parent_path() / name).string();
}

// Returns the text of the first control with this id. A box without such a control yields "(no
// control)", so the caller's comparison fails with a readable text instead of stopping the test.
std::string ControlText(const DialogRecord& box, int id) {
    for (const DialogControl& c : box.controls) {
        if (c.id == id) {
            return c.text;
        }
    }
    return "(no control)";
}

// The steps after the checks: textures are another step's, so this one only
// records what it was asked; the library keeps a copy of the object.
class HostRunTextures : public TextureStep {
public:
    // Requests in the order the conversion made them. They are kept over several runs of one test.
    std::vector<TextureRequest> requests;
    bool CopyTextures(ModelCode& /*code*/, const TextureRequest& request,
                      const AircraftRecord& /*aircraft*/) override {
        // Success lets the conversion go on to the library step; a false here would end it as
        // refused.
        requests.push_back(request);
        return true;
    }
};

class HostRunLibrary : public LibraryStep {
public:
    std::vector<std::vector<std::uint8_t>> bodies;
    bool WriteObject(const LibraryObject& object, const AircraftRecord& /*aircraft*/) override {
        // Copies the bytes at once, because the model is unloaded again before Run returns and the
        // tests look at the body only afterwards.
        bodies.emplace_back(object.body.begin(), object.body.end());
        return true;
    }
};

// Both pointers refer to string literals, so the struct can be returned by value without anyone
// owning the text.
struct ExpectedBox {
    const char* title;
    const char* pattern;  // before the title and number are filled in
};

// Gives the box a refusal must show. The texts are spelled out here rather than read from the DLL,
// so a changed string in its table shows up as a mismatch. Numbers without a case of their own,
// such as 12 or 15, share the unrecognized-structure box.
ExpectedBox BoxFor(int error) {
    constexpr const char* kError = "Aerolane Aircraft Converter ERROR";
    constexpr const char* kUnrecognized = "UNRECOGNIZED STRUCTURE!";
    switch (error) {
        case 1:
            return {kError,
                    "\n\nError loading the model for aircraft:\n\n%s\n\nThe aircraft cannot be "
                    "converted.\n(Error %d)"};
        case 10:
            return {kError,
                    "\nThe aircraft\n\n%s\n\ncannot be converted because its memory image cannot "
                    "be fully accessed.\n\nYou may try loading it as to fly it and then "
                    "converting it again.\n(Error %d)"};
        case 16:
        case 18:
            return {kError,
                    "\n\nAircraft\n\n%s\n\ncannot be converted because it contains unsupported "
                    "features.\n(Error %d)"};
        default:
            return {kUnrecognized,
                    "\n\nThe aircraft\n\n%s\n\ncannot be converted because its content cannot be "
                    "suitably parsed.\n(Error %d)"};
    }
}

// Puts the title in place of the first %s, then the number in place of the first %d. The pattern
// must hold both, as replace throws when find comes back empty-handed, and the title must not
// contain %d, because it is filled in first. BoxFor(1) with "Nowhere Special" ends in "(Error 1)".
std::string Filled(const ExpectedBox& box, const std::string& title, int error) {
    std::string text = box.pattern;
    text.replace(text.find("%s"), 2, title);
    text.replace(text.find("%d"), 2, std::to_string(error));
    return text;
}

class ConvertInHost : public ::testing::Test {
protected:
    // Builds the folder with the test aircraft, the converter DLL and the host, in that order, and
    // then the adapters that need records from the running host. A failed ASSERT returns early and
    // leaves the later pointers null, yet gtest still calls TearDown, which therefore tests for
    // null.
    void SetUp() override {
        // Process id and tick count together keep test processes running side by side out of each
        // other's folder.
        folder_ = fs::temp_directory_path() /
                  ("planewright-convert-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(GetTickCount()));
        fs::create_directories(folder_ / "ORB");
        aerolane::samples::WriteTestAircraft(folder_);
        // Loaded here by the test itself and not through the host: its handle goes to
        // HubConverterMessages as the source of the message strings. That is why the sweep below
        // expects Nexus as the one module in the host.
        converter_ = LoadLibraryA(BesideTest("Planewright.dll").c_str());
        ASSERT_NE(converter_, nullptr);

        aerolane::simhost::HostOptions options;
        options.showWindow = false;
        // No test here answers a box, so the host is asked to cancel them itself.
        options.cancelUnansweredDialogs = true;
        host_ = std::make_unique<aerolane::simhost::Host>(folder_, options);
        // One entry for each Nexus service, all marked as not checked except the message service,
        // the one whose calls these tests are about. The declaration is made before Nexus.dll is
        // loaded.
        std::vector<std::uint32_t> bytes(ns::kCount, aerolane::simhost::Host::kNotChecked);
        bytes[ns::kShowMessageById] = 20;
        host_->DeclareServices(sim::kModuleNexus, bytes);
        ASSERT_TRUE(host_->LoadModule(BesideTest("Nexus.dll")));
        ASSERT_TRUE(host_->Init());
        // Each adapter gets the record of a different module: the loader the core's, the code
        // walker the scenery's and the messages Nexus's. They are made after Init, when the host
        // and Nexus are up.
        loader_ = std::make_unique<HostModelLoader>(host_->ModuleRecord(sim::kModuleCore));
        code_ = std::make_unique<HostModelCode>(host_->ModuleRecord(sim::kModuleScenery));
        messages_ = std::make_unique<HubConverterMessages>(converter_,
                                                           host_->ModuleRecord(sim::kModuleNexus));
    }
    void TearDown() override {
        // The host is missing when loading the converter DLL failed in SetUp. Deinit runs before
        // the failures are read, so whatever the host notes while shutting down fails the test as
        // well.
        if (host_ != nullptr) {
            host_->Deinit();
            for (const aerolane::simhost::HostFailure& f : host_->Failures()) {
                ADD_FAILURE() << "host check failed: " << f.text;
            }
        }
        // The host was given folder_ and may have shown strings from converter_, so it is
        // destroyed before the library is freed and the folder deleted.
        host_.reset();
        if (converter_ != nullptr) {
            FreeLibrary(converter_);
        }
        // With an error code remove_all does not throw, so a file still held open leaves a folder
        // behind but does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Converts with the real Win32 loader, code access, file reader and messages, but with the two
    // recording steps in place of textures and library. The aircraft is taken by reference because
    // the conversion writes its flags, which the sweep checks afterwards.
    bool Run(AircraftRecord& aircraft) {
        const ConversionSeams seams{*loader_, *code_, files_, textures_, library_, *messages_};
        ConversionRequest request;
        request.classNumber = 3;
        request.slot = 1;
        request.serial = 1;
        return Convert(seams, aircraft, request);
    }

    // Counts the load events in the host's log. Unlike Modules(), which shows what is loaded now,
    // the log still tells of models released long ago.
    std::size_t ModelsLoaded() const {
        std::size_t count = 0;
        for (const auto& entry : host_->Log()) {
            count += entry.event == "model_loaded" ? 1 : 0;
        }
        return count;
    }

    fs::path folder_;
    HMODULE converter_ = nullptr;
    std::unique_ptr<aerolane::simhost::Host> host_;
    std::unique_ptr<HostModelLoader> loader_;
    std::unique_ptr<HostModelCode> code_;
    std::unique_ptr<HubConverterMessages> messages_;
    Win32ModelFileReader files_;
    // Both recorders live as long as the test and pile up entries over several runs. A loop must
    // compare with a count taken before the run, or clear them first.
    HostRunTextures textures_;
    HostRunLibrary library_;
};

// Runs the whole generated set through one host, so anything left behind by one aircraft would
// show in the checks of the next. Each entry carries its own expected outcome: error 0 means it
// converts, any other number must appear in the box.
TEST_F(ConvertInHost, ConvertsOrRefusesEachTestAircraftWithItsError) {
    for (const TestAircraft& test : TestAircraftSet()) {
        SCOPED_TRACE(test.key);
        // Counts taken before the run, since boxes and bodies from earlier aircraft are still in
        // the lists.
        const std::size_t boxesBefore = host_->Dialogs().size();
        const std::size_t bodiesBefore = library_.bodies.size();
        AircraftRecord aircraft;
        aircraft.title = test.title;
        aircraft.modelPath = test.modelPath;
        aircraft.textureFolder = test.textureFolder;

        EXPECT_EQ(Run(aircraft), test.error == 0);
        // Loaded and released again, whatever the outcome.
        EXPECT_TRUE(host_->Modules().size() == 1) << "only Nexus stays loaded";
        // The flag must come from the one aircraft with the marker and from no other, so a flag
        // set by mistake is caught on the rest of the set.
        EXPECT_EQ(aircraft.flags, test.key == "marker" ? kModelMarkerFound : 0U);
        if (test.error == 0) {
            EXPECT_EQ(host_->Dialogs().size(), boxesBefore);
            ASSERT_EQ(library_.bodies.size(), bodiesBefore + 1);
            // The word at offset 8 of the model file says where the code begins in it, and
            // bodyStart and bodyEnd count from there. With code at 100 and a body from 60 to 90,
            // the expected bytes would be 160 up to but not including 190.
            const std::uint32_t codeAt = LoadLEUnchecked<std::uint32_t>(test.modelFile.data() + 8);
            const auto from = static_cast<std::ptrdiff_t>(codeAt + test.bodyStart);
            const auto to = static_cast<std::ptrdiff_t>(codeAt + test.bodyEnd);
            const std::vector<std::uint8_t> body(test.modelFile.begin() + from,
                                                 test.modelFile.begin() + to);
            EXPECT_EQ(library_.bodies.back(), body);
            continue;
        }
        // A refusal must leave the library untouched and raise exactly one box. The ASSERT guards
        // the back() that follows.
        EXPECT_EQ(library_.bodies.size(), bodiesBefore);
        ASSERT_EQ(host_->Dialogs().size(), boxesBefore + 1);
        const DialogRecord& box = host_->Dialogs().back();
        const ExpectedBox expected = BoxFor(test.error);
        EXPECT_EQ(ControlText(box, IDC_BOX_TITLE), expected.title);
        EXPECT_EQ(ControlText(box, IDC_BOX_TEXT), Filled(expected, test.title, test.error));
    }
    // Refused aircraft count too: their checks fail after loading, so each accounts for one load.
    // A model that cannot be loaded at all has its own test further down.
    EXPECT_EQ(ModelsLoaded(), TestAircraftSet().size());
}

// The conversion with the module's own steps behind it: the textures copied
// and renamed with their log, the object appended to the class library, and
// a duplicate short texture name refused with nothing left behind.
TEST_F(ConvertInHost, JoinedStepsWriteTheLibraryTheTexturesAndTheirLog) {
    // These folders must be there before the first conversion: the library goes into Scenery, the
    // renamed bitmaps into Texture and AddBMP.LOG into Common.
    for (const char* made : {"ORB\\Aerlan\\Scenery", "ORB\\Aerlan\\Texture", "ORB\\Common"}) {
        fs::create_directories(folder_ / fs::path(made).make_preferred());
    }
    Win32TextureFiles textureFiles;
    HostTextureLog log(host_->ModuleRecord(sim::kModuleCore));
    // The copier and the library report through the same messages_ as the conversion, so their
    // refusals also end up in host_->Dialogs().
    TextureCopier textures(textureFiles, log, *messages_);
    Win32LibraryFiles libraryFiles;
    ClassLibraries library(libraryFiles, *messages_);
    const ConversionSeams seams{*loader_, *code_, files_, textures, library, *messages_};
    // Converts one generated aircraft into class 3, using the slot as serial too, so that
    // conversions into different slots also differ in serial.
    const auto convert = [&](const char* key, int slot) {
        const TestAircraft test = aerolane::samples::TestAircraftByKey(key);
        AircraftRecord aircraft;
        aircraft.title = test.title;
        aircraft.modelPath = test.modelPath;
        aircraft.textureFolder = test.textureFolder;
        ConversionRequest request;
        request.classNumber = 3;
        request.slot = slot;
        request.serial = slot;
        return Convert(seams, aircraft, request);
    };
    const auto textureFolder = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_ / "ORB" / "Aerlan" / "Texture")) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no promised order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    };
    // Returns the library file as it is on disk, or nothing when it cannot be opened. It is opened
    // as binary because text mode on Windows would alter line ends, and c is an int so that a 0xFF
    // byte is not taken for EOF.
    const auto libraryBytes = [&] {
        std::vector<std::uint8_t> bytes;
        const fs::path file = folder_ / "ORB" / "Aerlan" / "Scenery" / "VEXOTr03.BGL";
        if (FILE* f = std::fopen(file.string().c_str(), "rb")) {
            for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
                bytes.push_back(static_cast<std::uint8_t>(c));
            }
            std::fclose(f);
        }
        return bytes;
    };

    ASSERT_TRUE(convert("textures", 1));
    // Goes into slot 1 as well, which pushes the first object to slot 2 while its place in the
    // file stays first.
    ASSERT_TRUE(convert("plain", 1));
    EXPECT_TRUE(host_->Dialogs().empty());
    // In sorted order: the dot comes before the underscore, so 03000102.LGO precedes its _LM and
    // _SP companions, and the letters of panel.bmp follow the digits.
    const std::vector<std::string> expected{"03000100.LGO",    "03000101.LGO",    "03000102.LGO",
                                            "03000102_LM.LGO", "03000102_SP.LGO", "panel.bmp"};
    EXPECT_EQ(textureFolder(), expected);
    // Kept until the end of the test, where the refused conversion must leave exactly these bytes.
    const std::vector<std::uint8_t> written = libraryBytes();
    const LibraryReport report = CheckClassLibrary(written);
    EXPECT_EQ(report.verdict, LibraryVerdict::kIntact);
    ASSERT_EQ(report.objects.size(), 2U);
    const std::string title = aerolane::samples::TestAircraftByKey("textures").title;
    EXPECT_EQ(report.objects[0].title, title);
    EXPECT_EQ(report.objects[0].entry.slot, 2) << "renumbered by the second, in slot 1";
    EXPECT_EQ(report.objects[1].entry.slot, 1);
    const std::string logFile = (folder_ / "ORB" / "Common" / "AddBMP.LOG").string();
    char value[64];
    const char* keys[] = {"BMP0", "BMP1", "BMP2", "BMP3", "BMP4", "BMP5"};
    // The log lists the _SP file before the _LM file, unlike the sorted folder. The empty sixth
    // value is what the call returns by default when a key is absent, so it shows that nothing is
    // logged after BMP4.
    const char* values[] = {"03000100.LGO",    "03000101.LGO",    "03000102.LGO",
                            "03000102_SP.LGO", "03000102_LM.LGO", ""};
    for (int k = 0; k < 6; ++k) {
        GetPrivateProfileStringA(TextureLogSection(title).c_str(), keys[k], "", value, sizeof value,
                                 logFile.c_str());
        EXPECT_STREQ(value, values[k]) << keys[k];
    }

    // Its own panel.bmp clashes with the first aircraft's: refused, and the
    // folder and the library stay as they were.
    EXPECT_FALSE(convert("textures-panel", 3));
    ASSERT_EQ(host_->Dialogs().size(), 1U);
    EXPECT_EQ(ControlText(host_->Dialogs().back(), IDC_BOX_TITLE), "DUPLICATE BITMAP NAME!");
    EXPECT_EQ(textureFolder(), expected);
    EXPECT_EQ(libraryBytes(), written);
}

// A resource's code lies in pages the system maps read-only; the texture
// step writes its new names there.
TEST(HostModelCodeTest, CodeInReadOnlyPagesTakesNewNames) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    // Two pages, so that each can have its own protection and one name can lie across both.
    const std::size_t size = 2 * system.dwPageSize;
    auto* pages = static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    // The fill has to come before the protection changes, while the test itself may still write to
    // the pages.
    std::memset(pages, 0x22, size);
    DWORD was = 0;
    ASSERT_NE(VirtualProtect(pages, system.dwPageSize, PAGE_READONLY, &was), 0);
    ASSERT_NE(VirtualProtect(pages + system.dwPageSize, system.dwPageSize, PAGE_EXECUTE_READ, &was),
              0);
    // No module record is needed, as this test calls Bytes alone and never asks for the next
    // instruction.
    HostModelCode code(nullptr);
    // A name across the two pages, as a reference may lie.
    const auto at =
        static_cast<CodeAddress>(reinterpret_cast<std::uintptr_t>(pages) + system.dwPageSize - 6);
    std::uint8_t* bytes = code.Bytes(at, 13);
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, "03000100.LGO", 13);
    // Reads through the original pointer, which shows that Bytes gave access to the code itself
    // and not to a copy.
    EXPECT_STREQ(reinterpret_cast<const char*>(pages + system.dwPageSize - 6), "03000100.LGO");
    ASSERT_NE(VirtualProtect(pages, size, PAGE_NOACCESS, &was), 0);
    EXPECT_EQ(code.Bytes(at, 13), nullptr) << "unreadable code stays refused";
    // MEM_RELEASE takes a size of zero and gives back the whole reservation, whatever protection
    // its pages have.
    VirtualFree(pages, 0, MEM_RELEASE);
}

// Covers error 1, which the sweep never meets. The path names a model that does not exist, and the
// module count shows that the failed load leaves nothing behind.
TEST_F(ConvertInHost, ReportsAModelTheHostCannotLoad) {
    AircraftRecord aircraft;
    aircraft.title = "Nowhere Special";
    aircraft.modelPath = "Aircraft\\Missing\\Model\\Missing";
    EXPECT_FALSE(Run(aircraft));
    ASSERT_EQ(host_->Dialogs().size(), 1U);
    const DialogRecord& box = host_->Dialogs().back();
    EXPECT_EQ(ControlText(box, IDC_BOX_TITLE), "Aerolane Aircraft Converter ERROR");
    EXPECT_EQ(ControlText(box, IDC_BOX_TEXT), Filled(BoxFor(1), "Nowhere Special", 1));
    EXPECT_EQ(host_->Modules().size(), 1U);
}

// Looks at the request sent to the texture step, because the end limit is passed there. Addresses
// depend on where the model was loaded, so only distances between them are compared with the
// generator's offsets.
TEST_F(ConvertInHost, TrimsTheResourceAndOpensTheEndLimitWhenLengthsDisagree) {
    struct Case {
        const char* key;
        bool openLimit;
    };
    for (const Case c : {Case{"aaf5-resource", false}, Case{"aaf5-trailing-zeros", false},
                         Case{"aaf5-lengths-disagree", true}, Case{"aaf5-no-resource", false}}) {
        SCOPED_TRACE(c.key);
        const TestAircraft test = aerolane::samples::TestAircraftByKey(c.key);
        AircraftRecord aircraft;
        aircraft.title = test.title;
        aircraft.modelPath = test.modelPath;
        // Drops the request of the case before, so that requests[0] belongs to this run.
        textures_.requests.clear();
        ASSERT_TRUE(Run(aircraft));
        ASSERT_EQ(textures_.requests.size(), 1U);
        const TextureRequest& request = textures_.requests[0];
        EXPECT_EQ(request.codeEnd - request.bodyStart, test.bodyEnd - test.bodyStart);
        EXPECT_EQ(request.jumpTarget - request.bodyStart, test.jumpTarget - test.bodyStart);
        const std::uint32_t reported = LoadLEUnchecked<std::uint32_t>(test.modelFile.data() + 12);
        // codeEnd is the address of the spot the generator calls bodyEnd, so subtracting that
        // offset gives the address where the code starts. Adding the length from offset 12 of the
        // file then gives the limit, which can lie beyond codeEnd when trailing zeros were
        // trimmed.
        const CodeAddress start = request.codeEnd - test.bodyEnd;
        EXPECT_EQ(request.endLimit, c.openLimit ? kOpenEndLimit : start + reported);
    }
}

}  // namespace
}  // namespace aerolane::planewright
