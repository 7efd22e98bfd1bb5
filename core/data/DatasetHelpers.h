#pragma once
#include <QList>
#include <QtGlobal>

class QObject;

// Helpers over whole sets of datasets and over single fields.
namespace zqx {

class Dataset;

// Drops the pending edit or insert of every dataset given; datasets in browse
// state (or closed) are left alone. Details are cancelled before their
// masters, so a master's cancel never posts a detail's pending change. A
// dataset whose cancel fails is noted in the trace log and the rest go on:
// this runs before a forced close, which must not stop halfway.
void CancelEditsInserts(const QList<Dataset *> &datasets);

// CancelEditsInserts for every dataset owned (as a child, at any depth) by
// each of the data modules.
void CancelEditsInsertsInDatamodules(const QList<QObject *> &dataModules);

// Size in bytes of the PHOTO blob of the current row of the members dataset;
// 0 when it is null (or the dataset is closed or empty).
qint64 GetPhotoSize(const Dataset &members);

} // namespace zqx
