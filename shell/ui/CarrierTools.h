#pragma once

namespace zqx {

class DataModule;
class MainWindow;

// The carrier tools of the Admin menu: the master carrier list, the broker
// list and the global carrier change.
namespace shell {

void mnuEditCarrierList1Click(DataModule &dm, MainWindow &form);
void Brokers1Click(DataModule &dm, MainWindow &form);
void GlobalCarrierChange1Click(DataModule &dm, MainWindow &form);
// "Carrieer Name Correction (Global)": the right, the backup question, the tool.
void CarrieerNameCorrectionGlobal1Click(DataModule &dm, MainWindow &form);

// Connects the menu items to the handlers above.
void wireCarrierTools(DataModule &dm, MainWindow &form);

} // namespace shell
} // namespace zqx
