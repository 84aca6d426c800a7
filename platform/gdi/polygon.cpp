// Polygons: the interior by the even-odd rule painted with the selected brush as a plain
// copy, then the closed outline stroked with the selected pen, each pixel once.
//
// The interior is scanned row by row inside the clip. Row y crosses an edge when y lies
// in [top, bottom) of the edge, so a vertex is counted once and horizontal edges never;
// a pixel is inside when an odd number of crossings lie at or left of its centre.
//
// An edge's crossing column moves one way only from row to row, so each edge splits into
// at most three ranges of rows: crossings at or left of the clip's left column, which
// only flip the parity of whole clipped rows and are kept as two row numbers; crossings
// inside the clip's columns, stepped exactly from row to row with integers; crossings at
// or right of the clip's right edge, which paint nothing and are dropped. The inner parts
// join an active list kept in the order of their crossings: the parts joining on a row
// are sorted among themselves and merged in, the list is put back in order by insertion
// after each step (two parts only exchange places where their edges cross each other,
// and at most once), and ended parts leave. Rows with nothing to paint are skipped.
//
// Cost, for n points: memory O(n); time O(n log n + R + C + X + P), where R is the rows
// of the clip between the first and last edge, C the crossings inside the clip's columns
// summed over the rows, X the pairs of edges that cross each other inside the clip (none
// for a polygon that does not cross itself) and P the pixels painted. A row whose order
// changes by more than one move per crossing is sorted instead, so the time never
// exceeds O(n log n + R + C log n + P). Two neighbouring crossings of a row at different
// columns bound a run of at least one pixel, painted or left outside, so C stays within
// about 4P plus the crossings that share their column with another of the same row: a
// fill costs in proportion to its points and pixels unless many edges pass through the
// same pixels. Where they do (a bundle of edges through one point, many more crossings on
// a row than the clip has columns), order is given up on those rows: each crossing flips
// a bit of its column and the row is painted by walking the columns, O(C + W) for a row
// of W columns instead of a sort; memory stays O(n), as W is then below n.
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

// The rows [first_row, end_row) of an edge whose crossings lie inside the clip's columns
// (rows of the clip, so 32 bits hold them).
struct InnerPart {
    Edge edge;
    int32_t first_row = 0;
    int32_t end_row = 0;
};

// An inner part on the current row: (row - top_y) * dx + top_x * dy = quotient * dy +
// remainder with 0 <= remainder < dy, so the crossing is quotient, plus one for a
// remainder. The differences of 32-bit coordinates keep dy and the remainders below
// 2^32; the list is walked once a row, so it is kept small.
struct Crossing {
    int64_t quotient = 0;
    int64_t step_quotient = 0;  // dx = step_quotient * dy + step_remainder
    uint32_t remainder = 0;
    uint32_t step_remainder = 0;
    uint32_t dy = 0;
    int32_t end_row = 0;

    Crossing(const InnerPart& part, int64_t row)
        : dy(static_cast<uint32_t>(part.edge.dy)), end_row(part.end_row) {
        const Edge& edge = part.edge;
        Wide travelled = Wide{row - edge.top_y} * edge.dx;
        Wide whole = floor_div(travelled, edge.dy);
        quotient = edge.top_x + static_cast<int64_t>(whole);
        remainder = static_cast<uint32_t>(travelled - whole * edge.dy);
        step_quotient = static_cast<int64_t>(floor_div(edge.dx, edge.dy));
        step_remainder = static_cast<uint32_t>(edge.dx - step_quotient * edge.dy);
    }
    int64_t column() const { return quotient + (remainder > 0 ? 1 : 0); }
    void step_to_next_row() {
        quotient += step_quotient;
        uint64_t sum = uint64_t{remainder} + step_remainder;
        if (sum >= dy) {
            sum -= dy;
            ++quotient;
        }
        remainder = static_cast<uint32_t>(sum);
    }
};
static_assert(sizeof(Crossing) == 32);

// The edges cut to the clip's rows and split by their crossings' place in its columns.
struct ClippedEdges {
    std::vector<InnerPart> inner;    // in order of their first rows
    std::vector<int64_t> flip_rows;  // sorted; each flips the parity left of the clip
};

