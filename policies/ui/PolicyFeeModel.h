#pragma once
#include "core/data/DatasetModel.h"

namespace zqx {

// The fee grid of a policy screen: fee type, amount, commission, producer and
// the three flags as check boxes. A posted fee is in the reconciliation data
// and the receivables, so its row is read-only and grey; "Posted" itself is
// never edited here.
class PolicyFeeModel : public DatasetModel
{
    Q_OBJECT
public:
    explicit PolicyFeeModel(Dataset &fees, QObject *parent = nullptr);

    enum Column { FeeType, Amount, Commission, Producer, Recurring, Posted, Retained };
    bool isPostedRow(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};

} // namespace zqx
