// Every file given to the import gets an answer through "mmkcli import":
// files of the kinds the tag layer reads beyond the audio extensions are
// imported, twins, refusals and types the import does not take are named
// with their kind, and the summary counts each kind. A file whose name is
// no valid UTF-8 is renamed to a valid name and imported, or refused under
// its name with the bytes escaped. Fixtures are made by ffmpeg, sox and
// mutagen at test time.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool HaveAnswerTools()
{
    return mmktest::HaveProgram(QStringLiteral("ffmpeg")) && mmktest::HaveProgram(QStringLiteral("sox")) &&
           QFileInfo::exists(QStringLiteral("/usr/bin/python3"));
}

// Runs a program; its output must say nothing on failure.
void MakeWith(const QString& program, const QStringList& args)
{
    const auto r = mmktest::Run(program, args);
    ASSERT_EQ(r.exitCode, 0) << program.toStdString() << ": " << r.err.toStdString();
}

// A two-second tone of its own frequency (so that no two fixtures share
// their audio), as ffmpeg writes the format, with artist, album and title.
void AnswerTone(const QString& out, const QString& title, int hz, const QStringList& codec)
{
    QStringList args{"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=%1:duration=2").arg(hz), "-ar", "44100"};
    args << codec << "-metadata" << "artist=Answer Artist" << "-metadata" << "album=Answer Album" << "-metadata"
         << "title=" + title << out;
    MakeWith(QStringLiteral("ffmpeg"), args);
}

// What each fixture is and the answer the import gives it.
struct TAnswerCase {
    const char* Name;
    const char* Kind;
};

// The classes of files, one fixture each, in one folder: the six kinds the
// tag layer reads though their extensions are not audio extensions, a twin
// of one of them, a file that is no audio and a side file of a type that is
// not imported while only music files are.
const TAnswerCase kAnswerCases[] = {
    {"a.tta", "imported"},     {"b.aifc", "imported"}, {"c.oga", "imported"},  {"d.oggflac", "imported"},
    {"e.3g2", "imported"},     {"f.m4v", "imported"},  {"g.tta", "present"},   {"h.mp3", "unknown"},
    {"notes.txt", "skipped"},
};

// Gives the True Audio, AIFF-C and 3GPP2 fixtures the tags the tag layer
// reads there (ffmpeg writes APE tags into True Audio and 3GPP boxes into
// 3GPP2 files, which it does not read): title argv[2k+2] for file argv[2k+1].
const char* const kAnswerTagger =
    "import sys\n"
    "from mutagen.id3 import TIT2, TPE1, TALB\n"
    "from mutagen.trueaudio import TrueAudio\n"
    "from mutagen.aiff import AIFF\n"
    "from mutagen.mp4 import MP4\n"
    "for path, title in zip(sys.argv[1::2], sys.argv[2::2]):\n"
    "    if path.endswith('.3g2'):\n"
    "        f = MP4(path)\n"
    "        f['\\xa9nam'] = [title]; f['\\xa9ART'] = ['Answer Artist']; f['\\xa9alb'] = ['Answer Album']\n"
    "    else:\n"
    "        f = TrueAudio(path) if path.endswith('.tta') else AIFF(path)\n"
    "        if f.tags is None:\n"
    "            f.add_tags()\n"
    "        f.tags.add(TIT2(encoding=3, text=title)); f.tags.add(TPE1(encoding=3, text='Answer Artist'))\n"
    "        f.tags.add(TALB(encoding=3, text='Answer Album'))\n"
    "    f.save()\n";

void TagAnswerFixtures(const QStringList& pathsAndTitles)
{
    MakeWith(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QLatin1String(kAnswerTagger)} + pathsAndTitles);
}

