#pragma once
#include <QDate>
#include <QString>

class QPrinter;
class QWidget;

namespace zqx {

// The accounting windows print through these two functions only, so the
// shared page layer can take their place in one spot.

// Lays the rich-text report out on the printer's pages (letter, landscape,
// as the printer is set up) with the footer "Page n of N" and "Printed"
// plus the day as m/d/yyyy. Returns the number of pages printed.
int PrintReport(QPrinter &printer, const QString &html, const QDate &printed);

// Shows the report in the print preview first; printing and PDF from there.
void PreviewReport(QWidget *parent, const QString &title, const QString &html);

} // namespace zqx
