// The document's commands as the user reaches them in a document window on
// the offscreen platform: the left pane's selection, Properties, right
// clicks, the object menu and the raw data export, Delete and Delete ILS
// Tracks; the Target FS and About dialogs of the main frame; and the Qt side
// of the dialog seam (menu 110 and the raw data file dialog).
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "samples/generator/airport_generator.h"
#include "tracksmith/app/core/app_strings.h"
#include "tracksmith/app/core/internal_mode.h"
#include "tracksmith/app/core/wine_simulator_registry.h"
#include "tracksmith/app/tests/recording_dialogs.h"
#include "tracksmith/app/tests/recording_prompts.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_dialogs.h"
#include "tracksmith/app/ui/main_frame.h"
#include "tracksmith/app/ui/object_list_pane.h"
#include "tracksmith/app/ui/tracksmith_app.h"
#include "tracksmith/commands/command_ids.h"
#include "tracksmith/document/document_strings.h"
#include "tracksmith/views/st_graph_view.h"

using namespace aerolane::tracksmith;
using aerolane::AreaCode;
using aerolane::AreaRegion;
namespace fs = std::filesystem;
namespace samples = aerolane::samples;

Q_DECLARE_METATYPE(PromptAnswer)
Q_DECLARE_METATYPE(ObjectKind)

class DocumentCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectionGoesBothWays();
    void readAreasOfTheCurrentDirectory();
    void targetFsIsTheRealDialog();
    void aboutShowsItsDialog();
    void objectMenuOfTheQtSeam_data();
    void objectMenuOfTheQtSeam();
    void rawDataFileDialog();

private:
    std::unique_ptr<CMainFrame> MakeFrame(UserPrompts& prompts);
    // Writes and opens `airport`; `generated` lists the objects (by index in
    // the generator's order) to mark as generated tracks.
    CChildFrame* Open(CMainFrame& frame, const samples::GeneratedAirport& airport,
                      const QString& name = "LIPZ.st",
                      const std::vector<std::size_t>& generated = {});
    QString Path(const QString& relative) const { return dir_->filePath(relative); }
    static TrafficObject* ObjectAt(CTracksmithDoc& doc, int list, int ordinal);
    // Runs `act` and handles the modal dialog it opens with `handle`.
    static void WithModal(const std::function<void()>& act,
                          const std::function<void(QWidget*)>& handle);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<WineSimulatorRegistry> registry_;
    testing::RecordingPrompts prompts_;
    testing::RecordingDialogs dialogs_;
    fs::path savedCwd_;
};

void DocumentCommandsTest::init() {
    savedCwd_ = fs::current_path();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const fs::path root = dir_->path().toStdString();
    fs::create_directories(root / "drive/FS98/ORB/Common");
    fs::create_directories(root / "drive/FS2000/Orb/common");
    fs::create_directories(root / "prefix/dosdevices");
    fs::create_directory_symlink(root / "drive", root / "prefix/dosdevices/f:");
    std::ofstream reg(root / "prefix/system.reg");
    reg << "WINE REGISTRY Version 2\n\n"
           "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\6.1] 1\n"
           "\"InstalledTo\"=\"F:\\\\FS98\"\n\n"
           "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\7.0] 1\n"
           "\"path\"=\"f:\\\\fs2000\"\n\n";
    reg.close();
    registry_ = std::make_unique<WineSimulatorRegistry>((root / "prefix").string());
    settings_ = std::make_unique<QSettings>(Path("settings.ini"), QSettings::IniFormat);
    prompts_ = {};
    dialogs_ = {};
}

void DocumentCommandsTest::cleanup() {
    registry_.reset();
    settings_.reset();
    fs::current_path(savedCwd_);
    dir_.reset();
    SetInternalMode(0);
}

std::unique_ptr<CMainFrame> DocumentCommandsTest::MakeFrame(UserPrompts& prompts) {
    auto frame = std::make_unique<CMainFrame>(*settings_, *registry_, prompts, &dialogs_);
    if (!frame->Create()) {
        return nullptr;
    }
    frame->show();
    return frame;
}

CChildFrame* DocumentCommandsTest::Open(CMainFrame& frame, const samples::GeneratedAirport& airport,
                                        const QString& name,
                                        const std::vector<std::size_t>& generated) {
    std::vector<std::uint8_t> bytes = airport.bytes;
    for (const std::size_t index : generated) {
        const std::size_t classWord = airport.objects.at(index).fileOffset + 8;
        bytes[classWord + 1] = static_cast<std::uint8_t>(bytes[classWord + 1] | 0x80);
    }
    const QString path = Path(name);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return frame.OpenDocumentFile(path);
}

