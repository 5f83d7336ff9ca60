#include "tracksmith/app/ui/toolbar_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

#include "tracksmith/commands/command_ids.h"

namespace aerolane::tracksmith {
namespace {

const QColor kInk(40, 40, 40);
const QColor kFromColour(0, 150, 0);
const QColor kToColour(200, 30, 30);
const QColor kApproachColour(255, 128, 0);
const QColor kTakeoffColour(0, 170, 0);
const QColor kGroundColour(0, 0, 255);

QPen Pen(const QColor& colour, double width = 1.0) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void DrawFolder(QPainter& p) {
    p.setPen(Pen(QColor(120, 90, 0)));
    p.setBrush(QColor(240, 200, 60));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(255, 225, 110));
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void DrawFloppy(QPainter& p, double scale = 1.0) {
    p.save();
    p.scale(scale, scale);
    p.setPen(Pen(QColor(20, 40, 90)));
    p.setBrush(QColor(60, 100, 190));
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(12.5, 1.5);
    body.lineTo(14.5, 3.5);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 8, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4, 9.5, 8, 5));
    p.setPen(Pen(QColor(20, 40, 90)));
    p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 5.5));
    p.restore();
}

void DrawPencil(QPainter& p) {
    p.setPen(Pen(QColor(90, 50, 0)));
    p.setBrush(QColor(250, 190, 40));
    QPainterPath pencil;
    pencil.moveTo(8.5, 15);
    pencil.lineTo(9, 12.5);
    pencil.lineTo(14.5, 7);
    pencil.lineTo(16, 8.5);
    pencil.lineTo(10.5, 14);
    pencil.closeSubpath();
    p.drawPath(pencil);
}

void DrawPrinter(QPainter& p) {
    p.setPen(Pen(kInk));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 6));
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Pen(QColor(0, 160, 0)));
    p.drawPoint(QPointF(12.5, 8.5));
}

void DrawCross(QPainter& p, const QRectF& box, const QColor& colour, double width) {
    p.setPen(Pen(colour, width));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

void DrawPage(QPainter& p) {
    p.setPen(Pen(kInk));
    p.setBrush(Qt::white);
    QPainterPath page;
    page.moveTo(2.5, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13.5, 5);
    page.lineTo(13.5, 14.5);
    page.lineTo(2.5, 14.5);
    page.closeSubpath();
    p.drawPath(page);
    p.setPen(Pen(QColor(60, 100, 190)));
    for (double y : {5.5, 8.0, 10.5, 13.0}) {
        p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
    }
}

void DrawText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour) {
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(box.height()));
    font.setBold(true);
    p.save();
    // Fonts are sized in whole pixels: draw large and scale down.
    const double factor = 8.0;
    p.scale(1.0 / factor, 1.0 / factor);
    font.setPixelSize(static_cast<int>(box.height() * factor));
    p.setFont(font);
    p.setPen(colour);
    const QRectF scaled(box.x() * factor, box.y() * factor, box.width() * factor,
                        box.height() * factor);
    p.drawText(scaled, Qt::AlignCenter, text);
    p.restore();
}

void DrawHelpBalloon(QPainter& p) {
    p.setPen(Pen(QColor(0, 60, 140)));
    p.setBrush(QColor(80, 140, 230));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    DrawText(p, QRectF(1.5, 1.5, 13, 13), QStringLiteral("?"), Qt::white);
}

void DrawContextHelp(QPainter& p) {
    p.setPen(Pen(Qt::black, 0.8));
    p.setBrush(Qt::white);
    QPainterPath arrow;
    arrow.moveTo(1.5, 1.5);
    arrow.lineTo(1.5, 12);
    arrow.lineTo(4, 9.5);
    arrow.lineTo(6, 13.5);
    arrow.lineTo(7.5, 12.8);
    arrow.lineTo(5.5, 9);
    arrow.lineTo(9, 9);
    arrow.closeSubpath();
    p.drawPath(arrow);
    DrawText(p, QRectF(8, 1, 8, 10), QStringLiteral("?"), QColor(0, 60, 160));
}

void DrawMagnifier(QPainter& p, bool plus) {
    p.setPen(Pen(QColor(90, 60, 20), 2.6));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    p.setPen(Pen(Qt::black, 1.4));
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (plus) {
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
    }
}

