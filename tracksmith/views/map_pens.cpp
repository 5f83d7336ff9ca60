/*
 * Builds the map's pens once, in a table indexed by the MapPen value, and hands out references to
 * them. MapPenColor supplies each pen's colour. CreateMapPens and MapPenFor both reach the table
 * through Pens, so whichever runs first builds it.
 */
#include "tracksmith/views/map_pens.h"

#include <array>

#include "tracksmith/views/map_colours.h"

namespace aerolane::tracksmith {
namespace {

constexpr std::size_t kPenCount = 8;  // kDevice and the seven shared pens

struct PenTable {
    std::array<QPen, kPenCount> pens;
};

const PenTable& Pens() {
    // A function-local static is initialised once even when several threads arrive together, and
    // the references handed out stay valid afterwards.
    static const PenTable table = [] {
        PenTable t;
        for (std::size_t i = 0; i < kPenCount; ++i) {
            QPen pen(MapPenColor(static_cast<MapPen>(i)));
            pen.setWidth(1);
            pen.setStyle(Qt::SolidLine);
            t.pens[i] = pen;
        }
        return t;
    }();
    return table;
}

}  // namespace

void CreateMapPens() {
    (void)Pens();
}

const QPen& MapPenFor(MapPen pen) {
    const auto i = static_cast<std::size_t>(pen);
    // A value of 8 or more gets pen 0, so a MapPen added past that needs a larger kPenCount to
    // have its own.
    return Pens().pens[i < kPenCount ? i : 0];
}

QColor MapPenColor(MapPen pen) {
    const auto colour = [](const MapColour& c) { return QColor(c.red, c.green, c.blue); };
    switch (pen) {
        case MapPen::kApproach:
            return colour(kApproachColour);
        case MapPen::kApproachSelected:
            return colour(kApproachSelectedColour);
        case MapPen::kTakeoff:
            return colour(kTakeoffColour);
        case MapPen::kTakeoffSelected:
            return colour(kTakeoffSelectedColour);
        case MapPen::kGround:
            return colour(kGroundColour);
        case MapPen::kGroundSelected:
            return colour(kGroundSelectedColour);
        case MapPen::kBlack:
        case MapPen::kDevice:
            break;
    }
    return colour(kMarkingColour);
}

}  // namespace aerolane::tracksmith