// The first row in [first, end) at which a condition that holds on the later rows of
// that range once it holds is met; end for none.
template <typename Condition>
int64_t first_row_where(int64_t first, int64_t end, Condition&& condition) {
    while (first < end) {
        int64_t middle = first + (end - first) / 2;
        if (condition(middle)) {
            end = middle;
        } else {
            first = middle + 1;
        }
    }
    return first;
}

void add_clipped_edge(ClippedEdges& clipped, const Edge& edge, const RECT& clip) {
    const int64_t first = std::max<int64_t>(edge.top_y, clip.top);
    const int64_t end = std::min<int64_t>(edge.bottom_y(), clip.bottom);
    if (first >= end) return;
    auto at_left = [&](int64_t y) { return edge.first_column_from(y) <= clip.left; };
    auto at_right = [&](int64_t y) { return edge.first_column_from(y) >= clip.right; };
    // Rows [first, inner_first) lie on one side, [inner_end, end) on the other.
    int64_t inner_first = 0;
    int64_t inner_end = 0;
    const bool moves_right = edge.dx >= 0;
    if (moves_right) {
        inner_first = first_row_where(first, end, [&](int64_t y) { return !at_left(y); });
        inner_end = first_row_where(inner_first, end, at_right);
    } else {
        inner_first = first_row_where(first, end, [&](int64_t y) { return !at_right(y); });
        inner_end = first_row_where(inner_first, end, at_left);
    }
    const int64_t left_first_row = moves_right ? first : inner_end;
    const int64_t left_end_row = moves_right ? inner_first : end;
    if (left_first_row < left_end_row) {
        clipped.flip_rows.push_back(left_first_row);
        clipped.flip_rows.push_back(left_end_row);
    }
    if (inner_first < inner_end) {
        clipped.inner.push_back(
            InnerPart{edge, static_cast<int32_t>(inner_first), static_cast<int32_t>(inner_end)});
    }
}

ClippedEdges clipped_edges_of(std::span<const POINT> points, const RECT& clip) {
    ClippedEdges clipped;
    for (std::size_t i = 0; i < points.size(); ++i) {
        POINT from = points[i];
        POINT to = points[(i + 1) % points.size()];
        if (from.y == to.y) continue;
        if (from.y > to.y) std::swap(from, to);
        add_clipped_edge(
            clipped, Edge{from.x, from.y, int64_t{to.x} - from.x, int64_t{to.y} - from.y}, clip);
    }
    std::sort(clipped.inner.begin(), clipped.inner.end(),
              [](const InnerPart& a, const InnerPart& b) { return a.first_row < b.first_row; });
    std::sort(clipped.flip_rows.begin(), clipped.flip_rows.end());
    return clipped;
}

bool column_before(const Crossing& a, const Crossing& b) {
    return a.column() < b.column();
}

// Merges the crossings joining on a row, in order, into the active ones, in order.
void merge_joining(std::vector<Crossing>& active, const std::vector<Crossing>& joining) {
    if (joining.empty()) return;
    std::size_t from_active = active.size();
    std::size_t from_joining = joining.size();
    active.resize(from_active + from_joining, joining.front());
    for (std::size_t to = active.size(); from_joining > 0; --to) {
        if (from_active > 0 && column_before(joining[from_joining - 1], active[from_active - 1])) {
            active[to - 1] = active[--from_active];
        } else {
            active[to - 1] = joining[--from_joining];
        }
    }
}

// Paints row y between alternate crossings, starting inside when the parts left of the
// clip are odd in number and ending at the clip's right edge when still inside. In the
// same pass, steps each crossing to the next row, drops the ended ones and puts the rest
// back in order by insertion, which moves only crossings whose edges cross each other,
// or by sorting when that takes too many moves.
void paint_row_and_step(BrushPainter& brush, int64_t y, bool inside_at_left,
                        std::vector<Crossing>& active) {
    bool inside = inside_at_left;
    int64_t run_first = brush.clip().left;
    std::size_t kept = 0;
    // Many edges crossing each other between two rows (a bundle through one point) would
    // make insertion quadratic: past one move per crossing the row is sorted instead.
    std::size_t moves_left = active.size() + 16;
    for (std::size_t i = 0; i < active.size(); ++i) {
        Crossing crossing = active[i];
        const int64_t column = crossing.column();
        if (!inside) {
            run_first = column;
        } else if (column > run_first) {
            brush.paint_run(y, run_first, column - 1);
        }
        inside = !inside;
        if (crossing.end_row <= y + 1) continue;
        crossing.step_to_next_row();
        std::size_t to = kept++;
        for (; moves_left > 0 && to > 0 && column_before(crossing, active[to - 1]); --to) {
            active[to] = active[to - 1];
            --moves_left;
        }
        active[to] = crossing;
    }
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(kept), active.end());
    if (moves_left == 0) std::sort(active.begin(), active.end(), column_before);
    if (inside) brush.paint_run(y, run_first, int64_t{brush.clip().right} - 1);
}