void DrawCentre(QPainter& p) {
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 6, 6);
    p.drawEllipse(QPointF(8, 8), 3, 3);
    p.drawLine(QPointF(8, 0.5), QPointF(8, 4));
    p.drawLine(QPointF(8, 12), QPointF(8, 15.5));
    p.drawLine(QPointF(0.5, 8), QPointF(4, 8));
    p.drawLine(QPointF(12, 8), QPointF(15.5, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
}

void DrawRunway(QPainter& p) {
    p.setPen(Pen(QColor(90, 90, 90), 2.0));
    p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
}

void DrawArrowHead(QPainter& p, QPointF tip, QPointF from, const QColor& colour) {
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - u * 4.0 + n * 2.2);
    head.lineTo(tip - u * 4.0 - n * 2.2);
    head.closeSubpath();
    p.setPen(Pen(colour, 0.8));
    p.setBrush(colour);
    p.drawPath(head);
}

void DrawApproach(QPainter& p) {
    DrawRunway(p);
    p.setPen(Pen(kApproachColour, 1.8));
    p.drawLine(QPointF(1.5, 2.5), QPointF(9.5, 10.5));
    DrawArrowHead(p, QPointF(12, 13), QPointF(1.5, 2.5), kApproachColour);
}

void DrawTakeoff(QPainter& p) {
    DrawRunway(p);
    p.setPen(Pen(kTakeoffColour, 1.8));
    p.drawLine(QPointF(2, 12.5), QPointF(10.5, 5));
    DrawArrowHead(p, QPointF(14.5, 1.5), QPointF(2, 12.5), kTakeoffColour);
}

void DrawGround(QPainter& p) {
    QPen pen = Pen(kGroundColour, 1.6);
    pen.setDashPattern({2.0, 1.2});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(1.5, 13.5);
    path.lineTo(7, 13.5);
    path.quadTo(10, 13.5, 10, 10.5);
    path.lineTo(10, 5);
    p.drawPath(path);
    DrawArrowHead(p, QPointF(10, 1.5), QPointF(10, 6), kGroundColour);
}

void DrawAircraft(QPainter& p) {
    p.setPen(Pen(Qt::black, 0.7));
    p.setBrush(QColor(70, 70, 70));
    QPainterPath plane;
    plane.moveTo(8, 1);
    plane.lineTo(9, 2.5);
    plane.lineTo(9, 6);
    plane.lineTo(15, 9);
    plane.lineTo(15, 10.5);
    plane.lineTo(9, 9);
    plane.lineTo(9, 12.5);
    plane.lineTo(11, 14);
    plane.lineTo(11, 15);
    plane.lineTo(8, 14.2);
    plane.lineTo(5, 15);
    plane.lineTo(5, 14);
    plane.lineTo(7, 12.5);
    plane.lineTo(7, 9);
    plane.lineTo(1, 10.5);
    plane.lineTo(1, 9);
    plane.lineTo(7, 6);
    plane.lineTo(7, 2.5);
    plane.closeSubpath();
    p.drawPath(plane);
}

