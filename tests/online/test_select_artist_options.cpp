// The stored choices of "MusicBrainz-Interpret zuordnen": the rename switch
// in the library's settings and the list's columns in the settings store.
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "online/SelectMusicBrainzArtistOptions.h"

#include <gtest/gtest.h>

TEST(SelectMusicBrainzArtistOptions, DefaultsAndRoundTrip)
{
    ASSERT_TRUE(OpenConnection());
    const QString layout = QStringLiteral("Storage/SelectMBArtist");
    auto clear = [&layout] {
        GlobalConnection->Execute(QStringLiteral("delete from registry where regkey = 'SETTINGS' and regname = 'RENAMEARTISTTOMB'"));
        RegistryDeleteValue(QStringLiteral("Settings"), QStringLiteral("RenameArtistToMB"));
        RegistryDeleteKey(layout);
    };
    clear();
    const TSelectMusicBrainzArtistOptions d = TSelectMusicBrainzArtistOptions::Load(3);
    EXPECT_FALSE(d.RenameArtistToMB);
    EXPECT_EQ(d.Widths, (QList<int>{-1, -1, -1}));
    EXPECT_EQ(d.Positions, (QList<int>{0, 1, 2}));

    // Each part is stored on its own: the columns leave the switch alone and
    // the other way round.
    TSelectMusicBrainzArtistOptions o;
    o.RenameArtistToMB = true;
    o.Widths = {50, 200, 90};
    o.Positions = {2, 0, 1};
    o.SaveColumns();
    TSelectMusicBrainzArtistOptions back = TSelectMusicBrainzArtistOptions::Load(3);
    EXPECT_FALSE(back.RenameArtistToMB);
    EXPECT_EQ(back.Widths, o.Widths);
    EXPECT_EQ(back.Positions, o.Positions);
    RegistryDeleteKey(layout);
    o.SaveRenameArtist();
    back = TSelectMusicBrainzArtistOptions::Load(3);
    EXPECT_TRUE(back.RenameArtistToMB);
    EXPECT_TRUE(TDBRegistry::ReadDBBool(QStringLiteral("Settings"), QStringLiteral("RenameArtistToMB"), false));
    EXPECT_EQ(back.Widths, (QList<int>{-1, -1, -1}));
    clear();
}
