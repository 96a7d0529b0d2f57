// The commit writes what the library changed and nothing else, also where
// the library keeps a value in a narrower form than the file: names cut to
// 255 characters, blanks trimmed, a year for a full date, an ID3v2.2 date,
// an ID3v1 tag that goes when the ID3v2 tag is written. A file tagged in one
// of those odd ways (tests/common/odd_tags.py) is imported, its title renamed
// in the library and committed: an independent reader (mutagen) then finds
// every other value of the moved file as it was.
#include "common/RichTags.h"
#include "common/TestEnv.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TOddCase {
    const char* Extension;
    const char* Class;
    int Format; // the setting ID3V2_Format
};

void PrintTo(const TOddCase& c, std::ostream* os)
{
    *os << c.Extension << " " << c.Class << " with ID3V2_Format " << c.Format;
}

// The reader shows an ID3v1 comment under a description of its own, a
// comment of an ID3v2 tag under the frame's: where the comment went from
// one tag into the other, its text is what counts.
QMap<QString, QString> CommentTextsOnly(QMap<QString, QString> values)
{
    QStringList texts;
    for (auto it = values.begin(); it != values.end();) {
        if (it.key().startsWith(QLatin1String("COMM:"))) {
            texts << it.value();
            it = values.erase(it);
        } else {
            ++it;
        }
    }
    texts.sort();
    if (!texts.isEmpty())
        values.insert(QStringLiteral("COMM"), texts.join(QLatin1Char('|')));
    return values;
}

struct OddValuesByCommit : ::testing::TestWithParam<TOddCase> {
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 300000);
        EXPECT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString() << r.out.left(2000).toStdString();
        return r.out.trimmed();
    }
};

TEST_P(OddValuesByCommit, ARenamedTitleIsTheOnlyValueTheCommitChanges)
{
    if (mmktest::Run(QStringLiteral("/usr/bin/python3"), {"-c", "import mutagen"}).exitCode != 0)
        GTEST_SKIP() << "mutagen missing";
    const TOddCase& c = GetParam();
    const QString extension = QLatin1String(c.Extension);
    const QString oddClass = QLatin1String(c.Class);
    QString missing;
    const QString source = richtags::MakeOddFile(extension, oddClass, mmktest::FreshDir(QStringLiteral("src")), QStringLiteral("odd"), &missing);
    if (source.isEmpty() && !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " missing";
    ASSERT_FALSE(source.isEmpty());
    const bool id3v1 = oddClass.endsWith(QLatin1String("v1"));
    QString titleKey;
    for (const richtags::TRichKind& k : richtags::RichKinds())
        if (extension == QLatin1String(k.Extension))
            titleKey = QString::fromUtf8(k.TitleKey);
    QMap<QString, QString> before = richtags::ReadValues(source);
    ASSERT_GE(before.size(), 5) << "the odd values were not written";
    ASSERT_TRUE(before.contains(titleKey));

    Ok({"settings", "set", "ID3V2_Format", QString::number(c.Format)});
    // An ID3v1 tag has no album artist, and the settings would make one up
    // for the file: here that field stays as empty as the file had it.
    if (id3v1)
        Ok({"settings", "set", "AlbumArtistHandlingForAlbums", "1"});
    ASSERT_TRUE(Ok({"import", source}).contains(QStringLiteral("imported|")));
    Ok({"settings", "set", "TargetDir", mmktest::FreshDir(QStringLiteral("lib"))});
    const QString id = Ok({"sql", "select trackid from title where main=1 and deleted=0"}).section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(id.isEmpty());
    Ok({"call", "TMerge.SetTitleProperty", id, "TrackName", "Zweite Lese"});
    Ok({"commit"});
    const QString moved = Ok({"sql", "select filename from title where trackid=" + id + " and main=1 and deleted=0"});
    ASSERT_TRUE(QFileInfo::exists(moved)) << moved.toStdString();
    ASSERT_NE(moved, source);

    QMap<QString, QString> after = richtags::ReadValues(moved);
    EXPECT_EQ(after.value(titleKey).toStdString(), "Zweite Lese");
    if (id3v1) {
        before = CommentTextsOnly(before);
        after = CommentTextsOnly(after);
    }
    QStringList changed = richtags::ChangedValues(before, after, {titleKey});
    // A long value is told by its length and where it changed, not shown.
    for (QString& line : changed) {
        const QString key = line.section(QStringLiteral(": "), 0, 0);
        const QString was = before.value(key), is = after.value(key);
        if (was.size() + is.size() <= 400)
            continue;
        qsizetype at = 0;
        while (at < was.size() && at < is.size() && was[at] == is[at])
            ++at;
        line = QStringLiteral("%1: %2 characters -> %3 characters, the same up to %4").arg(key).arg(was.size()).arg(is.size()).arg(at);
    }
    EXPECT_TRUE(changed.isEmpty()) << changed.size() << " of " << before.size() << " values changed:\n"
                                   << changed.join(QLatin1Char('\n')).toStdString();
}

// A value the library keeps in a narrower form is the library's once the
// user edits it: a renamed album of 2,048 characters gets its new name, and
// the artist beside it, which nobody edited, stays whole.
struct EditedOddValues : OddValuesByCommit {};

TEST_P(EditedOddValues, ARenamedLongAlbumGetsItsNewNameAndTheLongArtistStays)
{
    if (mmktest::Run(QStringLiteral("/usr/bin/python3"), {"-c", "import mutagen"}).exitCode != 0)
        GTEST_SKIP() << "mutagen missing";
    const QString extension = QLatin1String(GetParam().Extension);
    QString missing;
    const QString source = richtags::MakeOddFile(extension, QStringLiteral("long"), mmktest::FreshDir(QStringLiteral("src")), QStringLiteral("odd"), &missing);
    if (source.isEmpty() && !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " missing";
    ASSERT_FALSE(source.isEmpty());
    const QMap<QString, QString> before = richtags::ReadValues(source);
    QString albumKey, artistKey;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.value().startsWith(QLatin1String("Lange Reise")))
            albumKey = it.key();
        if (it.value().startsWith(QLatin1String("Das gro")))
            artistKey = it.key();
    }
    ASSERT_FALSE(albumKey.isEmpty());
    ASSERT_FALSE(artistKey.isEmpty());
    ASSERT_EQ(before.value(albumKey).size(), 2048);

    Ok({"settings", "set", "ID3V2_Format", QString::number(GetParam().Format)});
    ASSERT_TRUE(Ok({"import", source}).contains(QStringLiteral("imported|")));
    Ok({"settings", "set", "TargetDir", mmktest::FreshDir(QStringLiteral("lib"))});
    const QStringList album = Ok({"sql", "select artistid, albumid, folderid from album where main=1 and deleted=0"}).split(QLatin1Char('|'));
    ASSERT_EQ(album.size(), 3);
    Ok({"call", "TMerge.RenameAlbum", album[0], album[1], album[2], "Kurze Reise", "0", "0", "0", "0"});
    Ok({"commit"});
    const QString moved = Ok({"sql", "select filename from title where main=1 and deleted=0"});
    ASSERT_TRUE(QFileInfo::exists(moved)) << moved.toStdString();

    const QMap<QString, QString> after = richtags::ReadValues(moved);
    EXPECT_EQ(after.value(albumKey).toStdString(), "Kurze Reise");
    EXPECT_EQ(after.value(artistKey), before.value(artistKey)) << after.value(artistKey).size() << " characters";
}

