// Round trips against another tagger: values that mutagen wrote (emoji, CJK,
// a comment of 10,000 characters, two artists, two genres, a composer with a
// NUL inside) survive a write of another field and an import, edit and
// commit, in every format and under both tag-engine settings, as mutagen
// reads them afterwards; the audio data stay as they were.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/AudioGenie3.h"
#include "tags/ID3AccessBase.h"
#include "tags/TagSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <memory>

using namespace tagtest;

namespace {

// Each tagged by mutagen in its own way: ID3v2.3 as mutagen writes it by
// default (several values joined by "/"), ID3v2.4 with lists.
enum class Row { Mp3v23, Mp3v24, Flac, Ogg, Opus, M4a, Wma, Wav };

Kind KindOf(Row r)
{
    switch (r) {
    case Row::Mp3v23: return Kind::Mp3Id3v23;
    case Row::Mp3v24: return Kind::Mp3;
    case Row::Flac: return Kind::Flac;
    case Row::Ogg: return Kind::Ogg;
    case Row::Opus: return Kind::Opus;
    case Row::M4a: return Kind::M4a;
    case Row::Wma: return Kind::Wma;
    case Row::Wav: return Kind::Wav;
    }
    return Kind::Mp3;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    static const char* const names[] = {"Mp3v23", "Mp3v24", "Flac", "Ogg", "Opus", "M4a", "Wma", "Wav"};
    return names[int(info.param)];
}

const char* const kPreset = R"PY(
import sys, mutagen
from mutagen.id3 import ID3, TIT2, TALB, TPE1, TCON, TCOM, COMM
from mutagen.asf import ASFUnicodeAttribute as U
path, kind = sys.argv[1], sys.argv[2]
title = 'Nachtzug \U0001F682 東京 𠮷'
album = 'Ärger 🎸 アルバム'
artists = ['坂本龍一', 'Anna Berg']
genres = ['Rock', 'Jazz']
composer = 'Teil eins\x00Teil zwei'
comment = ''.join('Kommentar 🎶 東京 %04d. ' % i for i in range(1000))[:9999] + '!'
def id3(t):
    t.add(TIT2(encoding=1, text=[title]))
    t.add(TALB(encoding=1, text=[album]))
    t.add(TPE1(encoding=1, text=artists))
    t.add(TCON(encoding=1, text=genres))
    t.add(TCOM(encoding=1, text=[composer]))
    t.add(COMM(encoding=1, lang='eng', desc='', text=[comment]))
if kind in ('mp3v23', 'mp3v24'):
    t = ID3()
    id3(t)
    t.save(path, v2_version=3 if kind == 'mp3v23' else 4)
elif kind == 'wav':
    f = mutagen.File(path)
    if f.tags is None:
        f.add_tags()
    id3(f.tags)
    f.save()
elif kind == 'm4a':
    f = mutagen.File(path)
    if f.tags is None:
        f.add_tags()
    f.tags['\xa9nam'] = [title]; f.tags['\xa9alb'] = [album]; f.tags['\xa9ART'] = artists
    f.tags['\xa9gen'] = genres; f.tags['\xa9wrt'] = [composer]; f.tags['\xa9cmt'] = [comment]
    f.save()
elif kind == 'wma':
    f = mutagen.File(path)
    f.tags['Title'] = [title]; f.tags['WM/AlbumTitle'] = [album]; f.tags['Author'] = [U(a) for a in artists]
    f.tags['WM/Genre'] = [U(g) for g in genres]; f.tags['WM/Composer'] = [U(composer)]; f.tags['Description'] = [comment]
    f.save()
else:
    f = mutagen.File(path)
    if f.tags is None:
        f.add_tags()
    f.tags['TITLE'] = [title]; f.tags['ALBUM'] = [album]; f.tags['ARTIST'] = artists
    f.tags['GENRE'] = genres; f.tags['COMPOSER'] = [composer]; f.tags['COMMENT'] = [comment]
    f.save()
)PY";

