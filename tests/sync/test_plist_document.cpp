// The property-list document: reading iTunes library files (and refusing what
// is no safe plist), editing dicts, and writing the form iTunes writes.
#include "SyncTestUtil.h"

#include "sync/PlistDocument.h"

#include <gtest/gtest.h>

namespace {

using synctest::LibraryXml;
using synctest::TTrack;

// Builds tracks 101 to 103 with ratings 20, 40 and 60; only the second is a compilation. The tests
// below count on these values. The artist holds "&", "<" and ">", so each document made from the
// list also tries out the escaping.
QList<TTrack> ThreeTracks()
{
    QList<TTrack> t;
    for (int i = 1; i <= 3; ++i) {
        TTrack x;
        x.ID = 100 + i;
        x.Name = QStringLiteral("Song %1").arg(i);
        x.Artist = QStringLiteral("A & B <live>");
        x.Path = QStringLiteral("/music/s %1.mp3").arg(i);
        x.Rating = 20 * i;
        x.Compilation = i == 2;
        t << x;
    }
    return t;
}

TEST(PlistDocument, ReadsTheTracksDictAsKeyAndValueNodes)
{
    TPlistDocument doc;
    QString error;
    ASSERT_TRUE(doc.LoadData(LibraryXml(ThreeTracks()), error)) << error.toStdString();
    const TPlistNode top = doc.FirstChild(doc.Root());
    EXPECT_EQ(doc.Name(doc.Root()), QStringLiteral("plist"));
    // ValueOf gives the node after the key, not the key itself. A negative node means not found,
    // so the steps below need this check to pass first.
    const TPlistNode tracks = doc.ValueOf(top, QStringLiteral("Tracks"));
    ASSERT_GE(tracks, 0);
    // Three tracks: a key and a dict each, and no white-space nodes.
    EXPECT_EQ(doc.ChildCount(tracks), 6);
    // The children run key, dict, key, dict, so three steps from the first key reach the dict of
    // track 102, whose rating is 40.
    const TPlistNode second = doc.Next(doc.Next(doc.Next(doc.FirstChild(tracks))));
    EXPECT_EQ(doc.Kind(second), TPlistDocument::pkDict);
    EXPECT_EQ(doc.StringOf(second, QStringLiteral("Artist")), QStringLiteral("A & B <live>"));
    EXPECT_EQ(doc.IntegerOf(second, QStringLiteral("Rating"), -1), 40);
    EXPECT_TRUE(doc.BoolOf(second, QStringLiteral("Compilation")));
    EXPECT_FALSE(doc.BoolOf(doc.Next(doc.Next(second)), QStringLiteral("Compilation")));
    // The key is absent, so the caller's default comes back.
    EXPECT_EQ(doc.IntegerOf(second, QStringLiteral("Play Count"), -7), -7);
}

TEST(PlistDocument, WritesBackWhatItReadInTheSameForm)
{
    // The form of the helper is the form iTunes writes; apart from the
    // escaping of "&", "<" and ">" a round trip changes no byte.
    synctest::TPlaylist master;
    master.ID = 1;
    master.Name = QStringLiteral("Library");
    master.Master = true;
    master.Items = {101, 102, 103};
    QByteArray xml = LibraryXml(ThreeTracks(), {master});
    TPlistDocument doc;
    QString error;
    ASSERT_TRUE(doc.LoadData(xml, error));
    // Changed only after loading: the document has to read the named entities, while the writer
    // puts out numeric references, such as "&#38;" for "&amp;".
    xml.replace("&amp;", "&#38;").replace("&lt;", "&#60;").replace("&gt;", "&#62;");
    EXPECT_EQ(QString::fromUtf8(doc.ToXml()), QString::fromUtf8(xml));
}

TEST(PlistDocument, EditsDictsAndKeepsValueKinds)
{
    TPlistDocument doc;
    doc.InitEmpty();
    const TPlistNode top = doc.FirstChild(doc.Root());
    doc.SetString(top, QStringLiteral("Name"), QStringLiteral("x"));
    doc.SetInteger(top, QStringLiteral("Rating"), 60);
    doc.SetBool(top, QStringLiteral("Compilation"), true);
    // Setting a key that is there replaces its value. Three keys with a value each make 6 nodes;
    // an appended second Rating would make 8.
    doc.SetInteger(top, QStringLiteral("Rating"), 80);
    EXPECT_EQ(doc.ChildCount(top), 6);
    EXPECT_EQ(doc.IntegerOf(top, QStringLiteral("Rating"), 0), 80);
    // Key and value go together, which takes the count from 6 to 4.
    doc.RemoveKey(top, QStringLiteral("Name"));
    EXPECT_EQ(doc.ChildCount(top), 4);
    EXPECT_LT(doc.FindKey(top, QStringLiteral("Name")), 0);
    EXPECT_GE(doc.FindKey(top, QStringLiteral("rating"), Qt::CaseInsensitive), 0);
    const QByteArray out = doc.ToXml();
    EXPECT_TRUE(out.contains("\t<key>Rating</key><integer>80</integer>\n")) << out.constData();
    EXPECT_TRUE(out.contains("\t<key>Compilation</key><true/>\n"));
    TPlistDocument again;
    QString error;
    ASSERT_TRUE(again.LoadData(out, error));
    // Write, read and write again must settle on the same bytes, so neither direction may drop or
    // reorder anything.
    EXPECT_EQ(again.ToXml(), out);
}

TEST(PlistDocument, RefusesWhatIsNoSafePlist)
{
    const QByteArray good = LibraryXml(ThreeTracks());
    struct Case {
        const char* what;
        QByteArray data;
        const char* reason;
    };
    QByteArray entity = good;
    // The replacement needs the helper's DOCTYPE letter for letter. If that text changes, nothing
    // is replaced, no entity is declared and the case fails for want of an error.
    entity.replace("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
                   "<!DOCTYPE plist [ <!ENTITY xxe SYSTEM \"file:///etc/passwd\"> ]>");
    entity.replace("<string>Song 1</string>", "<string>&xxe;</string>");
    QByteArray internalEntity = good;
    // Unlike the external entity, this one is declared but not used in any value: the declaration
    // alone is enough for a refusal.
    internalEntity.replace("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
                           "<!DOCTYPE plist [ <!ENTITY a \"aaaaaaaaaa\"> ]>");
    const Case cases[] = {
        {"truncated", good.left(good.size() / 2), "Premature end of document"},
        {"not XML", "Tracks: 3\n", "Start tag expected"},
        {"empty", "", "Premature end of document"},
        {"external entity", entity, "declares an entity"},
        {"internal entity", internalEntity, "declares an entity"},
    };
    for (const Case& c : cases) {
        TPlistDocument doc;
        QString error;
        EXPECT_FALSE(doc.LoadData(c.data, error)) << c.what;
        // Only a part of the message is compared, as it also names the line.
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("line "))) << c.what;
        // A refused load must leave no half-read tree, which matters most for the truncated data,
        // where whole tracks come before the break.
        EXPECT_TRUE(doc.IsEmpty()) << c.what;
    }
}

