// The built Nexus.dll as the simulator sees it: its exported records and its
// string tables.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "common/position.h"
#include "nexus/resources/string_ids.h"
#include "siminterface/linkage.h"
#include "siminterface/nexus_services.h"

namespace {

namespace sim = aerolane::sim;
namespace ns = aerolane::sim::nexus_services;

class ModuleExports : public ::testing::Test {
protected:
    static void SetUpTestSuite() { module = LoadLibraryA("Nexus.dll"); }
    static void TearDownTestSuite() {
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }
    void SetUp() override { ASSERT_NE(module, nullptr) << "Nexus.dll not found"; }

    static const std::uint8_t* Export(const char* name) {
        return reinterpret_cast<const std::uint8_t*>(GetProcAddress(module, name));
    }
    static std::uint32_t U32(const std::uint8_t* record, std::size_t offset) {
        std::uint32_t v = 0;
        std::memcpy(&v, record + offset, sizeof(v));
        return v;
    }
    static bool InsideModule(std::uint32_t address) {
        MEMORY_BASIC_INFORMATION info{};
        return VirtualQuery(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)),
                            &info, sizeof(info)) != 0 &&
               info.AllocationBase == module;
    }

    static HMODULE module;
};
HMODULE ModuleExports::module = nullptr;

TEST_F(ModuleExports, LinkageRecord) {
    const std::uint8_t* linkage = Export("Linkage");
    ASSERT_NE(linkage, nullptr);
    EXPECT_EQ(U32(linkage, 0), 0x1954U);
    EXPECT_TRUE(InsideModule(U32(linkage, 4))) << "init";
    EXPECT_TRUE(InsideModule(U32(linkage, 8))) << "deinit";
    for (std::size_t offset : {12U, 16U, 20U}) {
        EXPECT_EQ(U32(linkage, offset), 0U) << "reserved word at " << offset;
    }
    // Service k at 24 + 4k, the last at byte 156: the offered ones are the
    // module's own code; every other entry is 0, among them the positions
    // that are never offered.
    const std::set<std::size_t> offered = {ns::kAddMenuItem,       ns::kChangeMenuItem,
                                           ns::kRemoveMenuItem,    ns::kAddSceneObject,
                                           ns::kSetObjectVar32,    ns::kRemoveSceneObject,
                                           ns::kResumeMover,       ns::kSelectHostObjectByName,
                                           ns::kPlaySoundByName,   ns::kReadHostVariable,
                                           ns::kWriteHostVariable, ns::kSetObjectVar16,
                                           ns::kOffsetPosition,    ns::kOffsetFromUser,
                                           ns::kGetObjectVar16,    ns::kSetMoverBase,
                                           ns::kNoOperation};
    for (std::size_t k : ns::kNever) {
        EXPECT_EQ(offered.count(k), 0U) << "service " << k;
    }
    for (std::size_t k = 0; k < ns::kCount; ++k) {
        const std::uint32_t entry = U32(linkage, 24 + 4 * k);
        if (offered.count(k) != 0) {
            EXPECT_TRUE(InsideModule(entry)) << "service " << k;
        } else {
            EXPECT_EQ(entry, 0U) << "service " << k;
        }
    }
    EXPECT_TRUE(
        InsideModule(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(linkage) + 159)));
}

TEST_F(ModuleExports, ServicesWithoutAHostAnswerNeutrally) {
    const std::uint8_t* linkage = Export("Linkage");
    ASSERT_NE(linkage, nullptr);
    auto noOperation =
        sim::HostService<std::int32_t(SIMCALL*)(std::uint32_t)>(linkage, ns::kNoOperation);
    auto readVariable =
        sim::HostService<std::uint32_t(SIMCALL*)(std::uint32_t)>(linkage, ns::kReadHostVariable);
    ASSERT_NE(noOperation, nullptr);
    ASSERT_NE(readVariable, nullptr);
    EXPECT_EQ(noOperation(0xDEADBEEF), 1);
    EXPECT_EQ(readVariable(0x04000010), 0U);  // no data block bound

    // No scene bound: no object has a mover.
    auto resumeMover = sim::HostService<std::int32_t(SIMCALL*)(const void*, std::uint32_t)>(
        linkage, ns::kResumeMover);
    auto setMoverBase =
        sim::HostService<std::int32_t(SIMCALL*)(const void*, const aerolane::PositionRecord*)>(
            linkage, ns::kSetMoverBase);
    ASSERT_NE(resumeMover, nullptr);
    ASSERT_NE(setMoverBase, nullptr);
    const aerolane::PositionRecord base{};
    EXPECT_EQ(resumeMover(&base, 0x0E), 0);
    EXPECT_EQ(setMoverBase(&base, &base), 0);
}