// The fields as mutagen reads them, each a list of values (NULs kept).
const char* const kDump = R"PY(
import sys, json, mutagen
from mutagen.id3 import ID3
path = sys.argv[1]
f = mutagen.File(path)
if path.endswith('.mp3') or path.endswith('.wav'):
    t = ID3(path) if path.endswith('.mp3') else f.tags
    g = lambda k: [str(x) for x in t[k].text] if k in t else []
    out = {'title': g('TIT2'), 'album': g('TALB'), 'artist': g('TPE1'), 'genre': g('TCON'), 'composer': g('TCOM'),
           'comment': [str(x) for c in t.getall('COMM') for x in c.text]}
elif path.endswith('.m4a'):
    t = f.tags
    g = lambda k: [str(x) for x in t[k]] if k in t else []
    out = {'title': g('\xa9nam'), 'album': g('\xa9alb'), 'artist': g('\xa9ART'), 'genre': g('\xa9gen'), 'composer': g('\xa9wrt'),
           'comment': g('\xa9cmt')}
elif path.endswith('.wma'):
    t = f.tags
    g = lambda k: [str(x) for x in t[k] if str(x) != ''] if k in t else []
    out = {'title': g('Title'), 'album': g('WM/AlbumTitle'), 'artist': g('Author'), 'genre': g('WM/Genre'), 'composer': g('WM/Composer'),
           'comment': g('Description')}
else:
    t = f.tags
    g = lambda k: list(t[k]) if k in t else []
    out = {'title': g('title'), 'album': g('album'), 'artist': g('artist'), 'genre': g('genre'), 'composer': g('composer'),
           'comment': g('comment')}
print(json.dumps(out))
)PY";

QString KindArgument(Row r)
{
    switch (r) {
    case Row::Mp3v23: return QStringLiteral("mp3v23");
    case Row::Mp3v24: return QStringLiteral("mp3v24");
    case Row::Wav: return QStringLiteral("wav");
    case Row::M4a: return QStringLiteral("m4a");
    case Row::Wma: return QStringLiteral("wma");
    default: return QStringLiteral("vorbis");
    }
}

QJsonObject Dump(const QString& file)
{
    return QJsonDocument::fromJson(Python(QString::fromUtf8(kDump), {file}).toUtf8()).object();
}

// A short description of what differs, values cut to a readable length.
QString Differences(const QJsonObject& want, const QJsonObject& got)
{
    QStringList d;
    for (auto it = want.begin(); it != want.end(); ++it) {
        if (got.value(it.key()) == it.value())
            continue;
        auto shown = [](const QJsonValue& v) {
            QStringList l;
            for (const QJsonValue& x : v.toArray()) {
                QString s = x.toString();
                s.replace(QChar(u'\0'), QStringLiteral("\\0"));
                l << (s.size() > 40 ? s.left(30) + QStringLiteral("…(%1)").arg(s.size()) : s);
            }
            return QLatin1Char('[') + l.join(QStringLiteral(", ")) + QLatin1Char(']');
        };
        d << it.key() + QStringLiteral(": ") + shown(it.value()) + QStringLiteral(" -> ") + shown(got.value(it.key()));
    }
    return d.join(QStringLiteral("; "));
}

// A tagged file of each row, made once per test program.
struct TFixture {
    QString File;
    QJsonObject Values;
    QByteArray Audio;
};

const TFixture& Fixture(Row row)
{
    static QMap<int, TFixture> made;
    auto it = made.find(int(row));
    if (it != made.end())
        return *it;
    TFixture f;
    const QString dir = mmktest::FreshDir(QStringLiteral("roundtrip-fixtures"));
    f.File = MakeFixture(KindOf(row), dir, QStringLiteral("tagged"));
    if (!f.File.isEmpty()) {
        Python(QString::fromUtf8(kPreset), {f.File, KindArgument(row)});
        f.Values = Dump(f.File);
        f.Audio = AudioDataMD5Hex(f.File);
    }
    return *made.insert(int(row), f);
}

