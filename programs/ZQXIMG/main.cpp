/*
 * Starts the document manager for one account. It registers a named database connection, fills a
 * DocManSession from the command line and from lookups in the database, and then takes a
 * single-instance key built from that session. If another copy already holds the key, this copy
 * may warn about the account mismatch, hands activation to the first window and exits with 0.
 * Otherwise it runs a DocumentManagerWindow with file-dialog callbacks. Any std::exception is
 * logged and gives exit code 1. The connection and the message service are torn down after every
 * object that used them is gone.
 */
#include "core/app/AppPaths.h"
#include "core/app/ErrorReport.h"
#include "core/app/MessageService.h"
#include "core/db/DatabaseConnection.h"
#include "core/ui/TaskDialog.h"
#include "documents/DocManCommandLine.h"
#include "documents/DocManSession.h"
#include "documents/DocumentIndex.h"
#include "documents/ui/DocumentManagerWindow.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QMessageBox>
#include <QSqlDatabase>

// The document manager: started by the main program for one account, one
// window per user (and agency) at a time.
int main(int argc, char **argv)
{
    // The TaskDialog becomes the process-wide message service here and is cleared again just
    // before returning.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQXIMG"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    using namespace zqx::documents;
    // The program name is dropped, so index 1 below is the second real argument.
    const QStringList arguments = QApplication::arguments().mid(1);
    const QString connection = QStringLiteral("ZQXIMG");
    int code = 0;
    try {
        zqx::addFirebirdConnection(connection);
        DocManSession session;
        // Cloud mode is on only when the variable's value is exactly "1"; it is unset or anything
        // else turns it off.
        session.cloudMode = qgetenv("ZQXCloud") == "1";
        const DocManLaunch launch = ReadDocManCommandLine(arguments);
        // Passing false hands ConnectDocMan the registered connection without opening it here.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        const QString connectError = ConnectDocMan(db, session, launch);
        // A connection error is shown but does not stop the start; the db.isOpen() check below
        // guards everything that needs the database.
        if (!connectError.isEmpty())
            zqx::MyMessageDialog(connectError, zqx::mtError, zqx::tcbOk, QStringLiteral("Error"));
        // When the launch report returns false, the program exits with 0 and opens no window.
        if (!ReportDocManLaunch(launch)) {
            code = 0;
        } else {
            // Holding Ctrl while the program starts shows the raw arguments for diagnosis.
            if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
                zqx::MyMessageDialog(DocManDiagnosticText(arguments), zqx::mtInformation, zqx::tcbOk,
                                     QStringLiteral("DIAGNOSTIC MESSAGE"));
            // These session fields must be set before SingleInstanceKey is built from the session.
            session.accountKey = launch.accountKey;
            session.accountName = launch.accountName;
            session.userCode = launch.userCode;
            // The last account is read before the instance check so it can be compared with the
            // account asked for now.
            const LastAccount last = ReadLastAccount();
            if (db.isOpen()) {
                DocumentIndex index(connection);
                // A failed lookup is ignored: the window still opens, and the producer and agency
                // names keep their defaults.
                try {
                    session.producerName = index.producerName(session.userCode);
                    session.agencyName = index.agencyName();
                } catch (const std::exception &) {
                }
            }
            zqx::platform::SingleInstance instance(SingleInstanceKey(session));
            if (!instance.tryAcquire()) {
                bool numeric = false;
                // A missing second argument gives an empty string, so numeric stays false; then no
                // warning is shown, no activation is made, and this copy simply exits.
                const qint64 asked = arguments.value(1).trimmed().toLongLong(&numeric);
                if (numeric) {
                    // The warning appears only when the running window last showed a different
                    // account than the one asked for, e.g. last 1042 and asked 1077.
                    if (last.account != asked) {
                        QApplication::beep();
                        QMessageBox warning(QMessageBox::Warning, QStringLiteral("*** WARNING: AVOID FILING MISTAKES ***"),
                                            SingleInstanceWarningText(LastAccountLabel(last)), QMessageBox::Ok);
                        warning.setObjectName(QStringLiteral("dlgWarning"));
                        warning.button(QMessageBox::Ok)->setText(QStringLiteral("&Ok"));
                        warning.setWindowFlag(Qt::WindowStaysOnTopHint);
                        warning.exec();
                    }
                    // The first copy is asked to bring its window forward; this copy then ends
                    // with 0.
                    instance.activatePrimary();
                }
                code = 0;
            } else {
                ui::DocumentManagerWindow window(session, connection);
                // Both callbacks capture the window by reference; they are valid because the
                // window outlives app.exec() in this block.
                window.chooseImportFile = [&window](const QString &start) {
                    return QFileDialog::getOpenFileName(
                        &window, QStringLiteral("SELECT A DOCUMENT TO IMPORT"), start,
                        QStringLiteral("All (*.png *.jpg *.jpeg *.bmp *.pdf *.tif *.tiff *.doc *.docx *.xls *.xlsx);;"
                                       "Portable Network Graphics (*.png);;JPEG Image File (*.jpg *.jpeg);;"
                                       "Bitmaps (*.bmp);;Portable Document Format (*.pdf);;"
                                       "Tagged Image File Format (*.tif *.tiff);;Microsoft Word (*.doc *.docx);;"
                                       "Microsoft Excel (*.xls *.xlsx)"));
                };
                window.chooseExportFile = [&window](const QString &suggested, const QString &filter) {
                    return QFileDialog::getSaveFileName(&window, QStringLiteral("ZQX Document Export"), suggested, filter);
                };
                // When a later copy calls activatePrimary, this connection brings the maximized
                // window to the front.
                QObject::connect(&instance, &zqx::platform::SingleInstance::activationRequested, &window, [&window] {
                    window.showMaximized();
                    window.raise();
                    window.activateWindow();
                });
                window.show();
                code = app.exec();
            }
        }
    } catch (const std::exception &e) {
        try {
            // A failure while logging is swallowed so the cleanup below still runs.
            zqx::MyLogException(e, QStringLiteral("ZQXIMG"));
        } catch (...) {
        }
        code = 1;
    }
    // This runs after the try block has destroyed db, the index and the window; removeDatabase
    // needs that order, since no handle to the connection may still be alive.
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
    zqx::setMessageService(nullptr);
    return code;
}
