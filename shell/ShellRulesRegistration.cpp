// Compiled into every target that links the shell rules (an interface source
// of the library), so the carrier list's field rules are on every data module.
#include "core/data/DataModule.h"
#include "shell/CarrierRules.h"

namespace {
[[maybe_unused]] const bool registered = (zqx::DataModule::registerRuleInstaller(&zqx::carriers::InstallCarrierFieldRules, 20), true);
}
