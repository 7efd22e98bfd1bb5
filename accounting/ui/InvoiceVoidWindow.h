#pragma once
#include <QDialog>

#include <functional>

#include "accounting/InvoiceStore.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zqx {

// Voiding a saved invoice, or (reprint mode) showing it again read-only in
// the invoice editor. Lists every invoice not voided yet.
class InvoiceVoidWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Void, Reprint };
    InvoiceVoidWindow(const QString &connectionName, const QString &userCode, Mode mode, QWidget *parent = nullptr);

    // Shows "No Saved Invoices." when the list is empty (called on show).
    void announceEmptyList();
    void selectRow(int row);
    int invoiceCount() const { return int(m_invoices.size()); }
    // "Cancel Invoice": true when the invoice was voided.
    bool cancelInvoice();
    // "Print Invoice" (reprint mode): fills a read-only editor and runs it
    // through `run` (shows it modally by default).
    void printInvoice();
    // The editor of the last reprint, for the caller that shows it.
    void setEditorRunner(std::function<void(QDialog &)> run) { m_runEditor = std::move(run); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void currentChanged();
    StoredInvoice current() const;

    QString m_connectionName;
    QString m_userCode;
    Mode m_mode;
    QList<StoredInvoice> m_invoices;
    QTableWidget *m_headers = nullptr;
    QTableWidget *m_items = nullptr;
    QLabel *m_reasonLabel = nullptr;
    QComboBox *m_reason = nullptr;
    QLabel *m_warning = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_print = nullptr;
    bool m_announced = false;
    std::function<void(QDialog &)> m_runEditor;
};

} // namespace zqx
