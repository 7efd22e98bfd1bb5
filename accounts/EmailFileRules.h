#pragma once

namespace zqx {

class DataModule;

// The rules of the account's stored e-mails (qEmailFiles): only a user with
// the delete right removes one; the others get the permission message and
// the row stays. New rows take the account's key from the master link, and
// posts are stamped by the data module's shared service.
class EmailFileRules
{
public:
    static void install(DataModule &dm);
};

} // namespace zqx
