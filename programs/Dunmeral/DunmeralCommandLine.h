#pragma once
#include <QStringList>

class QTextStream;

namespace zqx {

// The set-up tool without a window, for installers and scripts:
//
//   Dunmeral --embedded PATH [--schema FILE] [--set-only]
//   Dunmeral --server HOST [--port N] --path PATH [--schema FILE] [--set-only]
//
// creates the database there (or with --set-only only points this user's
// "Data Connection" settings at it). Returns the exit code: 0 on success,
// 1 with the reason written to `err`.
class DunmeralCommandLine
{
public:
    // `arguments` without the program's name.
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

} // namespace zqx
