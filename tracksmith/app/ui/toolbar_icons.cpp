/*
 * Reads SVG icons from the program's resources, fills in colours from the map's table and wraps
 * the text in an icon engine that renders it for each size asked for. CommandIcon goes through
 * IconSvg and ReadIcon; ProgramIcon uses its file as it stands, without replacing colour names.
 */
#include "tracksmith/app/ui/toolbar_icons.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <algorithm>

#include "tracksmith/views/map_colours.h"

// Resources of a static library must be registered by hand.
static void InitToolbarIcons() {
    // Qt does not allow this macro inside a namespace, so the function stands outside
    // aerolane::tracksmith.
    Q_INIT_RESOURCE(toolbar_icons);
}

namespace aerolane::tracksmith {
namespace {

// Gives "#rrggbb" for the SVG text. darker(130) divides the brightness by 1.3: red 130 with no
// green or blue becomes 100, "#640000".
QString ColourName(const MapColour& colour, bool dark) {
    const QColor c(colour.red, colour.green, colour.blue);
    return (dark ? c.darker(130) : c).name();
}

class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(QByteArray svg) : svg_(std::move(svg)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal dpr =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        // The rectangle is in logical units, the pixmap in device pixels: 16 x 16 at a ratio of
        // 1.5 is rendered as 24 x 24 and stays sharp.
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        {
            // The inner block ends this painter before the pixmap is passed to the style or
            // returned.
            QPainter p(&pm);
            // The drawing stays square and centred: in 32 x 16 the side is 16 and it starts at x =
            // 8.
            const double side = std::min(size.width(), size.height());
            QSvgRenderer renderer(svg_);
            renderer.render(
                &p, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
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

    QIconEngine* clone() const override { return new SvgIconEngine(svg_); }
    QString key() const override { return QStringLiteral("TracksmithSvgIcon"); }

private:
    QByteArray svg_;
};

QByteArray ReadIcon(const QString& file) {
    InitToolbarIcons();
    QFile in(QStringLiteral(":/icons/") + file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

QByteArray IconSvg(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    QByteArray svg = ReadIcon(name + QStringLiteral(".svg"));
    for (const MapColour& colour : kMapColours) {
        const QByteArray key =
            QByteArray(colour.name.data(), static_cast<qsizetype>(colour.name.size()));
        // The closing brace is part of the key, so "{approach}" does not match inside
        // "{approach-dark}".
        svg.replace("{" + key + "}", ColourName(colour, false).toLatin1());
        svg.replace("{" + key + "-dark}", ColourName(colour, true).toLatin1());
    }
    return svg;
}

QIcon CommandIcon(const QString& name) {
    QByteArray svg = IconSvg(name);
    // QIcon takes ownership of the engine.
    return svg.isEmpty() ? QIcon() : QIcon(new SvgIconEngine(std::move(svg)));
}

QIcon ProgramIcon() {
    return QIcon(new SvgIconEngine(ReadIcon(QStringLiteral("tracksmith.svg"))));
}

}  // namespace aerolane::tracksmith
