#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// The users' signatures: pick a person, see the stored picture, load or
// remove it. The choice form (the dashboard's "Select") has no Load and
// Remove; the caller takes the picture of the person chosen.
namespace zqx {
class DatasetModel;
}

namespace zqx::forms {

class FormsDataModule;

class SignatureDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Edit, Choose };
    SignatureDialog(FormsDataModule &dm, Mode mode, QWidget *parent = nullptr);

    void LoadClick();
    void RemoveClick();
    // Loads the file as the current person's signature (the file dialog's
    // answer); false when it could not be stored and the picture was removed.
    bool loadFile(const QString &path);
    void showCurrentPicture();

    QTableView *grdProducers = nullptr;
    QLabel *imgSignature = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnLoad = nullptr;
    QPushButton *btnRemove = nullptr;

protected:
    void done(int result) override;

private:
    FormsDataModule &m_dm;
    DatasetModel *m_model = nullptr;
};

} // namespace zqx::forms
