// The image viewer's thumbnail strip height: the default on an empty store,
// and that each kind of viewer keeps its own height in the settings store.
#include "common/StoredOptionsTable.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "explorer/ImageViewerOptions.h"

#include <gtest/gtest.h>

using mmktest::TOptionRow;
using mmktest::TOptionStore;

namespace {

struct ImageViewerOptions : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
    void TearDown() override { FreeGlobalConnection(); }
};

} // namespace

TEST_F(ImageViewerOptions, EachViewerKeepsItsStripHeightUnderItsSuffix)
{
    using O = TImageViewerOptions;
    const QString section = QStringLiteral("Settings");
    for (const QString& suffix : {QString(), QStringLiteral("Dlg")}) {
        const std::vector<TOptionRow<O>> rows = {
            {TOptionStore::Settings, section, QStringLiteral("IVHeight") + suffix, &O::StripHeight, 150, 212},
        };
        mmktest::ExpectOptionsRoundTrip<O>(
            rows, [&] { return O::Load(suffix); }, [&](const O& o) { o.Save(suffix); });
    }
    // Saving the dialog's height left the window's own as it was.
    EXPECT_EQ(O::Load(QString()).StripHeight, 212);
    O dialog;
    dialog.StripHeight = 90;
    dialog.Save(QStringLiteral("Dlg"));
    EXPECT_EQ(O::Load(QString()).StripHeight, 212);
    EXPECT_EQ(O::Load(QStringLiteral("Dlg")).StripHeight, 90);
    mmktest::ClearStoredOption(section, QStringLiteral("IVHeight"));
    mmktest::ClearStoredOption(section, QStringLiteral("IVHeightDlg"));
}
