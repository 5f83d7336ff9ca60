/*
 * Builds the About box: an icon on the left, the name and version beside it, and a centred OK
 * button below. The icon is a small widget that loads an SVG from the compiled resources and draws
 * it itself. Nothing is edited, so OK simply closes the dialog.
 */
#include "tracksmith/dialogs/ui/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "common/version.h"

// Outside any namespace, as Qt's resource initialiser must be.
static void InitDialogResources() {
    Q_INIT_RESOURCE(dialog_resources);
}

namespace aerolane::tracksmith {

namespace {

// The program icon drawn from its SVG at the screen's resolution.
class ProgramIconWidget final : public QWidget {
public:
    explicit ProgramIconWidget(QWidget* parent) : QWidget(parent) {
        // Must come before load(): until the resources are registered, the ":/" path can't be
        // found and nothing would be drawn.
        InitDialogResources();
        renderer_.load(QStringLiteral(":/tracksmith-dialogs/tracksmith.svg"));
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        // Rendering the vector image on each paint lets it follow the painter's scaling, where a
        // stored 32 by 32 bitmap would blur.
        renderer_.render(&painter, rect());
    }

private:
    QSvgRenderer renderer_;
};

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : EditorDialog(tr("Aerolane Editor"), parent) {
    auto* icon = new ProgramIconWidget(this);
    icon->setObjectName(QStringLiteral("programIcon"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new QLabel(tr("Aerolane EDITOR"), this));
    // The length is passed along, so the text needn't end with a zero.
    const auto version = QString::fromLatin1(
        aerolane::kProjectVersion.data(), static_cast<qsizetype>(aerolane::kProjectVersion.size()));
    texts->addWidget(new QLabel(tr("Version %1").arg(version), this));
    texts->addStretch();

    auto* body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addSpacing(12);
    body->addLayout(texts);
    body->addStretch();
    body->addSpacing(48);

    QDialogButtonBox* buttons = MakeButtons(QDialogButtonBox::Ok);
    buttons->setCenterButtons(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 12);
    layout->setSpacing(18);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // Ties the window to the layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace aerolane::tracksmith