void MakeAnswerFixtures(const QString& dir)
{
    AnswerTone(dir + "/a.tta", "One", 330, {});
    const QString wav = dir + "/.b.wav";
    AnswerTone(wav, "Two", 440, {});
    MakeWith(QStringLiteral("sox"), {wav, "-t", "aifc", dir + "/b.aifc"});
    QFile::remove(wav);
    // FLAC in Ogg as ffmpeg writes it: its header leaves the length open.
    AnswerTone(dir + "/c.oga", "Three", 550, {"-c:a", "flac", "-f", "ogg"});
    AnswerTone(dir + "/d.oggflac", "Four", 660, {"-c:a", "flac", "-f", "ogg"});
    AnswerTone(dir + "/e.3g2", "Five", 770, {"-c:a", "aac", "-b:a", "64k", "-f", "3g2"});
    AnswerTone(dir + "/f.m4v", "Six", 880, {"-c:a", "aac", "-b:a", "64k", "-f", "mp4"});
    TagAnswerFixtures({dir + "/a.tta", "One", dir + "/b.aifc", "Two", dir + "/e.3g2", "Five"});
    // The same bytes as a.tta under another name: the title "One" exists.
    ASSERT_TRUE(QFile::copy(dir + "/a.tta", dir + "/g.tta"));
    QFile noise(dir + "/h.mp3");
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    noise.write(QByteArray(4096, 'x'));
    noise.close();
    QFile notes(dir + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("liner notes\n");
}

// The answer lines of the run: the first field is the kind, the second the file.
QStringList AnswerLines(const mmktest::RunResult& r)
{
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .filter(QRegularExpression(QStringLiteral("^(imported|present|replaced|refused|error|unknown|notag|skipped)\\|")));
}

QString AnswerSummary(const mmktest::RunResult& r)
{
    const QStringList s = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^summary\\|")));
    return s.size() == 1 ? s.first() : QStringLiteral("%1 summary lines").arg(s.size());
}

QString AnswerSql(const QString& statement)
{
    const auto r = mmktest::Mmkcli({QStringLiteral("sql"), statement});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

// Each fixture has exactly one answer, of its kind.
void ExpectAnswers(const mmktest::RunResult& r, const QString& dir)
{
    const QStringList lines = AnswerLines(r);
    for (const TAnswerCase& c : kAnswerCases) {
        const QString file = dir + QLatin1Char('/') + QLatin1String(c.Name);
        const QStringList mine = lines.filter(QRegularExpression(QStringLiteral("^[a-z]+\\|") + QRegularExpression::escape(file) + "(\\||$)"));
        ASSERT_EQ(mine.size(), 1) << c.Name << "\n" << r.out.toStdString();
        EXPECT_TRUE(mine.first().startsWith(QLatin1String(c.Kind) + QLatin1Char('|'))) << c.Name << ": " << mine.first().toStdString();
    }
    EXPECT_EQ(lines.size(), int(std::size(kAnswerCases))) << r.out.toStdString();
}

struct ImportAnswers : ::testing::Test {
    void SetUp() override
    {
        if (!HaveAnswerTools())
            GTEST_SKIP() << "ffmpeg, sox or python3 missing";
        // Each test on a library of its own.
        const auto cleared = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")});
        ASSERT_EQ(cleared.exitCode, 0) << cleared.err.toStdString();
        dir = mmktest::FreshDir(QStringLiteral("answers"));
        MakeAnswerFixtures(dir);
    }
    QString dir;
};

TEST_F(ImportAnswers, FolderScanAnswersEveryFileByItsKind)
{
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), dir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ExpectAnswers(r, dir);
    EXPECT_EQ(AnswerSummary(r), QStringLiteral("summary|total=9|imported=6|expected=9|present=1|refused=1|skipped=1")) << r.out.toStdString();
    // The twin names the title it is one of.
    const QString one = AnswerSql(QStringLiteral("select trackid from title where TrackName = 'One' and main=1 and deleted=0"));
    EXPECT_TRUE(AnswerLines(r).contains(QStringLiteral("present|%1/g.tta|%1/a.tta|%2").arg(dir, one))) << r.out.toStdString();
    EXPECT_EQ(AnswerSql(QStringLiteral("select group_concat(TrackName, ',') from (select TrackName from title "
                                       "where main=1 and deleted=0 order by TrackName)")),
              QStringLiteral("Five,Four,One,Six,Three,Two"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("skipped|%1/notes.txt|txt").arg(dir))) << r.out.toStdString();
}

TEST_F(ImportAnswers, FileImportAnswersEveryFileAndCountsItsKinds)
{
    QStringList args{QStringLiteral("import")};
    for (const TAnswerCase& c : kAnswerCases)
        args << dir + QLatin1Char('/') + QLatin1String(c.Name);
    const auto r = mmktest::Mmkcli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ExpectAnswers(r, dir);
    EXPECT_EQ(AnswerSummary(r), QStringLiteral("summary|total=9|imported=6|expected=9|present=1|refused=1|skipped=1")) << r.out.toStdString();
}

TEST_F(ImportAnswers, AMaskThatLeavesATypeOutSkipsItsFilesWithTheirType)
{
    const auto set = mmktest::Mmkcli({"settings", "set", "ImportFileMask", "*.oga;*.m4v"});
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), QStringLiteral("FileImportMode=2"), dir});
    mmktest::Mmkcli({"settings", "set", "ImportFileMask", ""});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = AnswerLines(r);
    EXPECT_TRUE(lines.contains(QStringLiteral("skipped|%1/a.tta|tta").arg(dir))) << r.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("skipped|%1/notes.txt|txt").arg(dir))) << r.out.toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^imported\\|"))).size(), 2) << r.out.toStdString();
    EXPECT_EQ(AnswerSummary(r), QStringLiteral("summary|total=9|imported=2|expected=9|skipped=7")) << r.out.toStdString();
}