TEST_F(ModuleExports, ImportTableListsHostModulesAndEnds) {
    const std::uint8_t* table = Export("ImportTable");
    ASSERT_NE(table, nullptr);
    std::set<std::uint32_t> ids;
    std::size_t i = 0;
    for (; i < 40; ++i) {
        const std::uint32_t id = U32(table, 8 * i);
        const std::uint32_t pointer = U32(table, 8 * i + 4);
        if (id == 0) {
            EXPECT_EQ(pointer, 0U);
            break;
        }
        EXPECT_GE(id, 1U);
        EXPECT_LE(id, 39U);
        EXPECT_EQ(pointer, 0U) << "not bound yet";
        EXPECT_TRUE(ids.insert(id).second) << "listed twice: " << id;
    }
    ASSERT_LT(i, 40U) << "no {0, 0} end";
    for (std::uint32_t needed : {1U, 2U, 3U, 4U, 14U, 20U, 22U, 23U, 39U}) {
        EXPECT_EQ(ids.count(needed), 1U) << "module " << needed;
    }
}

// The string `id` of the table for `language`, as UTF-8; nullopt-like "\x01"
// when the table has no such string.
std::string StringOf(HMODULE module, UINT id, LANGID language) {
    HRSRC found = FindResourceExA(module, RT_STRING, MAKEINTRESOURCEA(id / 16 + 1), language);
    if (found == nullptr) {
        return "\x01";
    }
    const auto* p = static_cast<const WCHAR*>(LockResource(LoadResource(module, found)));
    for (UINT i = 0; i < id % 16; ++i) {
        p += 1 + *p;
    }
    const int length = *p;
    if (length == 0) {
        return "\x01";
    }
    std::string utf8(static_cast<std::size_t>(length) * 4, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, p + 1, length, utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(n));
    return utf8;
}

TEST_F(ModuleExports, StringTablesInSixLanguages) {
    struct Case {
        LANGID language;
        UINT id;
        const char* text;
    };
    const LANGID de = 1031, en = 1033, es = 1034, fr = 1036, it = 1040, nl = 1043;
    const Case cases[] = {
        {en, IDS_MENU_TITLE, "&VEXO"},
        {de, IDS_MENU_TITLE, "V&EXO"},
        {en, IDS_MENU_ABOUT, "&About Livescape..."},
        {en, IDS_MENU_MAIN_SWITCH, "Livescape"},
        {en, IDS_MENU_WEB_SITE, "VEXO &Web Site..."},
        {en, IDS_ABOUT_TITLE, "VEXO Livescape Manager"},
        {es, IDS_BUTTON_OK, "Aceptar"},
        {de, IDS_BUTTON_CANCEL, "L\xC3\xB6schen"},
        {en, IDS_BUTTON_CANCEL, "Cancel"},
        {es, IDS_BUTTON_YES, "&S\xC3\xAD"},
        {it, IDS_BUTTON_YES, "&Si"},
        {nl, IDS_BUTTON_NO, "&Ne"},
        {fr, IDS_BUTTON_ABORT, "&Abort"},
        {nl, IDS_BUTTON_RETRY, "&Probeer opnieuw"},
        {fr, IDS_BUTTON_IGNORE, "&Ignorer"},
        {en, IDS_ERROR_TITLE, "LIVESCAPE ERROR"},
        {it, IDS_ERROR_TITLE, "LIVESCAPE - ERRORE"},
        {en, IDS_ERROR_CANNOT_RUN,
         "\n\n\nThe application associated with the requested task cannot be run."},
        {it, IDS_ERROR_NO_APPLICATION,
         "\n\n\nNon vi \xC3\xA8 alcuna applicazione associata a questo task..\n\nInstallare una "
         "applicazione appropriata e riprovare."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringOf(module, c.id, c.language), c.text)
            << "string " << c.id << " language " << c.language;
    }
    // About text: a line break, then the version.
    EXPECT_EQ(StringOf(module, IDS_ABOUT_TEXT, en).rfind("\nVersion 2.0.1", 0), 0U);
}

}  // namespace
