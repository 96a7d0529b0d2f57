// One table over both back ends and every format: texts with German,
// Japanese, emoji and supplementary-plane characters, two artists in the
// artist item and a comment of 40,000 characters are written, then read by
// mutagen and by both back ends. A field the write did not touch (a genre of
// two values) stays exactly as it was, and so does the audio.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/AudioGenie3.h"
#include "tags/ID3AccessAG3.h"
#include "tags/ID3AccessTaglib.h"
#include "tags/TagSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using namespace tagtest;

namespace {

struct UnicodeRow {
    Kind kind;
    Backend backend;
};

std::string UnicodeRowName(const ::testing::TestParamInfo<UnicodeRow>& info)
{
    return (KindName(info.param.kind) + (info.param.backend == Backend::Taglib ? QStringLiteral("_TagLib") : QStringLiteral("_Second")))
        .toStdString();
}

// The separator between several values of one item in the format's tag.
QString SeparatorOf(Kind k)
{
    switch (k) {
    case Kind::Flac:
    case Kind::Ogg:
    case Kind::Opus:
    case Kind::Wav: return QStringLiteral(";");
    case Kind::Wma: return QStringLiteral("\\\\");
    default: return QStringLiteral("/");
    }
}

// Every item of interest as mutagen reads it, each a list of values.
QJsonObject MutagenValues(const QString& file)
{
    static const QString code = QStringLiteral(R"PY(
import sys, json, mutagen
from mutagen.id3 import ID3
path = sys.argv[1]
f = mutagen.File(path)
out = {}
def texts(v):
    return [str(getattr(x, 'value', x)) for x in v]
if path.endswith('.mp3') or path.endswith('.wav'):
    t = ID3(path) if path.endswith('.mp3') else f.tags
    get = lambda k: [str(x) for x in t[k].text] if k in t else []
    out = {'title': get('TIT2'), 'album': get('TALB'), 'artist': get('TPE1'), 'genre': get('TCON'),
           'comment': [str(x) for c in t.getall('COMM') for x in c.text]}
elif path.endswith('.m4a'):
    t = f.tags
    get = lambda k: [str(x) for x in t[k]] if k in t else []
    out = {'title': get('\xa9nam'), 'album': get('\xa9alb'), 'artist': get('\xa9ART'), 'genre': get('\xa9gen'),
           'comment': get('\xa9cmt')}
elif path.endswith('.wma'):
    t = f.tags
    get = lambda k: texts(t[k]) if k in t else []
    out = {'title': get('Title'), 'album': get('WM/AlbumTitle'), 'artist': get('Author'), 'genre': get('WM/Genre'),
           'comment': get('Description')}
else:
    t = f.tags
    get = lambda k: list(t[k]) if k in t else []
    out = {'title': get('title'), 'album': get('album'), 'artist': get('artist'), 'genre': get('genre'),
           'comment': get('comment') + get('description')}
# The content description of WMA keeps empty fields; nobody wrote those.
out = {k: [x for x in v if x != ''] for k, v in out.items()}
print(json.dumps(out))
)PY");
    return QJsonDocument::fromJson(Python(code, {file}).toUtf8()).object();
}

QStringList List(const QJsonObject& o, const char* key)
{
    QStringList l;
    for (const QJsonValue& v : o.value(QLatin1String(key)).toArray())
        l << v.toString();
    return l;
}

// A genre of two values, one of them outside the basic plane, that the
// write must leave alone.
const QStringList kGenres{QStringLiteral("Rock 🎸"), QStringLiteral("Pop")};

void PresetGenres(Kind k, const QString& file)
{
    static const QString code = QStringLiteral(R"PY(
import sys, mutagen
from mutagen.id3 import ID3, TCON
from mutagen.asf import ASFUnicodeAttribute
path, v23 = sys.argv[1], sys.argv[2] == '1'
genres = sys.argv[3:]
if path.endswith('.mp3'):
    t = ID3(path)
    t.add(TCON(encoding=1, text=genres))
    t.save(path, v2_version=3 if v23 else 4, v23_sep=None)
elif path.endswith('.wav'):
    f = mutagen.File(path)
    if f.tags is None:
        f.add_tags()
    f.tags.add(TCON(encoding=1, text=genres))
    f.save()
else:
    f = mutagen.File(path)
    if f.tags is None:
        f.add_tags()
    if path.endswith('.m4a'):
        f.tags['\xa9gen'] = genres
    elif path.endswith('.wma'):
        f.tags['WM/Genre'] = [ASFUnicodeAttribute(g) for g in genres]
    else:
        f.tags['GENRE'] = genres
    f.save()
)PY");
    QStringList args{file, k == Kind::Mp3Id3v23 ? QStringLiteral("1") : QStringLiteral("0")};
    args << kGenres;
    Python(code, args);
}

QString LongComment()
{
    // 8 UTF-16 units per round, so 40,000 units end on a whole character.
    return QStringLiteral("Ä東🎶𠮷xy").repeated(5000);
}

struct TagUnicodeTable : ::testing::TestWithParam<UnicodeRow> {};

} // namespace

