// The account screen's header and account block: building the fields, binding
// them to qHousehold, their fixed lists, and the rules of single fields (status
// box, review date, zip lookup, phones, salutation, entity-name drop).
#include "accounts/AccountDataRules.h"
#include "accounts/ui/AccountScreen.h"

#include "accounts/ui/AccountEmail.h"
#include "accounts/AccountScreenRules.h"
#include "accounts/ui/AccountScreenView.h"
#include "accounts/ui/MemberEmailButton.h"
#include "accounts/ui/MembersTab.h"
#include "accounts/ui/ActivityLogTab.h"
#include "accounts/ui/ClaimsTab.h"
#include "accounts/ui/CommentsTab.h"
#include "accounts/ui/AccountTasksTab.h"
#include "accounts/ui/EmailTab.h"
#include "accounts/ui/PremiumFinanceTab.h"
#include "accounts/ui/UserFieldsTab.h"
#include "accounts/ui/PolicySummaryGrid.h"
#include "core/data/DataModule.h"
#include "core/data/DataServices.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/data/DatasetObserver.h"
#include "core/app/MessageService.h"
#include "policies/PolicyHelpers.h"
#include "policies/PolicyUndelete.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "core/app/TraceLog.h"
#include "core/data/Vocabularies.h"
#include "accounting/AccountingServices.h"
#include "core/app/FeatureNotAvailable.h"
#include "policies/PolicyServices.h"
#include "core/ui/DataBinder.h"
#include "core/ui/GridSettings.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/ScreenOpener.h"
#include "shell/ui/TipOfTheDayDialog.h"
#include "shell/ui/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include "accounts/ui/AccountScreenParts.h"

