#pragma once
#include <QIdentityProxyModel>

namespace zqx {
class DatasetModel;
class DataModule;
}

namespace zqx::accounts {

// The task grid's view of qPendGrid: "Done" and "Follow-up set" as check
// boxes that run the task list's rules when ticked, "Client" and
// "Date Entered" read-only, and edits of action, due date, description and
// producer noted in TaskChangeFlags for the task's change history.
class TaskGridModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    TaskGridModel(DataModule &dm, DatasetModel *source, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QString fieldAt(int column) const;

    DataModule &m_dm;
    DatasetModel *m_source;
};

} // namespace zqx::accounts
