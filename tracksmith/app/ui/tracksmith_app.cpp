/*
 * Assembles the application from three services, settings, simulator registry and prompts, and
 * starts its main frame. The constructor settles which services are used; InitInstance passes them
 * to the frame, shows it and opens the files given at start.
 */
#include "tracksmith/app/ui/tracksmith_app.h"

#include <QCoreApplication>
#include <QDir>

#include "tracksmith/app/core/platform_simulator_registry.h"
#include "tracksmith/app/core/settings_store.h"
#include "tracksmith/app/ui/main_frame.h"
#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/dialogs/ui/editor_dialogs.h"
#include "tracksmith/views/map_pens.h"

namespace aerolane::tracksmith {

CTracksmithApp::CTracksmithApp(QSettings* settings, const SimulatorRegistry* registry,
                               UserPrompts* prompts) {
    // A service passed in stays the caller's and must outlive this object; one created here is
    // held by its own... member and only pointed to by settings_, registry_ or prompts_.
    if (settings == nullptr) {
        // HKEY_CURRENT_USER\Software\VEXO\Tracksmith on Windows.
        ownSettings_ =
            std::make_unique<QSettings>(QStringLiteral("VEXO"), QStringLiteral("Tracksmith"));
        settings = ownSettings_.get();
    }
    if (registry == nullptr) {
        ownRegistry_ = CreatePlatformSimulatorRegistry();
        registry = ownRegistry_.get();
    }
    if (prompts == nullptr) {
        ownPrompts_ = std::make_unique<MessageBoxPrompts>();
        prompts = ownPrompts_.get();
    }
    settings_ = settings;
    registry_ = registry;
    prompts_ = prompts;
}

// Defined here because the header only declares the types the unique_ptrs hold. frame_ is the last
// member, so it is destroyed before the services it was given.
CTracksmithApp::~CTracksmithApp() = default;

bool CTracksmithApp::InitInstance(const QStringList& files) {
    // The frame moves the current directory to the simulator; paths from the
    // command line mean the directory the program was started in.
    const QDir start = QDir::current();
    settings_->setValue(
        QStringLiteral("%1/%2").arg(QLatin1String(kSettingsSection), QLatin1String(kPathEntry)),
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    CreateMapPens();

    frame_ = std::make_unique<CMainFrame>(*settings_, *registry_, *prompts_);
    if (!frame_->Create()) {
        // After a failed start MainFrame() returns null instead of a half-made frame.
        frame_.reset();
        return false;
    }
    frame_->SetTargetChooser(&RunTargetFsDialog);
    frame_->ShowAtStart();
    for (const QString& file : files) {
        if (!file.isEmpty()) {
            // A relative path is completed with the start directory; an absolute one is kept.
            frame_->OpenDocumentFile(start.absoluteFilePath(file));
        }
    }
    return true;
}

}  // namespace aerolane::tracksmith
