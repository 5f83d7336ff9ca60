// Toolbar and menu icons: SVG files of the resource file toolbar_icons.qrc,
// drawn on a 16 x 16 grid and rendered at whatever size is asked for. The
// colours of the map's categories are written "{approach}", "{takeoff}" and
// so on in the files and taken from the map's colour table, so an icon shows
// a category in the colour the map draws it; "{name-dark}" is a darker shade.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

namespace aerolane::tracksmith {

// The icon named `name` (its file without ".svg"); a null icon for an empty
// or unknown name.
QIcon CommandIcon(const QString& name);

// The program's own icon, the one the desktop shows too.
QIcon ProgramIcon();

// The SVG text of an icon with the colour names replaced; empty when there is
// no such icon.
QByteArray IconSvg(const QString& name);

}  // namespace aerolane::tracksmith
