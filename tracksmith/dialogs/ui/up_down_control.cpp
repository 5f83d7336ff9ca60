/*
 * Steps the number in a line edit that belongs to someone else. Arrow clicks and the Up and Down
 * keys, caught by an event filter on the edit, both end in StepBy(). No number is kept here: the
 * edit's text is read afresh for each step, so whatever was typed last is the starting point.
 */
#include "tracksmith/dialogs/ui/up_down_control.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "tracksmith/dialogs/forms/number_field.h"

namespace aerolane::tracksmith {

namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Like a Windows up-down, the arrows are no tab stop; the keys work in
    // the edit instead.
    button->setFocusPolicy(Qt::NoFocus);
    // Ignoring the height hint lets the two arrows share the fixed height taken from the edit.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return button;
}

}  // namespace

UpDownControl::UpDownControl(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum) {
    auto* up = MakeArrow(Qt::UpArrow, this);
    auto* down = MakeArrow(Qt::DownArrow, this);
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    up->setFixedWidth(width);
    down->setFixedWidth(width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setFixedHeight(buddy_->sizeHint().height());

    connect(up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { StepBy(-1); });
    buddy_->installEventFilter(this);
}

void UpDownControl::StepBy(int steps) {
    // Parsing over half the int range leaves room to add a small step without overflow, and lets a
    // typed number outside the limits reach the clamp. With limits 0 to 100, 250 stepped up
    // becomes 100, and a text that is no number becomes 1.
    const FieldValue<int> current =
        ParseIntegerField(buddy_->text().toStdString(), std::numeric_limits<int>::min() / 2,
                          std::numeric_limits<int>::max() / 2);
    const int value = std::clamp(current.value.value_or(minimum_) + steps, minimum_, maximum_);
    buddy_->setText(QString::number(value));
    if (buddy_->hasFocus()) {
        buddy_->selectAll();
    }
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress && buddy_->isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Returning true keeps the edit from also acting on the key.
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace aerolane::tracksmith