QString AnswerRow(const QString& out, const QString& prefix)
{
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(prefix))
            return l;
    return QString();
}

// The import wizard gives the same answers: its counters, its label of
// skipped files, and the report pages with each refusal and skip named.
TEST_F(ImportAnswers, TheImportWizardShowsTheSameAnswers)
{
    const mmktest::StoredLanguage english("EN");
    const auto r = mmktest::Mmkcli({"wizard", "import", "sSourceDirA=" + dir}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(AnswerRow(r.out, "counters|"),
              QStringLiteral("counters|processed=9|total=9|new=6|exist=1|notag=0|invalid=1|other=1|skipped=1"))
        << r.out.toStdString();
    EXPECT_EQ(AnswerRow(r.out, "skipped|"), QStringLiteral("skipped|1"));
    const QString base = AnswerRow(r.out, "report|").section(QLatin1Char('|'), 1);
    ASSERT_FALSE(base.isEmpty()) << r.out.toStdString();
    const QString errors = QString::fromUtf8(importtest::Content(base + QStringLiteral("_error.html")));
    EXPECT_TRUE(errors.contains(QStringLiteral("%1/notes.txt</td><td class=\"list\">Files of type \"txt\" are not imported").arg(dir)))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("%1/h.mp3</td><td class=\"list\">File has no valid format").arg(dir)))
        << errors.toStdString();
    const QString summary = QString::fromUtf8(importtest::Content(base + QStringLiteral("_summary.html")));
    EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("Skipped:</td><td [^>]*>1<")))) << summary.toStdString();
    // Each counter's name begins with a capital, in the report and the wizard.
    EXPECT_TRUE(summary.contains(QStringLiteral(">Untagged:</td>"))) << summary.toStdString();
    const auto page = mmktest::Mmkcli({"gui", "open TWizardImportForm", "dump widgets pages"});
    EXPECT_TRUE(page.out.contains(QStringLiteral("|lNoTagCaption|0|1|Untagged:\n"))) << page.out.toStdString();
}

