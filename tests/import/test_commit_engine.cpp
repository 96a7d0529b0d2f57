// The commit run in-process: stopping it before and during the file phase,
// duplicates the import replaced, and a title whose name changes only in
// letter case.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "database/RowLookup.h"
#include "import/Merge.h"
#include "tags/AudioStreamBytes.h"
#include "tags/ID3Access.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A tag back end whose composer field cannot be written.
class NoComposerTags : public TID3AccessTaglib {
public:
    void SetComposer(const QString&) override { throw EMelomark(QStringLiteral("this tag holds no composer")); }
};

// A tag back end whose write also changes a byte of the audio stream of the
// file it wrote: the safe tag write must refuse the result.
class AudioDamagingTags : public TID3AccessTaglib {
public:
    bool Commit(bool force) override
    {
        const bool ok = TID3AccessTaglib::Commit(force);
        const TAudioStreamLayout l = AudioStreamLayoutOfFile(FileName);
        if (!l.Valid || l.Pieces.isEmpty())
            throw EMelomark(QStringLiteral("no audio stream layout for ") + FileName);
        const qint64 at = l.Pieces.first().Offset + l.Pieces.first().Length / 2;
        QFile f(FileName);
        char c = 0;
        if (!f.open(QIODevice::ReadWrite) || !f.seek(at) || !f.getChar(&c) || !f.seek(at) || !f.putChar(char(c ^ 0x5A)))
            throw EMelomark(QStringLiteral("cannot change the audio of ") + FileName);
        ++Damaged;
        return ok;
    }
    int Damaged = 0;
};

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below folder, hidden ones (working copies) included.
QStringList UnsortedFilesBelow(const QString& folder)
{
    QStringList r;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    return r;
}

using importtest::Column;
using importtest::Scalar;

struct CommitEngineTest : importtest::ToneLibraryTest {
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        if (!Ready())
            return;
        lib = mmktest::FreshDir(QStringLiteral("library"));
        m = NewEngine();
    }
    std::unique_ptr<TMerge> NewEngine()
    {
        auto e = std::make_unique<TMerge>();
        e->CommitTargetFolder = lib;
        e->SetUnknownArtistText(QStringLiteral("Unknown Artist"));
        e->SetUnknownAlbumText(QStringLiteral("Unknown Album"));
        e->SaveTags = false;
        return e;
    }
    QString Mp3(const QString& name, const QString& title, int track)
    {
        return importtest::ToneMp3(mmktest::TestHome() + QStringLiteral("/tone.wav"), dir + QLatin1Char('/') + name,
                                   QStringLiteral("Anna Berg"), QStringLiteral("Engine"), title, track);
    }
    void Import(const QStringList& files)
    {
        for (const QString& f : files)
            ASSERT_TRUE(m->ImportFile(f, nullptr, false)) << f.toStdString();
        GlobalConnection->CommitTrans();
    }

    QString lib;
    std::unique_ptr<TMerge> m;
};