TEST_P(TagUnicodeTable, WrittenTextsReadBackEverywhere)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    SetTagSettings(TTagSettings());
    const UnicodeRow row = GetParam();
    const QString dir = mmktest::FreshDir(QStringLiteral("unicode-") + QString::fromStdString(UnicodeRowName({row, 0})));
    const QString file = MakeFixture(row.kind, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    PresetGenres(row.kind, file);
    const QStringList genresBefore = List(MutagenValues(file), "genre");
    ASSERT_EQ(genresBefore.size(), 2) << "the fixture holds two genres";
    const QByteArray audioBefore = AudioDataMD5Hex(file);
    ASSERT_FALSE(audioBefore.isEmpty());

    const QString title = QStringLiteral("Grüße aus Köln – 東京の夜 🎵 𠮷野家");
    const QString album = QStringLiteral("Ärger 🎸 ☃ アルバム");
    const QString first = QStringLiteral("Ärzte Erster");
    const QString second = QStringLiteral("Zweiter 🎤");
    const QString comment = LongComment();
    ASSERT_EQ(comment.size(), 40000);
    const QString sep = SeparatorOf(row.kind);
    {
        auto a = OpenWith(row.backend, file);
        if (row.kind == Kind::Opus && row.backend == Backend::Second) {
            // The second engine has no Opus reader and says so; nothing is written.
            EXPECT_FALSE(a->Valid);
            EXPECT_TRUE(a->GetLastErrorText().contains(QLatin1String("Opus"))) << a->GetLastErrorText().toStdString();
            EXPECT_FALSE(a->Commit(true));
            EXPECT_EQ(List(MutagenValues(file), "genre"), genresBefore);
            return;
        }
        ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
        a->SetTitle(title);
        a->SetAlbum(album);
        a->SetArtist(first);
        a->SetMoreArtists(TagCommaText({second}));
        a->MoreArtistsAttributes.clear();
        // The generic writer (WAV in the second back end) appends the caption.
        a->SetMoreArtistsCaption(sep + second);
        a->SetComment(comment);
        ASSERT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
        a->SetActive(false);
    }
    EXPECT_EQ(AudioDataMD5Hex(file), audioBefore) << "the audio data stay untouched";

    const QJsonObject m = MutagenValues(file);
    EXPECT_EQ(List(m, "title"), QStringList{title});
    EXPECT_EQ(List(m, "album"), QStringList{album});
    if (row.kind == Kind::Wma) {
        // WMA keeps several values as several attributes: the two
        // backslashes that join them in the values never reach the file.
        EXPECT_EQ(List(m, "artist"), (QStringList{first, second})) << "two artists as two values";
    } else {
        EXPECT_EQ(List(m, "artist"), QStringList{first + sep + second}) << "two artists as one text, joined by the format's separator";
    }
    EXPECT_EQ(List(m, "comment"), QStringList{comment}) << "all 40,000 characters, once";
    QStringList genresAfter = List(m, "genre");
    // ID3v2.3 has no list of genres, and a tag written in 2.3 gives them in
    // its own form ("(13)Rock 🎸", which readers expand to the same two
    // genres).
    const bool anyOrder = row.kind == Kind::Mp3Id3v23 && row.backend == Backend::Second;
    if (anyOrder) {
        genresAfter.sort();
        QStringList sorted = genresBefore;
        sorted.sort();
        EXPECT_EQ(genresAfter, sorted) << "the untouched genre keeps both values";
    } else {
        EXPECT_EQ(genresAfter, genresBefore) << "the untouched genre keeps both values, in order";
    }

    for (Backend reader : {Backend::Taglib, Backend::Second}) {
        const std::string who = reader == Backend::Taglib ? "TagLib" : "second";
        auto r = OpenWith(reader, file);
        if (row.kind == Kind::Opus && reader == Backend::Second) {
            EXPECT_FALSE(r->Valid);
            continue;
        }
        ASSERT_TRUE(r->Valid) << who << ": " << r->GetLastErrorText().toStdString();
        EXPECT_EQ(r->Title, title) << who;
        EXPECT_EQ(r->Album, album) << who;
        if (row.kind == Kind::Wma) {
            // A separator of two characters splits only with a blank on
            // each side: the joined text stays one artist.
            EXPECT_EQ(r->Artist, first + sep + second) << who;
            EXPECT_TRUE(r->MoreArtists.isEmpty()) << who;
        } else {
            EXPECT_EQ(r->Artist, first) << who;
            EXPECT_EQ(r->MoreArtists, TagCommaText({second})) << who;
        }
        EXPECT_EQ(r->Comment, comment) << who;
        QStringList genres = r->Genre.split(sep);
        QStringList want = kGenres;
        if (anyOrder) {
            genres.sort();
            want.sort();
        }
        EXPECT_EQ(genres, want) << who << ": several values read joined by the format's separator: " << r->Genre.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, TagUnicodeTable,
                         ::testing::Values(UnicodeRow{Kind::Mp3, Backend::Taglib}, UnicodeRow{Kind::Mp3, Backend::Second},
                                           UnicodeRow{Kind::Mp3Id3v23, Backend::Taglib}, UnicodeRow{Kind::Mp3Id3v23, Backend::Second},
                                           UnicodeRow{Kind::Flac, Backend::Taglib}, UnicodeRow{Kind::Flac, Backend::Second},
                                           UnicodeRow{Kind::Ogg, Backend::Taglib}, UnicodeRow{Kind::Ogg, Backend::Second},
                                           UnicodeRow{Kind::Opus, Backend::Taglib}, UnicodeRow{Kind::Opus, Backend::Second},
                                           UnicodeRow{Kind::M4a, Backend::Taglib}, UnicodeRow{Kind::M4a, Backend::Second},
                                           UnicodeRow{Kind::Wma, Backend::Taglib}, UnicodeRow{Kind::Wma, Backend::Second},
                                           UnicodeRow{Kind::Wav, Backend::Taglib}, UnicodeRow{Kind::Wav, Backend::Second}),
                         UnicodeRowName);
