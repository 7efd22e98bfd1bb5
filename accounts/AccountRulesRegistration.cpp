// Compiled into every target that links the account rules (an interface
// source of the library), so the registration runs whenever the rules are
// present, whatever the linker keeps of the static library.
#include "accounts/AccountDataRules.h"

namespace {
[[maybe_unused]] const bool registered = (zqx::DataModule::registerRuleInstaller(&zqx::AccountDataRules::install, 10), true);
}