INSTANTIATE_TEST_SUITE_P(Formats, EditedOddValues,
                         ::testing::Values(TOddCase{".mp3", "long", 0}, TOddCase{".mp3", "long", 3}, TOddCase{".flac", "long", 0},
                                           TOddCase{".m4a", "long", 0}, TOddCase{".wma", "long", 0}, TOddCase{".ape", "long", 0}),
                         [](const ::testing::TestParamInfo<TOddCase>& info) {
                             return std::string(info.param.Extension + 1) + "_format" + std::to_string(info.param.Format);
                         });

// Every format the tag layer writes, each class of odd file; MP3 files of
// each tag version through each engine (the setting ID3V2_Format hands them
// to one or the other and says which version is written).
std::vector<TOddCase> OddCases()
{
    std::vector<TOddCase> cases;
    for (const char* ext : {".mp3", ".flac", ".ogg", ".opus", ".m4a", ".wma", ".wav", ".wv", ".ape"})
        for (const char* cls : {"long", "huge", "spaces", "several", "date"})
            cases.push_back({ext, cls, 0});
    for (const char* cls : {"long", "spaces"})
        cases.push_back({".mp3", cls, 2});
    for (const char* cls : {"v1", "v22", "v23v1", "v24v1", "v23commv1", "v24commv1"})
        for (int format : {0, 2, 3})
            cases.push_back({".mp3", cls, format});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Classes, OddValuesByCommit, ::testing::ValuesIn(OddCases()),
                         [](const ::testing::TestParamInfo<TOddCase>& info) {
                             return std::string(info.param.Extension + 1) + "_" + info.param.Class + "_format"
                                 + std::to_string(info.param.Format);
                         });

// ---- an MP3 file tagged in APE alone ------------------------------------------------

// An MP3 file tagged in APE alone, as some programs tag MP3 files: the
// import reads every value the APE tag holds, and a title renamed in the
// library and committed is the only value a reader finds changed, whichever
// engine writes the file. The second engine keeps the APE tag beside the
// ID3v2 tag and gives it the new title too; TagLib's leaves it out of the
// file and carries what only it held (an item of no field of the library
// included) into the ID3v2 tag. An independent reader (mutagen) reads the
// ID3v2 frames where there are any and the APE items otherwise.

