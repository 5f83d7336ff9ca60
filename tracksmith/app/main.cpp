// Tracksmith: the track editor for Aerolane airport files.
#include <QApplication>
#include <iostream>
#include <string_view>

#include "common/version.h"

#include "tracksmith/app/ui/tracksmith_app.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so packagers and scripts need no display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << aerolane::VersionLine("tracksmith") << '\n';
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VEXO"));
    QApplication::setApplicationName(QStringLiteral("Tracksmith"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tracksmith"));

    // Paths given on the command line (the desktop entry's file) open like
    // files from the shell; Qt has taken its own options out already.
    QStringList files = QApplication::arguments();
    files.removeFirst();

    aerolane::tracksmith::CTracksmithApp app;
    if (!app.InitInstance(files)) {
        return 1;
    }
    return QApplication::exec();
}
