// The column order of text exports: the exporter's default order on an empty
// store, and that the order the column dialog stores comes back as it was.
#include "common/StoredOptionsTable.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "media/ListExport.h"
#include "media/TextExportOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct TextExportOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(TextExportOptions, ColumnOrderIsKeptInTheLibraryWithTheExporterDefault)
{
    using O = TTextExportOptions;
    const std::vector<TOptionRow<O>> rows = {
        {TOptionStore::Library, QStringLiteral("Settings"), "TextExportOrder", &O::ColumnOrder,
         TTextExporter::GetDefaultColumnOrder(), QStringLiteral("TrackName,Genre,Artist")},
    };
    mmktest::ExpectOptionsRoundTrip<O>(rows, [] { return O::Load(); }, [](const O& o) { o.Save(); });
    mmktest::ClearStoredOptions(rows);
}
