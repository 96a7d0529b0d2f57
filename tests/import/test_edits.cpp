// Deleting, purging and the delete questions of the merge engine over a
// library of small MP3 files made at test time (sox, lame), committed the way
// a commit leaves rows.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "import/MergeServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using importtest::Column;
using importtest::Scalar;

using importtest::Exec;
using importtest::Id;

// Every row of the tables the deletes touch.
QStringList Snapshot()
{
    // Tests take this before and after a call and compare the two lists, which shows that no row
    // was added, changed or removed.
    return importtest::Snapshot({"title", "album", "artist", "folders", "MetaData", "moreartists", "tagrel", "checkrel", "tags"});
}

struct EditsTest : importtest::ToneLibraryTest {
    // The order matters: the base prepares the library that Ready() reports on, and the services
    // and the scripted questions are in place before TMerge is created.
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        if (!Ready())
            return;
        InstallMergeServices();
        // The fixture keeps its own pointer to the installed service, so a test can queue button
        // ids beforehand and read the questions afterwards.
        questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(questions);
        m = std::make_unique<TMerge>();
        m->SetImportTime(DatabaseNow());
        m->CalcMD5 = true;
        // Several tests write UnknownAlbum or UnknownArtist straight through this pointer, so a
        // null stops the setup here.
        ASSERT_NE(GlobalSettings(), nullptr);
    }
    void TearDown() override { m.reset(); }

    // Makes one second of mono sine tone with sox and encodes it with lame, which also writes the
    // artist, album and title tags that the import reads. Returns the path of the MP3.
    QString Mp3(const QString& name, const QString& artist, const QString& album, const QString& title, int freq)
    {
        const QString wav = dir + QStringLiteral("/%1.wav").arg(freq);
        // The WAV is named after its frequency, so a tone already made in this directory is used
        // again.
        if (!QFileInfo::exists(wav)) {
            EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine",
                                                           QString::number(freq)}).exitCode, 0);
        }
        const QString out = dir + QLatin1Char('/') + name;
        // lame does not create directories, and Import passes names below "src/".
        QDir().mkpath(QFileInfo(out).path());
        EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt", title,
                                                         wav, out}).exitCode, 0);
        return out;
    }

    // Imports a title with its own audio; returns its track id.
    int Import(const QString& artist, const QString& album, const QString& title)
    {
        // The counter goes up before use, so the first title gets 337 Hz and the second 374 Hz.
        // Different tones keep the titles from having the same audio. Spaces in the file name
        // become underscores.
        const QString f = Mp3(QStringLiteral("src/%1-%2-%3.mp3").arg(artist, album, title).replace(QLatin1Char(' '), QLatin1Char('_')),
                              artist, album, title, 300 + 37 * ++n);
        // A failed import is recorded but does not end the helper, so the id returned is then not
        // that of a new title.
        EXPECT_TRUE(m->ImportFile(f, nullptr, false));
        return m->LastTitleID;
    }

    // What a commit leaves: every row committed, files where they are.
    static void CommitAll()
    {
        // The title table is left out of this loop because it needs a second column set as well,
        // in the statement below.
        for (const char* t : {"artist", "album", "MoreArtists", "MetaData", "tagrel", "checkrel"})
            Exec(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(t)));
        // The files are not moved into a library folder, so the final name is simply the source
        // name.
        Exec(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
    }

    // The name is put into the SQL between single quotes, so it must not contain one. main=1 picks
    // the main row of that name.
    static int AlbumOf(const QString& name) { return Id(QStringLiteral("select albumid from album where AlbumName = '%1' and main=1").arg(name)); }
    static int ArtistOf(const QString& name) { return Id(QStringLiteral("select artistid from artist where ArtistName = '%1' and main=1").arg(name)); }

    // Counts the imports of one test. gtest builds a new fixture for each test, so the tones start
    // over at 337 Hz.
    int n = 0;
    std::shared_ptr<TScriptedQuestionService> questions;
    std::unique_ptr<TMerge> m;
};

// The button captions in display order, so that one comparison checks which buttons are offered
// and how they are arranged.
QStringList Captions(const TQuestion& q)
{
    QStringList r;
    for (const auto& b : q.CustomButtons)
        r << b.Caption;
    return r;
}

// ---- the questions ----------------------------------------------------------------