// Untagged files go into the untagged folder; one whose bytes a title there
// has already is named as its twin, not dropped without a word.
TEST_F(ImportAnswers, AnUntaggedTwinIsNamedWithItsTitle)
{
    const QString untagged = mmktest::FreshDir(QStringLiteral("untagged"));
    MakeWith(QStringLiteral("ffmpeg"), {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=990:duration=2",
                                        untagged + "/u1.tta"});
    ASSERT_TRUE(QFile::copy(untagged + "/u1.tta", untagged + "/u2.tta"));
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), QStringLiteral("NoTagMode=1"), untagged});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString id = AnswerSql(QStringLiteral("select trackid from title where sourcefilename like '%u1.tta' and deleted=0"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(AnswerLines(r), (QStringList{QStringLiteral("notag|%1/u1.tta").arg(untagged),
                                           QStringLiteral("present|%1/u2.tta|%1/u1.tta|%2").arg(untagged, id)}))
        << r.out.toStdString();
    EXPECT_EQ(AnswerSummary(r), QStringLiteral("summary|total=2|imported=0|expected=2|present=1|untagged=1"));
}

// A side file is answered when it is found; one whose folder's titles go to
// no album and no artist (a folder of scans beside the album's) is not
// taken after all, and its answer and the counts say so: skipped, not a
// side file, and no row of it in the library. The wizard's counters and
// report agree.
TEST_F(ImportAnswers, ASideFileTheScanDoesNotTakeIsAnsweredAsSkipped)
{
    const QString root = mmktest::FreshDir(QStringLiteral("sides"));
    ASSERT_TRUE(QDir().mkpath(root + "/album") && QDir().mkpath(root + "/scans"));
    AnswerTone(root + "/album/one.flac", "One", 330, {});
    for (const QString& picture : {root + "/album/cover.jpg", root + "/scans/booklet.jpg"}) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(picture, "JPG"));
    }
    const QString cover = root + "/album/cover.jpg", booklet = root + "/scans/booklet.jpg";
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), QStringLiteral("FileImportMode=0"), root});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\ndropped|%1|").arg(booklet))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("\ndropped|%1|").arg(cover))) << r.out.toStdString();
    EXPECT_EQ(AnswerSummary(r), QStringLiteral("summary|total=3|imported=1|expected=3|other=1|skipped=1")) << r.out.toStdString();
    EXPECT_EQ(AnswerSql(QStringLiteral("select group_concat(sourcefilename, ',') from metadata")), cover);

    const mmktest::StoredLanguage english("EN");
    ASSERT_EQ(mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")}).exitCode, 0);
    const QString mode = mmktest::Mmkcli({"settings", "get", "ImportFileMode"}).out.trimmed();
    ASSERT_EQ(mmktest::Mmkcli({"settings", "set", "ImportFileMode", "0"}).exitCode, 0);
    const auto w = mmktest::Mmkcli({"wizard", "import", "sSourceDirA=" + root}, 300000);
    mmktest::Mmkcli({"settings", "set", "ImportFileMode", mode});
    ASSERT_EQ(w.exitCode, 0) << w.out.toStdString() << w.err.toStdString();
    EXPECT_EQ(AnswerRow(w.out, "counters|"),
              QStringLiteral("counters|processed=3|total=3|new=1|exist=0|notag=0|invalid=0|other=1|skipped=1"))
        << w.out.toStdString();
    const QString base = AnswerRow(w.out, "report|").section(QLatin1Char('|'), 1);
    ASSERT_FALSE(base.isEmpty()) << w.out.toStdString();
    const QString errors = QString::fromUtf8(importtest::Content(base + QStringLiteral("_error.html")));
    EXPECT_TRUE(errors.contains(QStringLiteral("%1</td><td class=\"list\">Belongs to no album and no artist; not taken").arg(booklet)))
        << errors.toStdString();
}

// ---- files named as arguments and in a list ----------------------------------------

// An entry named to the import beside the fixtures, and the start of the
// answer both forms give it after "KIND|PATH|".
struct TNamedEntry {
    const char* Name;
    const char* Answer;
};
// The twin comes after the file it is a twin of.
const TNamedEntry kNamedEntries[] = {
    {"a.tta", "imported|"},
    {"g.tta", "present|"},
    {"h.mp3", "unknown|"},
    {"notes.txt", "skipped|"},
    {"gone.mp3", "error|File does not exist"},
    {"dangling.mp3", "error|File does not exist"},
    {"fifo.mp3", "error|Not a regular file: a FIFO"},
    {"folder.mp3", "error|Not a regular file: a folder"},
};

