// The stored view of the fingerprint result window: what an empty settings
// store answers, and what the window stores comes back as it was, with the
// choices it keeps only in some modes left alone otherwise.
#include "analysis/FingerprintResultOptions.h"
#include "core/Registry.h"

#include <gtest/gtest.h>

namespace {

const QString kStorage = QStringLiteral("Storage\\FPResult");

void ClearStoredView()
{
    RegistryDeleteKey(kStorage);
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("ShowHintFPR"));
    RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("ShowFPExpertHint"));
}

} // namespace

TEST(FingerprintResultOptions, DefaultsOnAnEmptyStoreAndARoundTrip)
{
    ClearStoredView();
    const TFPResultViewOptions d = TFPResultViewOptions::Load();
    EXPECT_TRUE(d.ShowCellHints);
    EXPECT_TRUE(d.ShowExpertHint);
    EXPECT_EQ(d.SamplerName, QStringLiteral("Sampler"));
    EXPECT_EQ(d.Splitter1H, 270);
    EXPECT_FALSE(d.Aggregate);
    EXPECT_TRUE(d.HideDeleted);
    EXPECT_FALSE(d.AlbumMode);
    EXPECT_TRUE(d.ShowDetails);
    EXPECT_TRUE(d.ShowAlbum);
    EXPECT_TRUE(d.AutoSize);
    const QList<TFPResultColumn> columns = TFPResultColumnLayout::Load(2, 3);
    ASSERT_EQ(columns.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(columns[i].Width, 80);
        EXPECT_TRUE(columns[i].Visible);
        EXPECT_EQ(columns[i].Pos, i);
    }

    // Each stored value flipped from its default, saved with and without the
    // aggregate choice (simple mode keeps the expert's choice).
    const struct {
        bool withAggregate;
        bool aggregateAfter;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        ClearStoredView();
        TFPResultViewOptions o;
        o.SamplerName = QStringLiteral("Gemischt");
        o.Splitter1H = 133;
        o.Aggregate = true;
        o.HideDeleted = false;
        o.AlbumMode = true;
        o.ShowDetails = false;
        o.ShowAlbum = false;
        o.Save(c.withAggregate);
        const TFPResultViewOptions back = TFPResultViewOptions::Load();
        EXPECT_EQ(back.SamplerName, o.SamplerName);
        EXPECT_EQ(back.Splitter1H, 133);
        EXPECT_EQ(back.Aggregate, c.aggregateAfter) << c.withAggregate;
        EXPECT_EQ(RegistryValueExists(kStorage, QStringLiteral("Aggregate")), c.withAggregate);
        EXPECT_FALSE(back.HideDeleted);
        EXPECT_TRUE(back.AlbumMode);
        EXPECT_FALSE(back.ShowDetails);
        EXPECT_FALSE(back.ShowAlbum);
        // The program options' switch is only read; the window never writes it.
        EXPECT_FALSE(RegistryValueExists(QStringLiteral("Settings"), QStringLiteral("ShowHintFPR")));
    }

    // The one-time flags and the switch of the program options.
    TFPResultViewOptions::SaveAutoSizeDone();
    TFPResultViewOptions::SaveExpertHintDismissed();
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ShowHintFPR"), 0);
    const TFPResultViewOptions once = TFPResultViewOptions::Load();
    EXPECT_FALSE(once.AutoSize);
    EXPECT_FALSE(once.ShowExpertHint);
    EXPECT_FALSE(once.ShowCellHints);
    // Only 1 asks for fitting the columns; any number but 0 is a switch that is on.
    RegistryWriteInteger(kStorage, QStringLiteral("AutoSize"), 2);
    RegistryWriteInteger(kStorage, QStringLiteral("HideDeleted"), 2);
    EXPECT_FALSE(TFPResultViewOptions::Load().AutoSize);
    EXPECT_TRUE(TFPResultViewOptions::Load().HideDeleted);

    // Columns: a hidden column keeps its stored width; a column whose
    // visibility is not written keeps its stored choice.
    TFPResultColumnLayout::Save(1, 0, {120, true, 2}, true, true);
    TFPResultColumnLayout::Save(1, 1, {90, false, 0}, true, true);
    TFPResultColumnLayout::Save(1, 1, {300, true, 1}, false, false);
    const QList<TFPResultColumn> layout = TFPResultColumnLayout::Load(1, 2);
    EXPECT_EQ(layout[0].Width, 120);
    EXPECT_TRUE(layout[0].Visible);
    EXPECT_EQ(layout[0].Pos, 2);
    EXPECT_EQ(layout[1].Width, 90);
    EXPECT_FALSE(layout[1].Visible);
    EXPECT_EQ(layout[1].Pos, 1);
    EXPECT_EQ(RegistryReadIntegerDefault(kStorage, QStringLiteral("CW10"), 0), 120);
    EXPECT_EQ(RegistryReadIntegerDefault(kStorage, QStringLiteral("V11"), -1), 0);
    ClearStoredView();
}
