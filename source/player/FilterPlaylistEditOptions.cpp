/*
 * Keeps the filter editor's layout in the settings store. Load starts from the struct's initial
 * values, which stay wherever nothing is stored, and Save writes the values in one batch.
 */
#include "player/FilterPlaylistEditOptions.h"

#include "core/Registry.h"

namespace {

const QString kStorage = QStringLiteral("Storage\\FilterPlaylistEditForm\\");

} // namespace

TFilterPlaylistEditOptions TFilterPlaylistEditOptions::Load()
{
    TFilterPlaylistEditOptions o;
    o.Splitter1 = RegistryReadIntegerDefault(kStorage, QStringLiteral("Splitter1"), o.Splitter1);
    // Column1 is read with -1 as the mark for a missing value. A stored 80 therefore gives
    // ColumnsStored true, though it equals the default that an absent value leaves.
    o.ColumnsStored = RegistryReadIntegerDefault(kStorage, QStringLiteral("Column1"), -1) != -1;
    o.Column1 = RegistryReadIntegerDefault(kStorage, QStringLiteral("Column1"), o.Column1);
    o.Column2 = RegistryReadIntegerDefault(kStorage, QStringLiteral("Column2"), o.Column2);
    o.ShowAsTree = RegistryReadBoolDefault(kStorage, QStringLiteral("ShowAsTree"), o.ShowAsTree);
    return o;
}

void TFilterPlaylistEditOptions::Save(bool withColumns) const
{
    TRegistryWriteBatch batch;
    RegistryWriteInteger(kStorage, QStringLiteral("Splitter1"), Splitter1);
    if (withColumns) {
        RegistryWriteInteger(kStorage, QStringLiteral("Column1"), Column1);
        RegistryWriteInteger(kStorage, QStringLiteral("Column2"), Column2);
    }
    RegistryWriteBoolean(kStorage, QStringLiteral("ShowAsTree"), ShowAsTree);
    batch.Finish();
}
