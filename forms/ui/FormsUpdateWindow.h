#pragma once
#include <QStringList>
#include <QWidget>

class QLabel;
class QTreeWidget;

// The forms-list updater's window: lists each form of the list file as it is
// merged, and does the merge once, when it is first shown.
namespace zqx::forms {

class FormsUpdateWindow : public QWidget
{
    Q_OBJECT
public:
    // `arguments`: the command line without the program name; a second
    // argument names the database alias.
    FormsUpdateWindow(const QString &programDir, const QStringList &arguments, QWidget *parent = nullptr);
    ~FormsUpdateWindow() override;

    // The merge (run once); true when every line was stored.
    bool DoUpdate();
    bool updated() const { return m_clean; }
    bool connectFailed() const { return m_connectFailed; }

    QLabel *pnlTop = nullptr;
    QTreeWidget *lvForms = nullptr;
    QLabel *pnlStatus = nullptr;

signals:
    // The merge could not start (connection): the program ends.
    void failed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_programDir;
    QStringList m_arguments;
    QString m_connection;
    bool m_done = false;
    bool m_clean = false;
    bool m_connectFailed = false;
};

} // namespace zqx::forms
