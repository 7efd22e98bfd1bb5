/*
 * Builds the lookup dialog's widgets around a read-only Dataset and its DatasetModel, and turns
 * the search controls into re-reads of that dataset. A change of the search field or of the search
 * text calls search. search asks ListLookupSql for a statement built from the current statement,
 * the chosen field and the known and text columns, reopens the dataset with it, then locates the
 * typed value. A click on a column title goes the same way through sortByTitle. reopen saves the
 * last known column lists in m_fields and m_textFields, so statements can still be built after a
 * failed open has left the query without fields.
 */
#include "core/ui/ListLookupDialog.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/data/ListLookupSql.h"
#include "core/app/MessageService.h"
#include "core/ui/FormHelpers.h"

#include <QComboBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx {

// Default-constructed, so it is null until the shared instance is created; as a QPointer it
// becomes null again when that dialog is destroyed.
QPointer<ListLookupDialog> dlgListLookup;

namespace {
// The typographic apostrophe the stored names carry in place of a plain one.
constexpr QChar kApostrophe(0x2019);
} // namespace

ListLookupDialog::ListLookupDialog(const QString &connectionName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgListLookup"));
    setWindowTitle(QStringLiteral("List Lookup"));
    resize(640, 480);

    // The dataset and the model are children of the dialog and are destroyed with it; the dataset
    // is read-only, matching the grid's NoEditTriggers.
    qListLookup = new Dataset(connectionName, this);
    qListLookup->setObjectName(QStringLiteral("qListLookup"));
    qListLookup->setReadOnly(true);
    dsListLookup = new DatasetModel(*qListLookup, this);
    dsListLookup->setObjectName(QStringLiteral("dsListLookup"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    Info = new QLabel(QStringLiteral("1. Field to search."), this);
    Info->setObjectName(QStringLiteral("Info"));
    Label1 = new QLabel(QStringLiteral("2. Type the value to find."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Comments = new QLabel(this);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    lblBottom = new QLabel(this);
    lblBottom->setObjectName(QStringLiteral("lblBottom"));
    lblBottom->setWordWrap(true);

    cboSearchFields = new QComboBox(this);
    cboSearchFields->setObjectName(QStringLiteral("cboSearchFields"));
    cboSearchFields->setEditable(false);
    cboSearchFields->setMinimumContentsLength(16);
    cboSearchFields->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    edSearchValue = new QLineEdit(this);
    edSearchValue->setObjectName(QStringLiteral("edSearchValue"));
    // The dialog filters this edit's key presses (see eventFilter) to replace the plain apostrophe
    // and to send Up and Down to the grid.
    edSearchValue->installEventFilter(this);
    Info->setBuddy(cboSearchFields);
    Label1->setBuddy(edSearchValue);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(dsListLookup);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    // Each row is the font height plus 6 pixels: a 13-pixel font gives 19-pixel rows.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The model follows the grid's selection; after Accepted the caller reads the chosen row as
    // the current row of qListLookup.
    dsListLookup->followSelection(DBGrid1->selectionModel());

    btnOK = new QPushButton(QStringLiteral("&Ok"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto *finder = new QGridLayout;
    finder->addWidget(Info, 0, 0);
    finder->addWidget(Label1, 0, 1);
    finder->addWidget(cboSearchFields, 1, 0);
    finder->addWidget(edSearchValue, 1, 1);
    finder->setColumnStretch(1, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(finder, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblBottom, 1);
    buttons->addWidget(btnOK);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Comments);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    setTabOrder(cboSearchFields, edSearchValue);
    setTabOrder(edSearchValue, DBGrid1);
    setTabOrder(DBGrid1, btnOK);
    setTabOrder(btnOK, Button1);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    // Both a new search field and each change of the text run a whole search, a re-read of the
    // rows followed by a locate, not a locate alone.
    connect(cboSearchFields, &QComboBox::currentIndexChanged, this, [this] { search(); });
    connect(edSearchValue, &QLineEdit::textChanged, this, [this] { search(); });
    // A double click acts as OK only while the button is enabled and visible, so a caller that
    // hides or disables OK also stops double clicks from closing the dialog.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (btnOK->isEnabled() && btnOK->isVisible())
            btnOK->click();
    });
    // headerClicked maps the clicked section to a dataset field through the model before sorting.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListLookupDialog::headerClicked);
}

ListLookupDialog::~ListLookupDialog()
{
    // Detaches the model before the dialog's children are destroyed, so the grid never refers to a
    // model that has already been deleted.
    DBGrid1->setModel(nullptr);
}

void ListLookupDialog::rebuildColumns()
{
    // Per the header, an empty column list shows every field; columns() then returns their names
    // in column order, and each column gets its readable title.
    dsListLookup->setColumns({});
    const QStringList columns = dsListLookup->columns();
    for (int i = 0; i < columns.size(); ++i)
        dsListLookup->setHeaderData(i, Qt::Horizontal, ReadableCaption(columns.at(i)));
    DBGrid1->resizeColumnsToContents();
}

QString ListLookupDialog::ReadableCaption(const QString &fieldName)
{
    // Names whose words the splitting rules below cannot find. The lookup uses the trimmed
    // upper-case name, so "csz" and " Csz " also give "City, State, Zip".
    static const QHash<QString, QString> known = {
        {QStringLiteral("LASTNAME"), QStringLiteral("Last Name")},
        {QStringLiteral("FIRSTNAME"), QStringLiteral("First Name")},
        {QStringLiteral("MIDDLENAME"), QStringLiteral("Middle Name")},
        {QStringLiteral("ENTITYNAME"), QStringLiteral("Entity Name")},
        {QStringLiteral("CSZ"), QStringLiteral("City, State, Zip")},
        {QStringLiteral("WEBADDRESS"), QStringLiteral("Web Address")},
        {QStringLiteral("MAINPHONE"), QStringLiteral("Main Phone")},
        {QStringLiteral("MAINFAX"), QStringLiteral("Main Fax")},
        {QStringLiteral("PK_ID"), QStringLiteral("Key")},
        {QStringLiteral("ZIP"), QStringLiteral("Zip")},
    };
    const QString upper = fieldName.trimmed().toUpper();
    if (const auto it = known.constFind(upper); it != known.cend())
        return it.value();
    // Names in mixed case were written for people already.
    if (fieldName != upper)
        return fieldName;
    QStringList words;
    // Runs of underscores produce no empty parts: "MAIL__FROM_" gives the parts MAIL and FROM.
    for (const QString &part : upper.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
        // A trailing number stands apart: ADDRESS2 reads "Address 2".
        qsizetype digits = part.size();
        // digits ends as the length of the part without its trailing digits: for "ADDRESS12" it is
        // 7, which gives the word "Address" and then "12".
        while (digits > 0 && part.at(digits - 1).isDigit())
            --digits;
        QString word = part.left(digits).toLower();
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
        // A part made only of digits leaves word empty, so only the number is added: "PHONE_2"
        // gives "Phone 2".
        if (!word.isEmpty())
            words << word;
        if (digits < part.size())
            words << part.mid(digits);
    }
    // Falls back to the name itself when no part was found, as for "___".
    return words.isEmpty() ? fieldName : words.join(QLatin1Char(' '));
}

void ListLookupDialog::fillSearchFields(bool skipKey, const QString &selected)
{
    // Blocks the combo's signals, so clearing and refilling it do not start a search for each
    // change of the current index.
    const QSignalBlocker block(cboSearchFields);
    cboSearchFields->clear();
    QStringList names = qListLookup->fieldNames();
    // Only the first field is dropped, whatever its name, since it is taken to be the key.
    if (skipKey && !names.isEmpty())
        names.removeFirst();
    cboSearchFields->addItems(names);
    const int index = cboSearchFields->findText(selected, Qt::MatchFixedString);
    // The match ignores case. When `selected` is not among the names, the first name is chosen;
    // with no names, nothing is chosen.
    cboSearchFields->setCurrentIndex(index >= 0 ? index : (names.isEmpty() ? -1 : 0));
}

QStringList ListLookupDialog::knownFields() const
{
    // A closed query, or one whose statement failed, has no fields, so the lists that reopen saved
    // are used instead.
    return qListLookup->fieldCount() > 0 ? qListLookup->fieldNames() : m_fields;
}

QStringList ListLookupDialog::textFields() const
{
    if (qListLookup->fieldCount() == 0)
        return m_textFields;
    QStringList names;
    for (int i = 0; i < qListLookup->fieldCount(); ++i) {
        const auto kind = qListLookup->field(i).kind();
        // Only string and memo fields count as text. ListLookupSql receives this list along with
        // the known fields.
        if (kind == DatasetField::Kind::String || kind == DatasetField::Kind::Memo)
            names << qListLookup->field(i).name();
    }
    return names;
}

void ListLookupDialog::reopen(const QString &sql)
{
    // Remember the columns: a failed statement leaves the query without fields.
    if (qListLookup->fieldCount() > 0) {
        m_fields = knownFields();
        m_textFields = textFields();
    }
    // Controls are detached while the query closes and reopens, and attached again on both the
    // success path and the failure path.
    qListLookup->disableControls();
    try {
        qListLookup->close();
        qListLookup->setSql(sql);
        qListLookup->open();
    } catch (const std::exception &e) {
        // After a failed statement the query stays closed, with no rows and no fields, and the
        // error is shown. The dataset keeps the statement that failed.
        qListLookup->close();
        qListLookup->enableControls();
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, {}, QStringLiteral("Error preparing search."));
        return;
    }
    qListLookup->enableControls();
}

void ListLookupDialog::gotoSearchValue()
{
    const QString value = edSearchValue->text().trimmed();
    const QString field = cboSearchFields->currentText();
    // Nothing is located for empty text, for a closed query or for a field the query lacks.
    // Otherwise the first row starting with the text is found, ignoring case, so "sm" finds
    // "Smith".
    if (!value.isEmpty() && qListLookup->isActive() && qListLookup->findField(field))
        qListLookup->locate(field, value, Dataset::LocateOptions(Dataset::CaseInsensitive | Dataset::PartialKey));
}

void ListLookupDialog::search()
{
    // showEvent runs the first search once the controls are visible.
    if (!cboSearchFields->isVisible())
        return;
    if (qListLookup->sql().trimmed().isEmpty())
        return;
    // The new statement is built on the one now in the query, which after an earlier search or
    // sort is that reordered statement.
    reopen(ListLookupSql::searchStatement(qListLookup->sql(), cboSearchFields->currentText(), knownFields(),
                                          textFields()));
    gotoSearchValue();
    edSearchValue->setFocus();
}

void ListLookupDialog::sortByTitle(const QString &title)
{
    // Reorders through the same reopen as a search, but does not move to any row afterwards.
    reopen(ListLookupSql::sortStatement(qListLookup->sql(), title, knownFields(), textFields()));
}

void ListLookupDialog::headerClicked(int section)
{
    const int index = dsListLookup->fieldIndex(section);
    // A negative index, meaning the model maps the section to no field, or an index past the
    // query's fields, is ignored.
    if (index >= 0 && index < qListLookup->fieldCount())
        sortByTitle(qListLookup->field(index).name());
}

void ListLookupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // from minimised; only the program's own show centres the dialog and runs the search.
    if (event->spontaneous())
        return;
    CenterFormOnMainForm(this);
    search();
    edSearchValue->setFocus();
}

bool ListLookupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edSearchValue && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == QStringLiteral("'")) {
            edSearchValue->insert(QString(kApostrophe));
            // Returning true swallows the original key press, so only the typographic apostrophe
            // reaches the text.
            return true;
        }
        // Up and Down move the query's current row instead of the text cursor. Focus moves to the
        // grid, so further arrow keys act on the grid itself.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            if (qListLookup->isActive()) {
                if (key->key() == Qt::Key_Up)
                    qListLookup->prior();
                else
                    qListLookup->next();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zqx
