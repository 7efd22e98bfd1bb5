#pragma once
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

namespace zqx {

// A framed group of radio buttons addressed by position, the way dialogs
// choose one of a few items: items, the chosen index (-1 for none), and a
// signal when the user clicks one.
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(const QString &title = {}, QWidget *parent = nullptr);

    void addItem(const QString &text);
    void clear();
    QStringList items() const;
    int count() const;
    int itemIndex() const;
    void setItemIndex(int index);
    QString itemText(int index) const;

Q_SIGNALS:
    void itemClicked(int index);

private:
    QButtonGroup *m_group;
    QVBoxLayout *m_layout;
};

} // namespace zqx