const char* const kApeTagger =
    "import sys\n"
    "from mutagen.apev2 import APEv2\n"
    "t = APEv2()\n"
    "for k, v in [('Title', 'Erste Lese'), ('Artist', 'Anna Berg'), ('Album', 'Helle Tage'), ('Album Artist', 'Anna Berg & Freunde'),\n"
    "             ('Year', '2003'), ('Track', '3'), ('Genre', 'Jazz'), ('Comment', 'Aufgenommen im Keller'),\n"
    "             ('Composer', 'Dora Ernst'), ('Conductor', 'Emil Funk'), ('Lyrics', 'La la la'), ('Catalog', 'AB-123')]:\n"
    "    t[k] = v\n"
    "t.save(sys.argv[1])\n";

// Each value as a player that prefers the ID3v2 tag finds it, and the APE
// tag's title where the file keeps one.
const char* const kApeReader =
    "import sys\n"
    "from mutagen.apev2 import APEv2\n"
    "from mutagen.id3 import ID3\n"
    "path = sys.argv[1]\n"
    "try:\n"
    "    ape = {k.lower(): str(v) for k, v in APEv2(path).items()}\n"
    "except Exception:\n"
    "    ape = None\n"
    "try:\n"
    "    id3 = ID3(path)\n"
    "except Exception:\n"
    "    id3 = None\n"
    "def frames(fid):\n"
    "    return id3.getall(fid) if id3 is not None else []\n"
    "out = {}\n"
    "for key, fid in [('title', 'TIT2'), ('artist', 'TPE1'), ('album', 'TALB'), ('album artist', 'TPE2'), ('year', 'TDRC'),\n"
    "                 ('track', 'TRCK'), ('genre', 'TCON'), ('composer', 'TCOM'), ('conductor', 'TPE3'), ('comment', 'COMM'),\n"
    "                 ('lyrics', 'USLT')]:\n"
    "    f = frames(fid)\n"
    "    out[key] = str(f[0]) if f else (ape or {}).get(key, '-')\n"
    "own = [f for f in frames('TXXX') if f.desc.lower() == 'catalog']\n"
    "out['catalog'] = str(own[0]) if own else (ape or {}).get('catalog', '-')\n"
    "out['ape title'] = ape.get('title', '-') if ape is not None else 'no APE tag'\n"
    "for k in sorted(out):\n"
    "    print('%s=%s' % (k, out[k]))\n";

struct ApeOnlyMp3 : ::testing::TestWithParam<int> {
    static mmktest::RunResult Python(const char* script, const QString& file)
    {
        return mmktest::Run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(script), file});
    }
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
        return r.out.trimmed();
    }
};

TEST_P(ApeOnlyMp3, ARenamedTitleIsTheOnlyValueACommitChanges)
{
    if (Python("import mutagen", QString()).exitCode != 0)
        GTEST_SKIP() << "mutagen missing";
    for (const char* tool : {"sox", "lame"})
        if (!mmktest::HaveProgram(QLatin1String(tool)))
            GTEST_SKIP() << tool << " missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("apemp3"));
    const QString wav = dir + QStringLiteral("/tone.wav"), source = dir + QStringLiteral("/ape.mp3");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", wav, "synth", "1", "sine", "440"}).exitCode, 0);
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", wav, source}).exitCode, 0);
    const auto tagged = Python(kApeTagger, source);
    ASSERT_EQ(tagged.exitCode, 0) << tagged.err.toStdString();
    const QString before = Python(kApeReader, source).out;
    ASSERT_TRUE(before.contains(QStringLiteral("ape title=Erste Lese"))) << before.toStdString();

    Ok({"settings", "set", "ID3V2_Format", QString::number(GetParam())});
    ASSERT_TRUE(Ok({"import", source}).contains(QStringLiteral("imported|")));
    // The import read what only the APE tag holds.
    EXPECT_EQ(Ok({"sql", "select comment || '|' || composer || '|' || conductor || '|' || lyrics || '|' || genre from title"}),
              QStringLiteral("Aufgenommen im Keller|Dora Ernst|Emil Funk|La la la|Jazz"));
    Ok({"settings", "set", "TargetDir", mmktest::FreshDir(QStringLiteral("lib"))});
    const QString id = Ok({"sql", "select trackid from title where main=1 and deleted=0"});
    Ok({"call", "TMerge.SetTitleProperty", id, "TrackName", "Zweite Lese"});
    Ok({"commit"});
    const QString moved = Ok({"sql", "select filename from title where trackid=" + id + " and main=1 and deleted=0"});
    ASSERT_TRUE(QFileInfo::exists(moved)) << moved.toStdString();

    const QString after = Python(kApeReader, moved).out;
    QString expected = before;
    expected.replace(QStringLiteral("title=Erste Lese"), QStringLiteral("title=Zweite Lese"));
    // Where the APE tag is gone, its title is not asked for.
    if (after.contains(QStringLiteral("ape title=no APE tag")))
        expected.replace(QStringLiteral("ape title=Zweite Lese"), QStringLiteral("ape title=no APE tag"));
    EXPECT_EQ(after.toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Formats, ApeOnlyMp3, ::testing::Values(0, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "format" + std::to_string(info.param); });

} // namespace