TEST_F(EditsTest, AlbumOfElevenTitlesMovedToTrashThenDeleted)
{
    // Set before the question is asked, because the move reads the name for the album in the trash
    // from here.
    GlobalSettings()->UnknownAlbum = QStringLiteral("Ohne Album");
    // The number is padded to two digits, so "Song 02" sorts before "Song 10" and the list of
    // affected titles has a known order.
    for (int i = 1; i <= 11; ++i)
        Import(QStringLiteral("Anna Berg"), QStringLiteral("Elf"), QStringLiteral("Song %1").arg(i, 2, 10, QLatin1Char('0')));
    CommitAll();
    const int album = AlbumOf(QStringLiteral("Elf"));
    // 101 is the button that moves the titles. ConfirmAlbumDelete carries out the move itself and
    // then returns 0, which tells the caller to go on and delete the album.
    questions->QueueAnswer(101);
    EXPECT_EQ(m->ConfirmAlbumDelete(nullptr, album, true, false), 0);

    ASSERT_EQ(questions->Asked().size(), 1);
    const TQuestion q = questions->Asked().first();
    EXPECT_EQ(q.Caption, QStringLiteral("Löschen bestätigen"));
    EXPECT_EQ(q.Instruction, QStringLiteral("Das zu löschende Album enthält noch 11 Titel"));
    EXPECT_EQ(q.Text, QStringLiteral("Bitte legen Sie fest, was Sie nun tun möchten:"));
    EXPECT_EQ(Captions(q), (QStringList{"Album löschen", "Album löschen, Titel verschieben", "Abbrechen"}));
    EXPECT_EQ(q.CustomButtons.first().Note,
              QStringLiteral("Das markierte Album wird mit allen zugeordneten Titeln gelöscht (Umsch+Entf)"));
    const QStringList lines = q.ExpandedText.split(QLatin1Char('\n'));
    // Twelve lines: the heading, ten titles and "...". Unlike the text of the window, this one has
    // no blank line after the heading.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.first(), QStringLiteral("Folgende Titel sind betroffen:"));
    // An entry is the folder name, the album and the title, joined by backslashes.
    EXPECT_EQ(lines.at(1), QStringLiteral("  - ") + GetFolderName(1) + QStringLiteral("\\Elf\\Song 01"));
    EXPECT_EQ(lines.last(), QStringLiteral("  - ..."));

    // Each title has a preview row in the trash under the setting's album name.
    EXPECT_EQ(Column(QStringLiteral("select t.sourcefilename from title t join album a on a.albumid = t.albumid "
                                    "where a.folderid = 3 and t.preview = 1 and t.deleted = 0 order by 1")),
              Column(QStringLiteral("select filename from title where albumid = %1 order by 1").arg(album)));
    // The name "Elf" is not carried over: all eleven preview rows sit under the name from the
    // settings.
    EXPECT_EQ(Column(QStringLiteral("select distinct a.AlbumName from title t join album a on a.albumid = t.albumid "
                                    "where a.folderid = 3 and t.preview = 1")),
              QStringList{"Ohne Album"});

    // The preview rows in the trash belong to another album id, so deleting this album marks only
    // the original rows.
    m->DeleteAlbum(album);
    EXPECT_EQ(Column(QStringLiteral("select distinct deleted, deletedmanually from title where albumid = %1").arg(album)),
              QStringList{"1|1"});
    EXPECT_EQ(Column(QStringLiteral("select distinct deleted from album where albumid = %1").arg(album)), QStringList{"1"});
}

// With keys held down, the questions are answered without being shown. The button notes name the
// keys: Umsch+Entf deletes, Strg+Entf only removes from the database.
TEST_F(EditsTest, HeldKeysAnswerAtOnceAndCtrlWinsInDeleteMode)
{
    struct Case {
        int keys;
        int deleteMode, album, artist;
    };
    // The key state is a set of bits, 1 for Shift and 2 for Ctrl. With both held (3), the delete
    // mode follows Ctrl and gives 1, while the album and artist questions follow Shift and give 0.
    // The -1 marks answers that are not checked for Ctrl alone.
    const Case cases[] = {{1, 0, 0, 0}, {2, 1, -1, -1}, {3, 1, 0, 0}};
    for (const Case& c : cases) {
        questions->Clear();
        m->DeleteKeyState = c.keys;
        EXPECT_EQ(m->AskDeleteMode(nullptr, 3), c.deleteMode) << c.keys;
        if (c.album >= 0) {
            // The task and the window variant must agree on a held key, so both are called with
            // the same arguments.
            EXPECT_EQ(m->AskAlbumDeleteTask(nullptr, true, {}, 2), c.album);
            EXPECT_EQ(m->AskAlbumDeleteForm(nullptr, true, {}, 2), c.album);
            EXPECT_EQ(m->AskArtistDeleteTask(nullptr, true, {}, 1, 2, 3), c.artist);
            EXPECT_EQ(m->AskArtistDeleteForm(nullptr, true, {}, 1, 2, 3), c.artist);
        }
        // No recorded question means that the answers came from the keys and not from the script.
        EXPECT_TRUE(questions->Asked().isEmpty()) << c.keys;
    }
}

