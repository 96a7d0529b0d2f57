// An MP3 file with an ID3v2 tag and an ID3v1 tag beside it: the commit drops
// the ID3v1 tag, and a comment only it held stays in the ID3v2 tag, in the
// comment frame described "ID3v1 Comment" that other taggers read it as;
// one the ID3v2 tag holds already (the same text, or the part of it that the
// 28 or 30 bytes of the ID3v1 field take) adds nothing, and neither does the
// comment of a user who edited the title's comment. The files are imported,
// renamed (and edited) in the library and committed through the driver, as
// the user's edits are, twice; an independent reader (mutagen) reads the
// ID3v2 tag alone. Each tag version goes to the engine that writes it.
#include "ImportTestUtil.h"
#include "core/AppFolders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>

namespace {

// The files of the cases, from a JSON list of {path, version, album, title,
// track, frames: [[description, text]…], v1: hex bytes of the ID3v1
// comment, withTrack: an ID3v1.1 tag (28 bytes of comment, then the track)}.
const char* const kV1CommentTagger =
    "import sys, json\n"
    "from mutagen import id3\n"
    "for f in json.loads(sys.argv[1]):\n"
    "    t = id3.ID3()\n"
    "    t.add(id3.TIT2(encoding=3, text=[f['title']]))\n"
    "    t.add(id3.TPE1(encoding=3, text=['Anna Berg']))\n"
    "    t.add(id3.TALB(encoding=3, text=[f['album']]))\n"
    "    t.add(id3.TRCK(encoding=3, text=[str(f['track'])]))\n"
    "    for desc, text in f['frames']:\n"
    "        t.add(id3.COMM(encoding=3, lang='eng', desc=desc, text=[text]))\n"
    "    t.save(f['path'], v2_version=f['version'], v1=0)\n"
    "    def field(b, n):\n"
    "        return b[:n].ljust(n, b'\\0')\n"
    "    comment = bytes.fromhex(f['v1'])\n"
    "    v1 = b'TAG' + field(f['title'].encode('latin1'), 30) + field(b'Anna Berg', 30) + field(f['album'].encode('latin1'), 30) + b'2003'\n"
    "    v1 += field(comment, 28) + b'\\0' + bytes([f['track']]) if f['withTrack'] else field(comment, 30)\n"
    "    open(f['path'], 'ab').write(v1 + bytes([8]))\n";

// "PATH<tab>DESCRIPTION<tab>TEXT" for each comment frame of the ID3v2 tag
// (an ID3v1 tag not merged in), "PATH<tab>ID3v1<tab>0|1" for the ID3v1 tag.
const char* const kV1CommentReader =
    "import sys\n"
    "from mutagen.id3 import ID3\n"
    "for path in sys.argv[1:]:\n"
    "    for c in ID3(path, load_v1=False).getall('COMM'):\n"
    "        print('%s\\t%s\\t%s' % (path, c.desc, '|'.join(c.text).replace('\\n', '\\\\n')))\n"
    "    print('%s\\tID3v1\\t%d' % (path, open(path, 'rb').read()[-128:-125] == b'TAG'))\n";

struct TV1CommentCase {
    const char* Name;
    // The ID3v2 tag's comment frames as "description=text".
    QStringList Frames;
    QByteArray Id3v1Comment;
    bool WithTrack;
    // The comment the user gives the title (none when null).
    QString Edit;
    // The ID3v2 tag's comment frames after each commit, sorted.
    QStringList Expected;
};

// „ “ – are the bytes 0x84 0x93 0x96 of Windows-1252, ü ß their Latin-1 ones.
QByteArray Cp1252(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x201e: out += '\x84'; break;
        case 0x201c: out += '\x93'; break;
        case 0x2013: out += '\x96'; break;
        default: out += char(uchar(c.unicode()));
        }
    }
    return out;
}

const QString kV1LongComment = QStringLiteral("Aufgenommen im Keller an einem Sonntag");
const QString kV1LongComment1252 = QStringLiteral("„Grüße“ aus dem Keller – live am Sonntag");
const QString kV1Comment1252 = QStringLiteral("„Grüße“ – live");

