/*
 * Edits one family member's details in a grid of line edits, an editable relationship combo and
 * seven MemberDateEdit fields. setDetails fills the form and details() reads it back. Each date
 * field is checked against today() by MemberEditRules::CheckDate when it is left, and accept()
 * checks all seven again in order, staying open at the first one refused. Phone fields hold the
 * DeFormatPhone form while focused and the GetProperPhoneFormat form once left.
 */
#include "accounts/ui/MemberEditorDialog.h"

#include "accounts/ui/MemberDateEdit.h"
#include "core/app/MessageService.h"
#include "core/app/Utils.h"
#include "core/data/Vocabularies.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx::accounts {

// QPointer becomes null on its own once the dialog it points to is destroyed.
QPointer<MemberEditorDialog> dlgFamilyMembers;

MemberEditorDialog::MemberEditorDialog(QWidget *parent)
    : QDialog(parent)
    , today([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("dlgFamilyMembers"));
    setWindowTitle(QStringLiteral("Member Details"));

    auto line = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto dateField = [this](const char *name) {
        auto *d = new MemberDateEdit(this);
        d->setObjectName(QLatin1String(name));
        return d;
    };
    edFirstName = line("edFirstName");
    edLastName = line("edLastName");
    dtcboDOB = dateField("dtcboDOB");
    edSSN = line("edSSN");
    dtcboRewrite = dateField("dtcboRewrite");
    edPoints = line("edPoints");
    edDrLicense = line("edDrLicense");
    cboRelation = new QComboBox(this);
    cboRelation->setObjectName(QStringLiteral("cboRelation"));
    cboRelation->setEditable(true);
    edPager = line("edPager");
    edFax = line("edFax");
    edCellPhone = line("edCellPhone");
    edWorkExtension = line("edWorkExtension");
    edWorkPhone = line("edWorkPhone");
    edOccupation = line("edOccupation");
    dtcboFirstLic = dateField("dtcboFirstLic");
    mmoNotes = new QPlainTextEdit(this);
    mmoNotes->setObjectName(QStringLiteral("mmoNotes"));
    mmoNotes->setTabChangesFocus(true);
    dtcboAccdnt1 = dateField("dtcboAccdnt1");
    edAccd1Type = line("edAccd1Type");
    dtcboAccdnt2 = dateField("dtcboAccdnt2");
    edAccd2Type = line("edAccd2Type");
    dtcboCite1 = dateField("dtcboCite1");
    edCite1Type = line("edCite1Type");
    dtcboCite2 = dateField("dtcboCite2");
    edCite2Type = line("edCite2Type");
    edEmail = line("edEmail");
    ckDeceased = new QCheckBox(QStringLiteral("Deceased"), this);
    ckDeceased->setObjectName(QStringLiteral("ckDeceased"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // The caption goes in grid column column*2 and the field in column*2+1, so column 1 puts the
    // label in grid column 2 and the field in 3. Notes, with span 3, covers grid columns 1 to 3.
    auto put = [this, grid](int row, int column, const char *caption, QWidget *field, int span = 1) {
        auto *label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, row, column * 2, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, row, column * 2 + 1, 1, span);
    };
    put(0, 0, "First Name", edFirstName);
    put(0, 1, "Last Name", edLastName);
    put(1, 0, "DOB", dtcboDOB);
    put(1, 1, "Relationship", cboRelation);
    put(2, 0, "SSN", edSSN);
    put(2, 1, "Dr. License", edDrLicense);
    put(3, 0, "First Licensed", dtcboFirstLic);
    put(3, 1, "Points", edPoints);
    put(4, 0, "Rewrite Date", dtcboRewrite);
    put(4, 1, "Occupation", edOccupation);
    put(5, 0, "Cell Phone", edCellPhone);
    put(5, 1, "eMail", edEmail);
    put(6, 0, "Work Phone", edWorkPhone);
    put(6, 1, "Ext", edWorkExtension);
    put(7, 0, "Pager", edPager);
    put(7, 1, "Fax", edFax);
    put(8, 0, "Accdnt.1 Date", dtcboAccdnt1);
    put(8, 1, "Accdnt 1 Type", edAccd1Type);
    put(9, 0, "Accdnt 2 Date", dtcboAccdnt2);
    put(9, 1, "Accdnt 2 Type", edAccd2Type);
    put(10, 0, "Cite 1 Date", dtcboCite1);
    put(10, 1, "Cite 1 Type", edCite1Type);
    put(11, 0, "Cite 2 Date", dtcboCite2);
    put(11, 1, "Cite 2 Type", edCite2Type);
    put(12, 0, "Notes", mmoNotes, 3);
    grid->addWidget(ckDeceased, 13, 1);
    // Only the two field columns stretch; caption columns keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    mmoNotes->setMinimumHeight(60);

    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &MemberEditorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MemberEditorDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The lambda captures each field so that its check knows which kind of date it is.
    for (MemberDateEdit *field : dateFields())
        connect(field, &MemberDateEdit::left, this, [this, field] { checkDateField(field); });
    for (QLineEdit *phone : phoneFields())
        phone->installEventFilter(this);

    // A vocabulary failure is reported, and the combo stays empty but editable, so a relationship
    // can still be typed.
    try {
        cboRelation->addItems(dropDownVocabularyLists().list(QStringLiteral("MemberTypes")));
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), QStringLiteral("Initialization Error:"));
    }
    // Starts with no relationship chosen rather than the first list entry.
    cboRelation->setCurrentIndex(-1);
    resize(560, sizeHint().height());
}

MemberEditorDialog::~MemberEditorDialog() = default;

