/*
 * Carries out the module's start-up, the converter dialog command and the reset command through
 * the interfaces in ConverterCommandParts. StartConverter has to run first, since it records in
 * the shared state whether the registry can be used, and OpenConverter refuses to run without it.
 */
#include "planewright/ui/converter_commands.h"

#include <memory>

#include "planewright/ui/converter_texts.h"

namespace aerolane::planewright {

namespace {

// Reset registry, Delete all class libraries, Delete all textures.
constexpr int kResetSteps = 3;

}  // namespace

void StartConverter(const ConverterCommandParts& parts, std::uint32_t internalValue) {
    parts.state.registryUsable = parts.converted.Open();
    parts.state.internalMode = internalValue != 0;
}

void OpenConverter(const ConverterCommandParts& parts, std::uint32_t picture) {
    ModuleState& state = parts.state;
    // The refusal still shows the previous command's picture.
    if (!state.registryUsable) {
        parts.host.ShowMessage(kErrorTitleText, kRegistryUnusableText, kMessageOk);
        return;
    }
    state.picture = picture;
    parts.host.RunConverterDialog();
    // Changes are saved before the restart question, because a yes ends the simulator. The
    // question comes only if a conversion set convertedThisRun.
    if (parts.converted.Changed()) {
        parts.converted.Save();
        parts.host.Notify(kTempo);
        if (state.convertedThisRun &&
            parts.host.ShowMessage(kWarningTitleText, kRestartText, kMessageYesNo) == kAnswerYes) {
            parts.host.EndSimulator();
        }
    }
    parts.aircraft.Release();
    parts.converted.Release();
}

void ResetConverted(const ConverterCommandParts& parts, std::uint32_t picture) {
    parts.state.picture = picture;
    if (parts.host.ShowMessage(kResetTitleText, kResetQuestionText, kMessageYesNo) != kAnswerYes) {
        return;
    }
    parts.host.Notify(kDrover);
    std::unique_ptr<ProgressBox> box =
        parts.host.OpenProgressBox(kResetTitleText, kResetProgressText);
    // The progress box may be null; the reset then runs without one.
    auto step = [&box](int position) {
        if (box) {
            box->SetPosition(position);
        }
    };
    if (box) {
        box->SetRange(kResetSteps);
    }
    // The position counts finished steps, so it runs from 0 to kResetSteps.
    step(0);
    parts.converted.Reset();
    step(1);
    parts.work.DeleteAllLibraries();
    step(2);
    parts.work.DeleteAllTextures();
    step(3);
}

}  // namespace aerolane::planewright
