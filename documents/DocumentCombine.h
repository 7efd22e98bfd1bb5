#pragma once
#include "DocManFileNames.h"
#include "DocumentIndex.h"
#include "TiffFile.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Combining single images into one multi-page TIFF document, or rearranging
// the pages of an existing one.
namespace zqx::documents {

struct CombineItem
{
    QImage image;
    QString fileName; // the document file it came from; empty for a page of the existing TIFF
};

struct CombineRequest
{
    QString folder;          // the document folder, ending with '/'
    qint64 accountKey = 0;
    QString accountName;
    QString existingTiff;    // file name of the TIFF being rearranged; empty for a new combination
    QList<CombineItem> combined;  // the right-hand list, in page order
    QStringList leftFiles;   // file names still in the left-hand list
    QList<DocumentRow> listRows;  // the rows the dialog was opened on
    DocManNameClock clock;
};

struct CombineResult
{
    bool ok = false;
    QString targetName;      // the TIFF's file name
    qint64 newPk = 0;        // the new row of a new combination
    QStringList removedSources; // file names of the images now in the TIFF
};

// Writes the combination and brings the index in line. Nothing is deleted
// unless the TIFF was written and reads back with every page; then only the
// image documents that are pages of it are removed. A failed write keeps
// every source and the old TIFF and shows "Could not save " + target.
CombineResult CombineDocuments(DocumentIndex &index, const CombineRequest &request, const TiffWriter &writer = {});

} // namespace zqx::documents