// The answers are 0 for deleting the files, 1 for removing the titles from the database only and 2
// for doing nothing.
TEST_F(EditsTest, DeleteModeTextsAndAnswers)
{
    struct Case {
        int count;
        int button;
        int answer;
        const char* instruction;
    };
    // One file takes the singular and no number. Larger counts are written with German grouping,
    // so 1500 becomes "1.500". Closing with qbCancel counts the same as the cancel button, 102.
    const Case cases[] = {
        {1, 100, 0, "Möchten Sie die markierte Datei wirklich löschen?"},
        {1500, 101, 1, "Möchten Sie die markierten 1.500 Dateien wirklich löschen?"},
        {2, 102, 2, "Möchten Sie die markierten 2 Dateien wirklich löschen?"},
        {2, qbCancel, 2, "Möchten Sie die markierten 2 Dateien wirklich löschen?"},
    };
    for (const Case& c : cases) {
        // Drops what earlier rows left behind, so that the size of 1 and first() below refer to
        // this row.
        questions->Clear();
        questions->QueueAnswer(c.button);
        EXPECT_EQ(m->AskDeleteMode(nullptr, c.count), c.answer);
        ASSERT_EQ(questions->Asked().size(), 1);
        const TQuestion q = questions->Asked().first();
        EXPECT_EQ(q.Instruction, QString::fromUtf8(c.instruction));
        EXPECT_EQ(Captions(q), (QStringList{"Löschen", "Aus Datenbank entfernen", "Abbrechen"}));
        // 100 is "Löschen", so pressing Enter confirms the deletion of the files.
        EXPECT_EQ(q.DefaultButton, 100);
    }
    const TQuestion q = questions->Asked().first();
    EXPECT_EQ(q.CustomButtons.at(1).Note, QStringLiteral("Die markierten Titel werden nur aus der Datenbank entfernt und "
                                                         "bleiben als Dateien erhalten.  (Strg+Entf)"));

    // A question that cannot be shown deletes nothing.
    struct Broken : IQuestionService {
        TQuestionAnswer Ask(const TQuestion&) override { throw EMelomark(QStringLiteral("no dialog")); }
    };
    // This takes the place of the scripted service for the rest of the test. The next SetUp
    // installs a new one.
    SetQuestionService(std::make_shared<Broken>());
    EXPECT_EQ(m->AskDeleteMode(nullptr, 1), 2);
    // The album question falls back to the window, which cannot be shown either.
    EXPECT_EQ(m->AskAlbumDeleteTask(nullptr, true, {}, 2), 2);
}

// Checks the wording for the number of titles and albums, and which buttons appear for the move
// flag and the empty albums.
TEST_F(EditsTest, ArtistQuestionTextsAndButtons)
{
    struct Case {
        int titles, albums, empty;
        bool move;
        const char* instruction;
        QStringList buttons;
        const char* emptyNote;
    };
    // A single title can lie in one album only, so the row with 1 title and 4 albums still reads
    // "ein Titel aus einem Album". When moving is not allowed the button is left out here, while
    // the window keeps the option and disables it.
    const Case cases[] = {
        {3, 1, 0, true, "Dem zu löschenden Interpreten sind noch 3 Titel aus einem Album zugeordnet",
         {"Interpret löschen", "Interpret löschen, Titel verschieben", "Abbrechen"}, nullptr},
        {1, 4, 0, true, "Dem zu löschenden Interpreten ist noch ein Titel aus einem Album zugeordnet",
         {"Interpret löschen", "Interpret löschen, Titel verschieben", "Abbrechen"}, nullptr},
        {5, 2, 1, true, "Dem zu löschenden Interpreten sind noch 5 Titel aus 2 Alben zugeordnet",
         {"Interpret löschen", "Interpret löschen, Titel verschieben", "Nur leere Alben löschen", "Abbrechen"},
         "Es werden nur die leeren Alben des Interpreten gelöscht (1 Album)"},
        // In the trash already: nothing to move to.
        {5, 2, 3, false, "Dem zu löschenden Interpreten sind noch 5 Titel aus 2 Alben zugeordnet",
         {"Interpret löschen", "Nur leere Alben löschen", "Abbrechen"},
         "Es werden nur die leeren Alben des Interpreten gelöscht (3 Alben)"},
    };
    for (const Case& c : cases) {
        questions->Clear();
        // 103 is the button for the empty albums. It is queued for the rows without that button
        // too, where it must count as a cancel.
        questions->QueueAnswer(103);
        // The numbers go in as empty albums, albums and titles, the reverse of the order in the
        // case table.
        const int answer = m->AskArtistDeleteTask(nullptr, c.move, {QStringLiteral("Rock\\A")}, c.empty, c.albums, c.titles);
        EXPECT_EQ(answer, c.empty > 0 ? 3 : 2);
        const TQuestion q = questions->Asked().value(0);
        EXPECT_EQ(q.Instruction, QString::fromUtf8(c.instruction));
        EXPECT_EQ(Captions(q), c.buttons);
        if (c.emptyNote) {
            // The button for the empty albums stands just before "Abbrechen": index 2 of four
            // buttons, or index 1 of three when moving is left out.
            EXPECT_EQ(q.CustomButtons.at(c.buttons.size() - 2).Note, QString::fromUtf8(c.emptyNote));
        }
        // The heading goes by the number of albums alone, so the row with 1 title and 4 albums has
        // the plural here although its instruction speaks of one album.
        EXPECT_EQ(q.ExpandedText.split(QLatin1Char('\n')).first(),
                  c.albums == 1 ? QStringLiteral("Folgendes Album ist betroffen:") : QStringLiteral("Folgende Alben sind betroffen:"));
    }
    // The window variant: options as buttons; a move that is not allowed is no answer.
    questions->Clear();
    // In the window variant a button id is 200 plus the option, so 203 is option 3 and maps to
    // answer 3.
    questions->QueueAnswer(203);
    EXPECT_EQ(m->AskArtistDeleteForm(nullptr, true, {}, 2, 2, 5), 3);
    EXPECT_EQ(Captions(questions->Asked().first()),
              (QStringList{"Interpret löschen", "Interpret löschen, Titel verschieben", "Nur leere Alben löschen", "Abbrechen"}));
    // The same button is pressed twice. With moving not allowed 202 gives 2, a cancel, and with
    // moving allowed it gives 1.
    questions->QueueAnswer(202);
    EXPECT_EQ(m->AskAlbumDeleteForm(nullptr, false, {}, 2), 2);
    questions->QueueAnswer(202);
    EXPECT_EQ(m->AskAlbumDeleteForm(nullptr, true, {}, 2), 1);
}

