#pragma once
#include "core/data/DatasetObserver.h"

#include <QFlags>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

class QToolButton;

namespace zqx {

class Dataset;

// The row of buttons that moves through a dataset and edits it, as the
// classic data navigator did: each button runs the dataset operation of its
// name and is enabled only when that operation makes sense in the dataset's
// state (no "Post" without an edit, no moving past the ends). Buttons carry
// the object names btnFirst, btnPrior, btnNext, btnLast, btnInsert,
// btnDelete, btnEdit, btnPost, btnCancel, btnRefresh.
class DatasetNavigator : public QWidget, private DatasetObserver
{
    Q_OBJECT
public:
    enum Button {
        First = 0x001,
        Prior = 0x002,
        Next = 0x004,
        Last = 0x008,
        Insert = 0x010,
        Delete = 0x020,
        Edit = 0x040,
        Post = 0x080,
        Cancel = 0x100,
        Refresh = 0x200,
        Moves = First | Prior | Next | Last,
        All = 0x3FF,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    DatasetNavigator(Dataset &dataset, Buttons buttons, QWidget *parent = nullptr);
    ~DatasetNavigator() override;

    QToolButton *button(Button which) const;
    // Hint of one button.
    void setHint(Button which, const QString &hint);
    // Asked before Delete runs; no question by default. Return false to keep the row.
    std::function<bool()> confirmDelete;
    // Asked before Insert runs, likewise; false leaves the dataset as it was.
    std::function<bool()> confirmInsert;
    // Receives the failures of the operations; by default they go to the
    // message service as errors.
    void setErrorHandler(std::function<void(const std::exception &)> handler);
    // Enables the buttons again from the dataset's state (the widget's own
    // enabled state still switches them all off).
    void updateButtons();

private:
    void run(Button which);
    void currentChanged(Dataset &) override { updateButtons(); }
    void datasetReset(Dataset &) override { updateButtons(); }
    void rowsInserted(Dataset &, int, int) override { updateButtons(); }
    void rowsRemoved(Dataset &, int, int) override { updateButtons(); }

    Dataset &m_dataset;
    QPointer<QObject> m_datasetAlive;
    QList<std::pair<Button, QToolButton *>> m_buttons;
    std::function<void(const std::exception &)> m_errorHandler;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DatasetNavigator::Buttons)

} // namespace zqx