std::vector<TV1CommentCase> V1CommentCases()
{
    const QString v1Frame = QStringLiteral("ID3v1 Comment=");
    return {
        {"different", {"=v2 comment"}, "the v1 comment", true, {}, {"=v2 comment", v1Frame + "the v1 comment"}},
        {"equal", {"=Aufgenommen im Keller"}, "Aufgenommen im Keller", true, {}, {"=Aufgenommen im Keller"}},
        // The ID3v1 field holds what fits of the ID3v2 comment: the same comment.
        {"cut28", {"=" + kV1LongComment}, kV1LongComment.toLatin1().left(28), true, {}, {"=" + kV1LongComment}},
        {"cut30", {"=" + kV1LongComment}, kV1LongComment.toLatin1().left(30), false, {}, {"=" + kV1LongComment}},
        {"cut1252", {"=" + kV1LongComment1252}, Cp1252(kV1LongComment1252).left(28), true, {},
         {"=" + kV1LongComment1252}},
        // A beginning of the ID3v2 comment that is no cut at the field's end
        // is a comment of its own.
        {"prefix", {"=the v1 comment and more"}, "the v1", true, {}, {"=the v1 comment and more", v1Frame + "the v1"}},
        {"cp1252", {"=v2 comment"}, Cp1252(kV1Comment1252), true, {}, {"=v2 comment", v1Frame + kV1Comment1252}},
        {"utf8", {"=v2 comment"}, QStringLiteral("Grüße aus Köln").toUtf8(), false, {}, {"=v2 comment", v1Frame + "Grüße aus Köln"}},
        // Another tagger kept it there already.
        {"kept", {"=v2 comment", v1Frame + "the v1 comment"}, "the v1 comment", true, {}, {"=v2 comment", v1Frame + "the v1 comment"}},
        {"keptother", {"=v2 comment", v1Frame + "older"}, "the v1 comment", true, {},
         {"=v2 comment", v1Frame + "older\\nthe v1 comment"}},
        // The user's comment wins: the ID3v1 text is not brought back.
        {"edited", {"=v2 comment"}, "the v1 comment", true, QStringLiteral("Meine Notiz"), {"=Meine Notiz"}},
    };
}

struct TV1CommentEngine {
    int Version; // of the ID3v2 tag the file has
    int Format;  // the setting ID3V2_Format
    const char* Name;
};

void PrintTo(const TV1CommentEngine& e, std::ostream* os)
{
    *os << e.Name;
}

struct Id3v1CommentByCommit : ::testing::TestWithParam<TV1CommentEngine> {
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 300000);
        EXPECT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString() << r.out.left(2000).toStdString();
        return r.out.trimmed();
    }
    // Per file: its comment frames ("description=text", sorted), and
    // "ID3v1" while it has an ID3v1 tag.
    QMap<QString, QStringList> CommentsOf(const QStringList& files)
    {
        const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QLatin1String(kV1CommentReader)} + files);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QMap<QString, QStringList> out;
        for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList p = line.split(QLatin1Char('\t'));
            if (p.size() != 3)
                continue;
            if (p[1] == QLatin1String("ID3v1")) {
                if (p[2] == QLatin1String("1"))
                    out[p[0]] << QStringLiteral("ID3v1");
            } else {
                out[p[0]] << p[1] + QLatin1Char('=') + p[2];
            }
        }
        for (QStringList& l : out)
            l.sort();
        return out;
    }
};

