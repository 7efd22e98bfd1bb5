#pragma once
#include "QueryGridWindow.h"

#include "correspondence/BuiltInQuery.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zqx::correspondence::ui {

// "Queries": the catalogue of built-in queries with the few inputs each
// takes; OK builds the query and shows its rows in a result grid with the
// jump buttons.
class QueryCatalogueDialog : public QDialog
{
    Q_OBJECT
public:
    QueryCatalogueDialog(QueryGridHooks hooks, bool queriesRight, QWidget *parent = nullptr);

    QTreeWidgetItem *findNode(int id, const QString &category = {}) const;
    void selectNode(QTreeWidgetItem *item);
    QueryChoices choices() const; // the inputs as the builder takes them
    // Builds and shows the selected query; the grid's close result (0 when
    // no grid was shown).
    int runSelected();

    QTreeWidget *tree() const { return m_tree; }
    QComboBox *month() const { return m_month; }
    QCheckBox *exclude() const { return m_exclude; }
    QLineEdit *userText() const { return m_text; }
    QGroupBox *textGroup() const { return m_textGroup; }
    QGroupBox *ageGroup() const { return m_ageGroup; }
    QPushButton *okButton() const { return m_ok; }
    QLabel *hint() const { return m_hint; }
    QLabel *status() const { return m_status; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void nodeClicked(QTreeWidgetItem *item);
    void setInputEnabled(QWidget *w, bool on);

    QueryGridHooks m_hooks;
    bool m_right;
    QTreeWidget *m_tree;
    QComboBox *m_month;
    QLabel *m_monthLabel;
    QCheckBox *m_exclude;
    QCheckBox *m_expand;
    QGroupBox *m_ageGroup;
    QLineEdit *m_minAge;
    QLineEdit *m_maxAge;
    QGroupBox *m_textGroup;
    QLineEdit *m_text;
    QLabel *m_hint;
    QLabel *m_idLabel;
    QLabel *m_status;
    QPushButton *m_ok;
};

} // namespace zqx::correspondence::ui