// Files as arguments and the same files in a list answer each one alike and
// count it alike, also one that is not there or is no regular file.
TEST_F(ImportAnswers, ArgumentsAndListAnswerAndCountEveryEntryAlike)
{
    ASSERT_EQ(::symlink("nowhere.mp3", QFile::encodeName(dir + "/dangling.mp3").constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/fifo.mp3").constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkdir(dir + "/folder.mp3"));
    QStringList paths;
    for (const TNamedEntry& e : kNamedEntries)
        paths << dir + QLatin1Char('/') + QLatin1String(e.Name);
    QFile list(mmktest::FreshDir(QStringLiteral("named")) + QStringLiteral("/list.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((paths.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    list.close();

    const QList<QStringList> forms = {QStringList{QStringLiteral("import")} + paths,
                                      {QStringLiteral("import"), QStringLiteral("--list"), list.fileName()}};
    for (const QStringList& form : forms) {
        SCOPED_TRACE(form.at(1).toStdString());
        const auto cleared = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")});
        ASSERT_EQ(cleared.exitCode, 0) << cleared.err.toStdString();
        const auto r = mmktest::Mmkcli(form);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList lines = AnswerLines(r);
        for (const TNamedEntry& e : kNamedEntries) {
            const QString file = dir + QLatin1Char('/') + QLatin1String(e.Name);
            const QStringList mine = lines.filter(QRegularExpression(QStringLiteral("^[a-z]+\\|") + QRegularExpression::escape(file) + "(\\||$)"));
            ASSERT_EQ(mine.size(), 1) << e.Name << "\n" << r.out.toStdString();
            const QString kind = QString::fromUtf8(e.Answer).section(QLatin1Char('|'), 0, 0);
            const QString reason = QString::fromUtf8(e.Answer).section(QLatin1Char('|'), 1);
            EXPECT_TRUE(mine.first().startsWith(kind + QLatin1Char('|') + file)) << e.Name << ": " << mine.first().toStdString();
            EXPECT_TRUE(mine.first().section(QLatin1Char('|'), 2).startsWith(reason)) << e.Name << ": " << mine.first().toStdString();
        }
        EXPECT_EQ(lines.size(), int(std::size(kNamedEntries))) << r.out.toStdString();
        EXPECT_EQ(AnswerSummary(r), QStringLiteral("summary|total=8|imported=1|expected=8|present=1|refused=5|skipped=1")) << r.out.toStdString();
    }
}

// ---- names whose bytes are no valid UTF-8 ------------------------------------------

const QByteArray kBadName("bad-\xff\xfe-\xc3(-name.tta");
const QString kBadShown = QStringLiteral("bad-\\xff\\xfe-\\xc3(-name.tta");
// Windows-1252 reads the three stray bytes.
const QString kBadRepaired = QStringLiteral("bad-\u00ff\u00fe-\u00c3(-name.tta");

// Runs mmkcli with arguments given as bytes (python execs it: a QString
// argument list cannot carry bytes that are no UTF-8).
mmktest::RunResult MmkcliBytes(const QList<QByteArray>& args)
{
    QStringList hex{QStringLiteral("-c"),
                    QStringLiteral("import os, sys\nos.execv(sys.argv[1], [sys.argv[1]] + [bytes.fromhex(a) for a in sys.argv[2:]])\n"),
                    mmktest::MmkcliPath()};
    for (const QByteArray& a : args)
        hex << QString::fromLatin1(a.toHex());
    return mmktest::Run(QStringLiteral("/usr/bin/python3"), hex);
}

struct BadNames : ImportAnswers {
    void SetUp() override
    {
        ImportAnswers::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        badDir = mmktest::FreshDir(QStringLiteral("badnames"));
        // The tone of a.tta under the bad name.
        ASSERT_EQ(::rename(QFile::encodeName(dir + "/a.tta").constData(), BadPath().constData()), 0);
        ASSERT_FALSE(QFileInfo::exists(QFile::decodeName(BadPath())));
    }
    // Qt's removal of the test home cannot reach a name that is no UTF-8.
    void TearDown() override
    {
        if (!badDir.isEmpty())
            ::unlink(BadPath().constData());
    }
    QByteArray BadPath() const { return QFile::encodeName(badDir) + '/' + kBadName; }
    QString badDir;
};

TEST_F(BadNames, FolderScanRenamesTheFileAndImportsIt)
{
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), badDir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString repaired = badDir + QLatin1Char('/') + kBadRepaired;
    EXPECT_TRUE(r.out.contains(QStringLiteral("renamed|%1/%2|%3").arg(badDir, kBadShown, repaired))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("imported|%1|Answer Artist|Answer Album|One").arg(repaired))) << r.out.toStdString();
    EXPECT_EQ(AnswerSummary(r), QStringLiteral("summary|total=1|imported=1|expected=1"));
    EXPECT_TRUE(QFileInfo::exists(repaired));
    // The stored path opens the file.
    EXPECT_EQ(AnswerSql(QStringLiteral("select sourcefilename from title where TrackName = 'One'")), repaired);
}

TEST_F(BadNames, FileImportAndListRenameTheFileAndImportIt)
{
    const auto r = MmkcliBytes({"import", BadPath()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString repaired = badDir + QLatin1Char('/') + kBadRepaired;
    EXPECT_TRUE(r.out.contains(QStringLiteral("renamed|%1/%2|%3").arg(badDir, kBadShown, repaired))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("imported|%1|").arg(repaired))) << r.out.toStdString();
    EXPECT_EQ(AnswerSummary(r), QStringLiteral("summary|total=1|imported=1|expected=1"));

    // A list names the second file by its bytes; its repaired name is taken,
    // so it gets a numbered one.
    AnswerTone(badDir + "/.seven.tta", "Seven", 990, {});
    TagAnswerFixtures({badDir + "/.seven.tta", "Seven"});
    ASSERT_EQ(::rename(QFile::encodeName(badDir + "/.seven.tta").constData(), BadPath().constData()), 0);
    const QString list = badDir + QStringLiteral("/list.txt");
    {
        const int fd = ::open(QFile::encodeName(list).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray line = BadPath() + "\n";
        ASSERT_EQ(::write(fd, line.constData(), size_t(line.size())), line.size());
        ::close(fd);
    }
    const auto l = mmktest::Mmkcli({QStringLiteral("import"), QStringLiteral("--list"), list});
    ASSERT_EQ(l.exitCode, 0) << l.err.toStdString();
    const QString numbered = badDir + QStringLiteral("/bad-\u00ff\u00fe-\u00c3(-name (2).tta");
    EXPECT_TRUE(l.out.contains(QStringLiteral("renamed|%1/%2|%3").arg(badDir, kBadShown, numbered))) << l.out.toStdString();
    EXPECT_TRUE(l.out.contains(QStringLiteral("imported|%1|Answer Artist|Answer Album|Seven").arg(numbered))) << l.out.toStdString();
    EXPECT_EQ(AnswerSummary(l), QStringLiteral("summary|total=1|imported=1|expected=1"));
}

TEST_F(BadNames, ANameThatCannotBeMendedIsRefusedUnderItsEscapedName)
{
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    // A folder that may not be written: the file cannot be renamed.
    ASSERT_EQ(::chmod(QFile::encodeName(badDir).constData(), 0555), 0);
    const auto scan = mmktest::Mmkcli({QStringLiteral("import"), badDir});
    const auto one = MmkcliBytes({"import", BadPath()});
    ::chmod(QFile::encodeName(badDir).constData(), 0755);
    ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    EXPECT_TRUE(scan.out.contains(QRegularExpression(QStringLiteral("\\nerror\\|") + QRegularExpression::escape(badDir + "/" + kBadShown) +
                                                     QStringLiteral("\\|[^\\n]*UTF-8"))))
        << scan.out.toStdString();
    EXPECT_EQ(AnswerSummary(scan), QStringLiteral("summary|total=1|imported=0|expected=1|refused=1"));
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_TRUE(one.out.contains(QStringLiteral("refused|%1/%2|").arg(badDir, kBadShown))) << one.out.toStdString();
    EXPECT_EQ(AnswerSummary(one), QStringLiteral("summary|total=1|imported=0|expected=1|refused=1"));
}

TEST_F(BadNames, TagsAreReadByTheNamesBytes)
{
    const auto r = MmkcliBytes({"tags", "read", BadPath()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Title=One"))) << r.out.toStdString();
    // A name that is gone is named with its bytes escaped.
    const auto gone = MmkcliBytes({"tags", "read", BadPath() + "x"});
    EXPECT_NE(gone.exitCode, 0);
    EXPECT_TRUE(gone.err.contains(kBadShown + QLatin1Char('x'))) << gone.err.toStdString();
}

} // namespace
