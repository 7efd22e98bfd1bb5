#pragma once

namespace zqx {

class TDM;
class TMainForm;

// The carrier tools of the Admin menu: the master carrier list, the broker
// list and the global carrier change.
namespace shell {

void mnuEditCarrierList1Click(TDM &dm, TMainForm &form);
void Brokers1Click(TDM &dm, TMainForm &form);
void GlobalCarrierChange1Click(TDM &dm, TMainForm &form);

// Connects the menu items to the handlers above.
void wireCarrierTools(TDM &dm, TMainForm &form);

} // namespace shell
} // namespace zqx
