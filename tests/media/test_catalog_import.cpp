// The user catalog import: records over lines, quotes, per-album numbers,
// full and incremental imports, bad files; the mapping page's choices; the
// catalog tagging window and a whole import run through the driver.
#include "ExportFixture.h"

#include "core/Errors.h"
#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "core/ui/RootForm.h"
#include "media/UserCatalogImport.h"
#include "media/ui/ImportTrackProperties2Form.h"
#include "media/ui/ImportUserCatalog1Form.h"
#include "media/ui/ImportUserCatalog2Form.h"
#include "media/ui/UserCatalogTagForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace exporttest;

namespace {

// Header; a quoted title holding ";" and a line break; a doubled quote; two
// albums, the second one split by a record of the first.
const char kCatalog[] =
    "ID;CD-ID;Disc;Artist;Album;Title;Year;Genre\r\n"
    "1;MY-1;1;ABBA;Arrival;\"Dancing; Queen\r\nPart Two\";1976;Pop\r\n"
    "2;MY-1;1;ABBA;Arrival;Say \"\"Hi\"\";1976;Pop\r\n"
    "3;MY-2;1;Queen;Jazz;Mustapha;1978;Rock\r\n"
    "4;MY-1;1;ABBA;Arrival;Tiger;1976;Pop\r\n"
    "5;MY-2;1;Queen;Jazz;Fat Bottomed Girls;1978;Rock\r\n";

// Base fixture for the import tests. Each test writes its CSV into the fixture's directory, lets
// an importer or the driver read it, and then judges the outcome from the usercatalog table.
struct CatalogImportTest : ExportTest {
    // The bytes go out unchanged because the file is not opened in text mode, so "\r\n" inside a
    // quoted title survives. The local QFile closes on return, which makes the content complete on
    // disk before the caller passes the path to an importer.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Maps the columns of kCatalog by position, so this list has to stay in the order of its
    // header. SetFieldMapping counts columns from 1: index 5, TRACKNAME, becomes column 6. No
    // column feeds the track number, which leaves the numbering to the importer.
    static void MapAll(TUserCatalogImport& imp)
    {
        const QStringList columns = {QStringLiteral("ForeignID"),  QStringLiteral("DiscID"),    QStringLiteral("DISCNUMBER"),
                                     QStringLiteral("ARTISTNAME"), QStringLiteral("ALBUMNAME"), QStringLiteral("TRACKNAME"),
                                     QStringLiteral("ID3Year"),    QStringLiteral("GENRE")};
        for (int i = 0; i < columns.size(); ++i)
            imp.SetFieldMapping(i + 1, columns.at(i));
    }
    // Returns the catalog as one "|"-joined string per row. Sorting by discid before foreignid
    // puts the rows of an album together, so record 4 (MY-1) comes before record 3 (MY-2) whatever
    // the order of insertion. A year that was not stored shows as an empty field.
    static QStringList Rows()
    {
        QStringList rows;
        for (auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select foreignid, discid, tracknumber, trackname, ID3Year, genre "
                                                  "from usercatalog order by discid, foreignid"));
             !q->Eof(); q->Next()) {
            QStringList f;
            for (int i = 0; i < 6; ++i)
                f << q->Fields(i)->AsString();
            rows << f.join(QLatin1Char('|'));
        }
        return rows;
    }
};

} // namespace

TEST_F(CatalogImportTest, FullImportReadsQuotesAndNumbersEachAlbum)
{
    const QString file = Write(QStringLiteral("catalog.csv"), kCatalog);
    TUserCatalogImport imp;
    imp.Separator = QLatin1Char(';');
    imp.HasHeader = true;
    MapAll(imp);
    imp.ImportFile(file);
    // The file has seven physical lines: the header, and five records of which the first runs over
    // two lines. A reader that split at line breaks before looking at quotes would miss this
    // count.
    EXPECT_EQ(imp.RecordsImported(), 5);
    EXPECT_EQ(imp.Errors(), 0);
    // A record of another album restarts the running number.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1|MY-1|1|Dancing; Queen\r\nPart Two|1976|Pop"),
                                   QStringLiteral("2|MY-1|2|Say \"Hi\"|1976|Pop"),
                                   QStringLiteral("4|MY-1|1|Tiger|1976|Pop"),
                                   QStringLiteral("3|MY-2|1|Mustapha|1978|Rock"),
                                   QStringLiteral("5|MY-2|1|Fat Bottomed Girls|1978|Rock")}));
}

