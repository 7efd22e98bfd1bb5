#pragma once

class QTableView;

// Column widths that follow what a grid shows, until the user sets them.
namespace zqx {

// Each visible column as wide as its widest shown value and its caption
// (never wider than `maxWidth`). When the columns are wider than the view
// together, captions wrap onto a second header line first, then the values
// give up room, but only when that brings every column into view; no column
// ends narrower than its caption on two lines. Spare room is shared out
// among all of them.
void FitColumnsToContents(QTableView *view, int maxWidth = 260);

// Fits the columns now and again each time the view changes size or its
// rows first arrive, until the user drags a column's width: from then on
// the user's widths stay (the grid settings keep them between runs).
void FitColumnsUntilUserSizes(QTableView *view, int maxWidth = 260);

} // namespace zqx
