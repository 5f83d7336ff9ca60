// The application object: the settings store, the shared pens and the main
// frame, set up in that order at start.
#pragma once

#include <QSettings>
#include <QStringList>
#include <memory>

namespace aerolane::tracksmith {

class CMainFrame;
class SimulatorRegistry;
class UserPrompts;

class CTracksmithApp {
public:
    // Settings, registry and prompts are the program's own unless given (tests).
    CTracksmithApp(QSettings* settings = nullptr, const SimulatorRegistry* registry = nullptr,
                   UserPrompts* prompts = nullptr);
    ~CTracksmithApp();
    CTracksmithApp(const CTracksmithApp&) = delete;
    CTracksmithApp& operator=(const CTracksmithApp&) = delete;

    // Start-up; false when the program must end (no simulator). `files` are the
    // paths given on the command line, opened like files from the shell.
    bool InitInstance(const QStringList& files);

    CMainFrame* MainFrame() const { return frame_.get(); }
    QSettings& Settings() { return *settings_; }

private:
    std::unique_ptr<QSettings> ownSettings_;
    std::unique_ptr<SimulatorRegistry> ownRegistry_;
    std::unique_ptr<UserPrompts> ownPrompts_;
    QSettings* settings_;
    const SimulatorRegistry* registry_;
    UserPrompts* prompts_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace aerolane::tracksmith