TEST_F(CatalogImportTest, IncrementalImportReplacesAlbumsInsteadOfDoublingThem)
{
    const QString file = Write(QStringLiteral("catalog.csv"), kCatalog);
    // One full import fills the table, then two incremental ones go over the same albums, each
    // with a fresh importer. An album's old rows may be removed just once per run: if every switch
    // of album removed them, record 4 would take 1 and 2 with it and record 5 would take 3,
    // leaving 2 rows instead of 5.
    for (bool full : {true, false, false}) {
        TUserCatalogImport imp;
        imp.Separator = QLatin1Char(';');
        imp.HasHeader = true;
        imp.FullImport = full;
        MapAll(imp);
        imp.ImportFile(file);
        EXPECT_EQ(imp.RecordsImported(), 5);
        EXPECT_EQ(QueryCount(QStringLiteral("select count(*) as anz from usercatalog")), 5) << full;
    }
    // Two discs of one name are cleaned apart.
    const QString discs = Write(QStringLiteral("discs.csv"), "Jazz;1;A\r\nJazz;2;B\r\n");
    // No disc ID is mapped here, so album name and disc number have to tell the discs apart. The
    // first run also replaces the two Jazz rows of kCatalog, which are disc 1 of the same name.
    // Cleaning by name alone would lose title A when B arrives and end with 1 row; not cleaning at
    // all would add 2 rows per run.
    for (int run = 0; run < 2; ++run) {
        TUserCatalogImport imp;
        imp.Separator = QLatin1Char(';');
        imp.FullImport = false;
        imp.SetFieldMapping(1, QStringLiteral("ALBUMNAME"));
        imp.SetFieldMapping(2, QStringLiteral("DISCNUMBER"));
        imp.SetFieldMapping(3, QStringLiteral("TRACKNAME"));
        imp.ImportFile(discs);
    }
    EXPECT_EQ(QueryCount(QStringLiteral("select count(*) as anz from usercatalog where albumname = 'Jazz'")), 2);
}

TEST_F(CatalogImportTest, BadFilesAndCancelLeaveTheOldCatalog)
{
    {
        // Puts the five rows in place that the failing and cancelled imports below must leave
        // alone.
        TUserCatalogImport imp;
        imp.Separator = QLatin1Char(';');
        imp.HasHeader = true;
        MapAll(imp);
        imp.ImportFile(Write(QStringLiteral("catalog.csv"), kCatalog));
    }
    // UTF-16 without a byte-order mark: no text we can read.
    QByteArray utf16;
    // Each character is followed by a zero byte, which is little-endian UTF-16.
    for (char c : QByteArray("a;b;c\r\n")) {
        utf16.append(c);
        utf16.append('\0');
    }
    // The first three cases must raise an error. The last is a readable file whose import is
    // cancelled, which has to end quietly, without an exception, and still change nothing.
    struct Case {
        QString file;
        bool cancel;
        bool raises;
    } cases[] = {
        {Write(QStringLiteral("utf16.csv"), utf16), false, true},
        {dir + QStringLiteral("/missing.csv"), false, true},
        {Write(QStringLiteral("empty.csv"), ""), false, true},
        {Write(QStringLiteral("other.csv"), "9;X;1;A;B;C;2000;D\r\n"), true, false},
    };
    for (const Case& c : cases) {
        TUserCatalogImport imp;
        imp.Separator = QLatin1Char(';');
        MapAll(imp);
        // Cancels from inside the running import, at the first progress call. Had the import gone
        // through, the full import, which is the default, would have left the single row of
        // other.csv instead of the old 5.
        if (c.cancel)
            imp.OnProgress = [&imp](int, int) { imp.Cancel(); };
        if (c.raises)
            EXPECT_THROW(imp.ImportFile(c.file), EMelomark) << c.file.toStdString();
        else
            imp.ImportFile(c.file);
        EXPECT_EQ(QueryCount(QStringLiteral("select count(*) as anz from usercatalog")), 5) << c.file.toStdString();
    }
    // Too few fields and a year that is no number: an error, and a row without the year.
    TUserCatalogImport imp;
    imp.Separator = QLatin1Char(';');
    MapAll(imp);
    // The first record has 4 fields where 8 are mapped: it is counted as an error and skipped. In
    // the second, "soon" is dropped from the year but the row is kept and not counted as an error.
    // The old five rows are gone, because this full import ran to its end.
    imp.ImportFile(Write(QStringLiteral("short.csv"), "1;X;1;A\r\n2;Y;1;A;B;C;soon;D\r\n"));
    EXPECT_EQ(imp.Errors(), 1);
    EXPECT_EQ(imp.RecordsImported(), 1);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("2|Y|1|C||D")});
}

