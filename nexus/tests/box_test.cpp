/*
 * Checks how a box's flag word selects its buttons and the centring of its text, and how a title
 * and a text, each given as a string id or a pointer, end up in one shared character area.
 * ButtonsOf reduces the buttons to comparable triples. TableStrings serves strings from a map and
 * records each id asked for, so a test can check both what was loaded and where it was written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "nexus/resources/dialog_ids.h"
#include "nexus/resources/string_ids.h"
#include "nexus/ui/box_flags.h"
#include "nexus/ui/box_texts.h"

namespace aerolane::nexus {
namespace {

// Whole vectors of these are compared, so the number and order of the buttons count as well as
// their fields.
struct Shown {
    int control;
    int result;
    unsigned caption;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> ButtonsOf(std::uint32_t flags) {
    std::vector<Shown> out;
    for (const BoxButton& b : BoxButtons(flags)) {
        out.push_back({b.control, b.result, b.captionId});
    }
    return out;
}

TEST(BoxFlags, ButtonSets) {
    struct Case {
        std::uint32_t flags;
        std::vector<Shown> buttons;
    };
    // The top bit does not change the set: 0x80000000 gives the same single OK as 0. With
    // 0x00010000 there is no button even though the low byte is a valid 0 or 1, and the low bytes
    // 6 and 0xFF have no set.
    const Case cases[] = {
        {0, {{IDC_BOX_BUTTON3, 1, IDS_BUTTON_OK}}},
        {0x80000000, {{IDC_BOX_BUTTON3, 1, IDS_BUTTON_OK}}},
        {1, {{IDC_BOX_BUTTON2, 1, IDS_BUTTON_OK}, {IDC_BOX_BUTTON4, 2, IDS_BUTTON_CANCEL}}},
        {2,
         {{IDC_BOX_BUTTON1, 3, IDS_BUTTON_ABORT},
          {IDC_BOX_BUTTON3, 4, IDS_BUTTON_RETRY},
          {IDC_BOX_BUTTON5, 5, IDS_BUTTON_IGNORE}}},
        {3,
         {{IDC_BOX_BUTTON1, 6, IDS_BUTTON_YES},
          {IDC_BOX_BUTTON3, 7, IDS_BUTTON_NO},
          {IDC_BOX_BUTTON5, 2, IDS_BUTTON_CANCEL}}},
        {0x80000004, {{IDC_BOX_BUTTON2, 6, IDS_BUTTON_YES}, {IDC_BOX_BUTTON4, 7, IDS_BUTTON_NO}}},
        {5, {{IDC_BOX_BUTTON2, 4, IDS_BUTTON_RETRY}, {IDC_BOX_BUTTON4, 2, IDS_BUTTON_CANCEL}}},
        {0x00010001, {}},
        {0x00010000, {}},
        {6, {}},
        {0xFF, {}},
        {0x0102, ButtonsOf(2)},  // only the low byte picks the set
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonsOf(c.flags), c.buttons) << std::hex << c.flags;
    }
    EXPECT_TRUE(BoxCentresText(0x80000004));
    EXPECT_FALSE(BoxCentresText(0x00010001));
}

class TableStrings final : public StringSource {
public:
    // Needs a buffer of at least one byte, because the NUL is written in both branches. A longer
    // string is cut to size - 1 characters, and the result excludes the NUL.
    std::size_t Load(unsigned id, std::span<char> buffer) override {
        loads.push_back(id);
        const auto it = table.find(id);
        if (it == table.end()) {
            buffer[0] = '\0';
            return 0;
        }
        const std::size_t n = std::min(it->second.size(), buffer.size() - 1);
        std::memcpy(buffer.data(), it->second.data(), n);
        buffer[n] = '\0';
        return n;
    }
    std::map<unsigned, std::string> table;
    std::vector<unsigned> loads;
};

TEST(BoxTexts, IdsLoadIntoOneAreaAndPointersPassThrough) {
    TableStrings strings;
    strings.table = {{28, "LIVESCAPE ERROR"}, {29, "No application."}};
    std::vector<char> area(kBoxTextAreaSize, '#');
    static const char kOwnTitle[] = "Own title";
    static const char kOwnText[] = "Own text";
    const auto title = reinterpret_cast<std::uintptr_t>(kOwnTitle);
    const auto text = reinterpret_cast<std::uintptr_t>(kOwnText);
    // If this address passed for an id, the pointer cases below would test a table lookup instead.
    ASSERT_FALSE(IsStringId(title));

    // The title has 15 characters and its NUL, so the text starts at offset 16.
    BoxTexts t = ResolveBoxTexts(strings, 28, 29, area);
    EXPECT_STREQ(t.title, "LIVESCAPE ERROR");
    EXPECT_STREQ(t.text, "No application.");
    EXPECT_EQ(t.title, area.data());
    EXPECT_EQ(t.text, area.data() + 16) << "right after the title's NUL";

    t = ResolveBoxTexts(strings, title, 29, area);
    EXPECT_EQ(t.title, kOwnTitle);
    EXPECT_EQ(t.text, area.data()) << "a text pointer as title takes no room";
    t = ResolveBoxTexts(strings, 28, text, area);
    EXPECT_EQ(t.text, kOwnText);

    // Id 0 is loaded like other ids and not taken for a null pointer; the last entry in loads
    // shows it.
    t = ResolveBoxTexts(strings, 0xFFFF, 0, area);
    EXPECT_STREQ(t.title, "") << "a missing string is empty";
    EXPECT_STREQ(t.text, "");
    EXPECT_EQ(strings.loads.back(), 0U);
}

TEST(BoxTexts, ATitleFillingTheAreaLeavesAnEmptyText) {
    TableStrings strings;
    strings.table = {{1, std::string(5000, 'T')}, {2, std::string(5000, 'x')}};
    // The 16 extra bytes belong to the span but lie past kBoxTextAreaSize, so a changed '#' there
    // reveals an overrun.
    std::vector<char> area(kBoxTextAreaSize + 16, '#');
    const BoxTexts t = ResolveBoxTexts(strings, 1, 2, area);
    EXPECT_EQ(std::strlen(t.title), kBoxTextAreaSize - 1);
    EXPECT_STREQ(t.text, "");
    EXPECT_EQ(area[kBoxTextAreaSize], '#') << "nothing written past the area";

    // The title and its NUL take kBoxTextAreaSize - 2 bytes. Two are left: one 'x' and the text's
    // NUL.
    strings.table[1] = std::string(kBoxTextAreaSize - 3, 'T');
    const BoxTexts u = ResolveBoxTexts(strings, 1, 2, area);
    EXPECT_STREQ(u.text, "x") << "the text gets what is left";
    EXPECT_EQ(area[kBoxTextAreaSize], '#');
}

}  // namespace
}  // namespace aerolane::nexus