// The order matters: accept() checks the fields in this order and stops at the first one refused.
QList<MemberDateEdit *> MemberEditorDialog::dateFields() const
{
    return {dtcboDOB, dtcboRewrite, dtcboFirstLic, dtcboAccdnt1, dtcboAccdnt2, dtcboCite1, dtcboCite2};
}

QList<QLineEdit *> MemberEditorDialog::phoneFields() const
{
    return {edWorkPhone, edCellPhone, edFax, edPager};
}

MemberEditRules::DateKind MemberEditorDialog::kindOf(const MemberDateEdit *field) const
{
    if (field == dtcboDOB)
        return MemberEditRules::DateKind::BirthDate;
    if (field == dtcboFirstLic)
        return MemberEditRules::DateKind::FirstLicensed;
    if (field == dtcboRewrite)
        return MemberEditRules::DateKind::Rewrite;
    // Any other field counts as an accident or citation date, which covers the remaining four.
    return MemberEditRules::DateKind::AccidentOrCitation;
}

bool MemberEditorDialog::checkDateField(MemberDateEdit *field)
{
    // A message box taking the focus leaves the field again; one check at a time.
    if (m_checking)
        return true;
    m_checking = true;
    const auto check = MemberEditRules::CheckDate(kindOf(field), field->text(), today());
    // An accepted valid date is rewritten in the full-year format. Any invalid date clears the
    // field whether or not it was accepted, so an accepted empty field stays empty, while a
    // refused valid date keeps the text as typed.
    if (check.accepted && check.date.isValid())
        field->setDate(check.date);
    else if (!check.date.isValid())
        field->clear();
    if (!check.message.isEmpty())
        ZQXTaskDlg(check.message, mtError, tcbOk, QString(), MemberEditRules::DateErrorTitle());
    // A refused field takes the focus back so the user corrects it before moving on.
    if (!check.accepted)
        field->setFocus();
    m_checking = false;
    return check.accepted;
}

void MemberEditorDialog::accept()
{
    // Return in a date field ends the dialog before the field is left.
    for (MemberDateEdit *field : dateFields())
        if (!checkDateField(field))
            return;
    // Reached only when every date field is accepted; a refused field has already shown its
    // message and taken the focus.
    QDialog::accept();
}

bool MemberEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // qobject_cast yields null for anything but a line edit, so only the four phone fields are
    // reformatted, and the event is never consumed.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && phoneFields().contains(edit)) {
        if (event->type() == QEvent::FocusIn)
            edit->setText(DeFormatPhone(edit->text()));
        else if (event->type() == QEvent::FocusOut)
            edit->setText(GetProperPhoneFormat(edit->text()));
    }
    return QDialog::eventFilter(watched, event);
}

// Dates come from MemberDateEdit::date(), which is invalid for an empty or unreadable field; the
// text fields are returned untrimmed.
MemberDetails MemberEditorDialog::details() const
{
    MemberDetails d;
    d.firstName = edFirstName->text();
    d.lastName = edLastName->text();
    d.relationship = cboRelation->currentText();
    d.points = edPoints->text();
    d.workExtension = edWorkExtension->text();
    d.occupation = edOccupation->text();
    d.notes = mmoNotes->toPlainText();
    d.accident1Type = edAccd1Type->text();
    d.accident2Type = edAccd2Type->text();
    d.citation1Type = edCite1Type->text();
    d.citation2Type = edCite2Type->text();
    d.ssn = edSSN->text();
    d.drLicense = edDrLicense->text();
    d.cellPhone = edCellPhone->text();
    d.fax = edFax->text();
    d.pager = edPager->text();
    d.workPhone = edWorkPhone->text();
    d.email = edEmail->text();
    d.deceased = ckDeceased->isChecked();
    d.dob = dtcboDOB->date();
    d.rewrite = dtcboRewrite->date();
    d.firstLicensed = dtcboFirstLic->date();
    d.accident1 = dtcboAccdnt1->date();
    d.accident2 = dtcboAccdnt2->date();
    d.citation1 = dtcboCite1->date();
    d.citation2 = dtcboCite2->date();
    return d;
}

void MemberEditorDialog::setDetails(const MemberDetails &d)
{
    edFirstName->setText(d.firstName);
    edLastName->setText(d.lastName);
    // On an editable combo this sets the edit text even when the relationship is not in the list.
    cboRelation->setCurrentText(d.relationship);
    edPoints->setText(d.points);
    edWorkExtension->setText(d.workExtension);
    edOccupation->setText(d.occupation);
    mmoNotes->setPlainText(d.notes);
    edAccd1Type->setText(d.accident1Type);
    edAccd2Type->setText(d.accident2Type);
    edCite1Type->setText(d.citation1Type);
    edCite2Type->setText(d.citation2Type);
    edSSN->setText(d.ssn);
    edDrLicense->setText(d.drLicense);
    edCellPhone->setText(d.cellPhone);
    edFax->setText(d.fax);
    edPager->setText(d.pager);
    edWorkPhone->setText(d.workPhone);
    edEmail->setText(d.email);
    ckDeceased->setChecked(d.deceased);
    // Only the dates that are set; the others stay as they are.
    const std::pair<MemberDateEdit *, QDate> dates[] = {
        {dtcboDOB, d.dob},           {dtcboRewrite, d.rewrite}, {dtcboFirstLic, d.firstLicensed},
        {dtcboAccdnt1, d.accident1}, {dtcboAccdnt2, d.accident2}, {dtcboCite1, d.citation1},
        {dtcboCite2, d.citation2}};
    // On a new dialog, dates that are not set therefore leave their fields empty.
    for (const auto &[field, date] : dates)
        if (date.isValid())
            field->setDate(date);
}

} // namespace zqx::accounts