// A copy of the fixture in a fresh folder of its own.
QString CopyOf(const TFixture& fixture, const QString& what)
{
    const QString dir = mmktest::FreshDir(what);
    const QString file = dir + QStringLiteral("/song.") + QFileInfo(fixture.File).suffix();
    return QFile::copy(fixture.File, file) ? file : QString();
}

// Data and settings of the driver's runs in folders of their own, so that
// each run has its own library and its own tag-engine setting.
struct TOwnDriverFolders {
    QByteArray data = qgetenv("XDG_DATA_HOME");
    QByteArray config = qgetenv("XDG_CONFIG_HOME");
    explicit TOwnDriverFolders(const QString& dir)
    {
        qputenv("XDG_DATA_HOME", (dir + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir + QStringLiteral("/config")).toUtf8());
    }
    ~TOwnDriverFolders()
    {
        qputenv("XDG_DATA_HOME", data);
        qputenv("XDG_CONFIG_HOME", config);
    }
};

QString Driver(const QStringList& args)
{
    const auto r = mmktest::Mmkcli(args, 120000);
    EXPECT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
    return r.out.trimmed();
}

struct TagRoundTrip : ::testing::TestWithParam<Row> {
    void SetUp() override
    {
        if (!HaveMutagen())
            GTEST_SKIP() << "mutagen missing";
        SetTagSettings(TTagSettings());
    }
    // Checks a file after an operation against the fixture's values, with
    // the changes the operation made.
    void Check(const std::string& what, const QString& file, const QJsonObject& changed = {})
    {
        const TFixture& f = Fixture(GetParam());
        QJsonObject want = f.Values;
        for (auto it = changed.begin(); it != changed.end(); ++it)
            want.insert(it.key(), it.value());
        const QJsonObject got = Dump(file);
        EXPECT_EQ(got, want) << what << ": " << Differences(want, got).toStdString();
        EXPECT_EQ(AudioDataMD5Hex(file), f.Audio) << what << ": the audio data stay as they were";
    }
};

} // namespace

