#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableView;

namespace zqx {
class DataBinder;
class DataModule;
class DatasetModel;
class LiveSpelling;
} // namespace zqx

namespace zqx::accounts {

// "Card File": the agency's address book of contacts, as a grid (one row per
// contact, edited in place) or as a card (the current contact's fields), with
// an incremental search in a chosen field, a letter and an e-mail to the
// contact, a spell check of the notes and the editor of the contact groups.
class CardFileWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CardFileWindow(DataModule &dm, QWidget *parent = nullptr);
    ~CardFileWindow() override;

    QComboBox *cboSearchField = nullptr;
    QLineEdit *edSearchValue = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *tlBtnPrintLetter = nullptr;
    QPushButton *tlBtnEmail = nullptr;
    QPushButton *SpellCheckGridButton = nullptr;
    QTabBar *cxTCCardFile = nullptr;
    QStackedWidget *views = nullptr;
    QTableView *cxGrid1 = nullptr;
    QWidget *cardView = nullptr;
    QPlainTextEdit *edNotes = nullptr;
    QComboBox *cboGroup = nullptr;
    QLabel *lblGridSearch = nullptr;

    void edSearchValueChange();
    void btnFindNextClick();
    void cxTCCardFileChange(int index);
    void tlBtnPrintLetterClick();
    void tlBtnEmailClick();
    void SpellCheckGridButtonClick();
    void EditGroupList1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildCardView();
    QString searchColumn() const;
    bool postPending();

    DataModule &m_dm;
    DatasetModel *m_model = nullptr;
    DataBinder *m_binder = nullptr;
    LiveSpelling *m_spelling = nullptr;
};

} // namespace zqx::accounts
