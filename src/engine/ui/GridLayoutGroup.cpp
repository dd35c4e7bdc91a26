/*
 * Measures a grid of equal cells and places the children in it. Totals reports the room the grid
 * wants on one axis, and SetLayout turns each child's index into a cell position. Both use
 * CellCounts where the number of cells depends on the rectangle. With a Flexible constraint the
 * vertical total is derived from the current width, so the horizontal pass has to be finished
 * before the vertical one is measured.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

DG_REGISTER_COMPONENT(GridLayoutGroup)

namespace {
// Rounds up: 7 children at 3 per line give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

LayoutGroup::AxisTotals GridLayoutGroup::Totals(int axis) const {
    int n = static_cast<int>(RectChildren().size());
    int count = std::max(1, constraintCount);
    AxisTotals t;
    if (axis == 0) {
        int minColumns = 0, prefColumns = 0;
        if (constraint == GridConstraint::FixedColumnCount) {
            minColumns = prefColumns = count;
        } else if (constraint == GridConstraint::FixedRowCount) {
            minColumns = prefColumns = CeilDiv(n, count);
        } else {
            minColumns = 1;
            // Prefers a roughly square grid: 10 children ask for ceil(3.16) = 4 columns, though
            // one column is enough as the minimum.
            prefColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        // Each column brings a spacing along, but there is one gap fewer than columns, so one is
        // taken back: 3 columns of 100 with spacing 10 and no padding need 330 - 10 = 320.
        t.min = padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
        t.preferred =
            padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(prefColumns) - spacing.x;
    } else {
        int rows = 0;
        if (constraint == GridConstraint::FixedColumnCount) {
            rows = CeilDiv(n, count);
        } else if (constraint == GridConstraint::FixedRowCount) {
            rows = count;
        } else {
            int columns = 1, r = 1;
            CellCounts(n, columns, r);
            rows = CeilDiv(n, columns);
        }
        t.min = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
        t.preferred = t.min;
    }
    t.flexible = -1;
    return t;
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        rows = n > count ? CeilDiv(n, count) : 1;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        columns = n > count ? CeilDiv(n, count) : 1;
    } else {
        // Adding one spacing to the room makes up for the last column having no gap after it:
        // width 320 without padding, cells of 100 and spacing 10 give 330.001 / 110, so 3 columns.
        // The 0.001 keeps rounding error from losing a column that fits exactly.
        columns =
            cellSize.x + spacing.x <= 0
                ? INT32_MAX
                : std::max(1,
                           static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                       (cellSize.x + spacing.x))));
        rows = cellSize.y + spacing.y <= 0
                   ? INT32_MAX
                   : std::max(
                         1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                        (cellSize.y + spacing.y))));
    }
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = RectChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int cellsX = 1, cellsY = 1;
    CellCounts(n, cellsX, cellsY);
    int corner = static_cast<int>(startCorner);
    // Relies on the declaration order of GridCorner: LowerLeft is 2, which gives cornerX 0 (left)
    // and cornerY 1 (lower). Reordering the enum would swap corners.
    int cornerX = corner % 2, cornerY = corner / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == GridAxis::Horizontal) {
        perMainAxis = cellsX;
        // Only cells in use count towards the block being aligned: 2 children where 5 columns fit
        // make a block 2 wide and 1 high.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    }
    Vec2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                  static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    float start = StartOffset(axis, axis == 0 ? required.x : required.y);
    for (int i = 0; i < n; i++) {
        int px, py;
        if (startAxis == GridAxis::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Counts from the opposite edge for a right or lower start corner: with 3 columns in use,
        // column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        if (axis == 0)
            SetChildAlongAxis(*children[static_cast<size_t>(i)], 0,
                              start + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
        else
            SetChildAlongAxis(*children[static_cast<size_t>(i)], 1,
                              start + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
    }
}

}  // namespace engine
