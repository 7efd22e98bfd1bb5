#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zqx {

struct DatabaseLocation;

// "Configure Data Path": where this user's programs find the agency's
// database, and the creation of a new one there. Messages go through the
// message service. The creation runs on a worker thread so the progress bar
// moves; the window cannot be closed meanwhile.
class DataPathWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DataPathWindow(QWidget *parent = nullptr);
    ~DataPathWindow() override;

    // The location as the controls give it.
    DatabaseLocation location() const;
    bool isCreating() const { return m_creating; }

Q_SIGNALS:
    // After a creation ended, successfully or not (its message already shown).
    void creationFinished(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void loadStoredSettings();
    void updateKind();
    void browse();
    void saveSettings();
    void createDatabase();
    void showProgress(const QString &step, int done, int total);
    void finishCreation(const QString &error);
    void setBusy(bool busy);

    QRadioButton *m_embedded;
    QRadioButton *m_server;
    QLabel *m_hostLabel;
    QLineEdit *m_host;
    QLabel *m_portLabel;
    QSpinBox *m_port;
    QLabel *m_aliasLabel;
    QLineEdit *m_alias;
    QPushButton *m_browse;
    QLabel *m_step;
    QProgressBar *m_progress;
    QPushButton *m_create;
    QPushButton *m_save;
    QPushButton *m_close;
    bool m_creating = false;
};

} // namespace zqx
