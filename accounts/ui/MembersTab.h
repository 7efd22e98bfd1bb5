#pragma once
#include "core/data/DatasetObserver.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QTableView;

namespace zqx {
class DatasetModel;
class DatasetNavigator;
class DataModule;
class MainWindow;

namespace accounts {

// The account screen's "&Members" tab: the members of the current account in
// a grid over the data module's qMembers, editable in place, with its
// navigator, the member's photo beside it and the member pop-up menu (add,
// edit, the delete advice, moving to another account, the photo switch, the
// blank letter, copying the clicked field). A double click adds the account
// holder as a member unless he is one already. Deceased members' rows are
// painted in their own colour.
class MembersTab : public QWidget, private DatasetObserver
{
    Q_OBJECT
public:
    // `mainWindow` may be null: the photo switch is then the tab's own.
    MembersTab(DataModule &dm, MainWindow *mainWindow, QWidget *parent = nullptr);
    ~MembersTab() override;

    QTableView *view() const { return m_view; }
    DatasetModel *model() const { return m_model; }
    QMenu *popupMenu() const { return m_popup; }
    DatasetNavigator *navigator() const { return m_navigator; }
    QWidget *photoPanel() const;

    // The deceased members' row colour.
    static QColor DeceasedRowColour();

    // ---- the member editor (the account screen's add and edit, the auto
    // screen's new driver)
    // Fills the open editor dlgFamilyMembers from the current member.
    void PopulateMemberDetails();
    // Writes the open editor: 0 adds a member to the current account, 1
    // changes the current member. Failures are shown.
    void UpdateFamilyMemberTable(int mode);

    // ---- the pop-up menu's commands, on the current member
    void PopUpAddNewMemberClick();
    void PopUpEditMemberClick();
    void PopUpDeleteMemberClick();
    void PopUpMoveMemberClick();
    void PopUpShowMemberPhotoClick();
    void PopUpPrintBlankLetterClick();
    void PopUpCopyFromFieldClick();
    // The double click: the account holder as a new member.
    void grdMembersDblClick();

    // The cell last clicked; the copy command reads its field.
    int FLastClickedColumn = -1;
    QString FLastClickedColumnName;
    void rememberClickedColumn(int column);

    // Grid layout kept between runs.
    void restoreLayout();
    void saveLayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void datasetReset(Dataset &) override;
    void rowChanged(Dataset &, int row) override;
    void currentChanged(Dataset &) override;

    void buildGrid();
    void buildNavigator();
    void buildPhotoPanel();
    void buildPopupMenu();
    void showPopup(const QPoint &globalPos, bool copyAndPaste);
    void updateEmptyText();
    void updatePhoto();
    void setPhoto(const QByteArray &jpeg);
    void photoMenu(const QPoint &globalPos);
    void photoSwitchChanged(bool shown);
    void refreshAfterMove();
    QAction *mainPhotoSwitch() const;
    qint64 accountKey() const;

    DataModule &m_dm;
    QPointer<MainWindow> m_main;
    QTableView *m_view = nullptr;
    DatasetModel *m_model = nullptr;
    DatasetNavigator *m_navigator = nullptr;
    QLabel *m_emptyText = nullptr;
    QGroupBox *m_photoPanel = nullptr;
    QLabel *m_photo = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_photoAction = nullptr;
    QPointer<QObject> m_membersAlive;
};

} // namespace accounts
} // namespace zqx
