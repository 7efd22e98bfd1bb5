#pragma once
// What the files of the account screen share: the policy counters, the
// bottom tabs, the status colours and small widget helpers. Internal to the
// account screen; not for other windows.
#include "core/app/Registry.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace zqx::accounts::screenparts {


inline const QString Options = QString::fromLatin1(RunTimeOptions);

// The counters of the "Policy Count" group: heading, the account columns'
// stem ("S" + stem + status) and the auto labels' own names.
struct CountLine
{
    const char *heading;
    const char *stem;
};
inline constexpr CountLine kCountLines[] = {
    {"Auto", "AUTO"}, {"Fire", "FIRE"}, {"Life", "LIFE"}, {"Boat", "BOAT"},   {"EQ", "QUAKE"}, {"Com", "COM"},
    {"WC", "WORK"},   {"Fld", "FLOOD"}, {"Hlth", "HEALTH"}, {"Surp", "SURP"}, {"Umb", "UMB"},  {"Fin", "FIN"},
};
inline constexpr char kCountStatuses[] = {'A', 'P', 'I'};

// The colours of the three statuses, shared with the policy summary.
inline QColor statusColour(char status)
{
    switch (status) {
    case 'A':
        return QColor(Qt::darkBlue);
    case 'P':
        return QColor(Qt::red);
    default:
        return QColor(Qt::black);
    }
}

// The bottom tabs in page order: object name, caption, the panel that the
// top tab set can move, and the feature its panel stands for.
struct BottomTab
{
    const char *sheet;
    const char *caption;
    const char *panel;
    const char *feature;
};
inline constexpr BottomTab kBottomTabs[] = {
    {"TabSheet1", "Policy &Summary", "", ""},
    {"TabSheet2", "&Members", "pnlMembers", "The members tab"},
    {"TabSheet3", "&Comments", "pnlComments", "The comments tab"},
    {"TabSheet4", "Claim &History", "pnlClaims", "The claim history tab"},
    {"TabSheet5", "&User Fields", "pnlUserFields", "The user fields tab"},
    {"TabSheet6", "Pe&nding", "pnlPending", "The task tab"},
    {"TabSheet8", "Activity &Log", "pnlActivityLog", "The activity log tab"},
    {"TabSheet7", "Prem. Finance", "pnlPremFinance", "The premium finance tab"},
    {"TabSheet9", "Email", "pnlEmail", "The e-mail tab"},
};

inline constexpr const char *kTopTabs[] = {"Clear", "Members", "Comments", "Claim History", "User Fields",
                                    "Pending", "Activity Log", "Prem. Finance", "Email"};

inline const QChar TypographicApostrophe(0x2019);

inline std::optional<int> runTimeInteger(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, Options, name, value);
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || !ok)
        return std::nullopt;
    return number;
}

inline void setColours(QWidget *w, const QColor &base, const QColor &text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::ButtonText, text);
    w->setPalette(p);
}

inline QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}


} // namespace zqx::accounts::screenparts
