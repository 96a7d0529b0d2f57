// The driver commands of tag access: what a reviewer or script calls.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"

#include <QDir>

using namespace tagtest;
using mmktest::Mmkcli;

namespace {

// Turns the driver's Name=value lines into a map. The split is at the first equals sign, so
// "Title=a=b" gives the value "a=b". Lines without a name or without an equals sign are dropped,
// and a repeated name keeps its last value.
QMap<QString, QString> Fields(const QString& out)
{
    QMap<QString, QString> m;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            m.insert(line.left(eq), line.mid(eq + 1));
    }
    return m;
}

} // namespace

TEST(TagCli, WriteThenReadEveryField)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("cli"));
    const QString file = MakeFixture(Kind::Mp3, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // Each argument after the file sets one field. The lyrics reach the command as a backslash and
    // an n, not as a line break, and are expected back in that form, which keeps them on the
    // single line that Fields() can parse.
    auto w = Mmkcli({QStringLiteral("tags"), QStringLiteral("write"), file, QStringLiteral("Title=Neu"),
                     QStringLiteral("Artist=Anna Berg feat. Carl Dorn"), QStringLiteral("TrackNumber=4"),
                     QStringLiteral("TrackCount=9"), QStringLiteral("Rating=70"), QStringLiteral("Lyrics=a\\nb"),
                     QStringLiteral("TrackGain=-3.5")});
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    auto r = Mmkcli({QStringLiteral("tags"), QStringLiteral("read"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto f = Fields(r.out);
    EXPECT_EQ(f.value(QStringLiteral("Title")), QStringLiteral("Neu"));
    // The one Artist argument comes back as two fields: the part before "feat." stays in Artist,
    // and the guest moves to MoreArtists in quotes.
    EXPECT_EQ(f.value(QStringLiteral("Artist")), QStringLiteral("Anna Berg"));
    EXPECT_EQ(f.value(QStringLiteral("MoreArtists")), QStringLiteral("\"Carl Dorn\""));
    EXPECT_EQ(f.value(QStringLiteral("TrackNumber")), QStringLiteral("4"));
    EXPECT_EQ(f.value(QStringLiteral("TrackCount")), QStringLiteral("9"));
    EXPECT_EQ(f.value(QStringLiteral("Rating")), QStringLiteral("70"));
    EXPECT_EQ(f.value(QStringLiteral("Lyrics")), QStringLiteral("a\\nb"));
    // Gains are printed with two decimals, so -3.5 is read back as -3.50.
    EXPECT_EQ(f.value(QStringLiteral("TrackGain")), QStringLiteral("-3.50"));
    EXPECT_EQ(f.value(QStringLiteral("Valid")), QStringLiteral("True"));
    auto call = Mmkcli({QStringLiteral("call"), QStringLiteral("TID3Access.ReadTags"), file});
    // Compares the raw text, not the parsed map, so order and formatting of the two commands must
    // match as well.
    EXPECT_EQ(call.out, r.out);

    // An unknown field name must fail the command, and the message has to repeat the name so that
    // a caller can find the typing error.
    auto bad = Mmkcli({QStringLiteral("tags"), QStringLiteral("write"), file, QStringLiteral("NoSuchField=1")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("NoSuchField")));
}

TEST(TagCli, PicturesListAddExtractDelete)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("clipics"));
    const QString file = MakeFixture(Kind::Flac, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QString png = MakePicture(dir, QStringLiteral("c"), true);
    auto add = Mmkcli({QStringLiteral("tags"), QStringLiteral("pictures"), file, QStringLiteral("add"), png, QStringLiteral("3"), QStringLiteral("Vorne")});
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    // Add and delete are expected to print 1 and then 0, which fits a fixture that starts without
    // pictures.
    EXPECT_EQ(add.out.trimmed(), QStringLiteral("1"));
    auto list = Mmkcli({QStringLiteral("tags"), QStringLiteral("pictures"), file});
    ASSERT_EQ(list.exitCode, 0);
    const QStringList row = list.out.trimmed().split(QLatin1Char('|'));
    // Must hold before the columns are indexed. It also shows that there is just one picture: a
    // second row of seven columns would make 13 pieces, as the line break between them is no
    // separator.
    ASSERT_EQ(row.size(), 7) << list.out.toStdString();
    EXPECT_EQ(row[1], QStringLiteral("3"));
    EXPECT_EQ(row[2], QStringLiteral("Cover Vorderseite"));
    EXPECT_EQ(row[3], QStringLiteral("image/png"));
    EXPECT_EQ(row[5], QStringLiteral("Vorne"));
    const QString out = dir + QStringLiteral("/x");
    auto ex = Mmkcli({QStringLiteral("tags"), QStringLiteral("pictures"), file, QStringLiteral("extract"), out});
    ASSERT_EQ(ex.exitCode, 0);
    // The file name carries the picture type as two digits, a running 01 and the description, with
    // the extension matching the image. The test does not create the target folder, so the command
    // has to.
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/Front[03]_01_Vorne.png"))) << ex.out.toStdString();
    auto del = Mmkcli({QStringLiteral("tags"), QStringLiteral("pictures"), file, QStringLiteral("delete"), QStringLiteral("1")});
    ASSERT_EQ(del.exitCode, 0);
    EXPECT_EQ(del.out.trimmed(), QStringLiteral("0"));
}

TEST(TagCli, ErrorsAndParsers)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("clierr"));
    auto missing = Mmkcli({QStringLiteral("tags"), QStringLiteral("read"), dir + QStringLiteral("/none.mp3")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("does not exist")));
    QFile junk(dir + QStringLiteral("/junk.mp3"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(500, 'j'));
    // Closing writes out QFile's buffer, so the command finds all 500 bytes and has to reject the
    // content, not an empty file.
    junk.close();
    auto invalid = Mmkcli({QStringLiteral("tags"), QStringLiteral("read"), junk.fileName()});
    EXPECT_NE(invalid.exitCode, 0);
    EXPECT_TRUE(invalid.err.contains(QStringLiteral("File has no valid format"))) << invalid.err.toStdString();

    // Each entry holds the arguments that follow "call" and the exact output expected. The result
    // comes on the first line and further values follow as Name=value, so "5 of 12" gives 5 and
    // then TrackCount=12. A rating of 35 is expected back as 40, so not every value is kept as
    // given.
    struct Call { QStringList args; QString out; } calls[] = {
        {{QStringLiteral("TID3AccessBase.ParseTrackNumber"), QStringLiteral("5 of 12")}, QStringLiteral("5\nTrackCount=12\n")},
        {{QStringLiteral("TID3AccessBase.ParseDiscCount"), QStringLiteral("2"), QStringLiteral("true")}, QStringLiteral("2\n")},
        {{QStringLiteral("TID3AccessBase.FormatTrackNumber"), QStringLiteral("5"), QStringLiteral("12")}, QStringLiteral("5/12\n")},
        {{QStringLiteral("TTaglibBase.ParseNumberPair"), QStringLiteral("3-4")}, QStringLiteral("3\nCount=4\n")},
        {{QStringLiteral("TID3AccessBase.SetRating"), QStringLiteral("35")}, QStringLiteral("40\n")},
        {{QStringLiteral("SplitArtists"), QStringLiteral("A1 Name; B2 Name"), QString(), QString()},
         QStringLiteral("A1 Name\nMoreArtists=\"B2 Name\"\nAttributes=;\n")},
        {{QStringLiteral("TTaglibID3V2.RatingToPopmByte"), QStringLiteral("60")}, QStringLiteral("128\n")},
        {{QStringLiteral("GetPictureTypeName"), QStringLiteral("4")}, QStringLiteral("Cover Rückseite\n")},
        {{QStringLiteral("TMP3Item.GetKey")}, QStringLiteral("0*-1*0*0\n")},
    };
    for (const auto& c : calls) {
        auto r = Mmkcli(QStringList{QStringLiteral("call")} + c.args);
        // A failed expectation does not end the loop, so one run reports every call that differs,
        // each named by its arguments.
        EXPECT_EQ(r.exitCode, 0) << c.args.join(QLatin1Char(' ')).toStdString() << r.err.toStdString();
        // Not trimmed, unlike the picture counts above: the closing line break is part of the
        // expected text.
        EXPECT_EQ(r.out, c.out) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}
