// The second back end through mmkcli.
#include <gtest/gtest.h>

#include "test_ag3_util.h"

using namespace tagtest;

// The calls share nothing but the WMA file, so what ReadTags prints must have been stored there by
// WriteTags.
TEST(Ag3Cli, ReadWriteTablesAndChoice)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("ag3cli"));
    const QString wma = MakeFixture(Kind::Wma, dir);
    if (wma.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    auto w = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TID3AccessAG3.WriteTags"), wma, QStringLiteral("title=Cli Title"),
                              QStringLiteral("rating=60")});
    // Stops here on failure, since the reads below would then look at tags that were not written.
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    auto r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TID3AccessAG3.ReadTags"), wma});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The line end belongs to the expected text: without it, a rating line of 600 would also match
    // Rating=60.
    EXPECT_TRUE(r.out.contains(QLatin1String("Title=Cli Title\n")));
    EXPECT_TRUE(r.out.contains(QLatin1String("Rating=60\n")));
    EXPECT_TRUE(r.out.contains(QLatin1String("TagKind=2\n")));
    // Mode 3 sends MP3 files to TagLib, but a WMA file must still get AG3.
    auto c = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TID3Access.ChosenBackend"), wma, QStringLiteral("3")});
    EXPECT_TRUE(c.out.startsWith(QLatin1String("AG3\n"))) << c.out.toStdString();
    // 196 lies in the range 192 to 218, which stands for rating 80.
    auto p = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TID3AccessAG3.PopularimeterToRating"), QStringLiteral("196")});
    EXPECT_EQ(p.out.trimmed(), QStringLiteral("80"));
    auto md5 = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("AudioDataMD5Hex"), wma});
    // An MD5 has 16 bytes, so its hex text has 32 digits.
    EXPECT_EQ(md5.out.trimmed().size(), 32);

    const QString junk = dir + QStringLiteral("/junk.mp3");
    {
        // The inner block closes the file, which puts its content on disk before mmkcli reads it.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no music");
    }
    auto bad = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TID3AccessAG3.ReadTags"), junk});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QLatin1String("File has no valid format"))) << bad.err.toStdString();
    EXPECT_EQ(bad.err.count(QLatin1Char('\n')), 1) << "one line";
}
