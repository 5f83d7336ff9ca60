#include "tracksmith/app/ui/object_list_pane.h"

#include "tracksmith/commands/command_ids.h"
#include "tracksmith/document/object_kind.h"

namespace aerolane::tracksmith {

ObjectListPane::ObjectListPane(CTracksmithDoc& document, QWidget* parent)
    : QListWidget(parent), document_(document) {
    setUniformItemSizes(true);
    document_.AddObserver(this);
    Fill();
}

ObjectListPane::~ObjectListPane() {
    document_.RemoveObserver(this);
}

bool ObjectListPane::HandlesCommand(int id) const {
    return id == ID_EDIT_DELETE || id == ID_EDIT_PROPERTIES;
}

bool ObjectListPane::IsCommandEnabled(int /*id*/) const {
    return false;
}

bool ObjectListPane::ExecuteCommand(int /*id*/) {
    return false;
}

void ObjectListPane::OnUpdate(DocumentObserver* /*sender*/, int hint,
                              const HintObject& /*object*/) {
    if (hint != HINT_SELECT_OBJECT) {
        Fill();
    }
}

void ObjectListPane::Fill() {
    clear();
    const AirportHeader& header = document_.Header();
    const QString name = QString::fromLatin1(
        header.name, static_cast<qsizetype>(qstrnlen(header.name, sizeof header.name)));
    addItem(QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(document_.IcaoId())));
    for (int list = 0; list < kListCount; ++list) {
        const TrafficObject* object = document_.ListHead(list);
        if (object == nullptr) {
            continue;
        }
        addItem(QStringLiteral("    ") +
                QString::fromStdString(FormatListName(object->SlotEntry(), object->ListIndex())));
        for (; object != nullptr; object = object->Next()) {
            addItem(QStringLiteral("        %1").arg(object->Ordinal() + 1));
        }
    }
}

PaneWidget CreateTreePane(CTracksmithDoc& document, QWidget* parent) {
    auto* pane = new ObjectListPane(document, parent);
    return {pane, pane};
}

}  // namespace aerolane::tracksmith
