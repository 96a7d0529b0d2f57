// The data model through the test driver: each call is its own process on the
// library of the test's data folder.
#include "common/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// A wrong exit code is reported with the arguments and error output, but the call still returns,
// because a fatal assertion cannot be used in a function that returns a value. Trimming removes
// the leading space of captions.
QString Call(const QStringList& args, int expectedExit = 0)
{
    const mmktest::RunResult r = mmktest::Mmkcli(QStringList{QStringLiteral("call")} + args);
    EXPECT_EQ(r.exitCode, expectedExit) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
    return r.out.trimmed();
}

} // namespace

TEST(DataModelCli, RowsCreatedByOneProcessAreFoundByTheNext)
{
    const QString artist = Call({"GetArtistID", "Night Owls", "1", "1", "0"});
    EXPECT_EQ(artist, QStringLiteral("1"));
    const QString album = Call({"GetAlbumID", "Moonlight", artist, "1", "", "1", "0", "1", "1", "0", "0"});
    const QString title = Call({"GetTitleID", "Hoot", artist, album, "1", "1"});
    // The last argument 0 forbids creating a row, so an equal id proves that the title was stored
    // by the previous process and is found regardless of case.
    EXPECT_EQ(Call({"GetTitleID", "HOOT", artist, album, "1", "0"}), title);
    EXPECT_EQ(Call({"LocateByName", "Artist", "night owls", "1"}), QStringLiteral("0\nid=1\nname=NIGHT OWLS"));
    // The next process continues after the stored maximum.
    EXPECT_EQ(Call({"GetNewArtistID"}), QStringLiteral("2"));
    // An unknown artist that may not be created is a normal result, -1 with exit code 0. An
    // unknown table or a non-numeric argument below ends with exit code 2.
    EXPECT_EQ(Call({"GetArtistID", "Other", "1", "0", "0"}), QStringLiteral("-1"));
    Call({"LocateByName", "Nothing", "x", "1"}, 2);
    Call({"GetArtistID", "x", "one", "0", "0"}, 2);
    EXPECT_EQ(Call({"FillFolderList", "1", "0"}), QStringLiteral("Alben|1"));
}

TEST(DataModelCli, TextHelpers)
{
    EXPECT_EQ(Call({"TTitleCase.Convert", "'til tuesday don't stop"}), QStringLiteral("'Til Tuesday Don't Stop"));
    EXPECT_EQ(Call({"TAdditionalArtistList.SplitArtistText", "A feat. B & C", "1"}),
              QStringLiteral("0|-1||A\n1|-1| feat.|B\n2|-1| &|C"));
    EXPECT_EQ(Call({"TAdditionalArtistList.GetCaption", "A feat. B, C", "1"}),
              QStringLiteral("feat. B, C\nstorage=B,\" feat.\",C,")); // output trimmed
    // The target comes first, then the samples as x,y pairs on y = x / 10.
    EXPECT_EQ(Call({"TTimeEstimater.GetEstimatedTime", "100", "10,1", "20,2", "30,3"}), QStringLiteral("10"));
    // Normalizing drops the outer separators, turns backslashes into slashes and converts to upper
    // case.
    EXPECT_EQ(Call({"TDBRegistry.NormalizeSection", "\\Settings\\LastFM\\"}), QStringLiteral("SETTINGS/LASTFM"));
    EXPECT_EQ(Call({"TSettings.GetNameMatchMode"}), QStringLiteral("1"));
}
