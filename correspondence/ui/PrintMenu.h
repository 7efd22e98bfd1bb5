#pragma once
#include "correspondence/LetterMenu.h"

#include <functional>

class QMenu;
class QWidget;

namespace zqx::correspondence::ui {

// The File menu's "&Print" submenu with its 27 letter, memo and label items
// (each named as its item, with its submenu); a click calls `run` with the item.
QMenu *createPrintMenu(QWidget *parent, std::function<void(const PrintMenuItem &item)> run);

} // namespace zqx::correspondence::ui
