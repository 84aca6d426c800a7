// Polygons: the interior by the even-odd rule painted with the selected brush as a plain
// copy, then the closed outline stroked with the selected pen, each pixel once.
//
// The interior is scanned row by row inside the clip. Row y crosses an edge when y lies
// in [top, bottom) of the edge, so a vertex is counted once and horizontal edges never;
// a pixel is inside when an odd number of crossings lie at or left of its centre. Edges
// join and leave the active list in order of their rows, so a fill costs time in
// proportion to the points, the rows and the crossings on them, and memory in
// proportion to the points.
#include <algorithm>
#include <vector>

#include "gdi/brush_fill.h"
#include "gdi/stroke.h"

namespace platform::gdi {

namespace {

struct Edge {
    int64_t top_x = 0;  // the end with the smaller y
    int64_t top_y = 0;
    int64_t dx = 0;
    int64_t dy = 0;  // > 0
    int64_t bottom_y() const { return top_y + dy; }
    // The first column whose centre lies at or right of the edge on row y.
    int64_t first_column_from(int64_t y) const {
        return top_x + static_cast<int64_t>(ceil_div(Wide{y - top_y} * dx, dy));
    }
};

std::vector<Edge> edges_of(std::span<const POINT> points) {
    std::vector<Edge> edges;
    edges.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        POINT from = points[i];
        POINT to = points[(i + 1) % points.size()];
        if (from.y == to.y) continue;
        if (from.y > to.y) std::swap(from, to);
        edges.push_back(Edge{from.x, from.y, int64_t{to.x} - from.x, int64_t{to.y} - from.y});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.top_y < b.top_y; });
    return edges;
}

void fill_even_odd(BrushPainter& brush, std::span<const POINT> points) {
    const std::vector<Edge> edges = edges_of(points);
    if (edges.empty()) return;
    int64_t last_row = 0;
    for (const Edge& edge : edges)
        last_row = std::max(last_row, edge.bottom_y() - 1);
    const RECT& clip = brush.clip();
    int64_t y = std::max<int64_t>(edges.front().top_y, clip.top);
    last_row = std::min<int64_t>(last_row, int64_t{clip.bottom} - 1);
    std::vector<const Edge*> active;
    std::vector<int64_t> crossings;
    std::size_t next = 0;
    for (; y <= last_row; ++y) {
        while (next < edges.size() && edges[next].top_y <= y)
            active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* edge) { return edge->bottom_y() <= y; });
        crossings.clear();
        for (const Edge* edge : active)
            crossings.push_back(edge->first_column_from(y));
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            brush.paint_run(y, crossings[i], crossings[i + 1] - 1);
    }
}

}  // namespace

bool polygon(HDC dc, std::span<const POINT> points) {
    if (dc == nullptr || points.size() < 2) return false;
    if (dc->surface == nullptr) return true;
    if (dc->brush != nullptr) {
        BrushPainter brush(*dc, *dc->brush);
        if (brush.paints()) fill_even_odd(brush, points);
    }
    const PenShape shape = pen_shape(*dc);
    if (shape.kind == PenShape::Kind::none) return true;
    std::vector<POINT> closed(points.begin(), points.end());
    closed.push_back(points.front());
    StrokePainter painter(*dc);
    stroke_pen_path(painter, shape, closed);
    return true;
}

}  // namespace platform::gdi