TEST_F(CatalogImportTest, DriverImportsByTheHeaderTitles)
{
    const QString file = Write(QStringLiteral("catalog.csv"), kCatalog);
    // Settings and the global connection are given up before the driver works on the same catalog.
    // They come back in the opposite order at the end of the test, the connection first.
    settings.reset();
    FreeGlobalConnection();
    // The full run fills the table and the incremental run replaces what it finds, so both report
    // 5 rows. No mapping is passed: the driver has to find column 6 for TRACKNAME from the header
    // title.
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--incremental")}}) {
        auto r = mmktest::Mmkcli(QStringList{QStringLiteral("catalog"), QStringLiteral("import"), file, QStringLiteral("sep=;"),
                                             QStringLiteral("header=1")}
                                 + extra);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("mapping|6|TRACKNAME"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("imported|5")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("rows|5")));
    }
    auto r = mmktest::Mmkcli({QStringLiteral("catalog"), QStringLiteral("search"), QStringLiteral("Jazz")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("found|Jazz (Queen)|2|Rock|1978"))) << r.out.toStdString();
    // An empty quoted field is two quote characters in a row, the same pair that stands for a
    // literal quote inside a quoted field. Here it has to give two empty fields and then x, one
    // per output line.
    r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("SplitDelimitedFields"), QStringLiteral("\"\";\"\";x"),
                         QStringLiteral(";"), QStringLiteral("\"")});
    EXPECT_EQ(r.out, QStringLiteral("\n\nx\n"));
    r = mmktest::Mmkcli({QStringLiteral("catalog"), QStringLiteral("import"), dir + QStringLiteral("/none.csv")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("none.csv"))) << r.err.toStdString();
    ASSERT_TRUE(OpenConnection());
    settings = std::make_unique<TSettings>();
}

TEST_F(CatalogImportTest, MappingPagesChooseByTitleAndFeedEachColumnOnce)
{
    const QString file = Write(QStringLiteral("catalog.csv"), kCatalog);
    std::unique_ptr<TImportUserCatalog2Form> page(CreateMmkForm<TImportUserCatalog2Form>());
    ASSERT_TRUE(page->LoadFile(file, QLatin1Char(';'), true, QLatin1Char('"')));
    QList<int> chosen;
    // SelectedField gives the column counted from 0, or -1 for a target without one. Target 6, the
    // track number, finds no matching title, so Year is target 7 with column 6.
    for (int t = 0; t < page->TargetCount(); ++t)
        chosen << page->SelectedField(t);
    // ID, CD-ID, Disc, Artist, Album, Title, (no number), Year, Genre
    EXPECT_EQ(chosen, (QList<int>{0, 1, 2, 3, 4, 5, -1, 6, 7}));
    EXPECT_TRUE(page->btnOK->isEnabled());
    // The title column chosen for the number leaves the title list.
    page->TargetList(6)->setCurrentIndex(page->TargetList(6)->findData(5));
    EXPECT_EQ(page->SelectedField(5), -1);
    // The title is required while the number is not: the button was enabled above with the number
    // still at -1.
    EXPECT_FALSE(page->btnOK->isEnabled());
    // One line is too little for the catalog, enough for the properties.
    const QString one = Write(QStringLiteral("one.csv"), "Interpret;Album;Titel;Rating");
    std::unique_ptr<TImportUserCatalog2Form> catalogPage(CreateMmkForm<TImportUserCatalog2Form>());
    EXPECT_FALSE(catalogPage->LoadFile(one, QLatin1Char(';'), true, QLatin1Char('"')));
    std::unique_ptr<TImportTrackProperties2Form> props(CreateMmkForm<TImportTrackProperties2Form>());
    ASSERT_TRUE(props->LoadFile(one, QLatin1Char(';'), true, QLatin1Char('"')));
    // Targets and columns are counted separately: target 4 of this page is fed by column 3, the
    // fourth title in the line.
    EXPECT_EQ(props->SelectedField(4), 3); // Rating
    EXPECT_TRUE(props->btnOK->isEnabled());
    props->DeselectAll();
    // With no column chosen there is nothing to import and nothing left to deselect, so both
    // buttons go off.
    EXPECT_FALSE(props->btnOK->isEnabled());
    EXPECT_FALSE(props->btDeselectAll->isEnabled());
    // Page 1: a user-defined separator needs its character.
    std::unique_ptr<TImportUserCatalog1Form> page1(CreateMmkForm<TImportUserCatalog1Form>());
    // The file name is set first so that the separator character is the one thing still holding
    // back the button. Index 0 of the list is the user-defined separator.
    page1->sFilenameA->setText(file);
    page1->cSeparator->setCurrentIndex(0);
    EXPECT_FALSE(page1->btnOK->isEnabled());
    page1->sSeparatorA->setText(QStringLiteral("|"));
    EXPECT_TRUE(page1->btnOK->isEnabled());
    EXPECT_EQ(page1->Getseparator(), QLatin1Char('|'));
    // A file that is not there: an error, and the page stays open.
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    page1->sFilenameA->setText(dir + QStringLiteral("/gone.csv"));
    page1->btnOKClick();
    // Taken back before the ASSERT below, which leaves the test on failure and would otherwise
    // keep the scripted service installed for later tests. The shared pointer keeps the recorded
    // questions readable.
    SetQuestionService(nullptr);
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_EQ(questions->Asked().first().Text,
              QStringLiteral("Die angegebene Datei \"%1\" existiert nicht.").arg(dir + QStringLiteral("/gone.csv")));
    EXPECT_NE(page1->result(), int(QDialog::Accepted));
}

