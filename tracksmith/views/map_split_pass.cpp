#include "tracksmith/views/map_split_pass.h"

#include <QRgb>
#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "tracksmith/views/image_canvas.h"

namespace aerolane::tracksmith {
namespace {

constexpr int kMaximumThreads = 4;
// Each object's work is taken from one object in so many: reading every one
// of them to weigh it would cost a good part of what the threads save.
constexpr std::size_t kSampleEvery = 16;
// What an object costs beyond its bytes: the walk's start, its icons.
constexpr std::size_t kObjectWeight = 64;
// All the layers of a pass together: three of a 4K screen's pictures.
constexpr std::size_t kLayerBytesLimit = std::size_t{384} << 20U;

// Lays the pixels `layer` has (alpha not zero) over `picture`.
void LayOver(QImage& picture, const QImage& layer) {
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* const target = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* const source = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            target[x] = qAlpha(source[x]) != 0 ? source[x] : target[x];
        }
    }
}

}  // namespace

std::vector<std::size_t> CutRuns(const std::vector<std::size_t>& weights, std::size_t parts) {
    parts = std::max<std::size_t>(parts, 1);
    std::size_t total = 0;
    for (const std::size_t w : weights) {
        total += w;
    }
    std::vector<std::size_t> bounds{0};
    std::size_t sum = 0;
    std::size_t i = 0;
    for (std::size_t part = 1; part < parts; ++part) {
        const std::size_t goal = total / parts * part + total % parts * part / parts;
        while (i < weights.size() && sum + weights[i] / 2 < goal) {
            sum += weights[i++];
        }
        bounds.push_back(i);
    }
    bounds.push_back(weights.size());
    return bounds;
}

std::size_t MapSplitPass::TakeLayers(const QImage& picture, int wanted) {
    // The layers of a very large picture are not worth their memory: with
    // memory overcommitted, clearing one the process was given can still
    // cost it the process.
    const auto layerBytes = static_cast<std::size_t>(picture.width()) *
                            static_cast<std::size_t>(picture.height()) * sizeof(QRgb);
    const std::size_t affordable = layerBytes == 0 ? 0 : kLayerBytesLimit / layerBytes;
    layers_.resize(std::min(static_cast<std::size_t>(wanted), affordable));
    std::size_t had = 0;
    for (QImage& layer : layers_) {
        // Premultiplied whatever the picture's format: clear is alpha 0 only
        // where there is room for an alpha.
        if (layer.size() != picture.size() ||
            layer.format() != QImage::Format_ARGB32_Premultiplied) {
            layer = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
        }
        if (layer.isNull()) {
            break;
        }
        ++had;
    }
    layers_.resize(had);
    return had;
}

void MapSplitPass::Draw(MapViewCore& core, QImage& picture, int threads) {
    const std::vector<TrafficObject*>& objects = core.Objects();
    const std::size_t count = objects.size();
    lastThreads_ = 1;
    {
        ImageCanvas canvas(picture);
        threads = std::clamp(threads, 1, kMaximumThreads);
        if (threads < 2 || count < kMinimumObjects || !canvas.WritesPixels()) {
            threads = 1;
        } else {
            // The layers are had here, before any run is drawn: one the
            // process cannot get leaves the pass on fewer threads (a picture
            // near the largest would need four times its memory).
            threads = std::min(threads, static_cast<int>(TakeLayers(picture, threads - 1)) + 1);
        }
        if (threads < 2) {
            core.DrawMap(canvas);
            return;
        }
        core.BeginPass(canvas);
    }
    std::vector<std::size_t> weights((count + kSampleEvery - 1) / kSampleEvery);
    for (std::size_t j = 0; j < weights.size(); ++j) {
        weights[j] = std::as_const(*objects[j * kSampleEvery]).Data().size() + kObjectWeight;
    }
    std::vector<std::size_t> bounds = CutRuns(weights, static_cast<std::size_t>(threads));
    for (std::size_t& bound : bounds) {
        bound = std::min(bound * kSampleEvery, count);
    }
    const auto parts = static_cast<std::size_t>(threads);
    parts_.resize(parts);
    for (MapPassPart& part : parts_) {
        part.hits.clear();
    }
    const auto drawRun = [&](std::size_t k) {
        if (k == 0) {
            ImageCanvas canvas(picture);
            core.DrawObjects(canvas, bounds[0], bounds[1], parts_[0]);
            return;
        }
        QImage& layer = layers_[k - 1];
        layer.fill(0);
        ImageCanvas canvas(layer);
        core.DrawObjects(canvas, bounds[k], bounds[k + 1], parts_[k]);
    };
    // What a run throws is thrown here once every run is done, as the
    // one-threaded pass would throw it; a thread that cannot be started
    // leaves its run to this one.
    std::vector<std::exception_ptr> failures(parts);
    const auto guardedRun = [&](std::size_t k) {
        try {
            drawRun(k);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    {
        std::vector<std::size_t> here{0};
        std::vector<std::jthread> workers;
        workers.reserve(parts - 1);
        for (std::size_t k = 1; k < parts; ++k) {
            try {
                workers.emplace_back(guardedRun, k);
            } catch (const std::system_error&) {
                here.push_back(k);
            }
        }
        for (const std::size_t k : here) {
            guardedRun(k);
        }
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    for (std::size_t k = 1; k < parts; ++k) {
        LayOver(picture, layers_[k - 1]);
    }
    ImageCanvas canvas(picture);
    core.EndPass(canvas, parts_);
    lastThreads_ = threads;
}

}  // namespace aerolane::tracksmith