TEST_P(TagRoundTrip, ValuesOfAnotherTaggerSurviveWritesAndCommits)
{
    const Row row = GetParam();
    const TFixture& f = Fixture(row);
    if (f.File.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    ASSERT_FALSE(f.Audio.isEmpty());
    ASSERT_EQ(f.Values.value(QStringLiteral("comment")).toArray().first().toString().toUcs4().size(), 10000);

    // A write of the year through each back end on its own (the second
    // engine has no Opus reader and writes nothing there).
    for (Backend b : {Backend::Taglib, Backend::Second}) {
        const std::string what = std::string("year written by ") + BackendName(b);
        const QString file = CopyOf(f, QStringLiteral("roundtrip-backend"));
        {
            auto a = OpenWith(b, file);
            if (row == Row::Opus && b == Backend::Second) {
                EXPECT_FALSE(a->Valid);
                continue;
            }
            ASSERT_TRUE(a->Valid) << what << ": " << a->GetLastErrorText().toStdString();
            a->SetYear(2021);
            ASSERT_TRUE(a->Commit(true)) << what << ": " << a->GetLastErrorText().toStdString();
        }
        Check(what, file);
    }

    // Through the driver under both engine settings: a write of the year,
    // and an import whose title is edited before the commit.
    for (const char* format : {"2", "3"}) {
        const std::string setting = std::string("ID3V2_Format ") + format;
        const QString dir = mmktest::FreshDir(QStringLiteral("roundtrip-driver"));
        TOwnDriverFolders folders(dir);
        Driver({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("ID3V2_Format"),
                QLatin1String(format)});

        // Under ID3V2_Format 2 an MP3 is written as ID3v2.3, which has no list
        // of values: the two genres of a v2.4 tag, which the write does not
        // change, go into v2.3's own form of genre references ("(17)(8)"),
        // which readers expand to the same two genres.
        QJsonObject converted;
        const QString written = CopyOf(f, QStringLiteral("roundtrip-write"));
        Driver({QStringLiteral("tags"), QStringLiteral("write"), written, QStringLiteral("Year=2021")});
        Check(setting + ", tags write", written, converted);

        const QString imported = CopyOf(f, QStringLiteral("roundtrip-import"));
        Driver({QStringLiteral("import"), imported});
        const QString id = Driver({QStringLiteral("sql"), QStringLiteral("select max(trackid) from title")});
        ASSERT_FALSE(id.isEmpty());
        Driver({QStringLiteral("sql"), QStringLiteral("update title set TrackName = 'Neuer Titel ✨', preview = 1 where trackid = ") + id});
        Driver({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("TargetDir"), dir + QStringLiteral("/library")});
        Driver({QStringLiteral("commit"), QStringLiteral("DeleteSourceFiles=1")});
        const QString committed =
            Driver({QStringLiteral("sql"), QStringLiteral("select filename from title where deleted = 0 and trackid = ") + id});
        ASSERT_TRUE(committed.startsWith(dir + QStringLiteral("/library/"))) << setting << ": " << committed.toStdString();
        converted.insert(QStringLiteral("title"), QJsonArray{QStringLiteral("Neuer Titel ✨")});
        Check(setting + ", import, edit and commit", committed, converted);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, TagRoundTrip,
                         ::testing::Values(Row::Mp3v23, Row::Mp3v24, Row::Flac, Row::Ogg, Row::Opus, Row::M4a, Row::Wma, Row::Wav),
                         RowName);

// An artist text with "ß" before its separator is split at once, read by
// the facade (the MP3 through TagLib, the FLAC through either back end).
TEST(TagArtistSplit, SharpSBeforeTheSeparatorSplitsAtOnce)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    SetTagSettings(TTagSettings());
    const QString dir = mmktest::FreshDir(QStringLiteral("sharp-s"));
    struct Case {
        Kind kind;
        const char* artist;
        const char* main;
        const char* more;
    } cases[] = {
        {Kind::Mp3, "Die Straßenmusikanten/Anna Berg", "Die Straßenmusikanten", "\"Anna Berg\""},
        {Kind::Flac, "Groß/Klein", "Groß", "Klein"},
        {Kind::Flac, "Heinz Großmaßer feat. Anna Berg", "Heinz Großmaßer", "\"Anna Berg\""},
    };
    for (const Case& c : cases) {
        const QString file = MakeFixture(c.kind, dir, QStringLiteral("split"));
        if (file.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        Python(QStringLiteral("import sys, mutagen\nf = mutagen.File(sys.argv[1])\n"
                              "if sys.argv[1].endswith('.mp3'):\n"
                              "    from mutagen.id3 import TPE1\n    f.tags.add(TPE1(encoding=3, text=[sys.argv[2]]))\n"
                              "else:\n    f['ARTIST'] = [sys.argv[2]]\n"
                              "f.save()\n"),
               {file, QString::fromUtf8(c.artist)});
        const auto r = mmktest::Mmkcli({QStringLiteral("tags"), QStringLiteral("read"), file}, 20000);
        ASSERT_EQ(r.exitCode, 0) << c.artist << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Artist=") + QString::fromUtf8(c.main) + QLatin1Char('\n'))) << c.artist << ":\n"
                                                                                                              << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("MoreArtists=") + QString::fromUtf8(c.more) + QLatin1Char('\n'))) << c.artist;
        for (Backend b : {Backend::Taglib, Backend::Second}) {
            auto a = OpenWith(b, file);
            ASSERT_TRUE(a->Valid) << c.artist << " " << BackendName(b);
            EXPECT_EQ(a->Artist, QString::fromUtf8(c.main)) << c.artist << " " << BackendName(b);
        }
    }
}