namespace zqx::accounts {

using namespace screenparts;

// ---- building

void AccountScreen::buildHeader()
{
    // The header is a grid of ten captioned fields in two rows of five. Every control gets an
    // object name equal to its member's name, and each one is a child of pnlTopCommonFields, which
    // deletes it.
    pnlTopCommonFields = new QWidget(this);
    pnlTopCommonFields->setObjectName(QStringLiteral("pnlTopCommonFields"));
    auto *grid = new QGridLayout(pnlTopCommonFields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(pnlTopCommonFields);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    // Each header date shows month/day/year with a popup calendar. The 1800-01-01 floor lets old
    // stored dates display instead of being clamped to QDateEdit's default minimum.
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(pnlTopCommonFields);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setMinimumDate(QDate(1800, 1, 1));
        d->setMinimumWidth(98);
        return d;
    };
    // The shown word is the text that the rules test: connectFieldRules compares it upper-cased
    // with "ACTIVE", and statusChosen tests whether it starts with 'I' or contains "DELETE". The
    // one-letter code is kept as the item's data.
    cboAccntStatus = combo("cboAccntStatus");
    cboAccntStatus->addItem(QStringLiteral("Active"), QStringLiteral("A"));
    cboAccntStatus->addItem(QStringLiteral("Inactive"), QStringLiteral("I"));
    cboAccntStatus->addItem(QStringLiteral("Prospect"), QStringLiteral("P"));
    cboPlanName = combo("cboPlanName");
    cboLangPref = combo("cboLangPref");
    DBEdit3 = new QLineEdit(pnlTopCommonFields);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    cboProducer = combo("cboProducer");
    cboSource = combo("cboSource");
    DBEdit7 = new QLineEdit(pnlTopCommonFields);
    DBEdit7->setObjectName(QStringLiteral("DBEdit7"));
    cboReviewDate = date("cboReviewDate");
    cboLapseDate = date("cboLapseDate");
    cboSinceDate = date("cboSinceDate");

    // Each cell pairs a caption text with its field, in screen order. The loop below turns the
    // cell at [r][c] into grid column c*2 for the caption and c*2+1 for the field. For example,
    // "Review:" at [1][2] lands in row 1, columns 4 and 5.
    const struct
    {
        const char *label;
        QWidget *field;
    } rows[2][5] = {
        {{"Status:", cboAccntStatus}, {"Plan:", cboPlanName}, {"Lang.Pref.", cboLangPref}, {"Agency ID:", DBEdit3},
         {"CSR:", cboProducer}},
        {{"Source:", cboSource}, {"Mo. Pay:", DBEdit7}, {"Review:", cboReviewDate}, {"Lapse:", cboLapseDate},
         {"Since:", cboSinceDate}},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) {
            QLabel *l = caption(QLatin1String(rows[r][c].label), rows[r][c].field, pnlTopCommonFields);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(l, r, c * 2);
            grid->addWidget(rows[r][c].field, r, c * 2 + 1);
            // Only the field columns stretch, so captions keep their natural width and the spare
            // width goes to the fields.
            grid->setColumnStretch(c * 2 + 1, 1);
        }
}

void AccountScreen::buildAccountBlock()
{
    // pnlMain must already exist, because the block is created as its child. The minimum width is
    // DesignWidth - 20, which is 710 px.
    pnlAccountInfoContainer = new QWidget(pnlMain);
    pnlAccountInfoContainer->setObjectName(QStringLiteral("pnlAccountInfoContainer"));
    pnlAccountInfoContainer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pnlAccountInfoContainer->setMinimumWidth(DesignWidth - 20);
    QWidget *block = pnlAccountInfoContainer;
    // A width of 0 leaves the edit free to stretch with its row. Any positive width fixes it, as
    // with 70 px for the middle name.
    auto edit = [block](const char *name, int width = 0) {
        auto *e = new QLineEdit(block);
        e->setObjectName(QLatin1String(name));
        if (width > 0)
            e->setFixedWidth(width);
        return e;
    };
    // Builds an italic hint label drawn in the placeholder colour, placed beside a field to show
    // the expected kind of entry.
    auto example = [block](const char *text) {
        auto *l = new QLabel(QLatin1String(text), block);
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
        l->setForegroundRole(QPalette::PlaceholderText);
        return l;
    };

    edEntity = edit("edEntity");
    // Drops on the entity name reach the screen through the event filter installed at the end of
    // this method, and entityDrop handles them.
    edEntity->setAcceptDrops(true);
    lblDBAccntNo = new QLabel(block);
    lblDBAccntNo->setObjectName(QStringLiteral("lblDBAccntNo"));
    edLastName = edit("edLastName");
    edFirstName = edit("edFirstName");
    edMidName = edit("edMidName", 70);
    edTitle = edit("edTitle", 46);
    edSalutation = edit("edSalutation");
    cxBtnEdEmail = edit("cxBtnEdEmail");
    // Adds two trailing buttons to the e-mail field. Index 0 is the arrow for a blank e-mail, and
    // index 1 is the detail icon for pre-filled letters.
    for (int button : {0, 1}) {
        QAction *a = cxBtnEdEmail->addAction(style()->standardIcon(button == 1 ? QStyle::SP_FileDialogDetailedView
                                                                               : QStyle::SP_ArrowRight),
                                             QLineEdit::TrailingPosition);
        a->setToolTip(button == 1 ? QStringLiteral("Pre-filled standard letters") : QStringLiteral("Blank email."));
        connect(a, &QAction::triggered, this, [this, button] {
            // The button's index and the address shown at the moment of the click are handed to
            // the account's e-mail sender. The sender is looked up on each click rather than while
            // the screen is built.
            accountEmail()->cxBtnEdEmailPropertiesButtonClick(button, cxBtnEdEmail->text());
        });
    }
    edAddress1 = edit("edAddress1");
    edAddress2 = edit("edAddress2");
    edCity = edit("edCity");
    edState = edit("edState", 36);
    edZip = edit("edZip", 96);
    edCounty = edit("edCounty");
    // These two edits are the phone numbers' editable captions. bindFields ties dbedt1 to
    // PHONECAPTION_MAIN and dbedtPHONECAPTION_MAIN to PHONECAPTION_OTHER. Right alignment puts
    // each caption against the number that follows it.
    dbedt1 = edit("dbedt1", 92);
    dbedtPHONECAPTION_MAIN = edit("dbedtPHONECAPTION_MAIN", 92);
    for (QLineEdit *captionEdit : {dbedt1, dbedtPHONECAPTION_MAIN})
        captionEdit->setAlignment(Qt::AlignRight);
    edPhone = edit("edPhone", 112);
    edOtherPhone = edit("edOtherPhone", 112);
    cboAccountType = new QComboBox(block);
    cboAccountType->setObjectName(QStringLiteral("cboAccountType"));
    // The account-type choices are a fixed list of eight, and the box is bound to ENTITYTYPE.
    for (const char *type : {"Personal Lines", "Sole Proprietor", "Partnership", "Corporation", "Joint Venture", "LLC",
                             "S-Corporation", "Trust"})
        cboAccountType->addItem(QLatin1String(type));
    auto check = [block](const char *name, const char *text) {
        auto *c = new QCheckBox(QLatin1String(text), block);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    ckNonProfit = check("ckNonProfit", "Non Profit");
    RzCheckBox3 = check("RzCheckBox3", "Mailing List");
    RzCheckBox2 = check("RzCheckBox2", "Renter");
    RzCheckBox1 = check("RzCheckBox1", "Data Verified");
    // Set up like the header dates, with the same format and 1800 floor, but 104 px wide and
    // placed in the account block.
    cboDataVerifiedDate = new QDateEdit(block);
    cboDataVerifiedDate->setObjectName(QStringLiteral("cboDataVerifiedDate"));
    cboDataVerifiedDate->setCalendarPopup(true);
    cboDataVerifiedDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    cboDataVerifiedDate->setMinimumDate(QDate(1800, 1, 1));
    cboDataVerifiedDate->setMinimumWidth(104);

    // The fields, labels beside them.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    fields->setVerticalSpacing(2);
    // Builds one horizontal row. The widget at index stretchAt gets stretch 1. With -1, no widget
    // stretches and a trailing stretch packs them to the left. For example, the zip row passes 2,
    // so edCounty takes the spare width.
    auto row = [](std::initializer_list<QWidget *> widgets, int stretchAt = -1) {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        int i = 0;
        for (QWidget *w : widgets)
            h->addWidget(w, i++ == stretchAt ? 1 : 0);
        if (stretchAt < 0)
            h->addStretch(1);
        return h;
    };
    // Builds a right-aligned caption for column 0, so every caption sits flush against its field
    // in column 1.
    auto right = [block](const char *text, QWidget *buddy) {
        QLabel *l = caption(QLatin1String(text), buddy, block);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // r is the current grid row. Each row's layout is added with r++, so the caption added just
    // before it shares that row. Rows without a caption, such as the second address line, leave
    // column 0 empty.
    int r = 0;
    fields->addWidget(right("Entity Name", edEntity), r, 0);
    // The "Account #:" caption has no buddy because the number beside it is a label, not an input.
    fields->addLayout(row({edEntity, caption(QStringLiteral("Account #:"), nullptr, block), lblDBAccntNo}, 0), r++, 1);
    fields->addWidget(right("Last Name", edLastName), r, 0);
    fields->addLayout(row({edLastName, caption(QStringLiteral("First"), edFirstName, block), edFirstName}, 0), r++, 1);
    fields->addWidget(right("Middle", edMidName), r, 0);
    fields->addLayout(row({edMidName, caption(QStringLiteral("Title"), edTitle, block), edTitle}, -1), r++, 1);
    fields->addWidget(right("Salutation", edSalutation), r, 0);
    fields->addLayout(row({edSalutation, example("(i.e. Dear Ann & Lee)")}, 0), r++, 1);
    fields->addWidget(right("e-mail address", cxBtnEdEmail), r, 0);
    fields->addWidget(cxBtnEdEmail, r++, 1);
    fields->addWidget(right("Address", edAddress1), r, 0);
    fields->addLayout(row({edAddress1, example("(i.e. Street)")}, 0), r++, 1);
    fields->addLayout(row({edAddress2, example("(i.e. PO Box)")}, 0), r++, 1);
    fields->addWidget(right("City", edCity), r, 0);
    fields->addLayout(row({edCity, caption(QStringLiteral("State"), edState, block), edState}, 0), r++, 1);
    fields->addWidget(right("Zip/Postal code", edZip), r, 0);
    fields->addLayout(row({edZip, caption(QStringLiteral("County"), edCounty, block), edCounty}, 2), r++, 1);
    // On the phone row, the editable caption of the main number stands in column 0 in place of a
    // fixed caption.
    fields->addWidget(dbedt1, r, 0);
    fields->addLayout(row({edPhone, dbedtPHONECAPTION_MAIN, edOtherPhone}, -1), r++, 1);
    fields->addWidget(right("Account Type", cboAccountType), r, 0);
    fields->addLayout(row({cboAccountType, ckNonProfit, RzCheckBox2}, -1), r++, 1);
    fields->addLayout(row({RzCheckBox3, RzCheckBox1, cboDataVerifiedDate}, -1), r++, 1);
    fields->setColumnStretch(1, 1);
    // The rows spread as the block grows (the splitter, a zoom).
    for (int i = 0; i < r; ++i)
        fields->setRowStretch(i, 1);

    // The policy counters, the birthdays and the calendar.
    grpPolicyCount = new QGroupBox(QStringLiteral(" Policy Count "), block);
    // In the count grid, row 0 holds the line headings, rows 1 to 3 hold one status each (the
    // first three entries of kCountStatuses), and column 0 holds each status's letter in that
    // status's colour.
    grpPolicyCount->setObjectName(QStringLiteral("grpPolicyCount"));
    auto *counts = new QGridLayout(grpPolicyCount);
    counts->setContentsMargins(4, 2, 4, 2);
    counts->setHorizontalSpacing(2);
    counts->setVerticalSpacing(0);
    QFont small = font();
    small.setPointSize(8);
    for (int s = 0; s < 3; ++s) {
        auto *status = new QLabel(QString(QLatin1Char(kCountStatuses[s])), grpPolicyCount);
        status->setFont(small);
        QPalette p = status->palette();
        p.setColor(QPalette::WindowText, statusColour(kCountStatuses[s]));
        status->setPalette(p);
        counts->addWidget(status, s + 1, 0);
    }
    int col = 1;
    // Each count line fills one column from column 1 on. Its labels are named after the column "S"
    // + stem + status letter. The AUTO line instead uses "lblA" + status letter and carries a
    // vehicle-count tooltip. m_countLabels receives the labels line by line, three statuses per
    // line.
    for (const CountLine &line : kCountLines) {
        auto *heading = new QLabel(QLatin1String(line.heading), grpPolicyCount);
        heading->setFont(small);
        heading->setAlignment(Qt::AlignCenter);
        counts->addWidget(heading, 0, col);
        for (int s = 0; s < 3; ++s) {
            const char status = kCountStatuses[s];
            const QString column = QStringLiteral("S") + QLatin1String(line.stem) + QLatin1Char(status);
            auto *label = new QLabel(grpPolicyCount);
            label->setObjectName(qstrcmp(line.stem, "AUTO") == 0 ? QStringLiteral("lblA") + QLatin1Char(status)
                                                                 : QStringLiteral("lbl") + column);
            // The column name rides on the label as the zqxColumn property, so the label's source
            // column can be read from the label itself.
            label->setProperty("zqxColumn", column);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(small);
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, statusColour(status));
            label->setPalette(p);
            if (qstrcmp(line.stem, "AUTO") == 0)
                label->setToolTip(QStringLiteral("Vehicle count (not policies)"));
            counts->addWidget(label, s + 1, col);
            m_countLabels << label;
        }
        ++col;
    }
    lblTotalActive = new QLabel(block);
    lblTotalActive->setObjectName(QStringLiteral("lblTotalActive"));

    lblBirthdays = new QLabel(QStringLiteral(" Birthdays: "), block);
    lblBirthdays->setObjectName(QStringLiteral("lblBirthdays"));
    // The caption starts hidden, and the read-only memo below it is held to 32 px in height with
    // no frame.
    lblBirthdays->hide();
    mmoCurrentBirthdays = new QPlainTextEdit(block);
    mmoCurrentBirthdays->setObjectName(QStringLiteral("mmoCurrentBirthdays"));
    mmoCurrentBirthdays->setReadOnly(true);
    mmoCurrentBirthdays->setFixedHeight(32);
    mmoCurrentBirthdays->setFont(small);
    mmoCurrentBirthdays->setFrameShape(QFrame::NoFrame);
    mmoCurrentBirthdays->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The calendar is a fixed 168×104 px widget in a 7-point font. Its navigation bar is hidden,
    // so it stays on its starting month.
    Calendar1 = new QCalendarWidget(block);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setToolTip(QStringLiteral("Referebce only"));
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    Calendar1->setGridVisible(false);
    QFont tiny = font();
    tiny.setPointSize(7);
    Calendar1->setFont(tiny);
    Calendar1->setFixedSize(168, 104);
    lblMonName = new QLabel(block);
    lblMonName->setObjectName(QStringLiteral("lblMonName"));
    lblMonName->setAlignment(Qt::AlignCenter);
    // The month heading is set once, at build time, from the system date rather than from today().
    // It is always in English, whatever the locale.
    lblMonName->setText(QLocale(QLocale::English).standaloneMonthName(QDate::currentDate().month()));

    auto *side = new QVBoxLayout;
    side->setSpacing(2);
    side->addWidget(grpPolicyCount);
    side->addWidget(lblTotalActive);
    auto *lower = new QHBoxLayout;
    auto *birthdays = new QVBoxLayout;
    birthdays->addWidget(lblBirthdays);
    birthdays->addWidget(mmoCurrentBirthdays);
    birthdays->addStretch(1);
    lower->addLayout(birthdays, 1);
    auto *calendar = new QVBoxLayout;
    calendar->setSpacing(0);
    calendar->addWidget(lblMonName);
    calendar->addWidget(Calendar1);
    calendar->addStretch(1);
    lower->addLayout(calendar);
    side->addLayout(lower, 1);

    // The fields take all the spare width (stretch 1), while the counts, birthdays and calendar
    // column keeps its natural width (stretch 0).
    auto *blockLayout = new QHBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->addLayout(fields, 1);
    blockLayout->addLayout(side, 0);
    // The screen's eventFilter sees the block's own events, as well as those of the edits
    // registered below.
    block->installEventFilter(this);

    // These edits, plus the phones and the entity name after them, send their events to the
    // screen's eventFilter before the edit handles them.
    for (QLineEdit *e : {edSalutation, edAddress1, edAddress2, edCity, edCounty, edLastName, cxBtnEdEmail})
        e->installEventFilter(this);
    for (QLineEdit *e : {edPhone, edOtherPhone, edEntity})
        e->installEventFilter(this);
}

void AccountScreen::bindFields()
{
    // m_binder must be created before this runs. Each control is tied to the qHousehold column
    // named beside it.
    DataBinder &b = *m_binder;
    b.bind(cboAccntStatus, QStringLiteral("STATUS"));
    b.bind(cboPlanName, QStringLiteral("COMPPLAN"));
    b.bind(cboLangPref, QStringLiteral("HH_LANGUAGE"));
    b.bind(DBEdit3, QStringLiteral("AGENCYID"));
    b.bind(cboProducer, QStringLiteral("PRODUCER"));
    b.bind(cboSource, QStringLiteral("SOURCE"));
    b.bind(DBEdit7, QStringLiteral("PREMATIC"));
    b.bind(cboReviewDate, QStringLiteral("DATELAST"));
    b.bind(cboLapseDate, QStringLiteral("INACTIVE_DATE"));
    b.bind(cboSinceDate, QStringLiteral("CUSTSINCE"));
    b.bind(edEntity, QStringLiteral("ENTITYNAME"));
    b.bind(edLastName, QStringLiteral("LASTNAME"));
    b.bind(edFirstName, QStringLiteral("FIRSTNAME"));
    b.bind(edMidName, QStringLiteral("MIDDLENAME"));
    b.bind(edTitle, QStringLiteral("TITLE"));
    b.bind(edSalutation, QStringLiteral("SALUTATION"));
    b.bind(cxBtnEdEmail, QStringLiteral("HH_EMAIL"));
    b.bind(edAddress1, QStringLiteral("ADDRESS1"));
    b.bind(edAddress2, QStringLiteral("ADDRESS2"));
    b.bind(edCity, QStringLiteral("CITY"));
    b.bind(edState, QStringLiteral("STATE"));
    b.bind(edZip, QStringLiteral("ZIP"));
    b.bind(edCounty, QStringLiteral("COUNTY"));
    b.bind(dbedt1, QStringLiteral("PHONECAPTION_MAIN"));
    b.bind(dbedtPHONECAPTION_MAIN, QStringLiteral("PHONECAPTION_OTHER"));
    b.bind(edPhone, QStringLiteral("PHONE"));
    b.bind(edOtherPhone, QStringLiteral("OTHERPHONE"));
    b.bind(cboAccountType, QStringLiteral("ENTITYTYPE"));
    b.bind(ckNonProfit, QStringLiteral("NONPROFIT"));
    b.bind(RzCheckBox3, QStringLiteral("MAILING_LIST"));
    b.bind(RzCheckBox2, QStringLiteral("RENTER"));
    b.bind(RzCheckBox1, QStringLiteral("DATAVERIFIED"));
    b.bind(cboDataVerifiedDate, QStringLiteral("DATAVERIFIEDDATE"));
    // A failure while the binder writes a value is reported in an error message box instead of
    // leaving the binder.
    b.setErrorHandler([](const std::exception &e) { ZQXShowMessage(QString::fromUtf8(e.what()), mtError); });
}

void AccountScreen::connectFieldRules()
{
    // Whenever the shown status text becomes "Active" in any case, the session's entry status is
    // recorded as "A". statusChosen relies on that value to decide whether to warn about active
    // policies.
    connect(cboAccntStatus, &QComboBox::currentTextChanged, this, [](const QString &text) {
        if (text.toUpper() == QLatin1String("ACTIVE"))
            Session.AccountStatusOnEntry = QStringLiteral("A");
    });
    // Queued behind the binder's own handler of the same signal, which
    // writes the chosen status first.
    connect(cboAccntStatus, &QComboBox::activated, this, &AccountScreen::statusChosen);
    // Fires only on a choice made by the user, not on a change made by code or by moving to
    // another record.
    connect(cboProducer, &QComboBox::activated, this, [] { Session.AccountProducerChanged = true; });
    // The review date's colours are repainted on each date change, whether it comes from the user
    // or from a record change.
    connect(cboReviewDate, &QDateEdit::dateChanged, this, [this] { paintReviewDate(); });
    connect(RzCheckBox1, &QCheckBox::clicked, this, &AccountScreen::dataVerifiedClicked);
    connect(edZip, &QLineEdit::editingFinished, this, &AccountScreen::zipLeft);
    // Upper case as typed.
    connect(edState, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Text that is already upper case is left alone, so the cursor is not reset for nothing.
        // setText does not emit textEdited, so the rewrite cannot trigger itself again.
        if (text == text.toUpper())
            return;
        // setText moves the cursor to the end, so it is saved and restored. For example, typing
        // "n" after "N" gives "Nn", which becomes "NN", and the cursor stays at 2.
        const int cursor = edState->cursorPosition();
        edState->setText(text.toUpper());
        edState->setCursorPosition(cursor);
    });
    // Keys and clicks in a QDateEdit go to its inner line edit, so the filter is installed there.
    // If findChild finds no inner edit, that date is skipped.
    for (QDateEdit *d : {cboReviewDate, cboLapseDate, cboSinceDate, cboDataVerifiedDate})
        if (QLineEdit *inner = d->findChild<QLineEdit *>())
            inner->installEventFilter(this);
}

void AccountScreen::fillFixedLists()
{
    // The lists come from the vocabulary and producer tables on the data module's IBCConnection1
    // connection. Only the sources are sorted, case-insensitively.
    const QString conn = m_dm.IBCConnection1;
    cboPlanName->addItems(VocabularyItems(conn, QStringLiteral("PlanName")));
    QStringList sources = VocabularyItems(conn, QStringLiteral("Sources"));
    sources.sort(Qt::CaseInsensitive);
    cboSource->addItems(sources);
    cboLangPref->addItems(VocabularyItems(conn, QStringLiteral("Languages")));
    for (const auto &[id, name] : ProducerItems(conn))
        cboProducer->addItem(id.toUpper() + QStringLiteral("  ") + name, id);
    // The combos were empty when the binder first showed the record, so the refresh shows the
    // current account's values in the newly filled lists.
    m_binder->refresh();
}

void AccountScreen::ApplyDropDownLists()
{
    // Replaces three lists with the shared drop-down vocabulary lists. The producer list is left
    // as fillFixedLists filled it.
    const DropDownVocabularyLists &lists = dropDownVocabularyLists();
    const auto replace = [](QComboBox *combo, QStringList items, bool sorted) {
        if (sorted)
            items.sort(Qt::CaseInsensitive);
        // The blocker suppresses the change signals that clearing and refilling would emit, so
        // neither the binder nor the field rules react to the temporary empty box.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(items);
    };
    replace(cboSource, lists.list(QStringLiteral("Sources")), true);
    replace(cboLangPref, lists.list(QStringLiteral("slLanguages")), false);
    replace(cboPlanName, lists.list(QStringLiteral("PlanName")), false);
    // The refresh shows the current record's values again in the refilled lists.
    m_binder->refresh();
}


// ---- field rules

void AccountScreen::setAccountField(const QString &field, const QVariant &value)
{
    // Opens an edit on qHousehold unless one is already open (Edit or Insert). The change is only
    // written to the field; posting is left to the caller or to a later post. A null value clears
    // the field, as dataVerifiedClicked does on an uncheck.
    Dataset &account = *m_dm.qHousehold;
    if (account.state() != Dataset::State::Edit && account.state() != Dataset::State::Insert)
        account.edit();
    if (value.isNull())
        account.field(field).clear();
    else
        account.field(field).setValue(value);
}

// Runs on a user's choice, after the binder has written it. Undeleting and posting come first, and
// a failure there is shown but does not stop the status colours and the inactive warning in the
// second try block.
void AccountScreen::statusChosen()
{
    try {
        const QString chosen = cboAccntStatus->currentText();
        // Policies are undeleted, in every table from UndeletablePolicyTables, only when a main
        // window exists, the account query's SQL has no "<>", and the chosen status does not
        // contain "DELETE".
        if (mainWindow() && !m_dm.qHousehold->sql().contains(QLatin1String("<>"))
            && !chosen.toUpper().contains(QLatin1String("DELETE"))) {
            // Every policy table, the financial and inland-marine ones too.
            for (const QString &table : UndeletablePolicyTables())
                mainWindow()->UndeletePolicies(table);
        }
        Dataset &account = *m_dm.qHousehold;
        if (account.state() == Dataset::State::Edit || account.state() == Dataset::State::Insert)
            account.post();
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    try {
        // The status box takes alarm colours when SetAccountStatusColor returns true. This happens
        // only while DM is set.
        if (DM)
            showStatusAlarm(SetAccountStatusColor());
        // The warning is given only for a change to a status starting with 'I' when the session
        // recorded "A" as the account's status on entry. For example, going from Active to
        // Inactive warns.
        if (cboAccntStatus->currentText().startsWith(QLatin1Char('I'))
            && Session.AccountStatusOnEntry == QLatin1String("A"))
            WarnIfActivePolicies();
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void AccountScreen::reviewDoubleClicked()
{
    // A pending edit is posted first, so the new review date, NextReviewDate of the screen's
    // clock, is written into a fresh edit that stays pending. The yellow colour is applied even
    // when this step fails.
    Dataset &account = *m_dm.qHousehold;
    try {
        if (account.state() == Dataset::State::Edit || account.state() == Dataset::State::Insert)
            account.post();
        setAccountField(QStringLiteral("DATELAST"), NextReviewDate(today()));
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    setColours(cboReviewDate, Qt::yellow, Qt::black);
}

void AccountScreen::setToday(const QString &field)
{
    try {
        // Writes the screen's clock date, not the system date, so a test can fix it. The edit is
        // left unposted.
        setAccountField(field, today());
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

// Checking the box stamps today's date only when the account has no verified date yet, so an
// existing date is kept. Unchecking clears the date. The state is read from the dataset field, not
// from the date control.
void AccountScreen::dataVerifiedClicked(bool checked)
{
    try {
        Dataset &account = *m_dm.qHousehold;
        const bool dateEmpty = account.field(QStringLiteral("DATAVERIFIEDDATE")).isNull();
        if (checked && dateEmpty)
            setAccountField(QStringLiteral("DATAVERIFIEDDATE"), today());
        else if (!checked)
            setAccountField(QStringLiteral("DATAVERIFIEDDATE"), QVariant());
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void AccountScreen::salutationDoubleClicked()
{
    try {
        // Uses the first name as shown in its box, so an unposted change counts. For example,
        // "Ann" gives "Dear Ann".
        setAccountField(QStringLiteral("SALUTATION"), QStringLiteral("Dear ") + edFirstName->text());
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

// Runs when the zip field loses focus or Return is pressed. Nothing happens without an open
// account row or when the zip normalises to empty. A typed zip that differs from its normal form
// is rewritten in that form.
void AccountScreen::zipLeft()
{
    try {
        Dataset &account = *m_dm.qHousehold;
        if (!account.isActive() || account.isEmpty())
            return;
        // The binder has written what was typed; the box itself may show the
        // zip's display form by now.
        const QString typed = account.field(QStringLiteral("ZIP")).asString();
        const QString zip = NormalizedZip(typed);
        if (zip.isEmpty())
            return;
        if (typed != zip)
            setAccountField(QStringLiteral("ZIP"), zip);
        // A zip that is no zip is said so, and kept for correcting.
        edZip->setToolTip(QString());
        // An invalid zip clears the status panel, raises a warning dialog and stays in the field.
        // The city and state are left untouched.
        if (!IsValidZip(zip)) {
            setStatus5(QString());
            ZQXTaskDlg(InvalidZipText(zip), mtWarning, tcbOk, QString(), QStringLiteral("Zip/Postal code"));
            return;
        }
        if (const std::optional<ZipPlace> place = LookUpZip(m_dm.IBCConnection1, zip)) {
            // A found zip overwrites the state and city, even when the user had already typed
            // them.
            setAccountField(QStringLiteral("STATE"), place->state);
            setAccountField(QStringLiteral("CITY"), place->city);
            setStatus5(QString());
        } else {
            // Said where the user looks, without a dialog each time: a new
            // agency's zip list may still be empty.
            setStatus5(UnknownZipText(zip));
            edZip->setToolTip(UnknownZipText(zip));
        }
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void AccountScreen::phoneEntered()
{
    // Entering a phone only opens an edit, and only on a writable, open, non-empty account that is
    // in Browse. An edit that is already pending is left as it is.
    Dataset &account = *m_dm.qHousehold;
    if (account.isReadOnly() || !account.isActive() || account.isEmpty())
        return;
    try {
        if (account.state() == Dataset::State::Browse)
            account.edit();
    } catch (const std::exception &) {
        // Refused (a rule aborted the edit): the field stays as shown.
    }
}

void AccountScreen::updateLongTextHint(QLineEdit *edit)
{
    const QString text = edit->text();
    // The full text becomes the tooltip when its drawn width exceeds the content width less 6 px.
    // For example, with a 100 px content width, text 95 px wide gets a tooltip because 95 > 94.
    const bool tooWide = edit->fontMetrics().horizontalAdvance(text) > edit->contentsRect().width() - 6;
    edit->setToolTip(tooWide ? text : QString());
}

bool AccountScreen::entityDrop(QEvent *event)
{
    // Both branches return true, so the edit never handles drags itself. Callers must pass only
    // drag-enter, drag-move or drop events, because every other type is treated as a drop.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // The cast is valid for DragEnter too, because QDragEnterEvent derives from
        // QDragMoveEvent.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData()->hasText())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    auto *drop = static_cast<QDropEvent *>(event);
    if (!drop->mimeData()->hasText()) {
        drop->ignore();
        return true;
    }
    try {
        // A text drop replaces the whole entity name and is posted at once. If setting or posting
        // throws, the program beeps and the drop is left unaccepted.
        setAccountField(QStringLiteral("ENTITYNAME"), drop->mimeData()->text());
        m_dm.qHousehold->post();
        drop->acceptProposedAction();
    } catch (const std::exception &) {
        QApplication::beep();
    }
    return true;
}


} // namespace zqx::accounts
