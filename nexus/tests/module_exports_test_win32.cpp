// The built Nexus.dll as the simulator sees it: its exported records and its
// string tables.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "common/position.h"
#include "nexus/resources/dialog_ids.h"
#include "nexus/resources/string_ids.h"
#include "siminterface/linkage.h"
#include "siminterface/nexus_services.h"

namespace {

namespace sim = aerolane::sim;
namespace ns = aerolane::sim::nexus_services;

// The DLL is loaded once for the whole suite and its handle is shared through a static member. If
// the load fails, the fatal assertion in SetUp makes gtest skip the body of every test on this
// fixture, so the helpers are not run with a null handle.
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
    // Copies the four bytes out instead of dereferencing a cast pointer, so the offset need not be
    // aligned and no aliasing rule is broken. The record's length is not checked; the caller keeps
    // offset + 4 within it.
    static std::uint32_t U32(const std::uint8_t* record, std::size_t offset) {
        std::uint32_t v = 0;
        std::memcpy(&v, record + offset, sizeof(v));
        return v;
    }
    // A module handle is the base address of the mapped image, and VirtualQuery reports that same
    // base as AllocationBase for every page of the image. Code and data of the DLL therefore both
    // pass, while an address in another DLL, on the heap or on a stack does not.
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
    // Service k at 24 + 4k, the last at byte 156: every position but the
    // never-offered ones is the module's own code, those are 0.
    const std::set<std::size_t> never(ns::kNever.begin(), ns::kNever.end());
    // Both kinds of position are pinned: a never-offered one must hold exactly 0 and every other
    // one an address in this DLL, so a pointer put into the wrong slot next to a gap shows up on
    // both sides.
    for (std::size_t k = 0; k < ns::kCount; ++k) {
        const std::uint32_t entry = U32(linkage, 24 + 4 * k);
        if (never.count(k) != 0) {
            EXPECT_EQ(entry, 0U) << "service " << k;
        } else {
            EXPECT_TRUE(InsideModule(entry)) << "service " << k;
        }
    }
    // The last service word starts at byte 156 and so ends at 159. Testing that final byte shows
    // that the 160-byte record does not run past the end of the image.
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

    // A module's script runs at once: this one stores 7 and ends.
    auto runScript = sim::HostService<std::int32_t(SIMCALL*)(const void*)>(linkage, ns::kRunScript);
    ASSERT_NE(runScript, nullptr);
    // Bytes 4 to 7 are only a placeholder here; they are filled in below, once the distance to the
    // variable is known.
    alignas(4)
        std::uint8_t script[16] = {0x0A, 0x08, 12, 0, 12, 0, 0, 0, 7, 0, 0, 0, 0x40, 0x03, 4, 0};
    std::int32_t stored = 0;
    // The script names its variable by the distance from its own start. The subtraction is cut to
    // 32 bits and wraps, so it works whether the compiler puts stored above or below script on the
    // stack.
    const auto variable = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&stored) -
                                                     reinterpret_cast<std::uintptr_t>(script));
    std::memcpy(script + 4, &variable, 4);
    EXPECT_EQ(runScript(script), 1);
    EXPECT_EQ(stored, 7);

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

    // No scan yet: no client answers, and out is left alone.
    auto query = sim::HostService<std::int32_t(SIMCALL*)(
        const char*, std::uint32_t, std::uint32_t*, std::uint32_t)>(linkage,
                                                                    ns::kQueryClientDescriptor);
    ASSERT_NE(query, nullptr);
    // A recognisable starting value makes a stray write visible: the three calls below must all
    // return 0, including those with a null name or a null out, and the final check finds this
    // pattern untouched.
    std::uint32_t out = 0xAAAAAAAA;
    EXPECT_EQ(query("ORB\\Client.ORB", 1, &out, 0), 0);
    EXPECT_EQ(query(nullptr, 1, &out, 0), 0);
    EXPECT_EQ(query("ORB\\Client.ORB", 1, nullptr, 0), 0);
    EXPECT_EQ(out, 0xAAAAAAAAU);
}

