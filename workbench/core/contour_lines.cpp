#include "core/contour_lines.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A cell side by its lower receptor and direction; the two cells that share
// it give the same key and compute the same point on it.
qint64 sideKey(const GridRaster &raster, int column, int row, bool vertical) {
    return (static_cast<qint64>(row) * raster.columns + column) * 2 + (vertical ? 1 : 0);
}

struct Segment {
    std::array<qint64, 2> sides{};
    std::array<QPointF, 2> points;
};

}  // namespace

QVector<double> contourLevels(int minimum, int step, int maximum) {
    QVector<double> levels;
    if (step == 0) return levels;
    const long long last = (static_cast<long long>(maximum) - minimum) / step;
    if (last < 0) return levels;
    for (long long i = 0; i <= last; ++i) levels.append(static_cast<double>(minimum + i * step));
    std::sort(levels.begin(), levels.end());
    return levels;
}

QVector<QVector<QPointF>> contourLines(const GridRaster &raster, double level) {
    QVector<Segment> segments;
    for (int row = 0; row + 1 < raster.rows; ++row) {
        for (int column = 0; column + 1 < raster.columns; ++column) {
            // Corners around the cell: 0 (c, r), 1 (c+1, r), 2 (c+1, r+1), 3 (c, r+1).
            const std::array<int, 4> cs{column, column + 1, column + 1, column};
            const std::array<int, 4> rs{row, row, row + 1, row + 1};
            std::array<double, 4> value{};
            bool whole = true;
            int above = 0;
            for (int k = 0; k < 4; ++k) {
                value[k] = raster.at(cs[k], rs[k]);
                if (std::isnan(value[k])) whole = false;
                else if (value[k] > level) above |= 1 << k;
            }
            if (!whole || above == 0 || above == 15) continue;

            // Side k runs from corner k to corner k+1.
            auto crossing = [&](int k) {
                // Always from the side's lower receptor, so that both cells agree.
                int a = k, b = (k + 1) % 4;
                if (rs[b] < rs[a] || (rs[b] == rs[a] && cs[b] < cs[a])) std::swap(a, b);
                const double t = (level - value[a]) / (value[b] - value[a]);
                const QPointF from = raster.position(cs[a], rs[a]);
                const QPointF to = raster.position(cs[b], rs[b]);
                return std::pair{sideKey(raster, cs[a], rs[a], cs[a] == cs[b]), from + (to - from) * t};
            };
            auto add = [&](int k, int l) {
                const auto [keyK, pointK] = crossing(k);
                const auto [keyL, pointL] = crossing(l);
                segments.append(Segment{{keyK, keyL}, {pointK, pointL}});
            };
            std::array<int, 4> crossed{};
            int count = 0;
            for (int k = 0; k < 4; ++k) {
                if (((above >> k) & 1) != ((above >> ((k + 1) % 4)) & 1)) crossed[count++] = k;
            }
            if (count == 2) {
                add(crossed[0], crossed[1]);
                continue;
            }
            // A saddle: the cell's mean says whether the two high corners
            // join across it (the lines then cut off the low corners).
            const double mean = (value[0] + value[1] + value[2] + value[3]) / 4.0;
            const bool highJoined = mean > level;
            const bool corner0High = above & 1;
            if (highJoined != corner0High) {
                add(3, 0);  // around corners 0 and 2
                add(1, 2);
            } else {
                add(0, 1);
                add(2, 3);
            }
        }
    }

    // Join: each side carries at most two segment ends, one per cell.
    QHash<qint64, QVector<int>> atSide;
    for (int i = 0; i < segments.size(); ++i) {
        for (qint64 side : segments[i].sides) atSide[side].append(i);
    }
    QVector<bool> used(segments.size(), false);
    QVector<QVector<QPointF>> lines;
    auto walk = [&](int first, int startEnd) {
        QVector<QPointF> line{segments[first].points[startEnd]};
        int current = first;
        int end = 1 - startEnd;
        for (;;) {
            used[current] = true;
            line.append(segments[current].points[end]);
            const qint64 side = segments[current].sides[end];
            int next = -1;
            for (int candidate : atSide.value(side)) {
                if (!used[candidate]) next = candidate;
            }
            if (next < 0) break;
            current = next;
            end = segments[next].sides[0] == side ? 1 : 0;
        }
        lines.append(line);
    };
    // Open lines first, from an end no other segment shares, then the rings.
    for (int i = 0; i < segments.size(); ++i) {
        if (used[i]) continue;
        for (int e = 0; e < 2 && !used[i]; ++e) {
            if (atSide.value(segments[i].sides[e]).size() == 1) walk(i, e);
        }
    }
    for (int i = 0; i < segments.size(); ++i) {
        if (!used[i]) walk(i, 0);
    }
    return lines;
}
