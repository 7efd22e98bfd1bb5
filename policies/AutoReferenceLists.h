#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace zqx {

class DataModule;
class Dataset;

// The two agency-wide lists behind the vehicles of the auto screen: the makes
// and models (MODELS) of the Make and Model drop-downs and their editor, and
// the coverage profiles (AUTODEFAULTS), named sets of limits applied to a
// vehicle in one step. The windows call these; they never touch a widget.
class AutoReferenceLists
{
public:
    explicit AutoReferenceLists(DataModule &dm);

    // ---- Make and Model drop-downs
    // The Make drop-down closed on `make` (typed or picked): the vehicle row
    // goes into edit (a vehicle is inserted when the policy has none), takes
    // the make and loses its model.
    void makeChosen(const QString &make);
    // Entering the Model drop-down: its list follows the make typed there.
    void modelsFor(const QString &makeText);

    // ---- the makes-and-models editor (qMakeModel4Editing)
    // Opens the list; false (after the message) when it cannot be read.
    bool openMakeModelList();
    // Moves to the first row whose make starts with `make` (any case).
    bool locateMake(const QString &make);
    // Moves to the first row whose make and model start with the two texts.
    bool locateMakeModel(const QString &make, const QString &model);
    // Posts a pending edit (a refusal is told and the editor still closes),
    // then re-reads the drop-downs' lists.
    void closeMakeModelList();

    // ---- coverage profiles
    // Profile column -> vehicle column.
    static const QList<QPair<QString, QString>> &profileColumns();
    // The statement of the profile pick list (NAME only shown).
    static QString profileLookupSql();
    // Copies the profile's limits (by profile column name) into the current
    // vehicle, making the auto policy and the vehicle first when the account
    // has none. The vehicle row is left in edit for the next post.
    void applyCoverageProfile(const QVariantMap &profile);
    // Whether the user may edit the profiles; tells the user when not.
    static bool mayEditCoverageProfiles();
    // The profiles ordered by name (any case), open for the list editor.
    std::unique_ptr<Dataset> openCoverageProfiles();
    // After the editor closes: posts a pending edit, writes the audit row,
    // closes the list.
    void finishCoverageProfiles(Dataset &profiles);

private:
    void editOrInsertVehicle();

    DataModule &m_dm;
};

} // namespace zqx
