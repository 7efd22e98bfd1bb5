#pragma once
#include "core/report/ReportOutput.h"
#include "core/report/ReportRenderer.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>

namespace zqx::test {

// A report output that writes every document it is shown to a PDF file and
// reads the file's text back, as the user would see it in the preview.
class RecordingReportOutput : public report::ReportOutput
{
public:
    RecordingReportOutput() { report::setReportOutput(this); }
    ~RecordingReportOutput() override { report::setReportOutput(nullptr); }

    bool show(report::ReportDocument &document, const report::PreviewRequest &request) override
    {
        const QString path = m_dir.filePath(QStringLiteral("print%1.pdf").arg(shown.size() + 1));
        Shown entry;
        entry.caption = request.caption;
        entry.documentName = document.setup().documentName;
        entry.orientation = document.setup().orientation;
        if (!report::writePdf(document, path))
            return false;
        // Kept for a look when asked for.
        const QString keep = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        static int kept = 0;
        if (!keep.isEmpty())
            QFile::copy(path, keep + QLatin1Char('/') + document.setup().documentName + QStringLiteral("-")
                                  + QString::number(++kept) + QStringLiteral(".pdf"));
        QPdfDocument pdf;
        if (pdf.load(path) != QPdfDocument::Error::None)
            return false;
        entry.pageCount = pdf.pageCount();
        for (int i = 0; i < pdf.pageCount(); ++i)
            entry.text += pdf.getAllText(i).text() + QLatin1Char('\n');
        entry.squeezed = entry.text.simplified();
        shown.append(entry);
        return true;
    }

    struct Shown
    {
        QString caption;
        QString documentName;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        int pageCount = 0;
        QString text;     // as the PDF reader gives it
        QString squeezed; // every run of white space one blank
    };
    QList<Shown> shown;

private:
    QTemporaryDir m_dir;
};

} // namespace zqx::test