// With SaveID3V1 on in the library, a committed MP3 has an ID3v1 tag, under
// either engine setting (the setting was read from the wrong column and was
// always off).
TEST(TagLibrarySettings, SaveId3v1InTheLibraryGivesCommittedMp3sAnId3v1Tag)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    for (const char* format : {"2", "3"}) {
        const QString dir = mmktest::FreshDir(QStringLiteral("id3v1"));
        const QString file = MakeFixture(Kind::Mp3, dir, QStringLiteral("v1"));
        if (file.isEmpty())
            GTEST_SKIP() << "fixture tools missing";
        TOwnDriverFolders folders(dir);
        Driver({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("ID3V2_Format"),
                QLatin1String(format)});
        Driver({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("SaveID3V1"), QStringLiteral("1")});
        Driver({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("TargetDir"), dir + QStringLiteral("/library")});
        Driver({QStringLiteral("import"), file});
        Driver({QStringLiteral("sql"), QStringLiteral("update title set TrackName = 'Mit ID3v1', preview = 1")});
        Driver({QStringLiteral("commit"), QStringLiteral("DeleteSourceFiles=1")});
        const QString committed = Driver({QStringLiteral("sql"), QStringLiteral("select filename from title where deleted = 0")});
        ASSERT_TRUE(QFileInfo::exists(committed)) << format << ": " << committed.toStdString();
        const QMap<QString, QString> tags = MutagenTags(committed);
        EXPECT_EQ(tags.value(QStringLiteral("HASID3V1")), QStringLiteral("1")) << "ID3V2_Format " << format;
        EXPECT_EQ(tags.value(QStringLiteral("TIT2")), QStringLiteral("Mit ID3v1")) << "ID3V2_Format " << format;
        const QByteArray bytes = FileBytes(committed);
        EXPECT_TRUE(bytes.right(128).startsWith("TAG") && bytes.right(125).startsWith("Mit ID3v1")) << "ID3V2_Format " << format;
    }
}

// ffmpeg writes a WMA title twice, in the content description and as an
// attribute "title", and reads the attribute first: a changed title must
// leave no old one behind, through either back end.
TEST(TagWmaTitle, AChangedTitleIsTheOneFfmpegShows)
{
    if (!mmktest::HaveProgram(QStringLiteral("ffmpeg")) || !mmktest::HaveProgram(QStringLiteral("ffprobe")))
        GTEST_SKIP() << "ffmpeg missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("wma-title"));
    const QString wav = MakeFixture(Kind::Wav, dir, QStringLiteral("tone"));
    if (wav.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    auto ffprobeTitle = [](const QString& file) {
        return mmktest::Run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                                        QStringLiteral("format_tags=title"), QStringLiteral("-of"),
                                                        QStringLiteral("default=nw=1:nk=1"), file})
            .out.trimmed();
    };
    for (Backend b : {Backend::Taglib, Backend::Second}) {
        const QString wma = dir + QStringLiteral("/titled-%1.wma").arg(QLatin1String(BackendName(b)));
        ASSERT_EQ(mmktest::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                                          QStringLiteral("-i"), wav, QStringLiteral("-c:a"), QStringLiteral("wmav2"),
                                                          QStringLiteral("-metadata"), QStringLiteral("title=Alter Titel"), wma})
                      .exitCode,
                  0);
        ASSERT_EQ(ffprobeTitle(wma), QStringLiteral("Alter Titel"));
        {
            auto a = OpenWith(b, wma);
            ASSERT_TRUE(a->Valid) << BackendName(b);
            EXPECT_EQ(a->Title, QStringLiteral("Alter Titel")) << BackendName(b);
            a->SetTitle(QStringLiteral("Neuer Titel ✨"));
            ASSERT_TRUE(a->Commit(true)) << BackendName(b) << ": " << a->GetLastErrorText().toStdString();
        }
        EXPECT_EQ(ffprobeTitle(wma), QStringLiteral("Neuer Titel ✨")) << BackendName(b);
        EXPECT_EQ(OpenWith(b, wma)->Title, QStringLiteral("Neuer Titel ✨")) << BackendName(b);
    }
}
