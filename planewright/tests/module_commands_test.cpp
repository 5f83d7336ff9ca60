// The converter's two commands around the dialog: opening it, what Done
// leaves to do, and the reset of converted aircraft.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planewright/tests/module_fakes.h"
#include "planewright/ui/converter_commands.h"
#include "planewright/ui/converter_texts.h"

namespace aerolane::planewright {
namespace {

using testing::ModuleFakeAircraft;
using testing::ModuleFakeConverted;
using testing::ModuleFakeHost;
using testing::ModuleFakeWork;

// Gives each test fresh fakes and a fresh ModuleState, which the commands change and the tests
// then inspect.
class ConverterCommandsTest : public ::testing::Test {
protected:
    // The parts refer to the fixture's members and are not copies, which is why a command's
    // changes show in state_ and the fakes after this temporary is gone.
    ConverterCommandParts Parts() { return {host_, aircraft_, converted_, work_, state_}; }

    ModuleFakeHost host_;
    ModuleFakeAircraft aircraft_;
    ModuleFakeConverted converted_;
    ModuleFakeWork work_;
    ModuleState state_;
};

TEST_F(ConverterCommandsTest, StartTakesTheRegistryAndInternalMode) {
    for (bool opens : {false, true}) {
        // 0x80000000 is negative as a signed 32-bit value and zero in its low half, so a signed
        // "greater than 0" or a narrowed test would miss it.
        for (std::uint32_t internal : {0U, 1U, 0x80000000U}) {
            converted_.openResult = opens;
            StartConverter(Parts(), internal);
            EXPECT_EQ(state_.registryUsable, opens);
            EXPECT_EQ(state_.internalMode, internal != 0);
        }
    }
}

TEST_F(ConverterCommandsTest, AnUnusableRegistryRefusesTheDialogWithTheOldPicture) {
    // Set to a value other than the 22 passed below, so the last check can tell that a refused
    // opening does not store the new picture.
    state_.picture = 11;
    state_.registryUsable = false;
    OpenConverter(Parts(), 22);
    EXPECT_EQ(host_.dialogRuns, 0);
    ASSERT_EQ(host_.messages.size(), 1U);
    EXPECT_EQ(host_.messages[0].title, kErrorTitleText);
    EXPECT_EQ(host_.messages[0].text, kRegistryUnusableText);
    EXPECT_EQ(state_.picture, 11U);
}

TEST_F(ConverterCommandsTest, DoneWithoutChangeWritesNothingAndAsksNothing) {
    state_.registryUsable = true;
    // This flag alone must not bring up the restart question; without a change nothing is saved or
    // announced, yet both lists are still released.
    state_.convertedThisRun = true;  // an earlier opening converted
    OpenConverter(Parts(), 22);
    EXPECT_EQ(state_.picture, 22U);
    EXPECT_EQ(host_.dialogRuns, 1);
    EXPECT_EQ(converted_.saves, 0);
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_TRUE(host_.notified.empty());
    EXPECT_EQ(aircraft_.releases, 1);
    EXPECT_EQ(converted_.releases, 1);
}

TEST_F(ConverterCommandsTest, AChangeIsSavedTempoToldAndARestartOfferedAfterAConversion) {
    struct Case {
        bool converted;
        int answer;
        int endCalls;
    };
    // A change without a conversion asks nothing, so its answer 0 goes unused. After a conversion
    // the question comes up, and kAnswerYes ends the simulator while 7 does not.
    for (const Case& c : {Case{false, 0, 0}, Case{true, 7, 0}, Case{true, kAnswerYes, 1}}) {
        // Local fakes start each row with no messages and zero counts; aircraft_ and work_ can
        // stay shared because nothing here checks them.
        ModuleFakeHost host;
        ModuleState state;
        ModuleFakeConverted converted;
        state.registryUsable = true;
        host.answers = {c.answer};
        // Plays the user's part: the change happens while the dialog runs, so the command has to
        // look for it afterwards.
        host.onDialog = [&] {
            converted.changed = true;
            state.convertedThisRun = c.converted;
        };
        OpenConverter({host, aircraft_, converted, work_, state}, 5);
        EXPECT_EQ(converted.saves, 1);
        EXPECT_FALSE(converted.changed);
        EXPECT_EQ(host.notified, std::vector<std::string>{"Tempo.DLL"});
        ASSERT_EQ(host.messages.size(), c.converted ? 1U : 0U);
        if (c.converted) {
            EXPECT_EQ(host.messages[0].title, kWarningTitleText);
            EXPECT_EQ(host.messages[0].text, kRestartText);
            EXPECT_EQ(host.messages[0].flags, kMessageYesNo);
        }
        EXPECT_EQ(host.endSimulatorCalls, c.endCalls);
    }
}

TEST_F(ConverterCommandsTest, ResetAsksThenClearsEverythingWithItsProgress) {
    host_.answers = {7};
    ResetConverted(Parts(), 3);
    // The picture is stored even when the question is declined, but no reset, notice or progress
    // box follows.
    EXPECT_EQ(state_.picture, 3U);
    EXPECT_EQ(converted_.resets, 0);
    EXPECT_TRUE(host_.notified.empty());
    EXPECT_TRUE(host_.progressLog.empty());

    host_.answers = {kAnswerYes};
    ResetConverted(Parts(), 4);
    // The host keeps the messages of both calls, so the second question is entry 1.
    ASSERT_EQ(host_.messages.size(), 2U);
    EXPECT_EQ(host_.messages[1].title, kResetTitleText);
    EXPECT_EQ(host_.messages[1].text, kResetQuestionText);
    EXPECT_EQ(host_.messages[1].flags, kMessageYesNo);
    EXPECT_EQ(host_.notified, std::vector<std::string>{"Drover.DLL"});
    EXPECT_EQ(converted_.resets, 1);
    EXPECT_EQ(work_.calls, (std::vector<std::string>{"delete libraries", "delete textures"}));
    // One reset and two deletions match the range of 3, and the position has to reach 3 before the
    // box is destroyed.
    EXPECT_EQ(
        host_.progressLog,
        (std::vector<std::string>{
            "open RESETTING CONVERTED AIRCRAFT / Resetting converted aircraft. Please wait...",
            "range 3", "position 0", "position 1", "position 2", "position 3", "destroyed"}));
}

// The box only shows progress, so its failure to open must not stop the reset or either deletion.
TEST_F(ConverterCommandsTest, ResetGoesOnWithoutItsProgressBox) {
    host_.answers = {kAnswerYes};
    host_.progressBoxOpens = false;
    ResetConverted(Parts(), 0);
    EXPECT_EQ(converted_.resets, 1);
    EXPECT_EQ(work_.calls.size(), 2U);
}

}  // namespace
}  // namespace aerolane::planewright
