#pragma once
#include "forms/XfdlForm.h"

#include <QDialog>
#include <QList>

#include <memory>

class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;

// The form editor: one blank or saved insurance form, one tab page per form
// page (the tab headers hidden; "<< Previous" and "Next >>" move between
// pages), each item placed where it stands on paper.
namespace zqx::forms {

class FormsDataModule;

class FormEditorWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FormEditorWindow(const XfdlForm &form, QWidget *parent = nullptr);

    // What the dashboard passes when it opens a form.
    struct OpenRequest
    {
        QString filePath;       // the form file, found inside the forms folder
        QString openFormName;   // the form list's FORMNAME
        XfdlLayoutOptions layout;
        // When given: the insured of the new form is looked up in the
        // account's saved forms and the source shown in the status bar.
        FormsDataModule *dataModule = nullptr;
        // Read the print scale from the settings before the pages are built
        // (tests set layout.printScale themselves).
        bool readPrintScale = true;
    };

    // Builds the editor for the file, or shows why it cannot (the missing
    // file, or the error met while building) and gives null.
    static std::unique_ptr<FormEditorWindow> create(const OpenRequest &request, QWidget *parent = nullptr);
    // Builds the editor and shows it modally until the user closes it.
    static void OpenXfdlForm(const OpenRequest &request, QWidget *parent = nullptr);

    const XfdlForm &form() const { return m_form; }
    QString documentName() const { return m_documentName; }
    bool Landscape = false;
    bool FormModified = false;

    void ShowFirstPage();
    void UpdatePageNavigation();

    QTabWidget *pgcDoc = nullptr;
    QStatusBar *StatusBar = nullptr;
    QList<QLabel *> panels; // the status bar's five panels
    QPushButton *lblPrior = nullptr;
    QPushButton *lblNext = nullptr;

private:
    QWidget *buildPage(const FormPage &page);
    void showPage(int index);

    XfdlForm m_form;
    QString m_documentName;
};

} // namespace zqx::forms
