// The document window's dialogs answered by the test: every form shown is
// recorded and handed to the answer set for it (Cancel when none is set); the
// object menu records its kind and place and answers `menuChoice`; the raw
// data dialog answers `rawDataPath`.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

#include "tracksmith/app/ui/document_dialogs.h"

namespace aerolane::tracksmith::testing {

class RecordingDialogs final : public DocumentDialogs {
public:
    bool RunAirportDialog(QWidget* /*parent*/, AirportForm& form) override {
        airportForms.append(form);
        return answerAirport ? answerAirport(form) : false;
    }
    bool RunObjectDialog(QWidget* /*parent*/, ObjectForm& form) override {
        objectForms.append(form);
        return answerObject ? answerObject(form) : false;
    }
    bool RunSegmentDialog(QWidget* /*parent*/, SegmentForm& form) override {
        segmentForms.append(form);
        return answerSegment ? answerSegment(form) : false;
    }
    int ChooseFromObjectMenu(QWidget* owner, ObjectKind kind, QPoint at) override {
        menus.append({owner, kind, at});
        return menuChoice;
    }
    QString AskRawDataPath(QWidget* /*parent*/) override {
        ++rawDataAsks;
        return rawDataPath;
    }

    struct Menu {
        QWidget* owner;
        ObjectKind kind;
        QPoint at;
    };

    QList<AirportForm> airportForms;
    QList<ObjectForm> objectForms;
    QList<SegmentForm> segmentForms;
    QList<Menu> menus;
    int rawDataAsks = 0;

    std::function<bool(AirportForm&)> answerAirport;
    std::function<bool(ObjectForm&)> answerObject;
    std::function<bool(SegmentForm&)> answerSegment;
    int menuChoice = 0;
    QString rawDataPath;
};

}  // namespace aerolane::tracksmith::testing
