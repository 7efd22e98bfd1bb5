#pragma once

namespace zqx {

class Dataset;

// What the grid adapter and the control binder hear from a dataset. Row numbers
// are 0-based positions among the rows the dataset holds; the "about to"
// calls come before the rows change, the others after. Nothing is heard while
// the dataset's controls are disabled; enabling them sends a reset.
class DatasetObserver
{
public:
    virtual ~DatasetObserver() = default;

    // Opening, closing, refreshing: every row and maybe the fields change.
    virtual void datasetAboutToReset(Dataset &) {}
    virtual void datasetReset(Dataset &) {}
    // Rows read from the database (added at the end) or a new row.
    virtual void rowsAboutToBeInserted(Dataset &, int first, int last) {}
    virtual void rowsInserted(Dataset &, int first, int last) {}
    virtual void rowsAboutToBeRemoved(Dataset &, int first, int last) {}
    virtual void rowsRemoved(Dataset &, int first, int last) {}
    // Values of a row changed (an edit under way, a post, a refreshed row).
    virtual void rowChanged(Dataset &, int row) {}
    // The current row, the dataset's state or its read-only switch changed.
    virtual void currentChanged(Dataset &) {}
    // Before a post or a move: controls holding typed text write it into the
    // fields now.
    virtual void updateRecord(Dataset &) {}
};

} // namespace zqx