TrafficObject* DocumentCommandsTest::ObjectAt(CTracksmithDoc& doc, int list, int ordinal) {
    TrafficObject* object = doc.ListHead(list);
    for (int i = 0; object != nullptr && i < ordinal; ++i) {
        object = object->Next();
    }
    return object;
}

void DocumentCommandsTest::WithModal(const std::function<void()>& act,
                                     const std::function<void(QWidget*)>& handle) {
    bool handled = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && !handled) {
            handled = true;
            handle(modal);
        }
    });
    timer.start(20);
    act();
    timer.stop();
    QVERIFY(handled);
}

namespace {

// SmallAirport: list 0 one approach, list 1 one take-off, list 2 three
// statics, list 3 one ground track.
samples::AirportDescription SmallDescription() {
    samples::AirportDescription description = samples::SmallAirport(7);
    description.generatedShare = 0.0;  // the tests choose their generated tracks
    return description;
}

samples::GeneratedAirport Small() {
    return samples::GenerateAirport(SmallDescription());
}

QString RowText(const ObjectListPane& pane, int row) {
    return pane.item(row)->text().trimmed();
}

}  // namespace

void DocumentCommandsTest::selectionGoesBothWays() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    ObjectListPane* pane = child->ObjectList();
    QVERIFY(pane);
    CTracksmithDoc& doc = child->Document();
    const MapViewCore& map = child->MapView()->Core();
    auto mapSelection = [&map]() -> TrafficObject* {
        const int index = map.State().selectionIndex;
        return index >= 0 ? map.Objects().at(static_cast<std::size_t>(index)) : nullptr;
    };
    // Rows: the airport, then each list by name and its objects by number.
    QCOMPARE(pane->count(), 11);
    QVERIFY(std::holds_alternative<AirportNode>(*pane->TargetOf(0)));
    QCOMPARE(std::get<ListNode>(*pane->TargetOf(5)).listIndex, 2);
    QCOMPARE(RowText(*pane, 5), QString("Statics"));
    QCOMPARE(RowText(*pane, 7), QString("2"));
    TrafficObject* second = ObjectAt(doc, 2, 1);
    QCOMPARE(pane->RowOf(second), 7);
    QVERIFY(!pane->Selection());

    // A row selected in the pane selects the object on the map...
    pane->setCurrentRow(7);
    QCOMPARE(mapSelection(), second);
    // ...the airport or a list drops the map's selection...
    pane->setCurrentRow(5);
    QCOMPARE(mapSelection(), nullptr);
    // ...and a selection announced by the map selects the row, which the pane
    // announces again, so the map follows its own click.
    TrafficObject* ground = ObjectAt(doc, 3, 0);
    doc.SelectTrafficObject(ground, child->MapView());
    QCOMPARE(pane->currentRow(), pane->RowOf(ground));
    QCOMPARE(mapSelection(), ground);
    // A current row that is not selected (as focus leaves it) is selected too.
    pane->clearSelection();
    pane->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QVERIFY(!pane->Selection());
    doc.SelectTrafficObject(AirportNode{}, child->MapView());
    QVERIFY(pane->Selection() && std::holds_alternative<AirportNode>(*pane->Selection()));
    QVERIFY(!doc.IsModified());
}

void DocumentCommandsTest::readAreasOfTheCurrentDirectory() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    CChildFrame* child = Open(*frame, Small());
    QVERIFY(child);
    // The frame made FS98's ORB\Common current; its file name's case does not
    // matter, and it is read again at each call.
    QVERIFY(child->ReadAreas().empty());
    std::ofstream(fs::current_path() / "AREAS.cfg") << "[Region1]\nName=Europe\nArea1=Alpha\n";
    const std::vector<AreaRegion> regions = child->ReadAreas();
    QCOMPARE(regions.size(), std::size_t{1});
    QCOMPARE(regions[0].areas.at(0).name, std::string("Alpha"));
    QCOMPARE(regions[0].areas.at(0).code, AreaCode{257});
    QCOMPARE(child->InternalMode(), InternalMode());
}