TEST_F(ModuleExports, ImportTableListsHostModulesAndEnds) {
    const std::uint8_t* table = Export("ImportTable");
    ASSERT_NE(table, nullptr);
    std::set<std::uint32_t> ids;
    std::size_t i = 0;
    // Entries are 8 bytes, an id and then a pointer. Ids must be distinct and lie in 1 to 39, so a
    // valid table has at most 39 entries and its {0, 0} end at index 39 or earlier. The bound of
    // 40 keeps a table without an end from being read on and on.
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
        // insert reports false in second when the id is already in the set, which is how a
        // duplicate is caught.
        EXPECT_TRUE(ids.insert(id).second) << "listed twice: " << id;
    }
    // Only the break at the end marker leaves i below 40.
    ASSERT_LT(i, 40U) << "no {0, 0} end";
    for (std::uint32_t needed : {1U, 2U, 3U, 4U, 14U, 20U, 22U, 23U, 39U}) {
        EXPECT_EQ(ids.count(needed), 1U) << "module " << needed;
    }
}

// The string `id` of the table for `language`, as UTF-8; nullopt-like "\x01"
// when the table has no such string.
std::string StringOf(HMODULE module, UINT id, LANGID language) {
    // String resources are stored in blocks of 16, numbered from 1, and only a block can be looked
    // up. Id 35, for example, is in block 35 / 16 + 1 = 3 at position 35 % 16 = 3.
    HRSRC found = FindResourceExA(module, RT_STRING, MAKEINTRESOURCEA(id / 16 + 1), language);
    if (found == nullptr) {
        return "\x01";
    }
    const auto* p = static_cast<const WCHAR*>(LockResource(LoadResource(module, found)));
    // Each of the 16 slots is a length word followed by that many UTF-16 units, with no
    // terminator. There is no index, so the slots before the wanted one are stepped over; an
    // unused slot is a lone 0 and moves p by one.
    for (UINT i = 0; i < id % 16; ++i) {
        p += 1 + *p;
    }
    const int length = *p;
    // An unused slot in a block that exists is reported just like a missing block, so a test can't
    // mistake a missing string for an empty one.
    if (length == 0) {
        return "\x01";
    }
    // Four bytes per UTF-16 unit is more than UTF-8 can need. Because the length is passed
    // explicitly, no terminator is converted, and n is the exact size to cut the buffer to.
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
    // The expected texts are spelled as UTF-8 bytes, the encoding StringOf returns, so the
    // comparison doesn't depend on the code page of the machine or of this source.
    for (const Case& c : cases) {
        EXPECT_EQ(StringOf(module, c.id, c.language), c.text)
            << "string " << c.id << " language " << c.language;
    }
    // About text: a line break, then the version.
    EXPECT_EQ(StringOf(module, IDS_ABOUT_TEXT, en).rfind("\nVersion 2.0.1", 0), 0U);
}

// A dialog template (DLGTEMPLATEEX) as far as the checks need it.
struct TemplateItem {
    // Signed, so that the all-ones id of a control nobody refers to reads as -1.
    int id;
    std::string className;  // "#0x0080" style for a predefined class
    std::string text;
    std::uint32_t style;
    int x, y, cx, cy;
};
struct Template {
    std::uint32_t style = 0;
    int cx = 0, cy = 0;
    std::string title;
    int pointSize = 0;
    std::string font;
    std::vector<TemplateItem> items;
};

