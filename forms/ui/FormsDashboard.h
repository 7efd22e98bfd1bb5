#pragma once
#include <QMainWindow>

class QAction;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

// The main window of the forms program: the launched account, the blank forms
// to fill (the short list or all forms), the account's saved forms and the
// signature printed on forms. It opens the form editor on a blank or a saved
// form.
namespace zqx {
class DatasetModel;
}

namespace zqx::forms {

class FormsDataModule;

class FormsDashboard : public QMainWindow
{
    Q_OBJECT
public:
    explicit FormsDashboard(FormsDataModule &dm, QWidget *parent = nullptr);
    ~FormsDashboard() override;

    // The start-up step: lists opened, account located, caption set.
    void openLists();
    // Opens the form of the current row of the showing tab.
    void OpenForm();
    void ShowAllFormsClick(bool all);
    void ClearShortListClick();
    void MoveToAccountClick();
    void DeleteSavedFormClick();
    void SelectSignatureClick();
    void EditSignaturesClick();
    void ClearSignatureClick();
    void HelpClick();
    void SignatureHelpClick();
    void FontClick();
    void FindClick();
    void BrowseClick();

    QTabWidget *pgcForms = nullptr;
    QTableView *grdForms = nullptr;
    QTableView *grdSavedForms = nullptr;
    QRadioButton *rbShortList = nullptr;
    QRadioButton *rbAllForms = nullptr;
    QLabel *imgSelectedSig = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnFont = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnExit = nullptr;
    QAction *mnuMoveDocument = nullptr;
    QAction *mnuShowDocManReminder = nullptr;
    QAction *mnuShowCertReminder = nullptr;
    QList<QLabel *> statusPanels; // three texts and the version
    QByteArray selectedSignature;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildAccountBox();
    QWidget *buildSignatureBlock();
    void buildMenus();
    void showSignature(const QByteArray &bytes);
    void refreshAccountBox();
    void updateShortListColumn();
    void openBlankForm();
    void openSavedForm();

    FormsDataModule &m_dm;
    DatasetModel *m_formsModel = nullptr;
    DatasetModel *m_savedModel = nullptr;
    QList<QPair<QString, QLabel *>> m_accountTexts;
};

} // namespace zqx::forms