TEST_F(CommitEngineTest, AnAbortBeforeTheFilePhaseCommitsNothing)
{
    Import({Mp3("a.mp3", "One", 1), Mp3("b.mp3", "Two", 2)});
    auto e = NewEngine();
    TMerge* raw = e.get();
    e->OnStatus = [raw](const QString& s) {
        if (s.startsWith(QStringLiteral("Prüfe Playlisten")))
            raw->Abort();
    };
    e->CommitPreview();
    EXPECT_EQ(e->CommittedTitleCount, 0);
    EXPECT_EQ(Scalar("select count(*) from title where preview=1"), "2");
    EXPECT_TRUE(QDir(lib).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(CommitEngineTest, AnAbortDuringTheFilePhaseKeepsWhatWasCommitted)
{
    Import({Mp3("a.mp3", "One", 1), Mp3("b.mp3", "Two", 2), Mp3("c.mp3", "Three", 3)});
    auto e = NewEngine();
    TMerge* raw = e.get();
    e->OnTitleCommitted = [raw](const QString&) { raw->Abort(); };
    e->CommitPreview();
    EXPECT_EQ(e->CommittedTitleCount, 1);
    EXPECT_EQ(Scalar("select count(*) from title where preview=0 and main=1"), "1");
    EXPECT_EQ(Scalar("select count(*) from title where preview=1 and main=1"), "2");
    // The folder settings files are still written.
    EXPECT_TRUE(QFileInfo::exists(lib + QStringLiteral("/Melomk.ini")));
    // The next run completes the rest.
    auto next = NewEngine();
    next->CommitPreview();
    EXPECT_EQ(next->CommittedTitleCount, 2);
    EXPECT_EQ(Scalar("select count(*) from title where preview=1"), "0");
}

TEST_F(CommitEngineTest, ReplacedDuplicatesKeepTheirFilesWithoutDeleteDuplicates)
{
    Import({Mp3("a.mp3", "One", 1)});
    m->CommitPreview();
    const QString dup = Mp3("dup.mp3", "One Again", 1);
    // A duplicate the import replaced: a deleted preview row not deleted by the user.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, main, deleted, preview, deletedmanually) "
                                             "select trackid, artistid, albumid, 'One', '%1', 1, 1, 1, 0 from title where trackid=1")
                                  .arg(dup));
    GlobalConnection->CommitTrans();
    auto keep = NewEngine();
    keep->DeleteDuplicates = false;
    keep->CommitPreview();
    EXPECT_TRUE(QFileInfo::exists(dup));
    // Deleted by the user, the file goes in either case.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, main, deleted, preview, deletedmanually) "
                                             "select 99, artistid, albumid, 'Gone', '%1', 1, 1, 1, 1 from title where trackid=1")
                                  .arg(dup));
    GlobalConnection->CommitTrans();
    auto del = NewEngine();
    del->DeleteDuplicates = false;
    del->CommitPreview();
    EXPECT_FALSE(QFileInfo::exists(dup));
}

TEST_F(CommitEngineTest, ALetterCaseChangeRenamesTheFileInPlace)
{
    Import({Mp3("a.mp3", "quiet song", 1)});
    m->CommitPreview();
    const QString before = Scalar("select filename from title where trackid=1 and main=1");
    ASSERT_TRUE(before.contains(QStringLiteral("quiet song")));
    QVariant stored;
    m->SetTitleProperty(1, QStringLiteral("TrackName"), QStringLiteral("Quiet Song"), stored);
    GlobalConnection->CommitTrans();
    auto e = NewEngine();
    e->CommitPreview();
    const QString after = Scalar("select filename from title where trackid=1 and main=1");
    EXPECT_TRUE(after.contains(QStringLiteral("Quiet Song"))) << after.toStdString();
    EXPECT_EQ(after.compare(before, Qt::CaseInsensitive), 0);
    EXPECT_TRUE(QFileInfo::exists(after));
    EXPECT_FALSE(QFileInfo::exists(before));
    EXPECT_EQ(Scalar("select count(*) from logfile where logtype between 101 and 105"), "0");
}

TEST_F(CommitEngineTest, AFieldThatCannotBeWrittenFailsTheTitleAndIsNamed)
{
    Import({Mp3("a.mp3", "One", 1), Mp3("b.mp3", "Two", 2)});
    GlobalConnection->Execute(QStringLiteral("update title set composer = 'Carl Dorn' where trackid = 1"));
    GlobalConnection->CommitTrans();
    auto e = NewEngine();
    e->TagAccess().AG3Access.reset();
    e->TagAccess().TaglibAccess = std::make_unique<NoComposerTags>();
    e->CommitPreview();
    EXPECT_EQ(e->FailedTitleCount, 2) << "every title has a composer field to write";
    EXPECT_EQ(e->CommittedTitleCount, 0);
    const QStringList log = Column(QStringLiteral("select logtype || '|' || logmessage from logfile where logtype >= 100"));
    ASSERT_EQ(log.size(), 2) << log.join(QLatin1Char('\n')).toStdString();
    for (const QString& row : log)
        EXPECT_EQ(row, QStringLiteral("104|Fehler: ID-Tags konnten nicht gesetzt werden. Nicht geschriebene Felder: Composer"));
    EXPECT_EQ(Scalar("select count(*) from title where main = 1 and deleted = 0 and commitfailed = 1"), "2")
        << "both are tried again by the next commit";

    // A back end that writes every field commits them.
    auto next = NewEngine();
    next->CommitPreview();
    EXPECT_EQ(next->CommittedTitleCount, 2);
    EXPECT_EQ(next->FailedTitleCount, 0);
}