TEST(PlistDocument, SavesThroughANewFileAndKeepsTheOldOneOnFailure)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("plist"));
    const QString file = dir + QStringLiteral("/lib.xml");
    TPlistDocument doc;
    doc.InitEmpty();
    // Save reports failure by an exception, whereas Load returns false and fills in the error
    // text.
    doc.Save(file);
    TPlistDocument read;
    QString error;
    ASSERT_TRUE(read.Load(file, error)) << error.toStdString();
    EXPECT_EQ(read.ToXml(), doc.ToXml());
    // A folder that cannot take the new file: the save raises, the old file stays.
    const QByteArray before = synctest::ReadFile(file);
    // Without write permission on the folder no entry can be made or renamed in it, though the old
    // file itself could still be overwritten. So the save fails here only if it really goes
    // through a new file.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool canStillWrite = QFileInfo(dir).isWritable(); // root writes anyway
    // The document must differ from the file, or an overwritten file would look the same as an
    // untouched one.
    doc.SetString(doc.FirstChild(doc.Root()), QStringLiteral("Name"), QStringLiteral("changed"));
    if (!canStillWrite) {
        EXPECT_THROW(doc.Save(file), EMelomark);
        EXPECT_EQ(synctest::ReadFile(file), before);
    }
    // Given back so that the folder's contents can be removed again later.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(doc.Save(dir + QStringLiteral("/missing/lib.xml")), EMelomark);
}

} // namespace
