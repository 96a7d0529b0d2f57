// A file whose name is no valid UTF-8 gets a valid name at its import; that
// name is a preview like the import itself. Through "mmkcli": a rollback
// gives the file its own bytes back (also from a second process after the
// importing one died), a commit makes the new name final for the titles it
// commits, an old name taken meanwhile keeps the file as it is and says so,
// and the files below a folder whose name is no UTF-8 are answered one by
// one. Qt reaches none of these names: fixtures are made and removed by
// their bytes.
#include "ImportTestUtil.h"
#include "common/NativeNames.h"
#include "common/TestEnv.h"
#include "core/NameRepairs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

bool NrHaveTools() { return mmktest::HaveProgram(QStringLiteral("sox")) && mmktest::HaveProgram(QStringLiteral("lame")); }

// Two names that differ only in bytes that are no UTF-8, and the names the
// import makes of them (the stray bytes read as Windows-1252).
const QByteArray kNrFirst("eins-\xff\xfe-\xe9t\xe9.mp3");
const QString kNrFirstShown = QStringLiteral("eins-\\xff\\xfe-\\xe9t\\xe9.mp3");
const QString kNrFirstValid = QStringLiteral("eins-\u00ff\u00fe-\u00e9t\u00e9.mp3");
const QByteArray kNrSecond("zwei-\x81\x9f.mp3");
const QString kNrSecondValid = QStringLiteral("zwei-_\u0178.mp3");