TEST_P(Id3v1CommentByCommit, AnId3v1CommentStaysInTheId3v2TagUnlessItHoldsItOrTheUserEditedTheComment)
{
    if (mmktest::Run(QStringLiteral("/usr/bin/python3"), {"-c", "import mutagen"}).exitCode != 0)
        GTEST_SKIP() << "mutagen missing";
    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "sox or lame missing";
    const TV1CommentEngine& engine = GetParam();
    const std::vector<TV1CommentCase> cases = V1CommentCases();
    const QString src = mmktest::FreshDir(QStringLiteral("src"));
    const QString wav = src + QStringLiteral("/tone.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "0.5", "sine", "440"}).exitCode, 0);
    const QString tone = src + QStringLiteral("/tone.mp3");
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", wav, tone}).exitCode, 0);
    QFile::remove(wav);
    QJsonArray fixtures;
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString path = src + QStringLiteral("/%1.mp3").arg(QLatin1String(cases[i].Name));
        ASSERT_TRUE(QFile::copy(tone, path));
        QJsonArray frames;
        for (const QString& f : cases[i].Frames)
            frames.append(QJsonArray{f.section(QLatin1Char('='), 0, 0), f.section(QLatin1Char('='), 1)});
        fixtures.append(QJsonObject{{"path", path}, {"version", engine.Version}, {"album", "Helle Tage"},
                                {"title", QLatin1String(cases[i].Name)}, {"track", int(i) + 1}, {"frames", frames},
                                {"v1", QString::fromLatin1(cases[i].Id3v1Comment.toHex())}, {"withTrack", cases[i].WithTrack}});
    }
    QFile::remove(tone);
    const auto made = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                   {"-c", QLatin1String(kV1CommentTagger), QString::fromUtf8(QJsonDocument(fixtures).toJson(QJsonDocument::Compact))});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

    // A library of its own, whatever ran before in this program.
    const QString db = GetApplicationDataFolder() + QStringLiteral("Melomark.db3");
    QFile::remove(db);
    QFile::remove(db + QStringLiteral("-journal"));
    Ok({"settings", "set", "ID3V2_Format", QString::number(engine.Format)});
    Ok({"import", src});
    Ok({"settings", "set", "TargetDir", mmktest::FreshDir(QStringLiteral("lib"))});
    const auto trackOf = [&](const TV1CommentCase& c) {
        return Ok({"sql", QStringLiteral("select trackid from title where main=1 and deleted=0 and trackname='%1'").arg(QLatin1String(c.Name))});
    };
    QMap<QString, QString> ids;
    for (const TV1CommentCase& c : cases) {
        ids[QLatin1String(c.Name)] = trackOf(c);
        ASSERT_FALSE(ids[QLatin1String(c.Name)].isEmpty()) << c.Name << " was not imported";
    }

    // A second commit reads what the first one wrote: the kept comment stays
    // once, and the library's comment is still the file's.
    for (const char* round : {"first", "second"}) {
        SCOPED_TRACE(round);
        for (const TV1CommentCase& c : cases) {
            const QString id = ids[QLatin1String(c.Name)];
            Ok({"call", "TMerge.SetTitleProperty", id, "TrackName", QLatin1String(c.Name) + QLatin1String(round)});
            if (!c.Edit.isNull() && QLatin1String(round) == QLatin1String("first"))
                Ok({"call", "TMerge.SetTitleProperty", id, "comment", c.Edit});
        }
        Ok({"commit"});
        QStringList files;
        QMap<QString, QString> fileOf;
        for (const TV1CommentCase& c : cases) {
            const QString moved = Ok({"sql", "select filename from title where main=1 and deleted=0 and trackid=" + ids[QLatin1String(c.Name)]});
            ASSERT_TRUE(QFileInfo::exists(moved)) << c.Name << ": " << moved.toStdString();
            files << moved;
            fileOf[QLatin1String(c.Name)] = moved;
        }
        const QMap<QString, QStringList> comments = CommentsOf(files);
        for (const TV1CommentCase& c : cases) {
            QStringList expected = c.Expected;
            expected.sort();
            EXPECT_EQ(comments.value(fileOf[QLatin1String(c.Name)]), expected) << c.Name;
        }
    }
    // The edited title's old ID3v1 text is nowhere in its file.
    const QString edited = Ok({"sql", "select filename from title where main=1 and deleted=0 and trackid=" + ids[QStringLiteral("edited")]});
    const QByteArray bytes = importtest::Content(edited);
    ASSERT_FALSE(bytes.isEmpty());
    const QString old = QStringLiteral("the v1 comment");
    EXPECT_FALSE(bytes.contains(old.toLatin1()));
    QByteArray utf16le, utf16be;
    for (const QChar ch : old) {
        utf16le += char(ch.unicode()) + QByteArray(1, '\0');
        utf16be += QByteArray(1, '\0') + char(ch.unicode());
    }
    EXPECT_FALSE(bytes.contains(utf16le));
    EXPECT_FALSE(bytes.contains(utf16be));
}

// An ID3v2.3 file goes to the second engine, which keeps the version; an
// ID3v2.4 file to TagLib; and TagLib writes an ID3v2.3 file as 2.4 when the
// setting asks for that version.
INSTANTIATE_TEST_SUITE_P(Engines, Id3v1CommentByCommit,
                         ::testing::Values(TV1CommentEngine{3, 0, "v23_second_engine"}, TV1CommentEngine{4, 0, "v24_taglib"},
                                           TV1CommentEngine{3, 3, "v23_as_v24_taglib"}),
                         [](const ::testing::TestParamInfo<TV1CommentEngine>& info) { return std::string(info.param.Name); });

} // namespace
