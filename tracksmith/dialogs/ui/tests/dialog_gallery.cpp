// Saves a picture of every dialog into a folder, to look at the layout at
// any scale (run under a real platform, e.g. xcb on Xvfb, with
// QT_SCALE_FACTOR=2 for 200 %). Not installed.
//
//   dialog_gallery OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>
#include <functional>
#include <memory>

#include "tracksmith/dialogs/ui/about_dialog.h"
#include "tracksmith/dialogs/ui/airport_properties_dialog.h"
#include "tracksmith/dialogs/ui/object_properties_dialog.h"
#include "tracksmith/dialogs/ui/target_fs_dialog.h"
#include "tracksmith/dialogs/ui/track_segment_dialog.h"

using namespace aerolane;
using namespace aerolane::tracksmith;

namespace {

// Builds dialogs from sample form data, shows each one, grabs it into a PNG and prints its path,
// title and size. main fills the forms first, then lists a name and a factory per dialog, and last
// makes, saves and destroys the dialogs one after another. The factories hold references to the
// forms, so the forms must stay in place until that loop ends. A failed save is kept for the exit
// code but does not stop the later pictures.
ObjectForm ObjectSample(ObjectFormKind kind, bool special) {
    ObjectForm form;
    form.kind = kind;
    form.specialForm = special;
    form.caption =
        kind == ObjectFormKind::kTrack ? "TRACK: 36L - Approach / 3" : "STATIC OBJECT: 2";
    form.durationMinutes = 4;
    form.durationSeconds = 38;
    form.classMask = ClassBit(AircraftClass::kSmallLiner) | ClassBit(AircraftClass::kCargo);
    form.airlines = {{" none", 0}, {"Alitalia", 258}, {"Lufthansa", 257}};
    form.airlineIndex = 1;
    form.classRadioIndex = 2;
    form.objectId = 4321;
    form.cogMetres = 1.5F;
    form.pitchDegrees = -180.0F;
    form.density = 1;
    return form;
}

// The events are processed between show() and grab() so that the pending layout and paint work is
// done before the picture is taken. Gives false when the PNG could not be written; the line on
// stdout is printed either way.
bool Save(QDialog& dialog, const QDir& folder, const QString& name) {
    dialog.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    const bool saved = dialog.grab().save(path);
    QTextStream(stdout) << path << "  \"" << dialog.windowTitle() << "\"  " << dialog.width() << "x"
                        << dialog.height() << '\n';
    dialog.hide();
    return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Made before argc is checked, because QApplication takes the options it knows, such as
    // -platform, out of argc and argv.
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: dialog_gallery OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder is already there, and it makes missing parents too.
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot make " << folder.path() << '\n';
        return 1;
    }

    AirportForm airport;
    airport.icaoId = "LIPZ";
    airport.name = "Venezia Tessera";
    airport.channelDelayMinutes = 2;
    airport.latitude = {45, 30, 18, false};
    airport.longitude = {12, 21, 7, false};
    airport.specialIdsShown = true;

    std::vector<std::pair<QString, std::function<std::unique_ptr<QDialog>()>>> dialogs;
    dialogs.emplace_back("airport",
                         [&] { return std::make_unique<AirportPropertiesDialog>(airport); });
    // Objects are copied into these so each dialog edits its own.
    std::vector<std::unique_ptr<ObjectForm>> objects;
    for (const auto& [name, kind, special] :
         {std::tuple{"track", ObjectFormKind::kTrack, false},
          std::tuple{"track_special", ObjectFormKind::kTrack, true},
          std::tuple{"static", ObjectFormKind::kStatic, false},
          std::tuple{"static_special", ObjectFormKind::kStatic, true}}) {
        objects.push_back(std::make_unique<ObjectForm>(ObjectSample(kind, special)));
        // The form lives on the heap, so its address stays the same while the vector grows and the
        // factory's reference holds.
        ObjectForm& form = *objects.back();
        dialogs.emplace_back(name,
                             [&form] { return std::make_unique<ObjectPropertiesDialog>(form); });
    }
    dialogs.emplace_back("target_fs", [] { return std::make_unique<TargetFsDialog>(1, 1U); });
    SegmentForm segment{true, kSegmentTarget, 143, false, kSegmentConstant, 1250};
    dialogs.emplace_back("track_segment",
                         [&] { return std::make_unique<TrackSegmentDialog>(segment); });
    dialogs.emplace_back("about", [] { return std::make_unique<AboutDialog>(); });

    bool ok = true;
    for (const auto& [name, make] : dialogs) {
        const std::unique_ptr<QDialog> dialog = make();
        // Save stands left of the &&, so it still runs after an earlier failure.
        ok = Save(*dialog, folder, name) && ok;
    }
    return ok ? 0 : 1;
}
