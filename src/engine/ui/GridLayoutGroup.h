#pragma once
// Places its children in a grid of equal cells, filling rows (startAxis Horizontal)
// or columns first from the start corner. The column count comes from the
// constraint: fixed, derived from a fixed row count, or as many as fit the width.
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
DG_ENUM_NAMES(GridCorner, {GridCorner::UpperLeft, "UpperLeft"}, {GridCorner::UpperRight, "UpperRight"},
              {GridCorner::LowerLeft, "LowerLeft"}, {GridCorner::LowerRight, "LowerRight"})
enum class GridAxis { Horizontal, Vertical };
DG_ENUM_NAMES(GridAxis, {GridAxis::Horizontal, "Horizontal"}, {GridAxis::Vertical, "Vertical"})
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
DG_ENUM_NAMES(GridConstraint, {GridConstraint::Flexible, "Flexible"},
              {GridConstraint::FixedColumnCount, "FixedColumnCount"},
              {GridConstraint::FixedRowCount, "FixedRowCount"})

class GridLayoutGroup : public LayoutGroup {
    DG_COMPONENT("GridLayoutGroup")
public:
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    template <class V>
    void Fields(V& v) {
        LayoutGroup::Fields(v);
        v("startCorner", startCorner);
        v("startAxis", startAxis);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }

    void SetLayout(int axis) override;

    // Columns and rows for n children in the current rectangle.
    void CellCounts(int n, int& columns, int& rows) const;

protected:
    AxisTotals Totals(int axis) const override;
};

}  // namespace engine
