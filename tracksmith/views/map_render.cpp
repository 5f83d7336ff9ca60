/*
 * Draws a document's map into an image or a PNG, SVG or PDF file. RenderMapToFile checks the
 * options and the extension, then sends PNG through RenderMapImage and MapSplitPass, and the
 * vector formats through PaintMapOn, which draws with one QPainter. Both ways build a MapViewCore
 * for the one call and set it up with PrepareMapCore, so they start from the same view.
 */
#include "tracksmith/views/map_render.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QThread>
#include <bit>

#include "common/ascii_case.h"
#include "tracksmith/views/image_canvas.h"
#include "tracksmith/views/map_split_pass.h"
#include "tracksmith/views/map_view_core.h"
#include "tracksmith/views/painter_canvas.h"

namespace aerolane::tracksmith {
namespace {

constexpr std::int32_t kMaxRenderSide = 32767;

}  // namespace

// The options go in after InitialUpdate so that they replace its values, and before LayOut so that
// it works from them. Nothing is checked here; CheckRenderOptions is for the caller to run first.
void PrepareMapCore(MapViewCore& core, const MapRenderOptions& options) {
    core.InitialUpdate(options.screenResolution);
    MapViewState& state = core.State();
    if (options.zoom) {
        state.zoom = *options.zoom;
    }
    if (options.centreLatitude) {
        state.centreLatitude = *options.centreLatitude;
    }
    if (options.centreLongitude) {
        state.centreLongitude = *options.centreLongitude;
    }
    core.LayOut(options.width, options.height);
}

namespace {

void PaintMap(QPainter& painter, CTracksmithDoc& document, const MapRenderOptions& options) {
    MapViewCore core(document);
    PrepareMapCore(core, options);
    painter.fillRect(0, 0, options.width, options.height, Qt::white);
    PainterCanvas canvas(painter);
    core.DrawMap(canvas);
}

// The map on a file device (SVG, PDF); false when the file cannot be written.
bool PaintMapOn(QPaintDevice& device, CTracksmithDoc& document, const MapRenderOptions& options) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    PaintMap(painter, document, options);
    // Ended by hand rather than by the destructor, because the result tells whether finishing the
    // output worked.
    return painter.end();
}

}  // namespace

std::string CheckRenderOptions(const MapRenderOptions& options) {
    if (options.width < 1 || options.height < 1 || options.width > kMaxRenderSide ||
        options.height > kMaxRenderSide) {
        return "size must be between 1x1 and 32767x32767 pixels";
    }
    if (options.zoom) {
        const std::int32_t zoom = *options.zoom;
        // A power of two has one bit set: 64 passes, while 96 (64 + 32) is refused. The range test
        // comes first, so a negative value never reaches the cast.
        if (zoom < kMinZoom || zoom > kMaxZoom ||
            !std::has_single_bit(static_cast<std::uint32_t>(zoom))) {
            return "zoom must be a power of two from 1 to 1024";
        }
    }
    return {};
}

QImage RenderMapImage(CTracksmithDoc& document, const MapRenderOptions& options) {
    QImage image(options.width, options.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    MapViewCore core(document);
    PrepareMapCore(core, options);
    MapSplitPass pass;
    pass.Draw(core, image, QThread::idealThreadCount());
    return image;
}

std::optional<MapFileFormat> MapFileFormatOf(const std::filesystem::path& path) {
    // "map.PNG" gives ".png"; a name without an extension gives an empty string and so no format.
    const std::string extension = FoldAscii(path.extension().string());
    if (extension == ".png") {
        return MapFileFormat::kPng;
    }
    if (extension == ".svg") {
        return MapFileFormat::kSvg;
    }
    if (extension == ".pdf") {
        return MapFileFormat::kPdf;
    }
    return std::nullopt;
}

bool RenderMapToFile(CTracksmithDoc& document, const std::filesystem::path& path,
                     const MapRenderOptions& options, std::string& error) {
    // Assigning the result also clears any text left from an earlier call. Options and extension
    // are both checked before a file is opened, so a refused call leaves an existing file as it
    // was.
    error = CheckRenderOptions(options);
    if (!error.empty()) {
        return false;
    }
    const std::optional<MapFileFormat> format = MapFileFormatOf(path);
    if (!format) {
        error = "unknown output format (use .png, .svg or .pdf): " + path.string();
        return false;
    }
    const QString file = QString::fromStdString(path.string());
    bool ok = false;
    switch (*format) {
        case MapFileFormat::kPng:
            ok = RenderMapImage(document, options).save(file, "PNG");
            break;
        case MapFileFormat::kSvg: {
            QSvgGenerator svg;
            svg.setFileName(file);
            svg.setSize(QSize(options.width, options.height));
            svg.setViewBox(QRect(0, 0, options.width, options.height));
            svg.setResolution(options.screenResolution);
            svg.setTitle(QString::fromStdString(document.IcaoId()));
            ok = PaintMapOn(svg, document, options);
            break;
        }
        case MapFileFormat::kPdf: {
            // One point per map pixel.
            QPdfWriter pdf(file);
            // A point is 1/72 inch, so at 72 dpi one painter unit is one point and the map fills
            // the page. At 144 dpi a page of 1024 points would be 2048 units wide and the map
            // would cover half that width.
            pdf.setResolution(72);
            pdf.setPageLayout(
                QPageLayout(QPageSize(QSizeF(options.width, options.height), QPageSize::Point),
                            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            pdf.setTitle(QString::fromStdString(document.IcaoId()));
            ok = PaintMapOn(pdf, document, options);
            break;
        }
    }
    if (!ok) {
        error = "cannot write " + path.string();
    }
    return ok;
}

}  // namespace aerolane::tracksmith
