// The seven solid one-pixel pens every map view shares. The application makes
// them once at start (CreateMapPens); they live until the program ends.
#pragma once

#include <QColor>
#include <QPen>

#include "tracksmith/views/map_canvas.h"

namespace aerolane::tracksmith {

// Makes the shared pens; later calls do nothing. MapPenFor makes them on
// first use too, so tools that draw maps without the application need not
// call this.
void CreateMapPens();

// The shared pen for `pen` (kDevice has none: a black one-pixel pen).
const QPen& MapPenFor(MapPen pen);

// Colour of each pen, as the map legend knows them.
QColor MapPenColor(MapPen pen);

}  // namespace aerolane::tracksmith
