// A corpus of damaged files, made at test time next to good ones, run through
// both back ends and the facade, a write, "mmkcli tags read" and
// "mmkcli import" of the folder: every bad file gets a clear reason, the good
// ones are imported, nothing hangs, and no failed or refused write changes a
// file.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessAG3.h"
#include "tags/ID3AccessTaglib.h"
#include "tags/TagSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <memory>

#include <sys/stat.h>

using namespace tagtest;

namespace {

// What is stored under a name and what the tests expect of it. In the corpus below a good file is
// also imported, but a damaged one may be imported too, so the flags stay apart: good drives the
// read and write checks, imports the library check.
struct CorpusFile {
    QString name;
    QByteArray data;
    bool good;    // a whole file: read and written
    bool imports; // the import takes it (a damaged picture block does not keep its audio from the library)
};

// The last four header bytes carry the size with seven bits in each, so 7f 7f 7f 7f is 2^28 - 1,
// the largest value the field can hold. The length 10 is passed explicitly because the literal
// contains zero bytes, at which a plain C string would end.
QByteArray Id3WithHugeSize(const QByteArray& mp3WithoutTag)
{
    // A tag header that claims 256 MiB, in front of real MPEG frames.
    return QByteArray("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10) + QByteArray(64, '\0') + mp3WithoutTag;
}

// Skips a leading ID3v2 tag, so that the huge-size header can be put directly in front of audio
// and does not sit before a second, correct tag.
QByteArray MpegFrames(const QByteArray& mp3)
{
    // The length test keeps the reads of bytes 6 to 9 below in range; data without a tag comes
    // back unchanged.
    if (!mp3.startsWith("ID3") || mp3.size() < 10)
        return mp3;
    // Size bytes 00 00 02 01 give (2 << 7) | 1 = 257. The size does not count the ten header
    // bytes, so the frames would then start at 267.
    const qint64 size = (qint64(quint8(mp3[6]) & 0x7f) << 21) | (qint64(quint8(mp3[7]) & 0x7f) << 14)
        | (qint64(quint8(mp3[8]) & 0x7f) << 7) | qint64(quint8(mp3[9]) & 0x7f);
    return mp3.mid(10 + size);
}

// The MP4 file with the size of its first atom of the given type set to
// size (a length beyond the file, or 0, or one shorter than the header).
QByteArray Mp4WithAtomSize(const QByteArray& m4a, const QByteArray& type, quint32 size)
{
    QByteArray b = m4a;
    // An atom is a four-byte size followed by its four-character type, so the size sits just
    // before the match. The test below covers both a type that is absent (-1) and one with no room
    // for a size in front; the empty result then trips the ASSERT in SetUp.
    const qsizetype at = b.indexOf(type);
    if (at < 4)
        return QByteArray();
    // Most significant byte first: 0x7FFFFFF0 is stored as 7F FF FF F0, and 4 as 00 00 00 04,
    // which is less than the eight bytes of size and type.
    for (int i = 0; i < 4; ++i)
        b[at - 4 + i] = char((size >> (24 - 8 * i)) & 0xff);
    return b;
}

// The seed fixes the sequence, so a file that fails in one run has the same bytes in the next.
QByteArray RandomBytes(int n, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(rng.bounded(256));
    return b;
}

// SetUp runs again for each test, so a test that writes to the files or imports them does not
// change what another one starts from.
struct TagCorpus : ::testing::Test {
    QString dir;
    QList<CorpusFile> files;
    // The names cover audio, picture, text and settings extensions, because a pipe has to be
    // recognised by what it is and not by its name.
    QStringList fifos{QStringLiteral("x.mp3"), QStringLiteral("cover.jpg"), QStringLiteral("notes.txt"), QStringLiteral("folder.ini")};

    void SetUp() override
    {
        // A skip inside SetUp also keeps the test body from running, so the tests may rely on a
        // complete corpus.
        if (!HaveMutagen())
            GTEST_SKIP() << "mutagen missing";
        // Tag settings are shared by the whole process; the defaults undo what an earlier test may
        // have set.
        SetTagSettings(TTagSettings());
        const QString work = mmktest::FreshDir(QStringLiteral("corpus-sources"));
        QMap<Kind, QByteArray> good;
        for (Kind k : {Kind::Mp3Id3v23, Kind::Flac, Kind::Ogg, Kind::M4a, Kind::Wma}) {
            const QString f = MakeFixture(k, work, KindName(k));
            if (f.isEmpty())
                GTEST_SKIP() << "fixture tools missing";
            // The readable kinds get known tags before their bytes are taken. The WMA file goes
            // without them, as it enters the corpus only as a cut header.
            if (k != Kind::Wma)
                Python(QStringLiteral("import sys, mutagen\nf = mutagen.File(sys.argv[1], easy=True)\n"
                                  "f['title'] = [sys.argv[2]]\nf['artist'] = ['Korpus']\nf['album'] = ['Gut']\nf.save()\n"),
                   {f, KindName(k)});
            good.insert(k, FileBytes(f));
        }
        const QByteArray mp3 = good[Kind::Mp3Id3v23], flac = good[Kind::Flac], ogg = good[Kind::Ogg], m4a = good[Kind::M4a],
                         wma = good[Kind::Wma];
        // The tone is expected in the work folder once the fixtures are made. If nothing were read
        // here, wave.mp3 would be empty and the ASSERT below would stop the test.
        const QByteArray wav = FileBytes(work + QStringLiteral("/base-tone.wav"));
        // The two flags are good and imports, in that order. random.flac starts with the real FLAC
        // marker, so a reader that checks just the first four bytes goes on into the noise behind
        // it.
        files = {
            {QStringLiteral("good.mp3"), mp3, true, true},
            {QStringLiteral("good.flac"), flac, true, true},
            {QStringLiteral("good.ogg"), ogg, true, true},
            {QStringLiteral("good.m4a"), m4a, true, true},
            // Cut files.
            {QStringLiteral("cut-tag.mp3"), mp3.left(40), false, false},
            {QStringLiteral("cut-meta.flac"), flac.left(60), false, false},
            {QStringLiteral("cut-headers.ogg"), OggHeadersOnly(ogg), false, false},
            {QStringLiteral("cut.m4a"), m4a.left(600), false, false},
            {QStringLiteral("cut-header.wma"), AsfHeaderOnly(wma), false, false},
            // Zero bytes.
            {QStringLiteral("zero.mp3"), QByteArray(), false, false},
            {QStringLiteral("zero.flac"), QByteArray(), false, false},
            {QStringLiteral("zero.m4a"), QByteArray(), false, false},
            {QStringLiteral("zero.wma"), QByteArray(), false, false},
            // Wrong extensions: content of another kind, or none at all.
            {QStringLiteral("wave.mp3"), wav, false, false},
            {QStringLiteral("text.ogg"), QByteArray("just some words, no audio\n").repeated(20), false, false},
            // Random bytes.
            {QStringLiteral("random.mp3"), RandomBytes(4096, 1), false, false},
            {QStringLiteral("random.flac"), QByteArray("fLaC") + RandomBytes(4096, 2), false, false},
            {QStringLiteral("random.wma"), RandomBytes(4096, 3), false, false},
            // An ID3 tag that claims far more than the file holds.
            {QStringLiteral("huge-id3.mp3"), Id3WithHugeSize(MpegFrames(mp3)), false, false},
            // Picture blocks whose lengths run past their end.
            {QStringLiteral("picture-data.flac"), FlacWithBadPicture(flac, 0x7FFFFFFF, -1), false, true},
            {QStringLiteral("picture-description.flac"), FlacWithBadPicture(flac, -1, 0xFFFFFFFF), false, true},
            // Broken MP4 atoms.
            {QStringLiteral("moov-huge.m4a"), Mp4WithAtomSize(m4a, "moov", 0x7FFFFFF0), false, false},
            {QStringLiteral("trak-short.m4a"), Mp4WithAtomSize(m4a, "trak", 4), false, false},
            {QStringLiteral("stsd-short.m4a"), Mp4WithAtomSize(m4a, "stsd", 4), false, false},
        };
        dir = mmktest::FreshDir(QStringLiteral("corpus"));
        for (const CorpusFile& f : files) {
            // A builder that could not make its damage may return no bytes. Only the zero files
            // are meant to be empty; any other empty entry would quietly test the wrong thing.
            ASSERT_FALSE(f.data.isEmpty() && !f.name.startsWith(QLatin1String("zero"))) << f.name.toStdString();
            ASSERT_TRUE(StoreBytes(dir + QLatin1Char('/') + f.name, f.data));
        }
        // Opening a FIFO for reading blocks until a writer appears, and none ever does here, so a
        // reader that opens one without looking first hangs. mkfifo also fails if the name exists,
        // so the folder has to start out without these names.
        for (const QString& name : fifos)
            ASSERT_EQ(::mkfifo(QFile::encodeName(dir + QLatin1Char('/') + name).constData(), 0644), 0);
    }
};

} // namespace

TEST_F(TagCorpus, ReadersAndWritesGiveReasonsAndChangeNothingTheyRefuse)
{
    for (const CorpusFile& f : files) {
        const QString path = dir + QLatin1Char('/') + f.name;
        // 0 is the TagLib back end, 1 the second back end and 2 the facade, which picks a back end
        // itself.
        for (int which = 0; which < 3; ++which) {
            const std::string what = f.name.toStdString() + (which == 0 ? " TagLib" : which == 1 ? " second" : " facade");
            QElapsedTimer t;
            t.start();
            // own keeps a directly opened back end alive, while in the third pass the facade owns
            // the object; a merely points at whichever is in use.
            std::unique_ptr<TID3AccessBase> own;
            TID3Access facade(0, 1);
            TID3AccessBase* a = nullptr;
            if (which < 2) {
                own = OpenWith(which == 0 ? Backend::Taglib : Backend::Second, path);
                a = own.get();
            } else {
                facade.SetFileName(path);
                a = facade.GetAccess();
            }
            if (f.good) {
                EXPECT_TRUE(a->Valid) << what << ": " << a->GetLastErrorText().toStdString();
            }
            // A damaged file need not be refused: the corpus does not say which of them a reader
            // may accept, just that a refusal has a text.
            if (!a->Valid) {
                EXPECT_FALSE(a->GetLastErrorText().trimmed().isEmpty()) << what << ": a refusal names its reason";
            }
            // The setter and Commit are called even on a file that was not read, since callers may
            // do that as well. The note sign lies outside the basic Unicode plane and takes two
            // UTF-16 units.
            a->SetTitle(QStringLiteral("Neu 🎵"));
            const bool written = a->Commit(true);
            if (!written) {
                EXPECT_FALSE(a->GetLastErrorText().trimmed().isEmpty()) << what << ": a failed write names its reason";
                EXPECT_EQ(FileBytes(path), f.data) << what << ": a failed or refused write changes nothing";
            }
            if (!a->Valid) {
                EXPECT_FALSE(written) << what << ": nothing read, nothing written";
            }
            if (f.good) {
                EXPECT_TRUE(written) << what << ": " << a->GetLastErrorText().toStdString();
            }
            // Closing happens before the clock is read, so a hang or long delay in the release
            // counts against the ten seconds too.
            a->SetActive(false);
            own.reset();
            EXPECT_LT(t.elapsed(), 10000) << what;
            // The next reader starts from the file as it was made.
            if (written) {
                // Without this the comparison with f.data in the next pass would fail for a change
                // the previous reader had rightly made.
                ASSERT_TRUE(StoreBytes(path, f.data));
            }
        }
    }
    // A FIFO under any name is refused at once, by every reader.
    for (const QString& name : fifos) {
        const QString path = dir + QLatin1Char('/') + name;
        QElapsedTimer t;
        t.start();
        // One timer spans both back ends, so together they have to refuse the pipe within the
        // limit. Commit has to return false as well, since opening a pipe for writing can block
        // just like reading.
        for (int which = 0; which < 2; ++which) {
            auto a = OpenWith(which == 0 ? Backend::Taglib : Backend::Second, path);
            EXPECT_FALSE(a->Valid) << name.toStdString();
            EXPECT_TRUE(a->GetLastErrorText().contains(QLatin1String("FIFO"))) << name.toStdString() << ": " << a->GetLastErrorText().toStdString();
            EXPECT_FALSE(a->Commit(true)) << name.toStdString();
        }
        EXPECT_LT(t.elapsed(), 10000) << name.toStdString();
    }
}

TEST_F(TagCorpus, MmkcliReadsEachFileOrSaysWhyNot)
{
    QStringList all;
    for (const CorpusFile& f : files)
        all << f.name;
    all << fifos;
    for (const QString& name : all) {
        const QString path = dir + QLatin1Char('/') + name;
        QElapsedTimer t;
        t.start();
        const auto r = mmktest::Mmkcli({QStringLiteral("tags"), QStringLiteral("read"), path}, 10000);
        EXPECT_LT(t.elapsed(), 10000) << name.toStdString();
        // Mmkcli reports an overrun through this text in err, so it is told apart from an ordinary
        // failure before the exit code is looked at.
        ASSERT_NE(r.err, QStringLiteral("timed out")) << name.toStdString();
        // Success is accepted for any file, damaged or not; the checks below concern refusals.
        if (r.exitCode == 0)
            continue;
        const QString line = r.err.trimmed();
        // "mmkcli: PATH: reason", the reason more than an error number.
        const QString reason = line.mid(line.indexOf(path) + path.size() + 2);
        EXPECT_FALSE(reason.isEmpty() || reason.startsWith(QLatin1String("(Error-Code"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("Error-Code: 0"))) << line.toStdString();
    }
}

TEST_F(TagCorpus, ImportOfTheFolderNamesEachBadFileAndTakesTheGoodOnes)
{
    // Both runs use the same library, first without and then with checksums, so the second also
    // covers files that are already known.
    for (const char* md5 : {"CalcMD5=0", "CalcMD5=1"}) {
        QElapsedTimer t;
        t.start();
        const auto r = mmktest::Mmkcli({QStringLiteral("import"), QLatin1String(md5), dir}, 10000);
        EXPECT_LT(t.elapsed(), 10000) << md5;
        // Bad files in the folder do not make the import as a whole fail; they show up in its
        // output lines.
        ASSERT_EQ(r.exitCode, 0) << md5 << ": " << r.err.toStdString();
        QMap<QString, QString> lineOf;
        for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QLatin1Char('|'));
            // Output lines have the form status|path|reason. Lines whose second part is not a path
            // in this folder, such as a summary, are passed over.
            if (parts.size() >= 2 && parts[1].startsWith(dir))
                lineOf[QFileInfo(parts[1]).fileName()] = line;
        }
        for (const CorpusFile& f : files) {
            const QString line = lineOf.value(f.name);
            if (f.imports) {
                // The second run finds them in the library already.
                EXPECT_TRUE(line.startsWith(QLatin1String("imported|")) || line.startsWith(QLatin1String("present|")))
                    << md5 << " " << f.name.toStdString() << ": " << line.toStdString();
                continue;
            }
            // A file without any output line gives an empty string here, which splits into a
            // single part and fails the size test, so a file that is silently skipped is noticed.
            const QStringList parts = line.split(QLatin1Char('|'));
            EXPECT_TRUE(parts.size() >= 3 && (parts[0] == QLatin1String("error") || parts[0] == QLatin1String("unknown"))
                        && !parts[2].trimmed().isEmpty())
                << md5 << " " << f.name.toStdString() << ": a bad file and its reason: " << line.toStdString();
            EXPECT_EQ(FileBytes(dir + QLatin1Char('/') + f.name), f.data) << f.name.toStdString();
        }
        for (const QString& name : fifos) {
            const QString line = lineOf.value(name);
            // The pipes named like a picture, a text and a settings file need an error line too,
            // so the import may not drop them by extension.
            EXPECT_TRUE(line.startsWith(QLatin1String("error|")) && line.contains(QLatin1String("FIFO")))
                << md5 << " " << name.toStdString() << ": " << line.toStdString();
        }
    }
}