// In copy mode the tags go into the new copy before it has its name: a
// write that would change the audio is refused, the source stays as it was,
// nothing (no target, no working copy) is left in the library, the title is
// not committed, and the next run commits it.
TEST_F(CommitEngineTest, ARefusedTagWriteOfACopyLeavesTheSourceAndNoTarget)
{
    const QString source = Mp3("a.mp3", "One", 1);
    Import({source});
    const QByteArray before = Bytes(source);
    ASSERT_FALSE(before.isEmpty());
    auto e = NewEngine();
    e->TagAccess().AG3Access.reset();
    auto damaging = std::make_unique<AudioDamagingTags>();
    AudioDamagingTags* tags = damaging.get();
    e->TagAccess().TaglibAccess = std::move(damaging);
    e->CommitPreview();
    ASSERT_EQ(tags->Damaged, 1) << "the tag write did not happen";
    EXPECT_EQ(e->CommittedTitleCount, 0);
    EXPECT_EQ(e->FailedTitleCount, 1);
    EXPECT_EQ(Bytes(source), before) << "the source changed";
    const QStringList left = UnsortedFilesBelow(lib).filter(QStringLiteral(".mp3"));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Scalar("select commitfailed || preview from title where trackid = 1 and main = 1"), "11");
    EXPECT_FALSE(Scalar("select ifnull(filename, '') from title where trackid = 1 and main = 1").startsWith(lib));
    const QStringList log = Column(QStringLiteral("select logtype || '|' || logmessage from logfile where logtype >= 100"));
    ASSERT_EQ(log.size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("104|Fehler: ID-Tags konnten nicht gesetzt werden. "))) << log.first().toStdString();

    // The next run, with a back end that leaves the audio alone, commits it.
    auto next = NewEngine();
    next->CommitPreview();
    EXPECT_EQ(next->CommittedTitleCount, 1);
    const QString file = Scalar("select filename from title where trackid = 1 and main = 1");
    EXPECT_TRUE(file.startsWith(lib)) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Bytes(source), before) << "copy mode changed the source";
    EXPECT_EQ(UnsortedFilesBelow(lib).filter(QStringLiteral(".mp3")), QStringList{file});
}

TEST_F(CommitEngineTest, ACommitWithNothingToBackUpLeavesTheNextCommitOfTheEngineItsTagBackup)
{
    // The tag backup goes to the hidden tag folder of the library's root.
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("TargetDir"), lib);
    Import({Mp3("a.mp3", "One", 1)});
    auto e = NewEngine();
    e->SaveTags = true;
    // Every picture type allowed: the run filters none, whatever the option says.
    e->ValidPictureTypesOnly = true;
    e->PictureTypeSet = 0;
    e->CommitPreview();
    ASSERT_EQ(e->CommittedTitleCount, 1);
    EXPECT_TRUE(UnsortedFilesBelow(lib).filter(QStringLiteral(".Melomk.tag")).isEmpty()) << "no tag had rows to back up";
    EXPECT_TRUE(e->SaveTags && e->ValidPictureTypesOnly) << "the caller's options";

    m->SetUserTags(QStringLiteral("Favourites"));
    Import({Mp3("b.mp3", "Two", 2)});
    e->CommitPreview();
    ASSERT_EQ(e->CommittedTitleCount, 1);
    EXPECT_FALSE(UnsortedFilesBelow(lib).filter(QStringLiteral(".Melomk.tag")).isEmpty()) << "the new tag is backed up";
}

} // namespace
