#include "imaging/picture_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "imaging/pixel_access.h"

namespace imaging {

namespace {

// The turned picture's size; a quarter turn either way exchanges width and height.
QSize turned_size(QSize stored, int turns) { return turns % 2 == 1 ? stored.transposed() : stored; }

int normal_turns(int quarter_turns_clockwise) { return ((quarter_turns_clockwise % 4) + 4) % 4; }

// The size cut() gives for the box.
QSize cut_size(const QRect& box) {
    return QSize(std::max(1, box.width()), std::max(1, box.height()));
}

// A coordinate of the full picture at the scale of the decoded one.
int scaled(int coordinate, double scale) {
    return static_cast<int>(std::lround(coordinate * scale));
}

}  // namespace

// The second Lanczos of a size made from a larger one shrinks by 2 or more, so the softening of
// the first does not show; the megapixels of the decode are resized once instead of once for
// each size.
std::optional<std::vector<Picture>> resizes_of(const Picture& decoded,
                                               const std::vector<QSize>& sizes, QString* why) {
    std::vector<std::size_t> largest_first(sizes.size());
    std::iota(largest_first.begin(), largest_first.end(), std::size_t{0});
    const auto area = [&](std::size_t i) {
        return std::int64_t{sizes[i].width()} * sizes[i].height();
    };
    std::stable_sort(largest_first.begin(), largest_first.end(),
                     [&](std::size_t a, std::size_t b) { return area(a) > area(b); });
    std::vector<Picture> resizes(sizes.size());
    for (std::size_t k = 0; k < largest_first.size(); ++k) {
        const QSize size = sizes[largest_first[k]];
        const Picture* from = &decoded;
        for (std::size_t j = 0; j < k; ++j) {
            const Picture& made = resizes[largest_first[j]];
            if (made.width() >= 2 * size.width() && made.height() >= 2 * size.height() &&
                made.width() < from->width())
                from = &made;
        }
        std::optional<Picture> resized = from->resized(size.width(), size.height(), why);
        if (!resized) return std::nullopt;
        resizes[largest_first[k]] = std::move(*resized);
    }
    return resizes;
}

QSize needed_for(QSize stored, const Picture::ViewPlan& plan) {
    const int turns = normal_turns(plan.quarter_turns);
    const QSize turned = turned_size(stored, turns);
    // The largest scale, each way, that a size of the plan takes of the picture it sizes.
    double sx = 0, sy = 0;
    const auto take = [&](const std::vector<QSize>& sizes, QSize of) {
        for (const QSize& size : sizes) {
            sx = std::max(sx, size.width() / static_cast<double>(of.width()));
            sy = std::max(sy, size.height() / static_cast<double>(of.height()));
        }
    };
    take(plan.turned_sizes, turned);
    if (plan.box) take(plan.cut_sizes, cut_size(*plan.box));
    const QSize needed_turned(static_cast<int>(std::ceil(turned.width() * sx)),
                              static_cast<int>(std::ceil(turned.height() * sy)));
    return turned_size(needed_turned, turns).expandedTo(QSize(1, 1));
}

namespace {

// The box of the stored picture that a turn of `turns` takes to `box` of the turned picture
// ([left, right) x [top, bottom) each way); `stored` is the stored picture's size.
QRect stored_box(const QRect& box, int turns, QSize stored) {
    const int l = box.left(), t = box.top();
    const int r = box.left() + box.width(), b = box.top() + box.height();
    const int w = stored.width(), h = stored.height();
    switch (turns) {
    case 1:
        return QRect(t, h - r, b - t, r - l);
    case 2:
        return QRect(w - r, h - b, r - l, b - t);
    case 3:
        return QRect(w - b, l, b - t, r - l);
    default:
        return box;
    }
}

// The sizes of the turned picture, as sizes of the stored one.
std::vector<QSize> unturned(const std::vector<QSize>& sizes, int turns) {
    std::vector<QSize> result;
    result.reserve(sizes.size());
    for (const QSize& size : sizes) result.push_back(turned_size(size, turns));
    return result;
}

// `pictures` of the stored picture, turned: a turn of the small resizes instead of the large
// decode, the same pixels as a resize of the turned decode. Nothing when a resize or a turn
// failed.
std::optional<std::vector<Picture>> turned_all(std::optional<std::vector<Picture>> pictures,
                                               int turns, QString* why) {
    if (!pictures) return std::nullopt;
    for (Picture& p : *pictures) {
        std::optional<Picture> turned = p.turned(turns, why);
        if (!turned) return std::nullopt;
        p = std::move(*turned);
    }
    return pictures;
}

}  // namespace

std::optional<QSize> covering_size(const std::vector<QSize>& sizes) {
    if (sizes.empty()) return std::nullopt;
    const auto area = [](QSize size) { return std::int64_t{size.width()} * size.height(); };
    const QSize largest = *std::max_element(sizes.begin(), sizes.end(),
                                            [&](QSize a, QSize b) { return area(a) < area(b); });
    for (const QSize& size : sizes)
        if (size.width() > largest.width() || size.height() > largest.height()) return std::nullopt;
    return largest;
}

std::optional<QSize> covering_size(const Picture::ViewPlan& plan) {
    if (plan.box) return std::nullopt;
    return covering_size(unturned(plan.turned_sizes, normal_turns(plan.quarter_turns)));
}

std::optional<Picture> for_view(const QString& path, const FileIdentity& identity, QSize stored,
                                const Picture& decoded, const Picture::ViewPlan& plan,
                                QString* why) {
    // Everything is cut and resized in the stored picture's own coordinates and turned last.
    const int turns = normal_turns(plan.quarter_turns);
    const QSize full_turned = turned_size(stored, turns);
    std::optional<std::vector<Picture>> turned_resizes =
        turned_all(resizes_of(decoded, unturned(plan.turned_sizes, turns), why), turns, why);
    if (!turned_resizes) return std::nullopt;
    Picture turned = PixelAccess::undecoded(full_turned.width(), full_turned.height(), path,
                                            identity, std::move(*turned_resizes), turns);
    if (plan.box) {
        // Cut at the scale of the decode: in full pixels the box lies at most half a decoded
        // pixel off.
        const QRect box = stored_box(*plan.box, turns, stored);
        const double fx = decoded.width() / static_cast<double>(stored.width());
        const double fy = decoded.height() / static_cast<double>(stored.height());
        const std::optional<Picture> cut_pixels = decoded.cut(
            scaled(box.left(), fx), scaled(box.top(), fy), scaled(box.left() + box.width(), fx),
            scaled(box.top() + box.height(), fy), why);
        if (!cut_pixels) return std::nullopt;
        std::optional<std::vector<Picture>> cut_resizes =
            turned_all(resizes_of(*cut_pixels, unturned(plan.cut_sizes, turns), why), turns, why);
        if (!cut_resizes) return std::nullopt;
        const QSize size = cut_size(*plan.box);
        Picture cut = PixelAccess::undecoded(size.width(), size.height(), path, identity,
                                             std::move(*cut_resizes), turns, plan.box);
        PixelAccess::add_view(turned, {0, plan.box, std::move(cut)});
    }
    if (turns == 0) return turned;
    Picture whole = PixelAccess::undecoded(stored.width(), stored.height(), path, identity, {});
    PixelAccess::add_view(whole, {turns, std::nullopt, std::move(turned)});
    return whole;
}

}  // namespace imaging
