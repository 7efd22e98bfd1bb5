#pragma once
#include <QWidget>

// The forms program's splash window, shown while it starts.
namespace zqx::forms {

class FormsSplash : public QWidget
{
    Q_OBJECT
public:
    explicit FormsSplash(QWidget *parent = nullptr);
};

} // namespace zqx::forms