struct NameRepairRollback : ::testing::Test {
    void SetUp() override
    {
        if (!NrHaveTools())
            GTEST_SKIP() << "sox or lame missing";
        const auto cleared = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")});
        ASSERT_EQ(cleared.exitCode, 0) << cleared.err.toStdString();
        // Each test starts without records of the ones before.
        QFile::remove(NameRepairsFileName());
        dir = mmktest::FreshDir(QStringLiteral("namerepairs"));
        target = mmktest::FreshDir(QStringLiteral("namerepairs-target"));
    }
    void TearDown() override
    {
        if (!dir.isEmpty())
            nativenames::RemoveTree(QFile::encodeName(dir));
    }
    // An MP3 of its own tone, by the name's bytes, in the test's folder.
    QByteArray Tone(const QByteArray& name, const QString& title, int hz)
    {
        const QString wav = dir + QStringLiteral("/.tone.wav");
        const QString mp3 = dir + QStringLiteral("/.tone.mp3");
        EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", QString::number(hz)})
                      .exitCode,
                  0);
        importtest::ToneMp3(wav, mp3, QStringLiteral("Namen"), QStringLiteral("Bytes"), title);
        QFile::remove(wav);
        const QByteArray path = Native(name);
        EXPECT_EQ(std::rename(QFile::encodeName(mp3).constData(), path.constData()), 0);
        return path;
    }
    QByteArray Native(const QByteArray& name) const { return QFile::encodeName(dir) + '/' + name; }
    QString Valid(const QString& name) const { return dir + QLatin1Char('/') + name; }
    mmktest::RunResult Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.out.toStdString() << r.err.toStdString();
        return r;
    }
    QString Sql(const QString& statement) { return Ok({QStringLiteral("sql"), statement}).out.trimmed(); }
    // The kept records, "ORIGINAL|RENAMED" each.
    QStringList Records()
    {
        return Ok({QStringLiteral("call"), QStringLiteral("ReadNameRepairs")}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList NameLines(const mmktest::RunResult& r)
    {
        return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^name\\|")));
    }
    QString dir, target;
};

TEST_F(NameRepairRollback, ARollbackGivesTheFileItsOwnBytesBack)
{
    const QByteArray original = Tone(kNrFirst, QStringLiteral("Eins"), 440);
    const QByteArray audio = nativenames::Content(original);
    ASSERT_FALSE(audio.isEmpty());
    Ok({QStringLiteral("import"), dir});
    ASSERT_TRUE(QFileInfo::exists(Valid(kNrFirstValid)));
    EXPECT_EQ(Records(), QStringList{dir + QLatin1Char('/') + kNrFirstShown + QLatin1Char('|') + Valid(kNrFirstValid)});

    const auto r = Ok({QStringLiteral("rollback")});
    EXPECT_EQ(NameLines(r), QStringList{QStringLiteral("name|restored|%1|%2/%3").arg(Valid(kNrFirstValid), dir, kNrFirstShown)})
        << r.out.toStdString();
    EXPECT_TRUE(nativenames::Exists(original));
    EXPECT_EQ(nativenames::Content(original), audio);
    EXPECT_FALSE(QFileInfo::exists(Valid(kNrFirstValid)));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
    EXPECT_TRUE(Records().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(NameRepairsFileName()));
}

TEST_F(NameRepairRollback, ACommitPutsTheFileIntoTheNamingSchemeAndDropsItsRecord)
{
    const QByteArray original = Tone(kNrFirst, QStringLiteral("Eins"), 440);
    Ok({QStringLiteral("import"), dir});
    ASSERT_EQ(Records().size(), 1);
    Ok({QStringLiteral("commit"), QStringLiteral("CommitTargetFolder=") + target, QStringLiteral("MoveFiles=1")});
    const QString committed = Sql(QStringLiteral("select filename from title where TrackName = 'Eins' and deleted = 0"));
    EXPECT_TRUE(committed.startsWith(target + QLatin1Char('/'))) << committed.toStdString();
    EXPECT_TRUE(committed.endsWith(QStringLiteral("Eins.mp3"))) << committed.toStdString();
    EXPECT_TRUE(QFileInfo::exists(committed));
    EXPECT_TRUE(Records().isEmpty());
    // Nothing is left for a rollback to give back.
    const auto r = Ok({QStringLiteral("rollback")});
    EXPECT_TRUE(NameLines(r).isEmpty()) << r.out.toStdString();
    EXPECT_FALSE(nativenames::Exists(original));
    EXPECT_TRUE(QFileInfo::exists(committed));
}

// A file committed where it lies keeps its valid name; "commit selected
// only" settles only the titles it commits, the rollback the rest.
TEST_F(NameRepairRollback, ACommitOfTheSelectionSettlesOnlyTheFilesItCommits)
{
    const QByteArray first = Tone(kNrFirst, QStringLiteral("Eins"), 440);
    const QByteArray second = Tone(kNrSecond, QStringLiteral("Zwei"), 550);
    Ok({QStringLiteral("import"), dir});
    ASSERT_EQ(Records().size(), 2);
    const QString one = Sql(QStringLiteral("select trackid from title where TrackName = 'Eins'"));
    Ok({QStringLiteral("commit"), QStringLiteral("CommitSelection=") + one, QStringLiteral("MoveFiles=0"), QStringLiteral("RenameFiles=0")});
    EXPECT_EQ(Sql(QStringLiteral("select filename || '|' || preview from title where TrackName = 'Eins'")),
              Valid(kNrFirstValid) + QStringLiteral("|0"));
    EXPECT_EQ(Records(), QStringList{dir + QStringLiteral("/zwei-\\x81\\x9f.mp3|") + Valid(kNrSecondValid)});

    const auto r = Ok({QStringLiteral("rollback")});
    EXPECT_EQ(NameLines(r), QStringList{QStringLiteral("name|restored|%1|%2/zwei-\\x81\\x9f.mp3").arg(Valid(kNrSecondValid), dir)})
        << r.out.toStdString();
    EXPECT_TRUE(nativenames::Exists(second));
    EXPECT_FALSE(nativenames::Exists(first));
    EXPECT_TRUE(QFileInfo::exists(Valid(kNrFirstValid)));
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(TrackName) from title where deleted = 0")), QStringLiteral("Eins"));
    EXPECT_TRUE(Records().isEmpty());
}

// The import dies right after the rename: the record is on disk already,
// and a second program's rollback finds it.
TEST_F(NameRepairRollback, TheRecordOutlivesACrashRightAfterTheRename)
{
    const QByteArray original = Tone(kNrFirst, QStringLiteral("Eins"), 440);
    const auto killed = mmktest::Mmkcli({QStringLiteral("import"), QStringLiteral("KillAfterRename=1"), dir}, 120000);
    ASSERT_NE(killed.exitCode, 0) << killed.out.toStdString();
    ASSERT_TRUE(killed.out.contains(QStringLiteral("renamed|"))) << killed.out.toStdString() << killed.err.toStdString();
    ASSERT_FALSE(nativenames::Exists(original));
    ASSERT_TRUE(QFileInfo::exists(Valid(kNrFirstValid)));

    const auto r = Ok({QStringLiteral("rollback")});
    EXPECT_EQ(NameLines(r), QStringList{QStringLiteral("name|restored|%1|%2/%3").arg(Valid(kNrFirstValid), dir, kNrFirstShown)})
        << r.out.toStdString();
    EXPECT_TRUE(nativenames::Exists(original));
    EXPECT_FALSE(QFileInfo::exists(Valid(kNrFirstValid)));
    EXPECT_TRUE(Records().isEmpty());
}

TEST_F(NameRepairRollback, AnOldNameTakenMeanwhileLeavesTheFileAndSaysSo)
{
    const QByteArray original = Tone(kNrFirst, QStringLiteral("Eins"), 440);
    const QByteArray audio = nativenames::Content(original);
    Ok({QStringLiteral("import"), dir});
    nativenames::Create(original, "a file of the same name, made after the import\n");
    const auto r = Ok({QStringLiteral("rollback")});
    const QStringList lines = NameLines(r);
    ASSERT_EQ(lines.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("name|taken|%1|%2/%3|").arg(Valid(kNrFirstValid), dir, kNrFirstShown)))
        << lines.first().toStdString();
    // Neither file is touched.
    EXPECT_EQ(nativenames::Content(original), QByteArray("a file of the same name, made after the import\n"));
    EXPECT_EQ(importtest::Content(Valid(kNrFirstValid)), audio);
    EXPECT_TRUE(Records().isEmpty());
    QFile log(QFileInfo(NameRepairsFileName()).path() + QStringLiteral("/Logfile.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringDecoder utf16(QStringConverter::Utf16LE);
    const QString text = utf16.decode(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Rollback: \"%1\" does not get its old name \"%2/%3\" back (taken)")
                                  .arg(Valid(kNrFirstValid), dir, kNrFirstShown)))
        << text.right(2000).toStdString();
}

