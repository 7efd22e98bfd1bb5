#pragma once
#include <QString>
#include <functional>

namespace zqx {

class Dataset;
class DatasetField;

// The dataset events of the classic desktop model, one handler each, fired in
// that model's order (see Dataset). A before-event handler may throw
// SilentAbort to stop the operation; any other exception also stops it and
// reaches the caller.
struct DatasetEvents
{
    using Handler = std::function<void(Dataset &)>;

    Handler beforeOpen;
    Handler afterOpen;
    Handler onNewRecord;   // the new row's key and master link are already set
    Handler beforeInsert;
    Handler afterInsert;
    Handler beforeEdit;
    Handler afterEdit;
    Handler beforePost;
    Handler afterPost;
    Handler beforeCancel;
    Handler afterCancel;
    Handler beforeDelete;
    Handler afterDelete;
    Handler beforeScroll;
    Handler afterScroll;
    Handler onCalcFields;  // sets the calculated fields of the row being read
    // The database refused to store the row (not a before-post rule that
    // aborted): told the reason before the error goes on to the caller; the
    // dataset stays in edit with the user's values.
    std::function<void(Dataset &, const QString &reason)> onPostError;
};

// Per-field events, kept by field name so they survive the dataset reopening.
struct FieldEvents
{
    // The text shown for the field (displayText true) or edited (false);
    // `text` arrives holding the field's ordinary text.
    std::function<void(DatasetField &, QString &text, bool displayText)> getText;
    // Stores text typed by the user; without it the text goes to setAsString.
    std::function<void(DatasetField &, const QString &text)> setText;
    // After the field's value changed in edit or insert.
    std::function<void(DatasetField &)> onChange;
};

} // namespace zqx
