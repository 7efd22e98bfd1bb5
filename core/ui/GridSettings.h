#pragma once

class QAbstractItemView;
class QHeaderView;
class QString;

// Keeps the column layout of the data grids between runs: order, widths,
// hidden columns and sort indicator of the view's column header, stored in
// the settings section "Grid Settings\<the view's objectName>".
namespace zqx {

// Saves the layout of a table or tree view's column header. Nothing for a
// view without a name or header.
void SaveGridSettings(QAbstractItemView *view);
void SaveGridSettings(QHeaderView *header, const QString &viewName);

// Restores the saved layout. A missing entry, or one saved when the view had
// a different number of columns, leaves the view as it is. True when a
// layout was restored.
bool RestoreGridSettings(QAbstractItemView *view);
bool RestoreGridSettings(QHeaderView *header, const QString &viewName);

} // namespace zqx
