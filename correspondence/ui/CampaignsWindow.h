#pragma once
#include "correspondence/Campaigns.h"

#include <QDialog>
#include <functional>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTextEdit;

namespace zqx::correspondence::ui {

// "Select Recipients": accounts to add to a campaign's list.
class RecipientSelector : public QDialog
{
    Q_OBJECT
public:
    RecipientSelector(const QList<QVariantList> &accounts, QWidget *parent = nullptr);
    QList<qint64> selectedAccounts() const;
    QTableView *view() const { return m_view; }

private:
    QTableView *m_view;
    QStandardItemModel *m_model;
};

// The campaigns window: campaigns, their recipients and their letters.
class CampaignsWindow : public QWidget
{
    Q_OBJECT
public:
    CampaignsWindow(const QString &connectionName, bool campaignsRight, QWidget *parent = nullptr);

    void reload();
    void selectCampaign(int row);
    qint64 currentCampaign() const;
    void addCampaign();
    void addRecipients(const QList<qint64> &accounts);
    void mailingLabels();
    void printList();
    void mailMerge();
    // Logs the current letter for every recipient after asking; the number
    // of rows written (0 when declined or failed).
    int logLetter();

    // The mass activity-log dialog of the accounts' windows, set by the
    // program that has both: edits the event, note and user; false when
    // cancelled. Unset, the event, note and user are taken as proposed.
    std::function<bool(QString &event, QString &note, QString &user)> massLogDialog;

    QTabWidget *pages() const { return m_pages; }
    QTextEdit *editor() const { return m_editor; }
    QLabel *letterCounter() const { return m_counter; }
    QCheckBox *mailed() const { return m_mailed; }
    QPushButton *logButton() const { return m_log; }

private:
    void showLetter(int index);
    void saveLetter();
    void loadTargets();

    Campaigns m_campaigns;
    bool m_right;
    QList<CampaignRow> m_rows;
    QList<CampaignLetter> m_letters;
    int m_letter = -1;
    int m_campaignRow = -1;
    QTabWidget *m_pages;
    QTableView *m_campaignView;
    QStandardItemModel *m_campaignModel;
    QTableView *m_targetView;
    QStandardItemModel *m_targetModel;
    QTextEdit *m_editor;
    QLabel *m_counter;
    QDateEdit *m_date;
    QCheckBox *m_mailed;
    QPushButton *m_log;
};

} // namespace zqx::correspondence::ui
