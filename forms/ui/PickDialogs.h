#pragma once
#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTreeWidget;
class QVBoxLayout;
class QGridLayout;

// The small modal pickers of the forms program. The caller makes one, fills
// its items, shows it and reads the answer.
namespace zqx::forms {

// A report list of rows; the last row is chosen when shown, a double click
// answers OK.
class ListViewSelectDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ListViewSelectDialog(QWidget *parent = nullptr);
    QTreeWidget *ListView = nullptr;
    QLabel *lblLegend = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

// Radio buttons with " Select One: "; more than five items make it taller.
class RadioButtonsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RadioButtonsDialog(QWidget *parent = nullptr);
    void setItems(const QStringList &items);
    int itemIndex() const;
    void setItemIndex(int index);
    // How much taller the dialog grows for a number of items.
    static int heightGrowth(int itemCount);
    QGroupBox *rg1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *m_group = nullptr;
    QVBoxLayout *m_items = nullptr;
    int m_baseHeight = 0;
};

// Contacts in one, two or three columns by how many there are.
class ContactsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ContactsDialog(QWidget *parent = nullptr);
    void addItem(const QString &item);
    int itemIndex() const;
    void setItemIndex(int index);
    struct Layout
    {
        int columns = 1;
        int width = 300;
        int height = 0;
    };
    static Layout layoutFor(int itemCount);
    QGroupBox *rg1 = nullptr;
    int columnCount() const { return m_columns; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void arrange();
    QButtonGroup *m_group = nullptr;
    QGridLayout *m_grid = nullptr;
    QStringList m_itemTexts;
    int m_columns = 1;
};

// The print-size compensation: a size step and a fine adjustment.
class FontScaleSelectorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FontScaleSelectorDialog(QWidget *parent = nullptr);
    int itemIndex() const;
    double fineAdjustment() const { return m_fine; }
    QSlider *tbFine = nullptr;
    QLabel *lblScale = nullptr;
    QGroupBox *rgFontSelector = nullptr;
    static QStringList sizeItems();
    static QString helpText();

private:
    QButtonGroup *m_group = nullptr;
    double m_fine = 0.0;
};

// The supplement page of forms 163, 129 and 823.
class SupplementPageDialog : public QDialog
{
    Q_OBJECT
public:
    SupplementPageDialog(const QString &formNumber, QWidget *parent = nullptr);
    QComboBox *cboPageSelector = nullptr;
    QLabel *lblTop = nullptr;
    QLabel *lblSelectedForm = nullptr;
    // Shows the selector and gives the chosen page index.
    static int choose(const QString &formNumber, QWidget *parent);
};

// Which main form the scheduled vehicles continue.
class SupplementSelectorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SupplementSelectorDialog(QWidget *parent = nullptr);
    // The first vehicle row for the chosen main form: 4 for 127, 2 for 175.
    int supplementStart() const;
    static int choose(QWidget *parent);
    QButtonGroup *rg1 = nullptr;
};

} // namespace zqx::forms
