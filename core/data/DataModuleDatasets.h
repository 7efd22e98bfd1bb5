#pragma once

namespace zqx {

class Dataset;
class DataModule;

// One dataset of the data module: how DataModule builds it.
struct DatasetDef
{
    Dataset *DataModule::*member;
    const char *name;        // the object name, as the screens and rules know it
    const char *sql;         // empty: the caller sets its statement
    const char *table = nullptr;     // updating table; nullptr: the table of the key field
    Dataset *DataModule::*master = nullptr; // the dataset whose key it follows
    // "masterField,param,linkField", or one name for all three;
    // nullptr: PK_ID, PK_ID, FK_ID.
    const char *link = nullptr;
    const char *keyField = nullptr;  // nullptr: PK_ID
    const char *generator = nullptr; // nullptr: GEN_<table>_ID; "": keys are entered
    bool readOnly = false;
};

// The table of every dataset, masters before their details.
const DatasetDef *dataModuleDatasets(int *count);

} // namespace zqx