// With no live titles there is nothing to decide, so both confirmations return 0 and the caller
// may delete at once.
TEST_F(EditsTest, ConfirmWithoutTitlesAsksNothing)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Kurz"), QStringLiteral("Eins"));
    CommitAll();
    const int album = AlbumOf(QStringLiteral("Kurz"));
    // Marking the title deleted is enough: the row still exists but no longer counts as a title of
    // the album or the artist.
    Exec(QStringLiteral("update title set deleted = 1"));
    // Taken after the update above, so the comparison covers only the two confirmations.
    const QStringList before = Snapshot();
    EXPECT_EQ(m->ConfirmAlbumDelete(nullptr, album, true, true), 0);
    EXPECT_EQ(m->ConfirmArtistDelete(nullptr, ArtistOf(QStringLiteral("Anna Berg")), true, true), 0);
    EXPECT_TRUE(questions->Asked().isEmpty());
    EXPECT_EQ(Snapshot(), before);
}

// Three albums tell the cases apart: one with a title, one committed but empty, and one empty and
// still a preview.
TEST_F(EditsTest, ConfirmArtistDeleteOfOnlyTheEmptyAlbums)
{
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Voll"), QStringLiteral("Eins"));
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Leer"), QStringLiteral("Zwei"));
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Neu"), QStringLiteral("Drei"));
    CommitAll();
    // "Leer" lost its title, "Neu" is an empty album never committed.
    Exec(QStringLiteral("delete from title where TrackName in ('Zwei', 'Drei')"));
    Exec(QStringLiteral("update album set preview = 1 where AlbumName = 'Neu'"));
    // The titles were removed with plain SQL, which leaves the stored track counts stale. They are
    // renewed before the question looks for empty albums.
    UpdateAlbumTrackCount(-1, -1, -1);
    questions->QueueAnswer(103);
    // The empty albums are already deleted when 3 comes back. The caller must not delete the
    // artist after this answer.
    EXPECT_EQ(m->ConfirmArtistDelete(nullptr, ArtistOf(QStringLiteral("Anna Berg")), false, false), 3);
    EXPECT_EQ(Captions(questions->Asked().first()), (QStringList{"Interpret löschen", "Nur leere Alben löschen", "Abbrechen"}));
    // "Leer" was committed and is only marked deleted. "Neu" was a preview, so its row is gone.
    // "Voll" stays untouched.
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, deleted from album order by AlbumName")), (QStringList{"Leer|1", "Voll|0"}));
    EXPECT_EQ(Scalar(QStringLiteral("select deleted from title where TrackName = 'Eins'")), QStringLiteral("0"));
}

