#pragma once
#include <QPointer>

#include "core/data/Dataset.h"

namespace zqx {

// Something shown that reads a dataset (a screen, a tab, a grid) holds one of
// these while it is shown. A dataset opened on demand (setOpenWhileUsed) opens
// with the first use and follows its master only while it is used; for other
// datasets a use changes nothing. Movable, not copyable; safe when the dataset
// goes first.
class DatasetUse
{
public:
    DatasetUse() = default;
    explicit DatasetUse(Dataset *dataset)
        : m_dataset(dataset)
    {
        if (m_dataset)
            m_dataset->acquireUse();
    }
    ~DatasetUse() { reset(); }
    DatasetUse(const DatasetUse &) = delete;
    DatasetUse &operator=(const DatasetUse &) = delete;
    DatasetUse(DatasetUse &&other) noexcept
        : m_dataset(other.m_dataset)
    {
        other.m_dataset = nullptr;
    }
    DatasetUse &operator=(DatasetUse &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_dataset = other.m_dataset;
            other.m_dataset = nullptr;
        }
        return *this;
    }
    void reset()
    {
        if (m_dataset)
            m_dataset->releaseUse();
        m_dataset = nullptr;
    }
    Dataset *dataset() const { return m_dataset; }

private:
    QPointer<Dataset> m_dataset;
};

} // namespace zqx
