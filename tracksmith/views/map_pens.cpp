#include "tracksmith/views/map_pens.h"

#include <array>

namespace aerolane::tracksmith {
namespace {

constexpr std::size_t kPenCount = 8;  // kDevice and the seven shared pens

struct PenTable {
    std::array<QPen, kPenCount> pens;
};

const PenTable& Pens() {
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
    return Pens().pens[i < kPenCount ? i : 0];
}

QColor MapPenColor(MapPen pen) {
    switch (pen) {
        case MapPen::kApproach:
            return {255, 128, 0};
        case MapPen::kApproachSelected:
            return {255, 255, 0};
        case MapPen::kTakeoff:
            return {0, 192, 0};
        case MapPen::kTakeoffSelected:
            return {0, 255, 0};
        case MapPen::kGround:
            return {0, 0, 255};
        case MapPen::kGroundSelected:
            return {0, 255, 255};
        case MapPen::kBlack:
        case MapPen::kDevice:
            break;
    }
    return {0, 0, 0};
}

}  // namespace aerolane::tracksmith
