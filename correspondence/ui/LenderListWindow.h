#pragma once
#include "correspondence/QueryResult.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QDateEdit;
class QCheckBox;
class QTableView;

namespace zqx::correspondence::ui {

// "Lender List": the agency's lenders, read-only, with print and export.
class LenderListWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LenderListWindow(const QString &connectionName, QWidget *parent = nullptr);
    QTableView *view() const { return m_view; }
    bool exportTo(const QString &fileName);
    void print();

private:
    QueryResultTable m_table;
    QTableView *m_view;
};

// "Period": the lines, the carrier and the dates of a production report.
class ProductionPeriodDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProductionPeriodDialog(QWidget *parent = nullptr);
    QDateEdit *beginning() const { return m_begin; }
    QDateEdit *ending() const { return m_end; }
    QComboBox *carrier() const { return m_carrier; }
    QList<QCheckBox *> lines() const { return m_lines; }

private:
    QDateEdit *m_begin;
    QDateEdit *m_end;
    QComboBox *m_carrier;
    QList<QCheckBox *> m_lines;
};

} // namespace zqx::correspondence::ui
