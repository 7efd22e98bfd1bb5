/*
 * Builds the user-defined fields tab: five line edits and five check boxes in a grid, bound
 * through a DataBinder to the household dataset's SUSERDEFINED and BUSERDEFINED columns. Each
 * edit, check box and caption label is appended in order to its list, so edit(i), checkBox(i) and
 * caption(i) reach them by index 0 to 4. An exception raised while a bound control writes is shown
 * as an error message carrying its text.
 */
#include "accounts/ui/UserFieldsTab.h"

#include "core/data/DataModule.h"
#include "core/app/MessageService.h"
#include "core/ui/DataBinder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace zqx::accounts {

UserFieldsTab::UserFieldsTab(DataModule &dm, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UserFieldsTab"));
    m_binder = new DataBinder(*dm.qHousehold, this);
    m_binder->setErrorHandler([](const std::exception &e) { ZQXShowMessage(QString::fromUtf8(e.what()), mtError); });

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Makes the right-aligned "n." label in front of each field, giving the 1. to 10. numbering.
    auto number = [this](int n) {
        auto *l = new QLabel(QStringLiteral("%1.").arg(n), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // Texts left, check boxes right: 1. to 5. and 6. to 10.
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(QStringLiteral("User Defined Text %1").arg(i + 1), this);
        label->setObjectName(QStringLiteral("lblUserDefined%1").arg(i));
        auto *edit = new QLineEdit(this);
        // Edit names count from i + 1 while the label, check box and bound field names use i, so
        // row 0 pairs edUser1 with SUSERDEFINED0.
        edit->setObjectName(QStringLiteral("edUser%1").arg(i + 1));
        label->setBuddy(edit);
        m_binder->bind(edit, QStringLiteral("SUSERDEFINED%1").arg(i));
        grid->addWidget(number(i + 1), i, 0);
        grid->addWidget(label, i, 1);
        grid->addWidget(edit, i, 2);
        m_captions << label;
        m_edits << edit;

        auto *check = new QCheckBox(QStringLiteral("User Defined Check %1").arg(i + 1), this);
        check->setObjectName(QStringLiteral("ckUserDefined%1").arg(i));
        m_binder->bind(check, QStringLiteral("BUSERDEFINED%1").arg(i));
        // The check boxes share the row in columns 4 and 5, numbered i + 6, so row 0 holds items
        // 1. and 6.
        grid->addWidget(number(i + 6), i, 4);
        grid->addWidget(check, i, 5);
        m_checks << check;
    }
    // Column 3 is an empty gap of at least 16 pixels; the texts get 3 parts of spare width to the
    // check boxes' 2, and row 5, below the last field, takes spare height so the fields stay at
    // the top.
    grid->setColumnStretch(2, 3);
    grid->setColumnMinimumWidth(3, 16);
    grid->setColumnStretch(5, 2);
    grid->setRowStretch(5, 1);
}

} // namespace zqx::accounts
