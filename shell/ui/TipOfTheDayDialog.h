#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>
#include <QVariant>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace zqx::shell {

// The tip of the day: one line of "TOTD.TXT" in the program folder, with
// "Next Tip" and "Prior Tip" and the "Show tips at startup" switch. It
// continues after the tip shown last time ("LastTip") and, however it is
// closed, records the tip, the day and the switch in "Run-Time Options".
class TipOfTheDayDialog : public QDialog
{
    Q_OBJECT
public:
    // Reads "LastTip" and the tip file of the program folder.
    explicit TipOfTheDayDialog(QWidget *parent = nullptr);

    // The tips of a file, one per line (numbered from 0). A missing or
    // unreadable file gives the single line MissingTipsText, a file without
    // any tip the single line DamagedTipsText. Blank lines at the end do not
    // count as tips.
    static QStringList LoadTips(const QString &filePath);
    static const QString MissingTipsText;
    static const QString DamagedTipsText;

    // The tip to start with after `lastTip` (the stored "LastTip"): the next
    // one, 0 when the value is missing or not a whole number, and 0 again
    // when that is not one of `tipCount` tips.
    static int FirstTipIndex(const QVariant &lastTip, int tipCount);

    QStringList tips() const { return m_tips; }
    int tipIndex() const { return m_index; }
    // Wrap around: after the last tip comes the first, before the first the last.
    void NextTip();
    void PriorTip();

    // The day recorded as "LastShown"; today unless set (tests).
    void setToday(const QDate &day) { m_today = day; }

    // How "LastShown" is written: the short date the account screen's daily
    // check reads back ("M/d/yyyy").
    static QString LastShownText(const QDate &day);

    static constexpr char TipFileName[] = "TOTD.TXT";

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showTip();
    void SaveTipState();

    QStringList m_tips;
    int m_index = 0;
    QDate m_today;
    bool m_saved = false;
    QPlainTextEdit *m_tipBox = nullptr;
    QLabel *m_number = nullptr;
    QCheckBox *m_showTips = nullptr;
};

// Shows the tip of the day modally, centred on the main window; the dialog
// is gone when this returns.
void ShowTipOfTheDay(QWidget *parent);

} // namespace zqx::shell