TEST_F(CatalogImportTest, TaggingWindowSearchesAppliesAndSaves)
{
    Library();
    {
        TUserCatalogImport imp;
        imp.Separator = QLatin1Char(';');
        imp.HasHeader = true;
        MapAll(imp);
        imp.ImportFile(Write(QStringLiteral("catalog.csv"), kCatalog));
    }
    // Window timers now advance through StepWindowClock instead of real time, which makes the
    // search started by the window repeatable. The clock has to be moved on before its results are
    // read.
    SetWindowClockStepped(true);
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    QString albumName;
    std::unique_ptr<TUserCatalogTagForm> form(CreateMmkForm<TUserCatalogTagForm>());
    form->LoadTracks(QStringLiteral("Arrival"), TUserCatalogTagger::TitlesOfAlbum(1, &albumName));
    form->show();
    StepWindowClock(200);
    // The records of Arrival are interrupted by one of Jazz in the file, yet they form a single
    // choice in the list.
    ASSERT_EQ(form->cCDIDA->count(), 1);
    EXPECT_EQ(form->cCDIDA->itemText(0), QStringLiteral("Arrival (ABBA)"));
    // By number: the catalog's second number 1 ("Tiger") goes to the first title too.
    EXPECT_EQ(form->Tree->topLevelItem(0)->text(1), QStringLiteral("Tiger"));
    EXPECT_EQ(form->Tree->topLevelItem(1)->text(1), QStringLiteral("Say \"Hi\""));
    // An edit reaches every selected row.
    form->Tree->topLevelItem(0)->setSelected(true);
    // The edit is made in row 1 and checked in row 0, which shows that it was carried over to the
    // other selected row.
    form->Tree->topLevelItem(1)->setSelected(true);
    form->Tree->topLevelItem(1)->setText(4, QStringLiteral("Disco"));
    EXPECT_EQ(form->Tagger().Working.at(0).Genre, QStringLiteral("Disco"));
    form->sAlbumNameA->clear();
    // Without an album name, Save asks for one and returns false; the window stays usable, and the
    // same call succeeds once the name is filled in.
    EXPECT_FALSE(form->Save(true));
    ASSERT_FALSE(questions->Asked().isEmpty());
    EXPECT_EQ(questions->Asked().last().Text, QStringLiteral("Bitte erassen Sie einen Namen für das Album."));
    form->sAlbumNameA->setText(QStringLiteral("Arrival"));
    EXPECT_TRUE(form->Save(true));
    EXPECT_TRUE(form->RefreshRequired());
    // Looking the genre up by the new track name checks two things at once: the title taken from
    // the catalog and the genre edited by hand both reached the library.
    EXPECT_EQ(Scalar(QStringLiteral("select genre from title where main = 1 and deleted = 0 and trackname = 'Tiger'")),
              QStringLiteral("Disco"));
    // The window is destroyed while the scripted service and the stepped clock are still in place.
    // Both are global, so they are reset afterwards for the tests that follow.
    form.reset();
    SetQuestionService(nullptr);
    SetWindowClockStepped(false);
}