// Another file given the new name meanwhile is not renamed in the file's place.
TEST_F(NameRepairRollback, AnotherFileUnderTheNewNameIsLeftAlone)
{
    const QByteArray original = Tone(kNrFirst, QStringLiteral("Eins"), 440);
    Ok({QStringLiteral("import"), dir});
    ASSERT_TRUE(QFile::remove(Valid(kNrFirstValid)));
    nativenames::Create(QFile::encodeName(Valid(kNrFirstValid)), "another file\n");
    const auto r = Ok({QStringLiteral("rollback")});
    const QStringList lines = NameLines(r);
    ASSERT_EQ(lines.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("name|replaced|"))) << lines.first().toStdString();
    EXPECT_FALSE(nativenames::Exists(original));
    EXPECT_EQ(importtest::Content(Valid(kNrFirstValid)), QByteArray("another file\n"));
    EXPECT_TRUE(Records().isEmpty());
}

// A folder that cannot be reached (a drive not mounted) keeps the record for
// a later rollback.
TEST_F(NameRepairRollback, AFolderOutOfReachKeepsTheRecordForALaterRollback)
{
    const QByteArray original = Tone(kNrFirst, QStringLiteral("Eins"), 440);
    Ok({QStringLiteral("import"), dir});
    const QString away = dir + QStringLiteral("-away");
    ASSERT_EQ(std::rename(QFile::encodeName(dir).constData(), QFile::encodeName(away).constData()), 0);
    const auto r = Ok({QStringLiteral("rollback")});
    ASSERT_EQ(std::rename(QFile::encodeName(away).constData(), QFile::encodeName(dir).constData()), 0);
    const QStringList lines = NameLines(r);
    ASSERT_EQ(lines.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("name|unreachable|%1|").arg(Valid(kNrFirstValid)))) << lines.first().toStdString();
    EXPECT_EQ(Records().size(), 1);

    const auto again = Ok({QStringLiteral("rollback")});
    EXPECT_EQ(NameLines(again), QStringList{QStringLiteral("name|restored|%1|%2/%3").arg(Valid(kNrFirstValid), dir, kNrFirstShown)})
        << again.out.toStdString();
    EXPECT_TRUE(nativenames::Exists(original));
    EXPECT_TRUE(Records().isEmpty());
}

// A folder is not renamed for an import: each file below it is refused
// under its path with the bytes escaped, counted among the files given,
// and the folder keeps its name.
TEST_F(NameRepairRollback, EveryFileBelowAFolderWhoseNameIsNoUtf8IsAnswered)
{
    Tone("plain.mp3", QStringLiteral("Plain"), 330);
    const QByteArray folder = Native("ordner-\xe9");
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((folder + "/tiefer").constData(), 0755), 0);
    ASSERT_EQ(std::rename(Tone(".a.mp3", QStringLiteral("Unten"), 660).constData(), (folder + "/unten.mp3").constData()), 0);
    ASSERT_EQ(std::rename(Tone(".b.mp3", QStringLiteral("Tiefer"), 770).constData(), (folder + "/tiefer/ganz-\xfc.mp3").constData()), 0);

    const auto r = Ok({QStringLiteral("import"), dir});
    const QString shownFolder = dir + QStringLiteral("/ordner-\\xe9");
    const QStringList refusals = r.out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^error\\|")));
    ASSERT_EQ(refusals.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(refusals[0].startsWith(QStringLiteral("error|%1/tiefer/ganz-\\xfc.mp3|").arg(shownFolder))) << refusals[0].toStdString();
    EXPECT_TRUE(refusals[1].startsWith(QStringLiteral("error|%1/unten.mp3|").arg(shownFolder))) << refusals[1].toStdString();
    for (const QString& l : refusals)
        EXPECT_TRUE(l.contains(QStringLiteral("UTF-8")) && l.endsWith(shownFolder)) << l.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nsummary|total=3|imported=1|expected=3|refused=2"))) << r.out.toStdString();
    EXPECT_TRUE(nativenames::Exists(folder + "/unten.mp3"));
    EXPECT_TRUE(nativenames::Exists(folder + "/tiefer/ganz-\xfc.mp3"));
    EXPECT_TRUE(Records().isEmpty());

    // Without subfolders the folder is neither entered nor counted.
    Ok({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")});
    const auto flat = Ok({QStringLiteral("import"), QStringLiteral("Recurse=0"), dir});
    EXPECT_TRUE(flat.out.contains(QStringLiteral("\nsummary|total=1|imported=1|expected=1"))) << flat.out.toStdString();
}

} // namespace
