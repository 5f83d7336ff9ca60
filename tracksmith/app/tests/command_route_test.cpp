// The routing rule of document windows: which pane carries out a command.
#include "tracksmith/commands/command_route.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace aerolane::tracksmith {
namespace {

// Checks PaneForCommand, which gets a list of panes, the index of the active one and a command id,
// and answers with the index of the pane to use, or -1. The fake panes reply from a fixed id set
// and one enabled flag, so each expected index follows from the sets. Ownership, the active pane's
// priority and the empty list are tested in turn.
class FakePane final : public CommandPane {
public:
    FakePane(std::set<int> handled, bool enabled)
        : handled_(std::move(handled)), enabled_(enabled) {}
    bool HandlesCommand(int id) const override { return handled_.contains(id); }
    bool IsCommandEnabled(int /*id*/) const override { return enabled_; }
    bool IsCommandChecked(int /*id*/) const override { return false; }
    bool ExecuteCommand(int /*id*/) override { return enabled_; }

private:
    std::set<int> handled_;
    bool enabled_;
};

TEST(CommandRoute, PicksThePaneThatHandlesTheCommand) {
    const FakePane tree({1, 2}, true);
    const FakePane map({3, 4, 5}, false);  // disabled: still owns its commands
    const std::array<const CommandPane*, 2> panes{&tree, &map};
    struct Case {
        int active;
        int id;
        int expected;
    };
    // An active index outside the array must still let both panes be searched: active 7 with id 2
    // gives 0. Id 9 is in neither set, so it gives -1.
    for (const Case& c : {Case{0, 1, 0}, Case{0, 4, 1}, Case{1, 2, 0}, Case{1, 5, 1},
                          Case{-1, 3, 1}, Case{0, 9, -1}, Case{-1, 9, -1}, Case{7, 2, 0}}) {
        EXPECT_EQ(PaneForCommand(panes, c.active, c.id), c.expected)
            << "active " << c.active << ", id " << c.id;
    }
}

TEST(CommandRoute, AsksTheActivePaneFirst) {
    const FakePane first({1}, true);
    const FakePane second({1}, true);
    const std::array<const CommandPane*, 2> panes{&first, &second};
    EXPECT_EQ(PaneForCommand(panes, 1, 1), 1);
    EXPECT_EQ(PaneForCommand(panes, 0, 1), 0);
    EXPECT_EQ(PaneForCommand(panes, -1, 1), 0);
}

TEST(CommandRoute, NoPanesRouteNothing) {
    EXPECT_EQ(PaneForCommand({}, -1, 1), -1);
    EXPECT_EQ(PaneForCommand({}, 0, 1), -1);
}

}  // namespace
}  // namespace aerolane::tracksmith
