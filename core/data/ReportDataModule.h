#pragma once
#include <QObject>
#include <QString>

// The small data module of the report templates: its own connection to the
// report-template database and the query of its templates. Nothing connects
// it at start-up; the label printing asks for it when it needs a template.
namespace zqx {

class Dataset;

class ReportDataModule : public QObject
{
    Q_OBJECT
public:
    // Creates the connection (closed) and the query. An empty name gives the
    // program's own connection name.
    explicit ReportDataModule(const QString &connectionName = {}, QObject *parent = nullptr);
    ~ReportDataModule() override;

    // The Qt connection name of IBCconnect_Reports.
    QString IBCconnect_Reports;
    // "SELECT * FROM TEMPLATES": NAME (text of 40) and TEMPLATE (blob).
    Dataset *qRPT1 = nullptr;

    // Where the report-template database lies: the "Report Database" value
    // of the user's "Data Connection" settings; when missing, ZQX3REPT.FDB in
    // the per-user data folder. The file is opened through the embedded engine.
    static QString reportDatabasePath();

    // Opens the connection with the installation's administrator login. False
    // with a reason in `error` (never the password) when it cannot.
    bool connectReports(QString *error = nullptr);
    void disconnectReports();

private:
    bool m_ownsConnection = false;
};

// The program's report data module, created right after DM.
extern ReportDataModule *DMRpt;

inline constexpr char ReportConnectionName[] = "IBCconnect_Reports";

} // namespace zqx