// A forward cursor over the template's bytes with a failure flag that stays down once it has
// dropped. Callers read a run of fields and look at ok afterwards. Skip and AlignTo4 move without
// a check; a position past the end is noticed by the next Get.
class TemplateReader {
public:
    explicit TemplateReader(aerolane::ByteSpan bytes) : bytes_(bytes) {}
    template <typename T>
    T Get() {
        const auto v = aerolane::LoadLE<T>(bytes_, at_);
        if (!v) {
            // A failed read leaves the cursor where it is and returns zero, which also ends the
            // loop in Text.
            ok = false;
            return T{};
        }
        at_ += sizeof(T);
        return *v;
    }
    // sz_Or_Ord: an ordinal as "#N", else the text (ASCII is all the checks use).
    std::string Text() {
        const auto first = Get<std::uint16_t>();
        // The word 0xFFFF announces that an ordinal follows in place of text. It is written in
        // decimal, so class 0x0080 becomes "#128". A first word of 0 is an empty string and takes
        // up just that word.
        if (first == 0xFFFF) {
            return "#" + std::to_string(Get<std::uint16_t>());
        }
        std::string text;
        for (std::uint16_t c = first; c != 0 && ok; c = Get<std::uint16_t>()) {
            text.push_back(static_cast<char>(c));
        }
        return text;
    }
    // Rounds up to a multiple of 4, counted from the start of the template: 30 becomes 33 & ~3 =
    // 32, while 32 becomes 35 & ~3 = 32 and stays put.
    void AlignTo4() { at_ = (at_ + 3) & ~std::size_t{3}; }
    void Skip(std::size_t n) { at_ += n; }
    bool ok = true;

private:
    aerolane::ByteSpan bytes_;
    std::size_t at_ = 0;
};

// Walks the template strictly in order, since its strings have variable length and no field after
// them has a fixed offset. A missing resource or an older template form gives a default Template,
// whose empty title and zero sizes then fail the caller's expectations.
Template ReadTemplate(HMODULE module, UINT id) {
    Template t;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr) {
        return t;
    }
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    TemplateReader r({data, SizeofResource(module, found)});
    if (r.Get<std::uint16_t>() != 1 || r.Get<std::uint16_t>() != 0xFFFF) {
        return t;  // not the extended form
    }
    r.Skip(8);  // help id, extended style
    t.style = r.Get<std::uint32_t>();
    const auto count = r.Get<std::uint16_t>();
    r.Skip(4);  // x, y
    t.cx = r.Get<std::int16_t>();
    t.cy = r.Get<std::int16_t>();
    // Menu and class are not kept, but they have to be read to find where the title begins.
    r.Text();  // menu
    r.Text();  // class
    t.title = r.Text();
    // The font fields exist only with this style bit. Reading them without it would eat into the
    // first control and shift all that follows.
    if ((t.style & DS_SETFONT) != 0) {
        t.pointSize = r.Get<std::uint16_t>();
        r.Skip(4);  // weight, italic, charset
        t.font = r.Text();
    }
    for (int i = 0; i < count && r.ok; ++i) {
        // Every control starts on a 4-byte boundary, but the strings and extra data before it can
        // end anywhere.
        r.AlignTo4();
        TemplateItem item{};
        r.Skip(8);  // help id, extended style
        item.style = r.Get<std::uint32_t>();
        item.x = r.Get<std::int16_t>();
        item.y = r.Get<std::int16_t>();
        item.cx = r.Get<std::int16_t>();
        item.cy = r.Get<std::int16_t>();
        item.id = r.Get<std::int32_t>();
        item.className = r.Text();
        item.text = r.Text();
        // The inner read takes the byte count of the control's creation data, the outer call
        // passes over that data. Without it the next control would be read from the wrong place.
        r.Skip(r.Get<std::uint16_t>());
        t.items.push_back(item);
    }
    return t;
}

