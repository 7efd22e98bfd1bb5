/*
 * Applies a database file's header settings by attaching once with a parameter buffer that carries
 * a page-cache size and the forced-writes flag, then detaching at once; the attach itself stores
 * them in the file. enter asks for the large cache with asynchronous writes, leave for the default
 * cache with forced writes. On failure the status vector's messages are joined into error.
 */
#include "BulkLoadMode.h"

#include <QByteArray>

#include <ibase.h>

namespace zqx::tools {

namespace {

constexpr int kLoadPageBuffers = 16384; // 256 MiB of 16 KiB pages

bool attachWith(const QString &path, int pageBuffers, bool forcedWrites, QString *error)
{
    const QByteArray file = path.toUtf8();
    // The user name comes from ZQX_DB_USER when set, else SYSDBA, and goes in with a one-byte
    // length before it.
    const QByteArray user = qEnvironmentVariable("ZQX_DB_USER", QStringLiteral("SYSDBA")).toUtf8();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    // The cache size follows as a four-byte little-endian integer after its length byte 4; for
    // example 16384 (0x4000) becomes the bytes 00 40 00 00.
    dpb.append(char(isc_dpb_set_page_buffers)).append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(char((pageBuffers >> (8 * i)) & 0xFF));
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(forcedWrites ? 1 : 0));

    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_attach_database(status, 0, file.constData(), &db, short(dpb.size()), dpb.constData());
    // An error shows as status[0] == 1 with a nonzero code in status[1].
    if (status[0] == 1 && status[1] != 0) {
        if (error) {
            char buffer[512];
            const ISC_STATUS *cursor = status;
            error->clear();
            // fb_interpret yields one message per call and moves the cursor along the vector until
            // it is used up.
            while (fb_interpret(buffer, sizeof buffer, &cursor))
                *error += QString::fromUtf8(buffer) + QLatin1Char(' ');
        }
        return false;
    }
    // The settings are already written by the attach, so success only needs the detach.
    ISC_STATUS_ARRAY detachStatus{};
    isc_detach_database(detachStatus, &db);
    return true;
}

} // namespace

bool BulkLoadMode::enter(const QString &path, QString *error)
{
    return attachWith(path, kLoadPageBuffers, false, error);
}

bool BulkLoadMode::leave(const QString &path, QString *error)
{
    return attachWith(path, 0, true, error); // 0: the engine's default cache
}

} // namespace zqx::tools