namespace {

// Notes what the tagging window asks of its player.
class TNotingPlayer : public TToolPlayer {
public:
    // Starts and hand-backs in the order they came. The other methods are stubs that record
    // nothing, so the list can be compared as a whole.
    QStringList Calls;
    void Play(const QString& fileName) override { Calls << QStringLiteral("play ") + fileName; }
    void TogglePause() override {}
    bool Position(TPosition&) const override { return false; }
    void Seek(qint64) override {}
    int Volume() const override { return -1; }
    void SetVolume(int) override {}
    void HandBack() override { Calls << QStringLiteral("handback"); }
};

} // namespace

TEST_F(CatalogImportTest, TaggingWindowListensThroughItsPlayerAndHandsItBack)
{
    Library();
    QString albumName;
    const QList<TCatalogTitle> titles = TUserCatalogTagger::TitlesOfAlbum(1, &albumName);
    // The test steps from the first title to the next and reads titles.at(1), so it needs two.
    ASSERT_GE(titles.size(), 2);
    // Declared outside the block because the form gets a plain pointer and still calls HandBack
    // while it is being destroyed.
    TNotingPlayer player;
    {
        std::unique_ptr<TUserCatalogTagForm> form(CreateMmkForm<TUserCatalogTagForm>());
        form->SetPlayer(&player);
        form->LoadTracks(albumName, titles);
        form->acPlay->trigger();
        form->acPlayNext->trigger();
        form->acStopPlaying->trigger();
        EXPECT_FALSE(form->acStopPlaying->isEnabled());
        // Playing again after a stop resumes at the title reached last, the second one, not at the
        // top of the list.
        form->acPlay->trigger();
    }
    // The window going while a title plays hands the player back too.
    const QString first = QStringLiteral("play ") + titles.at(0).FileName, second = QStringLiteral("play ") + titles.at(1).FileName;
    // Moving on to the next title does not hand the player back in between; the two hand-backs
    // come from the stop and from the window's end.
    EXPECT_EQ(player.Calls, (QStringList{first, second, QStringLiteral("handback"), second, QStringLiteral("handback")}));
}

TEST_F(CatalogImportTest, DriverRunsTheWholeImportThroughItsPages)
{
    const QString file = Write(QStringLiteral("catalog.csv"), kCatalog);
    settings.reset();
    FreeGlobalConnection();
    // Both pages name their button btnOK: the first press leaves the file page, the second starts
    // the import from the mapping page.
    auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("import-catalog"),
                              QStringLiteral("set \"sFilenameA=%1\"").arg(file), QStringLiteral("set \"cSeparator=Semikolon (;)\""),
                              QStringLiteral("set cHasHeader=1"), QStringLiteral("dump mapping"), QStringLiteral("press btnOK"),
                              QStringLiteral("dump mapping"), QStringLiteral("press btnOK")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The dump counts columns from 1, as SetFieldMapping does, so Title is 6 here although
    // SelectedField reports it as 5.
    EXPECT_TRUE(r.out.contains(QStringLiteral("target|ComboBox6A|TRACKNAME|Title|6"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("import|changed")));
    // The summary is accepted in German or English, so the test does not depend on the language
    // the driver runs in.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Importierte Datensätze: 5, Fehler: 0")) || r.out.contains(QStringLiteral("Records imported: 5, errors: 0")))
        << r.out.toStdString();
    // The rows are counted over the test's own connection, which checks what the driver stored and
    // not just what it printed.
    ASSERT_TRUE(OpenConnection());
    settings = std::make_unique<TSettings>();
    EXPECT_EQ(QueryCount(QStringLiteral("select count(*) as anz from usercatalog")), 5);
}
