#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace zqx::correspondence::ui {

// "Label Picker": the sheet type of this workstation (5160 or 5161).
class LabelPickerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LabelPickerDialog(QWidget *parent = nullptr);
    QRadioButton *sheet5160() const { return m_5160; }
    QRadioButton *sheet5161() const { return m_5161; }
    void accept() override;

private:
    void showPicture();
    QRadioButton *m_5160;
    QRadioButton *m_5161;
    QLabel *m_img5160;
    QLabel *m_img5161;
};

// "Label Traversal": print down the columns or across the rows.
class LabelTraversalDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LabelTraversalDialog(QWidget *parent = nullptr);
    QPushButton *vertical() const { return m_vertical; }
    QPushButton *horizontal() const { return m_horizontal; }

private:
    QPushButton *m_vertical;
    QPushButton *m_horizontal;
};

} // namespace zqx::correspondence::ui