// The counterpart to moving the titles of an album: here the albums keep their names in the trash
// and the artist is replaced by the name from the settings.
TEST_F(EditsTest, ConfirmArtistDeleteMovesTitlesWithTheirAlbumNames)
{
    GlobalSettings()->UnknownArtist = QStringLiteral("Niemand");
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Eins"), QStringLiteral("A"));
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Zwei"), QStringLiteral("B"));
    CommitAll();
    questions->QueueAnswer(101);
    EXPECT_EQ(m->ConfirmArtistDelete(nullptr, ArtistOf(QStringLiteral("Anna Berg")), true, true), 0);
    // "A" and "B" stay in separate albums, "Eins" and "Zwei", and both now belong to "Niemand".
    EXPECT_EQ(Column(QStringLiteral("select t.TrackName, a.AlbumName, r.ArtistName from title t join album a on a.albumid = t.albumid "
                                    "join artist r on r.artistid = t.artistid where a.folderid = 3 and t.preview = 1 order by 1")),
              (QStringList{"A|Eins|Niemand", "B|Zwei|Niemand"}));
}

// Titles moved to the trash must never be deleted with the object they left.
TEST_F(EditsTest, MovedTitlesNeverGoWithTheDeletedObject)
{
    // Gives the artist about to be deleted the same name that moved titles would be filed under.
    GlobalSettings()->UnknownArtist = QStringLiteral("Anna Berg");
    const int own = Import(QStringLiteral("Anna Berg"), QStringLiteral("Best"), QStringLiteral("Eins"));
    const int trashed = Import(QStringLiteral("Carl Dorn"), QStringLiteral("Alt"), QStringLiteral("Zwei"));
    Import(QStringLiteral("Carl Dorn"), QStringLiteral("Neu"), QStringLiteral("Drei"));
    CommitAll();
    // Folder 3 is the trash. "Carl Dorn" now has one album inside it and one outside, which the
    // last part of this test relies on.
    Exec(QStringLiteral("update album set folderid = 3 where AlbumName = 'Alt'"));
    const QStringList before = Snapshot();
    struct Case {
        const char* what;
        // The call is stored and runs inside the loop, after the scripted answer has been queued.
        std::function<int()> ask;
        QStringList buttons;
    };
    // Both calls ask for moving to be allowed, yet the button is missing: the engine withdraws it
    // when the titles would end up in the object being deleted.
    const Case cases[] = {
        // Moved titles would be filed under the unknown-artist name, this artist's own.
        {"artist named like unknown artists", [&] { return m->ConfirmArtistDelete(nullptr, ArtistOf(QStringLiteral("Anna Berg")), true, false); },
         {"Interpret löschen", "Abbrechen"}},
        // An album in the trash would find its own titles there.
        {"album in the trash", [&] { return m->ConfirmAlbumDelete(nullptr, AlbumOf(QStringLiteral("Alt")), true, false); },
         {"Album löschen", "Abbrechen"}},
    };
    for (const Case& c : cases) {
        questions->Clear();
        // 102 is the cancel button, so the answer must be 2 and the library must look as it did
        // before.
        questions->QueueAnswer(102);
        EXPECT_EQ(c.ask(), 2) << c.what;
        ASSERT_EQ(questions->Asked().size(), 1) << c.what;
        EXPECT_EQ(Captions(questions->Asked().first()), c.buttons) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // An artist with a title in the trash already: the move cannot keep that
    // one, so the caller is stopped before it deletes anything.
    questions->Clear();
    // Moving is offered here because "Neu" lies outside the trash. Choosing it ends in an
    // exception and not in 0, since 0 would let the caller delete the artist together with the
    // title in "Alt".
    questions->QueueAnswer(101);
    EXPECT_THROW(m->ConfirmArtistDelete(nullptr, ArtistOf(QStringLiteral("Carl Dorn")), true, false), EMelomark);
    // Looks at committed rows only. Neither the title of "Anna Berg" nor the one in the trash may
    // be marked deleted.
    EXPECT_EQ(Column(QStringLiteral("select distinct deleted from title where trackid in (%1, %2) and preview = 0").arg(own).arg(trashed)),
              QStringList{"0"});
}

// ---- soft deletes ------------------------------------------------------------------

TEST_F(EditsTest, DeleteTitleMarksRowsRelationsAndResetsTheAlbum)
{
    // The second title of the album is the control: its row and its relations must come through
    // unchanged.
    const int keep = Import(QStringLiteral("Anna Berg"), QStringLiteral("Best"), QStringLiteral("Bleibt"));
    const int id = Import(QStringLiteral("Anna Berg"), QStringLiteral("Best"), QStringLiteral("Geht"));
    CommitAll();
    const int album = AlbumOf(QStringLiteral("Best"));
    const int artist = ArtistOf(QStringLiteral("Anna Berg"));
    // Both flags are raised first so that their reset by the delete can be seen.
    Exec(QStringLiteral("update album set complete = 1, reviewed = 1"));
    for (int t : {id, keep}) {
        Exec(QStringLiteral("insert into moreartists (trackid, artistid, deleted, preview) values (%1, %2, 0, 0)").arg(t).arg(artist));
        Exec(QStringLiteral("insert into tagrel (trackid, tagid, preview, deleted) values (%1, 7, 0, 0)").arg(t));
        Exec(QStringLiteral("insert into checkrel (trackid, errtype, preview, deleted) values (%1, 1, 0, 0)").arg(t));
    }
    // A second relation row for the deleted title, this one a preview. It must be removed and not
    // marked, so the check below finds one row per track.
    Exec(QStringLiteral("insert into moreartists (trackid, artistid, deleted, preview) values (%1, %2, 0, 1)").arg(id).arg(artist));
    m->DeleteTitle(id, true);
    EXPECT_EQ(Column(QStringLiteral("select trackid, deleted, deletedmanually, resolved from title order by trackid")),
              (QStringList{QStringLiteral("%1|0|0|0").arg(keep), QStringLiteral("%1|1|1|1").arg(id)}));
    // "00|1" means that complete and reviewed are both cleared and that the one remaining title is
    // counted.
    EXPECT_EQ(Scalar(QStringLiteral("select complete || reviewed || '|' || trackcount from album where albumid = %1").arg(album)),
              QStringLiteral("00|1"));
    for (const char* t : {"moreartists", "tagrel", "checkrel"})
        EXPECT_EQ(Column(QStringLiteral("select trackid, deleted from %1 order by trackid").arg(QLatin1String(t))),
                  (QStringList{QStringLiteral("%1|0").arg(keep), QStringLiteral("%1|1").arg(id)}))
            << t;
}

// After an artist is deleted, track counts are renewed either for its own albums or, when there
// are many, for the whole library.
TEST_F(EditsTest, DeleteArtistRecountsItsAlbumsOrAllOfThem)
{
    // The two sides of the limit: with 20 albums only those are recounted, with 21 all albums are.
    for (int albums : {20, 21}) {
        // Both passes use the same ids, so the rows of the first must be gone before the second
        // writes its own.
        Exec(QStringLiteral("delete from title"));
        Exec(QStringLiteral("delete from album"));
        Exec(QStringLiteral("delete from artist"));
        // Rows written directly: the count is what matters, not the files.
        Exec(QStringLiteral("insert into artist (artistid, ArtistName, main, deleted, preview) values (1, 'A', 1, 0, 0), "
                            "(2, 'B', 1, 0, 0)"));
        for (int i = 1; i <= albums; ++i) {
            Exec(QStringLiteral("insert into album (albumid, artistid, AlbumName, folderid, main, deleted, preview, sampler, trackcount) "
                                "values (%1, 1, 'Al%1', 1, 1, 0, 0, 0, 1)").arg(i));
            // Track i lies in album i, so each album of artist 1 has exactly one title and its
            // stored count of 1 is right.
            Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, main, deleted, preview) values (%1, 1, %1, 'T', 1, 0, 0)").arg(i));
        }
        // An album of another artist with a stale count.
        Exec(QStringLiteral("insert into album (albumid, artistid, AlbumName, folderid, main, deleted, preview, sampler, trackcount) "
                            "values (100, 2, 'Other', 1, 1, 0, 0, 0, 9)"));
        Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, main, deleted, preview) values (100, 2, 100, 'T', 1, 0, 0)"));
        QStringList status;
        // The list lives for one pass only, so the handler is set again in each pass to write to
        // the current one.
        m->OnStatus = [&](const QString& s) { status << s; };
        m->DeleteArtist(1, true);
        // The stale 9 of the other artist shows which way was taken: it stays after 20 albums and
        // becomes 1 after 21.
        EXPECT_EQ(Scalar(QStringLiteral("select trackcount from album where albumid = 100")), albums > 20 ? QStringLiteral("1") : QStringLiteral("9"));
        EXPECT_EQ(Column(QStringLiteral("select distinct deleted, deletedmanually from title where artistid = 1")), QStringList{"1|1"});
        EXPECT_EQ(Column(QStringLiteral("select distinct deleted from album where artistid = 1")), QStringList{"1"});
        // The empty text at the end clears the status line once the recount is done.
        EXPECT_EQ(status, (QStringList{"Alben aktualisieren...", ""}));
    }
}

