// Compiled into every target that links the policy rules (an interface
// source of the library), so the registration runs whenever the rules are
// present, whatever the linker keeps of the static library.
#include "policies/PolicyDataRules.h"

namespace {
[[maybe_unused]] const bool registered =
    (zqx::DataModule::registerRuleInstaller(&zqx::PolicyDataRules::install, 20), true);
}