TEST_F(ModuleExports, MessageBoxTemplate) {
    const Template t = ReadTemplate(module, IDD_MESSAGE_BOX);
    EXPECT_EQ(t.title, "VEXO Livescape Manager");
    EXPECT_EQ(t.cx, 340);
    EXPECT_EQ(t.cy, 173);
    EXPECT_EQ(t.font, "MS Sans Serif");
    EXPECT_EQ(t.pointSize, 8);
    struct Want {
        int id;
        // #128 button, #130 static; class names are case-blind and the
        // resource compiler writes them upper-case.
        const char* className;
        int x, y, cx, cy;
    };
    const Want want[] = {
        {IDC_BOX_PICTURE, "STATIC", 7, 7, 92, 159},  {-1, "#128", 100, 3, 232, 22},
        {IDC_BOX_TITLE, "#130", 106, 12, 220, 8},    {-1, "#128", 100, 32, 232, 106},
        {IDC_BOX_TEXT, "#130", 106, 41, 220, 90},    {IDC_BOX_BUTTON1, "#128", 101, 152, 50, 14},
        {IDC_BOX_BUTTON2, "#128", 147, 152, 50, 14}, {IDC_BOX_BUTTON3, "#128", 193, 152, 50, 14},
        {IDC_BOX_BUTTON4, "#128", 241, 152, 50, 14}, {IDC_BOX_BUTTON5, "#128", 283, 152, 50, 14},
    };
    // Fatal on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(t.items.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const TemplateItem& item = t.items[i];
        const Want& w = want[i];
        EXPECT_EQ(item.id, w.id) << i;
        EXPECT_EQ(item.className, w.className) << i;
        // Comparing the rectangle as one vector prints all four numbers on failure. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<int>{w.x, w.y, w.cx, w.cy}))
            << "control " << w.id;
        // The id decides, not the class: the two frames are of class #128 as well, but have id -1
        // and must be visible and enabled like the static controls.
        const bool button = w.id >= IDC_BOX_BUTTON1;
        EXPECT_EQ((item.style & WS_VISIBLE) == 0, button) << "buttons start hidden: " << w.id;
        EXPECT_EQ((item.style & WS_DISABLED) != 0, button) << "and disabled: " << w.id;
    }
    // The low bits of a static control's style are a type number, not separate flags, so they are
    // masked out and compared whole. Indexes 0, 2 and 4 are the picture, title and text rows of
    // the table above.
    EXPECT_EQ(t.items[0].style & SS_TYPEMASK, static_cast<std::uint32_t>(SS_BITMAP));
    EXPECT_EQ(t.items[2].style & SS_TYPEMASK, static_cast<std::uint32_t>(SS_CENTER));
    EXPECT_EQ(t.items[4].style & SS_TYPEMASK, static_cast<std::uint32_t>(SS_LEFT));
}

TEST_F(ModuleExports, ProgressBoxTemplate) {
    const Template t = ReadTemplate(module, IDD_PROGRESS_BOX);
    EXPECT_EQ(t.title, "VEXO Scenery manager");
    EXPECT_EQ(t.cx, 186);
    EXPECT_EQ(t.cy, 57);
    EXPECT_EQ(t.font, "MS Sans Serif");
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_NE(t.style & WS_VISIBLE, 0U) << "visible at creation";
    // Fatal, since both controls are indexed directly below.
    ASSERT_EQ(t.items.size(), 2U);
    EXPECT_EQ(t.items[0].id, IDC_BOX_TEXT);
    EXPECT_EQ(t.items[0].text, "-");
    EXPECT_EQ(t.items[0].style & SS_TYPEMASK, static_cast<std::uint32_t>(SS_CENTER));
    EXPECT_EQ((std::vector<int>{t.items[0].x, t.items[0].y, t.items[0].cx, t.items[0].cy}),
              (std::vector<int>{7, 14, 172, 19}));
    EXPECT_EQ(t.items[1].id, IDC_BOX_PROGRESS);
    // The progress bar belongs to the common controls and has no predefined ordinal, so its class
    // is stored as text.
    EXPECT_EQ(t.items[1].className, "MSCTLS_PROGRESS32");
    EXPECT_EQ((std::vector<int>{t.items[1].x, t.items[1].y, t.items[1].cx, t.items[1].cy}),
              (std::vector<int>{7, 39, 172, 10}));
}

}  // namespace