// One step of a segment point: a triangle pointing back or forward, with a
// stop bar for the one-minute moves.
void DrawStep(QPainter& p, bool forward, bool minute, const QColor& colour) {
    p.setPen(Pen(colour.darker(150), 0.8));
    p.setBrush(colour);
    auto triangle = [&](double x) {
        QPainterPath path;
        if (forward) {
            path.moveTo(x, 3);
            path.lineTo(x + 5, 8);
            path.lineTo(x, 13);
        } else {
            path.moveTo(x + 5, 3);
            path.lineTo(x, 8);
            path.lineTo(x + 5, 13);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    if (minute) {
        triangle(forward ? 2 : 8);
        triangle(forward ? 7 : 3);
        p.setPen(Pen(colour.darker(150), 2.0));
        const double bar = forward ? 13.5 : 2.0;
        p.drawLine(QPointF(bar, 3), QPointF(bar, 13));
    } else {
        triangle(5.5);
    }
}

void DrawDeleteIls(QPainter& p) {
    DrawRunway(p);
    p.setPen(Pen(kApproachColour, 1.4));
    p.drawLine(QPointF(1, 4), QPointF(14, 13));
    p.setPen(Pen(kApproachColour.darker(130), 0.8));
    p.drawLine(QPointF(1, 7), QPointF(14, 13));
    p.drawLine(QPointF(1, 1), QPointF(14, 13));
    DrawCross(p, QRectF(8, 1, 7, 7), QColor(210, 0, 0), 2.0);
}

// The program: a runway with an approach and a take-off on a green field.
void DrawProgram(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(47, 107, 58));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
    p.setBrush(QColor(85, 85, 85));
    p.drawRect(QRectF(2, 11.5, 12, 2));
    p.setPen(Pen(kApproachColour, 1.2));
    p.drawLine(QPointF(1.5, 2.5), QPointF(7.5, 11.5));
    p.setPen(Pen(QColor(0, 224, 0), 1.2));
    p.drawLine(QPointF(8.5, 11.5), QPointF(14.5, 3));
}

bool DrawCommand(QPainter& p, int id) {
    switch (id) {
        case kProgramIconId:
            DrawProgram(p);
            return true;
        case ID_FILE_OPEN:
            DrawFolder(p);
            return true;
        case ID_FILE_SAVE:
            DrawFloppy(p);
            return true;
        case ID_FILE_SAVE_AS:
            DrawFloppy(p, 0.8);
            DrawPencil(p);
            return true;
        case ID_FILE_PRINT:
            DrawPrinter(p);
            return true;
        case ID_FILE_PRINT_PREVIEW:
            DrawPage(p);
            DrawMagnifier(p, false);
            return true;
        case ID_EDIT_DELETE:
            DrawCross(p, QRectF(3, 3, 10, 10), QColor(210, 0, 0), 2.4);
            return true;
        case ID_EDIT_PROPERTIES:
            DrawPage(p);
            return true;
        case ID_APP_ABOUT:
            DrawHelpBalloon(p);
            return true;
        case ID_CONTEXT_HELP:
            DrawContextHelp(p);
            return true;
        case ID_VIEW_ZOOM_IN:
            DrawMagnifier(p, true);
            return true;
        case ID_VIEW_ZOOM_OUT:
            DrawMagnifier(p, false);
            return true;
        case ID_VIEW_CENTER_AIRPORT:
            DrawCentre(p);
            return true;
        case ID_VIEW_APPROACHES:
            DrawApproach(p);
            return true;
        case ID_VIEW_TAKEOFFS:
            DrawTakeoff(p);
            return true;
        case ID_VIEW_GROUND:
            DrawGround(p);
            return true;
        case ID_VIEW_STATICS:
            DrawAircraft(p);
            return true;
        case ID_FROM_BACK_MINUTE:
            DrawStep(p, false, true, kFromColour);
            return true;
        case ID_FROM_BACK:
            DrawStep(p, false, false, kFromColour);
            return true;
        case ID_FROM_FORWARD:
            DrawStep(p, true, false, kFromColour);
            return true;
        case ID_FROM_FORWARD_MINUTE:
            DrawStep(p, true, true, kFromColour);
            return true;
        case ID_TO_BACK_MINUTE:
            DrawStep(p, false, true, kToColour);
            return true;
        case ID_TO_BACK:
            DrawStep(p, false, false, kToColour);
            return true;
        case ID_TO_FORWARD:
            DrawStep(p, true, false, kToColour);
            return true;
        case ID_TO_FORWARD_MINUTE:
            DrawStep(p, true, true, kToColour);
            return true;
        case ID_EDIT_DELETE_ILS:
            DrawDeleteIls(p);
            return true;
        default:
            return false;
    }
}

class CommandIconEngine final : public QIconEngine {
public:
    explicit CommandIconEngine(int id) : id_(id) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal dpr =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            const double side = std::min(size.width(), size.height());
            p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
            p.scale(side / 16.0, side / 16.0);
            DrawCommand(p, id_);
        }
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            option.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &option);
        }
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return size;
    }

    QIconEngine* clone() const override { return new CommandIconEngine(id_); }
    QString key() const override { return QStringLiteral("TracksmithCommandIcon"); }

private:
    int id_;
};

}  // namespace

QIcon CommandIcon(int command_id) {
    QPixmap probe(16, 16);
    probe.fill(Qt::transparent);
    QPainter p(&probe);
    const bool drawn = DrawCommand(p, command_id);
    p.end();
    return drawn ? QIcon(new CommandIconEngine(command_id)) : QIcon();
}

}  // namespace aerolane::tracksmith