// The rows with many more crossings than columns: each crossing flips the bit of its
// column, and the row is painted by walking the columns with the running parity. The
// crossings are stepped to the next row and the ended ones dropped, in no order.
class ColumnParity {
  public:
    explicit ColumnParity(const RECT& clip) : left_(clip.left), right_(clip.right) {}

    // Entered past twice the columns, left below the columns, so that a count near the
    // threshold does not switch, and sort, on every row.
    bool worth_entering(std::size_t crossings) const { return crossings > 2 * columns(); }
    bool worth_leaving(std::size_t crossings) const { return crossings < columns(); }

    void paint_row_and_step(BrushPainter& brush, int64_t y, bool inside_at_left,
                            std::vector<Crossing>& active) {
        flips_.assign(columns(), 0);
        std::size_t kept = 0;
        for (Crossing crossing : active) {
            flips_[static_cast<std::size_t>(crossing.column() - left_)] ^= 1;
            if (crossing.end_row <= y + 1) continue;
            crossing.step_to_next_row();
            active[kept++] = crossing;
        }
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(kept), active.end());
        bool inside = inside_at_left;
        int64_t run_first = left_;
        for (int64_t x = left_ + 1; x < right_; ++x) {
            if (flips_[static_cast<std::size_t>(x - left_)] == 0) continue;
            if (inside) brush.paint_run(y, run_first, x - 1);
            inside = !inside;
            run_first = x;
        }
        if (inside) brush.paint_run(y, run_first, right_ - 1);
    }

  private:
    std::size_t columns() const { return static_cast<std::size_t>(right_ - left_); }

    int64_t left_;
    int64_t right_;
    std::vector<uint8_t> flips_;  // by column from the clip's left: 1 where the parity flips
};

void fill_even_odd(BrushPainter& brush, std::span<const POINT> points) {
    const RECT& clip = brush.clip();
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    const ClippedEdges clipped = clipped_edges_of(points, clip);
    std::vector<Crossing> active;
    std::vector<Crossing> joining;
    active.reserve(clipped.inner.size());
    ColumnParity by_columns(clip);
    bool ordered = true;  // active is in column order, unless rows went by column parity
    std::size_t next_part = 0;
    std::size_t next_flip = 0;
    bool inside_at_left = false;
    for (int64_t y = clip.top; y < clip.bottom;) {
        for (; next_flip < clipped.flip_rows.size() && clipped.flip_rows[next_flip] <= y;
             ++next_flip)
            inside_at_left = !inside_at_left;
        joining.clear();
        for (; next_part < clipped.inner.size() && clipped.inner[next_part].first_row <= y;
             ++next_part)
            joining.emplace_back(clipped.inner[next_part], y);
        const std::size_t crossings = active.size() + joining.size();
        if (ordered && by_columns.worth_entering(crossings)) {
            ordered = false;
        } else if (!ordered && by_columns.worth_leaving(crossings)) {
            std::sort(active.begin(), active.end(), column_before);
            ordered = true;
        }
        if (!ordered) {
            active.insert(active.end(), joining.begin(), joining.end());
            by_columns.paint_row_and_step(brush, y, inside_at_left, active);
            ++y;
            continue;
        }
        std::sort(joining.begin(), joining.end(), column_before);
        merge_joining(active, joining);
        if (active.empty() && !inside_at_left) {
            // Nothing on this row: on to the next row where a part begins or the parity flips.
            int64_t next_row = clip.bottom;
            if (next_part < clipped.inner.size())
                next_row = std::min<int64_t>(next_row, clipped.inner[next_part].first_row);
            if (next_flip < clipped.flip_rows.size())
                next_row = std::min(next_row, clipped.flip_rows[next_flip]);
            y = next_row;
            continue;
        }
        paint_row_and_step(brush, y, inside_at_left, active);
        ++y;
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
