#pragma once
#include "forms/EditorFills.h"
#include "forms/XfdlForm.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QCheckBox;
class QPagedPaintDevice;
class QPainter;
class QLabel;
class QMenu;
class QPlainTextEdit;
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
        // The saved form shown (its stored values, no prefill); 0 for a
        // blank form.
        qint64 savedFormId = 0;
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

    // Field access by name: the first field of that name in page and
    // control order; a name no field has changes nothing.
    void UpdateFieldByName(const QString &name, const QString &value);
    // A text field's trimmed text; `value` stays as given when there is none.
    void GetMemoFieldValue(const QString &name, QString &value) const;
    // As GetMemoFieldValue, and "Y" or "N" for a check box.
    void GetFieldValueByName(const QString &name, QString &value) const;
    void UpdateFieldPositionByName(const QString &name, int dx, int dy);
    // Every text field yellow when a double click fills it, else the field colour.
    void UpdateFieldColor();
    QWidget *fieldByName(const QString &name) const;

    // The modified mark in the status bar.
    void SetFormModified(bool modified);
    // Writes the form as a new saved form; true when it was written.
    bool SaveForm();

    // The field activation of a click or entry: check boxes mark the form
    // modified, text fields take the active or the yellow colour.
    void CopyFieldName(QWidget *field);
    void MemoFieldExit(QPlainTextEdit *field);
    // Ctrl+C, Ctrl+X and Ctrl+V on the field typed in; true when handled.
    bool MemoKeyDown(QPlainTextEdit *field, int key, Qt::KeyboardModifiers modifiers);
    // The context menu's commands act on the field it was opened on.
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    QString clipboardTarget() const { return m_clipboardTarget; }
    QMenu *mnuFormPopup = nullptr;
    void popupOpenedOn(QPlainTextEdit *field);

    QPushButton *btnExit = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnPrint = nullptr;   // Tag 1: the preview
    QPushButton *btnPDF = nullptr;     // Tag 2: the PDF export
    QPushButton *btnDocMan = nullptr;  // Tag 4: the document-manager copy
    QPushButton *btnScale = nullptr;
    QPushButton *btnHelp = nullptr;

    // Output: 1 preview, 2 PDF export, 3 e-mail, 4 document-manager copy.
    enum OutputKindValue { OutputPreview = 1, OutputPdf = 2, OutputMail = 3, OutputDocMan = 4 };
    int OutputKind = 0;
    bool PrintingDone = false;
    double EmfScaleFactor = 1.0;      // the print scale chosen in "Scale"
    double EmfMicroScaleFactor = 0.0; // inches added to each printed page
    void btnPrintClick(int kind);
    void ProduceOutput(int kind);
    // Draws every page of the form, one paper page each, into the file.
    bool ExportPdf(const QString &path);
    void btnScaleClick();
    void btnHelpClick();
    void ReadPrintScaleSettings();
    // Where an export goes; a test may answer in the user's place. Empty
    // for a cancelled choice.
    std::function<QString(const QString &folder, const QString &fileName)> chooseExportPath;
    // After a printed preview: the activity-log question, the row and the
    // audit row.
    void afterPrintedPreview();

    // Fills: the insured picker of commercial and work-compensation
    // policies, the insured's name and address, the insurer table from its
    // letters, and the double click on a field.
    void SelectInsured();
    void UpdateInsdNameAddr();
    void ApplyInsurerLetters();
    void LenderDblClick(QWidget *field);

    QTabWidget *pgcDoc = nullptr;
    QStatusBar *StatusBar = nullptr;
    QList<QLabel *> panels; // the status bar's five panels
    QPushButton *lblPrior = nullptr;
    QPushButton *lblNext = nullptr;

    // Text of the status panel naming where the data comes from.
    static QString policySourceText(const QString &policyTable);
    // The command-line diagnostic of Ctrl + double click on the top panel.
    static QString commandLineText(const QStringList &arguments);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFills(const QList<FieldFill> &fills);
    bool hasField(const QString &name) const;
    QString fieldText(const QString &name) const;
    void fillProducerContact();
    void fillProducerEmail();
    void fillHolder(const HolderTargets &targets, const QString &suffix);
    void fillOtherLine(OtherLine line);
    void fillInsuredContact(const QString &suffix);
    void paintPages(QPainter &painter, QPagedPaintDevice &device);
    void shiftGenderFields(int dx);
    QWidget *buildPage(const FormPage &page);
    QWidget *buildTextField(const FormItem &item, QWidget *canvas);
    QWidget *buildCheckBox(const FormItem &item, QWidget *canvas);
    void showPage(int index);
    bool askToSave();
    void afterClosing();
    QList<QWidget *> fieldsInOrder() const;

    XfdlForm m_form;
    QString m_documentName;
    FormsDataModule *m_dm = nullptr;
    QString m_filePath;
    QString m_openFormName;
    QString m_formNumber;
    QString m_policyTable;
    bool m_closing = false;
    bool m_shown = false;
    bool m_cautionShown = false;
    bool m_closed = false;
    QString m_clipboardTarget;
};

} // namespace zqx::forms
