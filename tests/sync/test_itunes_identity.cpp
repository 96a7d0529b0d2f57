// How tracks are known between iTunes and the library: persistent ids, file
// keys and "Location" file URLs.
#include "SyncTestUtil.h"

#include "core/Errors.h"
#include "core/WebEncoding.h"
#include "sync/ITunesIdentity.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversions that let a track be recognised on both sides: persistent ids between
// numbers and hex text, file keys from paths, and file URLs to paths and back. The functions keep
// no state, so each test just compares input and result. Ids and keys never fail here on odd
// input, whereas a URL with another scheme or a broken escape throws.
TEST(ITunesIdentity, PersistentIdsAreSixteenUpperCaseDigitsHighHalfFirst)
{
    EXPECT_EQ(FormatPersistentID(0xABCDu, 0xFFFFFFFFu), QStringLiteral("0000ABCDFFFFFFFF"));
    EXPECT_EQ(FormatPersistentID(0x0123456789ABCDEFull), QStringLiteral("0123456789ABCDEF"));
    quint32 high = 0, low = 0;
    SplitPersistentID(QStringLiteral("0000ABCDFFFFFFFF"), high, low);
    EXPECT_EQ(high, 0xABCDu);
    EXPECT_EQ(low, 0xFFFFFFFFu);
    // Lower-case letters (and anything else) count as the digit 0.
    EXPECT_EQ(ParseHexUpper(u"abcd"), 0u);
    // The letter a counts as 0 but keeps its place, which gives 1, 0, 2.
    EXPECT_EQ(ParseHexUpper(u"1a2"), 0x102u);
    // Nine digits overflow 32 bits, and the leading 1 is lost.
    EXPECT_EQ(ParseHexUpper(u"123456789"), 0x23456789u);
    // A short id is not padded: its digits fill the high half from the left, and the low half
    // stays 0.
    SplitPersistentID(QStringLiteral("ABC"), high, low);
    EXPECT_EQ(high, 0xABCu);
    EXPECT_EQ(low, 0u);
}

TEST(ITunesIdentity, TheFileKeyIsTheDigestOfTheUpperCasedPath)
{
    EXPECT_EQ(ITunesFileKey(QStringLiteral("/Music/a.mp3")), QString::fromLatin1(HashStringHex(QStringLiteral("/MUSIC/A.MP3"))));
    EXPECT_EQ(ITunesFileKey(QStringLiteral("/music/A.mp3")), ITunesFileKey(QStringLiteral("/MUSIC/a.MP3")));
    // An empty path gives an empty key, not the digest of an empty text.
    EXPECT_TRUE(ITunesFileKey(QString()).isEmpty());
}

TEST(ITunesIdentity, LocationsGiveThePathAsItStands)
{
    // A plus sign is read as a blank and %% as a single percent sign, so 100%%25 becomes 100%25
    // and is not decoded again. A host other than localhost becomes the start of a network path.
    const QList<QPair<QString, QString>> cases = {
        {"file://localhost/home/u/My%20Song.mp3", "/home/u/My Song.mp3"},
        {"FILE://LOCALHOST/home/u/a.mp3", "/home/u/a.mp3"},
        {"file:///Users/u/Music/a.m4a", "/Users/u/Music/a.m4a"},
        {"file://localhost/C:/Music/My%20Song.mp3", "C:/Music/My Song.mp3"},
        {"file://localhost/C:/a+b.mp3", "C:/a b.mp3"},
        {"file://localhost//server/share/a.mp3", "//server/share/a.mp3"},
        {"file://server/share/a.mp3", "//server/share/a.mp3"},
        {"file://localhost/m/100%%25.mp3", "/m/100%25.mp3"},
        {"file://localhost/m/K%C3%B6ln.mp3", "/m/Köln.mp3"},
        {"file://localhost/m/Köln.mp3", "/m/Köln.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ITunesLocationToPath(c.first), c.second) << c.first.toStdString();
}

TEST(ITunesIdentity, OtherSchemesAndBrokenEscapesAreRefused)
{
    // The last three are escapes with a wrong second digit, a wrong first digit and no digits at
    // all.
    for (const char* bad : {"http://example.invalid/a.mp3", "C:/Music/a.mp3", "/home/a.mp3", "",
                            "file://localhost/a%2.mp3", "file://localhost/a%G1.mp3", "file://localhost/a%"}) {
        EXPECT_THROW(ITunesLocationToPath(QString::fromUtf8(bad)), EMelomark) << bad;
    }
    EXPECT_FALSE(IsFileURL(QStringLiteral("http://x/a.mp3")));
    EXPECT_TRUE(IsFileURL(QStringLiteral("File://localhost/a.mp3")));
}

TEST(ITunesIdentity, PathsBecomeLocationsAndComeBack)
{
    EXPECT_EQ(MakeITunesLocationURL(QStringLiteral("/home/u/a b.mp3")), QStringLiteral("file://localhost/home/u/a%20b.mp3"));
    EXPECT_EQ(MakeITunesLocationURL(QStringLiteral("C:/Music/a b.mp3")), QStringLiteral("file://localhost/C:/Music/a%20b.mp3"));
    for (const char* path : {"/home/u/a b.mp3", "/m/a+b&c#d?e%f.mp3", "/m/Motörhead/Ace (Live) [1].flac", "//server/share/x.mp3",
                             "C:/Music/a.mp3", "/m/日本語.mp3"}) {
        const QString p = QString::fromUtf8(path);
        const QString url = MakeITunesLocationURL(p);
        EXPECT_TRUE(url.startsWith(QLatin1String("file://localhost"))) << path;
        // Since reading turns a plus sign into a blank, a real one must be escaped, or a+b would
        // come back as a b.
        EXPECT_FALSE(url.contains(QLatin1Char(' ')) || url.contains(QLatin1Char('+'))) << path;
        EXPECT_EQ(ITunesLocationToPath(url), p) << path;
    }
}

} // namespace
