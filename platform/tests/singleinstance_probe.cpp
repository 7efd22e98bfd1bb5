#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

// Test program for the single-instance check, run as a real second process:
//   zqx_singleinstance_probe KEY RECORD
// The first instance of KEY writes "first" to RECORD, then a line "raised"
// each time a later start asks it to come forward, and runs until killed.
// A later instance writes "later" and exits 0 when the first answered, 3 when
// it did not.
namespace {

void append(const QString &file, const QByteArray &line)
{
    QFile f(file);
    if (f.open(QIODevice::Append))
        f.write(line + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    const QString record = args.at(2);
    zqx::platform::SingleInstance instance(args.at(1));
    if (!instance.tryAcquire()) {
        append(record, "later");
        return instance.activatePrimary() ? 0 : 3;
    }
    QObject::connect(&instance, &zqx::platform::SingleInstance::activationRequested,
                     [&] { append(record, "raised"); });
    append(record, "first");
    return app.exec();
}
