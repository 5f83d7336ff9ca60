/*
 * Tracks the frame's rectangle while it is neither maximised, minimised nor full screen, and
 * writes it out with the maximised state. RestorePlacement has to run before ShowAtStart, which
 * reads the maximizeAtStart_ it sets. SaveBarsAndPlacement stores normalGeometry_, so a window
 * closed while maximised still keeps its smaller size.
 */
#include "tracksmith/app/ui/main_frame.h"

#include <QGuiApplication>
#include <QScreen>

#include "tracksmith/app/core/settings_store.h"
#include "tracksmith/app/core/window_placement.h"

// The frame's placement on the screen and its toolbar layout, kept between
// runs.
namespace aerolane::tracksmith {

void CMainFrame::RestorePlacement(const std::string& stored) {
    // The full name is needed to reach the free function; the plain name would find this method.
    const auto restored = aerolane::tracksmith::RestorePlacement(stored);
    if (!restored) {
        // First run: most of the screen, centred.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // An area of 1920 x 1080 at the origin gives 1536 x 864, with its corner at (191, 107).
        const QSize size = area.size() * 4 / 5;
        setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        normalGeometry_ = geometry();
        return;
    }
    const WindowPlacement& p = restored->placement;
    const QRect rect(p.left, p.top, p.right - p.left, p.bottom - p.top);
    // A rectangle that no screen shows any more (a monitor was removed) keeps
    // the default position, as Windows keeps such windows reachable.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    }
    // A stored rectangle without width or height is ignored. One that is off every screen gives
    // only its size.
    if (rect.width() > 0 && rect.height() > 0) {
        if (onScreen) {
            setGeometry(rect);
        } else {
            resize(rect.size());
        }
    }
    normalGeometry_ = geometry();
    maximizeAtStart_ = restored->maximize;
}

void CMainFrame::ShowAtStart() {
    if (maximizeAtStart_) {
        showMaximized();
    } else {
        show();
    }
}

void CMainFrame::RememberNormalGeometry() {
    // Without this test, the move and resize events of maximising would overwrite the rectangle to
    // return to.
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0) {
        normalGeometry_ = geometry();
    }
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    RememberNormalGeometry();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RememberNormalGeometry();
}

void CMainFrame::SaveBarsAndPlacement() {
    settings_.setValue(kToolbarStateKey, saveState());
    const bool maximized = isMaximized();
    QRect normal = normalGeometry_;
    // Used when no usable rectangle was remembered: first Qt's own normal geometry, then the
    // current one.
    if (!normal.isValid()) {
        normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    }
    const WindowPlacement placement =
        PlacementForClose(maximized, normal.x(), normal.y(), normal.width(), normal.height());
    store_.WriteString(kSettingsSection, kWindowPosEntry, FormatWindowPos(placement));
}

}  // namespace aerolane::tracksmith