TEST_F(EditsTest, DeleteFolderAlbumsReportsProgressAndKeepsSubfolderRows)
{
    // A chain of three folders, Top, Sub and SubSub, shows how far down the delete reaches.
    Exec(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, deleted, preview) values (10, 0, 'Top', 0, 0), "
                        "(11, 10, 'Sub', 0, 0), (12, 11, 'SubSub', 0, 0)"));
    int album = 1;
    // Albums 1 and 2 go into Top, 3 into Sub and 4 into SubSub.
    for (int folder : {10, 10, 11, 12})
        Exec(QStringLiteral("insert into album (albumid, artistid, AlbumName, folderid, main, deleted, preview) values (%1, 1, 'A%1', %2, 1, 0, 0)")
                 .arg(album++).arg(folder));
    QList<QPair<int, int>> progress;
    m->OnProgress = [&](int p, int max) { progress.append({p, max}); };
    m->DeleteFolderAlbums(10);
    // Three albums are handled, so the steps are 1/3, 2/3 and 3/3 in rounded percent: 33, 67 and
    // 100. The pair of -1 ends the progress display.
    EXPECT_EQ(progress, (QList<QPair<int, int>>{{33, 100}, {67, 100}, {100, 100}, {-1, -1}}));
    // The delete covers the albums of the folder and of its direct subfolders. Album 4 lies two
    // levels down and stays.
    EXPECT_EQ(Column(QStringLiteral("select albumid, deleted from album order by albumid")), (QStringList{"1|1", "2|1", "3|1", "4|0"}));
    // Only the folder itself is marked deleted, even though the album in Sub went with it.
    EXPECT_EQ(Column(QStringLiteral("select folderid, deleted from folders where folderid >= 10 order by folderid")),
              (QStringList{"10|1", "11|0", "12|0"}));

    // A deleted or missing folder only ends the progress.
    for (int folder : {10, 999999}) {
        progress.clear();
        const QStringList before = Snapshot();
        m->DeleteFolderAlbums(folder);
        EXPECT_EQ(progress, (QList<QPair<int, int>>{{-1, -1}}));
        EXPECT_EQ(Snapshot(), before);
    }

    // The system folders stay, with their albums.
    Exec(QStringLiteral("insert into album (albumid, artistid, AlbumName, folderid, main, deleted, preview) values (20, 1, 'T', 3, 1, 0, 0)"));
    // Taken again because an album was just added to the trash.
    const QStringList before = Snapshot();
    for (int folder : {1, 2, 3, 4}) {
        progress.clear();
        EXPECT_THROW(m->DeleteFolderAlbums(folder), EMelomark) << folder;
        // The end of the progress is reported even when the call throws, so a progress display
        // does not stay open.
        EXPECT_EQ(progress, (QList<QPair<int, int>>{{-1, -1}})) << folder;
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(EditsTest, RemoveDuplicateMoreArtistsKeepsOneRowPerTrackAndArtist)
{
    // Six of the seven rows are live: three for track 1 with artist 5, one for track 1 with artist
    // 6, and two for track 2 with artist 5. The first row of track 2 is already deleted and must
    // not be the one that is kept.
    Exec(QStringLiteral("insert into moreartists (trackid, artistid, deleted, preview) values "
                        "(1, 5, 0, 0), (1, 5, 0, 0), (1, 5, 0, 1), (1, 6, 0, 0), (2, 5, 1, 0), (2, 5, 0, 0), (2, 5, 0, 0)"));
    m->RemoveDuplicateMoreArtists();
    EXPECT_EQ(Column(QStringLiteral("select trackid, artistid, count(*) from moreartists where deleted = 0 group by 1, 2")),
              (QStringList{"1|5|1", "1|6|1", "2|5|1"}));
    // Duplicates are marked deleted and not removed, so all seven rows are still there while three
    // are live.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from moreartists")), QStringLiteral("7"));
    // The first row of a group is the one kept.
    EXPECT_EQ(Scalar(QStringLiteral("select min(rowid) = (select rowid from moreartists where trackid = 1 and artistid = 5 and deleted = 0) "
                                    "from moreartists where trackid = 1 and artistid = 5")),
              QStringLiteral("1"));
}

// ---- purges ----------------------------------------------------------------------

TEST_F(EditsTest, PurgesLeaveCommittedRowsDeletedAndDropPreviewRows)
{
    // The op picks the purge to call. The lists hold the rows expected afterwards, as name and
    // deleted flag.
    struct Case {
        const char* op;
        QStringList titles, albums;
    };
    // The three purges treat the titles alike and differ in the album: PurgeAlbum leaves its row
    // live, while PurgeArtist and PurgeFolder mark it deleted. "A3" is missing from the lists
    // because preview rows are dropped.
    const Case cases[] = {
        {"album", {"A1|1", "A2|1", "B1|0", "Dup|1"}, {"A|0", "B|0"}},
        {"artist", {"A1|1", "A2|1", "B1|0", "Dup|1"}, {"A|1", "B|0"}},
        {"folder", {"A1|1", "A2|1", "B1|0", "Dup|1"}, {"A|1", "B|0"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same rows, since the purge before it has changed them.
        for (const char* t : {"title", "album", "artist", "MetaData"})
            Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Album "A" belongs to artist 1 and lies in folder 10, so all three purges reach the same
        // titles. "B" shares neither and must stay.
        Exec(QStringLiteral("insert into album (albumid, artistid, AlbumName, folderid, main, deleted, preview) values "
                            "(1, 1, 'A', 10, 1, 0, 0), (2, 2, 'B', 1, 1, 0, 0)"));
        // "A3" is the only preview row in the purged album. "A1" and "A2" are committed.
        Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, main, deleted, preview) values "
                            "(1, 1, 1, 'A1', 1, 0, 0), (2, 1, 1, 'A2', 1, 0, 0), (3, 1, 1, 'A3', 1, 0, 1), (4, 2, 2, 'B1', 1, 0, 0)"));
        // A pending duplicate of another album waits for the duplicate review.
        Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, main, deleted, preview, resolved) values "
                            "(4, 2, 2, 'Dup', 1, 1, 1, 0)"));
        // One committed and one preview picture of album 1 show that MetaData follows the same
        // rule as the titles.
        Exec(QStringLiteral("insert into MetaData (DataID, DataType, artistid, albumid, filename, deleted, preview) values "
                            "(1, 2, 1, 1, '/x/a.jpg', 0, 0), (2, 2, 1, 1, '/x/b.jpg', 0, 1)"));
        const QString op = QLatin1String(c.op);
        if (op == QLatin1String("album"))
            m->PurgeAlbum(1);
        else if (op == QLatin1String("artist"))
            m->PurgeArtist(1);
        else
            m->PurgeFolder(10);
        // "Dup" is a preview row as well, but it belongs to album 2 and was deleted beforehand, so
        // it outlives all three purges.
        EXPECT_EQ(Column(QStringLiteral("select TrackName, deleted from title order by TrackName")), c.titles) << c.op;
        EXPECT_EQ(Column(QStringLiteral("select AlbumName, deleted from album order by AlbumName")), c.albums) << c.op;
        // The committed picture is marked deleted and the row of the preview picture is gone.
        EXPECT_EQ(Column(QStringLiteral("select filename, deleted from MetaData")), QStringList{"/x/a.jpg|1"}) << c.op;
        // A purge does not count as a delete by the user, unlike DeleteAlbum, which sets
        // deletedmanually.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deletedmanually = 1")), QStringLiteral("0")) << c.op;
    }
}