void DocumentCommandsTest::targetFsIsTheRealDialog() {
    CTracksmithApp app(settings_.get(), registry_.get(), &prompts_);
    QVERIFY(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    QCOMPARE(frame->Simulators().targetSimulator, 1);
    frame->UpdateCommandUI();
    QAction* target = frame->Action(ID_OPTIONS_TARGET_FS);
    QVERIFY(target->isEnabled());
    WithModal([target]() { target->trigger(); },
              [](QWidget* modal) {
                  QCOMPARE(modal->windowTitle(), QString("Aerolane Editor - Target FS Version"));
                  auto* fs2000 = modal->findChild<QRadioButton*>(QString::number(1037));
                  QVERIFY(fs2000);
                  fs2000->setChecked(true);
                  qobject_cast<QDialog*>(modal)->accept();
              });
    // Applied at once: stored, and the other simulator's folder is current.
    QCOMPARE(frame->Simulators().targetSimulator, 2);
    QCOMPARE(settings_->value("Preferences/TargetFS").toInt(), 2);
    QVERIFY(QDir::currentPath().endsWith("FS2000/Orb/common"));
}

void DocumentCommandsTest::aboutShowsItsDialog() {
    auto frame = MakeFrame(prompts_);
    QVERIFY(frame);
    QString title;
    WithModal([&frame]() { frame->Action(ID_APP_ABOUT)->trigger(); },
              [&title](QWidget* modal) {
                  title = modal->windowTitle();
                  qobject_cast<QDialog*>(modal)->accept();
              });
    QCOMPARE(title, QString("Aerolane Editor"));
}

void DocumentCommandsTest::objectMenuOfTheQtSeam_data() {
    QTest::addColumn<ObjectKind>("kind");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<int>("chosen");
    QTest::newRow("static, properties") << ObjectKind::kStatic << "&Properties..." << 32795;
    QTest::newRow("ground, raw data") << ObjectKind::kGround << "&Save raw track data..." << 32793;
    QTest::newRow("approach, properties") << ObjectKind::kApproach << "&Properties..." << 32794;
    QTest::newRow("take-off, nothing") << ObjectKind::kTakeoff << "" << 0;
}

void DocumentCommandsTest::objectMenuOfTheQtSeam() {
    QFETCH(ObjectKind, kind);
    QFETCH(QString, pick);
    QFETCH(int, chosen);
    // Menu 110 as a whole.
    const std::unique_ptr<QMenu> menu = CreateObjectMenu();
    QStringList layout;
    for (const QAction* sub : menu->actions()) {
        layout.append(sub->text() + " >");
        for (const QAction* item : sub->menu()->actions()) {
            layout.append(item->isSeparator()
                              ? QString("  -")
                              : QString("  %1 %2").arg(item->text()).arg(item->data().toInt()));
        }
    }
    QCOMPARE(layout, QStringList({"Track >", "  &Save raw track data... 32793", "  -",
                                  "  &Properties... 32794", "Static >", "  &Save raw data... 32793",
                                  "  -", "  &Properties... 32795"}));

    // Shown and answered as the user would.
    QWidget owner;
    owner.show();
    QString title;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&]() {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) {
            return;
        }
        timer.stop();
        title = popup->title();
        for (QAction* item : popup->actions()) {
            if (!pick.isEmpty() && item->text() == pick) {
                popup->setActiveAction(item);
                QTest::keyClick(popup, Qt::Key_Return);
                return;
            }
        }
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    timer.start(20);
    QtDocumentDialogs dialogs;
    QCOMPARE(dialogs.ChooseFromObjectMenu(&owner, kind, QPoint(20, 20)), chosen);
    QCOMPARE(title, QString(kind == ObjectKind::kStatic ? "Static" : "Track"));
}

void DocumentCommandsTest::rawDataFileDialog() {
    const QString current = QDir::currentPath();
    QDir::setCurrent(dir_->path());
    QtDocumentDialogs dialogs;
    QString answer = "not asked";
    WithModal([&]() { answer = dialogs.AskRawDataPath(nullptr); },
              [](QWidget* modal) {
                  auto* dialog = qobject_cast<QFileDialog*>(modal);
                  QVERIFY(dialog);
                  QCOMPARE(dialog->nameFilters(), QStringList{"Raw data files (*.RTR)"});
                  QCOMPARE(dialog->defaultSuffix(), QString("RTR"));
                  QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                  QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
                  dialog->reject();
              });
    QVERIFY(answer.isEmpty());
    QCOMPARE(QDir::currentPath(), dir_->path());
    QDir::setCurrent(current);
}

QTEST_MAIN(DocumentCommandsTest)
#include "document_commands_test.moc"