// Guards against an id without a row being taken as "all rows" by one of the calls.
TEST_F(EditsTest, IdsThatDoNotExistChangeNothing)
{
    // Two artists with committed titles make sure that there is something for a statement without
    // a proper limit to hit.
    Import(QStringLiteral("Anna Berg"), QStringLiteral("Best"), QStringLiteral("Eins"));
    Import(QStringLiteral("Carl Dorn"), QStringLiteral("Live"), QStringLiteral("Zwei"));
    CommitAll();
    const QStringList before = Snapshot();
    // Zero, a negative number and a large unused number are the usual shapes of an id that matches
    // nothing.
    for (int id : {0, -5, 999999}) {
        m->DeleteTitle(id, true);
        m->DeleteAlbum(id);
        m->DeleteArtist(id, true);
        m->DeleteFolderAlbums(id);
        m->PurgeAlbum(id);
        m->PurgeArtist(id);
        m->PurgeFolder(id);
        m->DeleteTitleImmediate(id, true);
        // An unknown id has no titles, so the confirmations return 0 without a question, just as
        // for an album whose titles are all deleted.
        EXPECT_EQ(m->ConfirmAlbumDelete(nullptr, id, true, true), 0);
        EXPECT_EQ(m->ConfirmArtistDelete(nullptr, id, true, true), 0);
        // The same id fills all four parameters, so none of them can narrow the call to a row that
        // exists.
        TMerge::DeleteMoreArtistsOfFolder(id, id, id, id);
        m->RemoveLyrics(id, id, id, id);
        m->FillMissingGenres(id, QStringLiteral("Rock"), QStringLiteral("Pop"), true, true);
        // Compared inside the loop, so a failure names the id that caused it.
        EXPECT_EQ(Snapshot(), before) << id;
    }
    // Checked once at the end, as the list of questions is not cleared between the ids.
    EXPECT_TRUE(questions->Asked().isEmpty());
}

} // namespace
