// The field tools' runs over library rows: tag modification, tag switching,
// tags from file names, the regular-expression editor, additional artists
// and the user-tag cloud. Every change is a preview row.
#include "BatchRows.h"
#include "core/AppFolders.h"
#include "core/QuestionService.h"
#include "database/AdditionalArtists.h"
#include "database/TagSupport.h"
#include "editing/ArtistListEditor.h"
#include "editing/RegexSearch.h"
#include "editing/SearchTypesDao.h"
#include "editing/SwitchTags.h"
#include "editing/TagCloud.h"
#include "editing/TagModify.h"
#include "editing/TagsFromFilename.h"
#include "explorer/ListColumns.h"

#include <QFile>

using namespace batchtest;

namespace {

struct FieldToolsTest : BatchRows {
    QStringList changes;
    std::function<void(const TBatchChange&)> Collect()
    {
        return [this](const TBatchChange& c) { changes << QStringLiteral("%1|%2|%3|%4").arg(QString::number(c.Id), c.Field, c.Old, c.New); };
    }
    static QString Live(const QString& sql) { return Column(sql).join(QLatin1Char(';')); }
};

TEST_F(FieldToolsTest, ModifyOverAnAlbumWritesPreviewsOnlyWhereValuesChange)
{
    Artist(1, QStringLiteral("Band"));
    Album(10, 1, QStringLiteral("Record"));
    Album(11, 1, QStringLiteral("Other"));
    const int a = Title(1, 10, QStringLiteral("03 - Intro"), 0);
    const int b = Title(1, 10, QStringLiteral("Plain"), 2);
    const int c = Title(1, 11, QStringLiteral("05 - Elsewhere"), 0);
    TTagModifyStep s;
    s.Scope.AlbumId = 10;
    s.OnChange = Collect();
    bool complete = false;
    const auto preview = s.LoadPreview(complete);
    ASSERT_EQ(preview.size(), 2);
    EXPECT_TRUE(complete);
    EXPECT_EQ(preview[0].New[2], QStringLiteral("Intro"));
    EXPECT_EQ(preview[0].New[3], QStringLiteral("3"));
    EXPECT_FALSE(preview[1].Changed());
    s.Execute();
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(Live(QStringLiteral("select TrackName || '/' || tracknumber || '/' || preview from title where main=1 and deleted=0 "
                                  "order by TrackName")),
              QStringLiteral("05 - Elsewhere/0/0;Intro/3/1;Plain/2/0"));
    // The untouched titles keep their committed rows.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where trackid in (%1, %2) and preview = 1").arg(b).arg(c)),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 1")), QStringLiteral("1"));
    (void)a;
    m->RollbackPreview();
    EXPECT_EQ(Live(QStringLiteral("select TrackName from title where main=1 and deleted=0 order by TrackName")),
              QStringLiteral("03 - Intro;05 - Elsewhere;Plain"));
}

TEST_F(FieldToolsTest, ModifyMovesTitlesToAnotherArtistAndChangesCaseInPlace)
{
    Artist(1, QStringLiteral("Various"));
    Album(10, 1, QStringLiteral("Mix"));
    const int a = Title(1, 10, QStringLiteral("Alpha - Song One"), 1);
    const int b = Title(1, 10, QStringLiteral("song two"), 2);
    TTagModifyStep s;
    ApplyModifyPreset(7, s.Options); // up to the first hyphen
    s.Options.SourceField = 2;
    s.Options.TargetField = 0;
    s.Execute();
    EXPECT_EQ(Live(QStringLiteral("select a.ArtistName || '/' || c.TrackName from title c, artist a where a.artistid = c.artistid "
                                  "and c.main = 1 and c.deleted = 0 order by c.TrackName")),
              QStringLiteral("Alpha/Song One;Various/song two"));
    (void)a;
    (void)b;
    // A change of letter case alone keeps the track id.
    TTagModifyStep t;
    t.Options.SourceField = 12;
    t.Options.TargetField = 2;
    t.Options.RegexSource = QStringLiteral("^(.+)$");
    t.Options.ModifySource = false;
    t.Options.UsePart = true;
    t.Options.RegexPart = QStringLiteral("$1");
    Exec(QStringLiteral("update title set comment = 'Song Two' where trackid = %1").arg(b));
    t.Scope.TrackIds = {b};
    t.Execute();
    EXPECT_EQ(Live(QStringLiteral("select trackid || '/' || TrackName from title where main=1 and deleted=0 and trackid = %1").arg(b)),
              QStringLiteral("%1/Song Two").arg(b));
}

TEST_F(FieldToolsTest, ModifyRejectsBadExpressionsAndWriteProtection)
{
    Artist(1, QStringLiteral("Band"));
    Album(10, 1, QStringLiteral("Record"));
    Title(1, 10, QStringLiteral("01 x"), 0);
    TTagModifyStep s;
    s.Options.RegexSource = QStringLiteral("([");
    EXPECT_THROW(s.Execute(), EMelomark);
    SetLibraryReadOnlyMode(true);
    TTagModifyStep p;
    EXPECT_THROW(p.Execute(), EMelomark);
    SetLibraryReadOnlyMode(false);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where preview = 1")), QStringLiteral("0"));
}

TEST_F(FieldToolsTest, SwitchSwapsArtistAndAlbumBothWays)
{
    Artist(1, QStringLiteral("Album Name"));
    Album(10, 1, QStringLiteral("Artist Name"));
    Title(1, 10, QStringLiteral("Song"), 1);
    Title(1, 10, QStringLiteral("Song 2"), 2);
    TSwitchTagsStep s;
    s.Mapping = {1, 0, 2, 3, 4, 5, 6};
    s.OnChange = Collect();
    s.Execute();
    const QString q = QStringLiteral("select a.ArtistName || '/' || b.AlbumName || '/' || c.TrackName from title c, artist a, album b "
                                     "where a.artistid = c.artistid and b.albumid = c.albumid and c.main = 1 and c.deleted = 0 "
                                     "order by c.TrackName");
    EXPECT_EQ(Live(q), QStringLiteral("Artist Name/Album Name/Song;Artist Name/Album Name/Song 2"));
    EXPECT_EQ(s.ChangeCount(), 2);
    // And back.
    TSwitchTagsStep back;
    back.Mapping = {1, 0, 2, 3, 4, 5, 6};
    back.Execute();
    EXPECT_EQ(Live(q), QStringLiteral("Album Name/Artist Name/Song;Album Name/Artist Name/Song 2"));
}

TEST_F(FieldToolsTest, SwitchTitleFieldsAndCancelLeavesTheLibraryAsBefore)
{
    Artist(1, QStringLiteral("Band"));
    Album(10, 1, QStringLiteral("Record"));
    for (int i = 0; i < 6; ++i)
        Title(1, 10, QStringLiteral("Song %1").arg(i), i + 1, QStringLiteral("genre"), QStringLiteral("Genre%1").arg(i));
    Exec(QStringLiteral("update title set composer = 'Comp', orchestra = 'Orch'"));
    const QString q = QStringLiteral("select TrackName || '/' || ifnull(genre,'') || '/' || ifnull(composer,'') || '/' || "
                                     "ifnull(orchestra,'') from title where main = 1 and deleted = 0 order by TrackName");
    const QString before = Live(q);
    const QString tables = Live(QStringLiteral("select count(*) from title")) + Live(QStringLiteral("select count(*) from artist"));
    TSwitchTagsStep c;
    c.Mapping = {0, 1, 3, 2, 6, 5, 4}; // title<->genre, orchestra<->composer
    int seen = 0;
    c.ProcessEvents = [&]() {
        if (++seen > 3)
            c.Cancelled = true;
    };
    c.Execute();
    EXPECT_TRUE(c.RolledBack());
    EXPECT_EQ(Live(q), before);
    EXPECT_EQ(Live(QStringLiteral("select count(*) from title")) + Live(QStringLiteral("select count(*) from artist")), tables);

    TSwitchTagsStep s;
    s.Mapping = {0, 1, 3, 2, 6, 5, 4};
    s.Execute();
    EXPECT_FALSE(s.RolledBack());
    const QStringList rows = Column(q);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.first(), QStringLiteral("Genre0/Song 0/Orch/Comp"));
}

TEST_F(FieldToolsTest, FromFileNamesWritesPreviewsAndLogsUnmatchedNames)
{
    Artist(1, QStringLiteral("Unknown"));
    Album(10, 1, QStringLiteral("Unknown"));
    const int a = Title(1, 10, QStringLiteral("x"), 0);
    const int b = Title(1, 10, QStringLiteral("y"), 0);
    const int c = Title(1, 10, QStringLiteral("z"), 0);
    Exec(QStringLiteral("update title set filename = '/music/in/Band - Record - [1-03] - Intro.mp3' where trackid = %1").arg(a));
    Exec(QStringLiteral("update title set filename = '/music/in/Band - Record - [04] - Outro.mp3' where trackid = %1").arg(b));
    Exec(QStringLiteral("update title set filename = '/music/in/no pattern here.mp3' where trackid = %1").arg(c));
    TTagsFromFilenameStep s;
    s.SetMask(QStringLiteral("%artist% - %album% - [%track%] - %title%"));
    QList<TFromNamePreviewRow> preview;
    QString error;
    ASSERT_TRUE(s.ComputePreview(s.PreviewFileNames(), preview, error));
    ASSERT_EQ(preview.size(), 3);
    // In file-name order: "[04]" before "[1-03]".
    EXPECT_EQ(preview[0].Groups[2], QStringLiteral("04"));
    EXPECT_EQ(preview[1].Groups[2], QStringLiteral("1-03"));
    EXPECT_EQ(preview[1].Groups[3], QStringLiteral("Intro"));
    EXPECT_FALSE(preview[2].Matched);
    s.Execute();
    EXPECT_EQ(s.Errors().size(), 1);
    EXPECT_TRUE(s.Errors().first().endsWith(QStringLiteral("\t/music/in/no pattern here.mp3")));
    EXPECT_EQ(Live(QStringLiteral("select a.ArtistName || '/' || b.AlbumName || '/' || c.TrackName || '/' || c.tracknumber || '/' || "
                                  "c.preview from title c, artist a, album b where a.artistid = c.artistid and b.albumid = c.albumid "
                                  "and c.main = 1 and c.deleted = 0 order by c.TrackName")),
              QStringLiteral("Band/Record/Intro/3/1;Band/Record/Outro/4/1;Unknown/Unknown/z/0/0"));
    const QString log = s.SaveErrorLog();
    ASSERT_FALSE(log.isEmpty());
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.startsWith(QByteArray("\xff\xfe", 2)));
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData() + 2), (data.size() - 2) / 2)
                    .contains(QStringLiteral("no pattern here.mp3")));
    f.close();
    QFile::remove(log);
}

TEST_F(FieldToolsTest, FromFileNamesBadInput)
{
    Artist(1, QStringLiteral("A"));
    Album(10, 1, QStringLiteral("B"));
    const int a = Title(1, 10, QStringLiteral("t"), 1);
    const QString longName = QString(300, QLatin1Char('n'));
    Exec(QStringLiteral("update title set filename = '/m/Band - %1.mp3' where trackid = %2").arg(longName).arg(a));
    TTagsFromFilenameStep s;
    s.Expression = QStringLiteral("^(unclosed");
    QList<TFromNamePreviewRow> rows;
    QString error;
    EXPECT_FALSE(s.ComputePreview({QStringLiteral("/x.mp3")}, rows, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Der Reguläre Ausdruck konnte nicht ausgewertet werden.\n")));
    EXPECT_THROW(s.Execute(), EMelomark);
    // A name of 300 characters is taken whole.
    s.SetMask(QStringLiteral("%artist% - %title%"));
    s.Execute();
    EXPECT_EQ(Scalar(QStringLiteral("select TrackName from title where main=1 and deleted=0")), longName);
    // An empty selection finds nothing and changes nothing.
    TTagsFromFilenameStep none;
    none.Scope.TrackIds = {9999};
    none.SetMask(QStringLiteral("%title%"));
    EXPECT_TRUE(none.PreviewFileNames().isEmpty());
    none.Execute();
    EXPECT_EQ(none.ChangeCount(), 0);
}

TEST_F(FieldToolsTest, RegexSearchMarksAndReplacesThroughTheMergeEngine)
{
    Artist(1, QStringLiteral("Band"));
    Album(10, 1, QStringLiteral("Record"));
    const int a = Title(1, 10, QStringLiteral("banana"), 1);
    const int b = Title(1, 10, QStringLiteral("apple"), 2);
    const int c = Title(1, 10, QStringLiteral("cherry"), 3);
    TRegexSearchStep s;
    s.FieldColumn = 0;
    s.Expression = QStringLiteral("a");
    s.Execute();
    EXPECT_EQ(s.FoundCount(), 2);
    const int tag = TTagSupport::GetRegexTagID();
    EXPECT_EQ(Live(QStringLiteral("select trackid from tagrel where tagid = %1 and deleted = 0 order by trackid").arg(tag)),
              QStringLiteral("%1;%2").arg(a).arg(b));
    EXPECT_EQ(TRegexSearchStep::FoundMessage(0), QStringLiteral("Keine Titel gefunden"));
    EXPECT_EQ(TRegexSearchStep::FoundMessage(1), QStringLiteral("1 Titel gefunden"));

    // An auto-correct rule applies to the replaced value.
    Exec(QStringLiteral("insert into userdictionary (SearchPattern, ReplaceText, SearchType, SearchKinds, isCaseSensitive) "
                        "values ('bbnana', 'Bbnana', 1, 8, 1)"));
    InstallSearchRulesLoader();
    TMerge::ReloadSearchItems();
    TRegexSearchStep r;
    r.FieldColumn = 0;
    r.Expression = QStringLiteral("a");
    r.Replacement = QStringLiteral("b");
    r.Replace = true;
    r.Execute();
    EXPECT_TRUE(r.Modified());
    EXPECT_EQ(Live(QStringLiteral("select TrackName from title where main=1 and deleted=0 order by TrackName")),
              QStringLiteral("Bbnana;bpple;cherry"));
    (void)c;
}

TEST_F(FieldToolsTest, RegexSearchBadExpressionsAndBacktracking)
{
    Artist(1, QStringLiteral("Band"));
    Album(10, 1, QStringLiteral("Record"));
    const int a = Title(1, 10, QStringLiteral("t"), 1);
    Exec(QStringLiteral("update title set comment = '%1' where trackid = %2").arg(QString(10000, QLatin1Char('a')) + QLatin1Char('b')).arg(a));
    TRegexSearchStep s;
    s.FieldColumn = 0;
    s.Expression = QStringLiteral("(unclosed");
    try {
        s.Execute();
        FAIL() << "no error";
    } catch (const EMelomark& e) {
        EXPECT_NE(e.message(), TRegexSearchStep::FoundMessage(0));
    }
    // The comment column: catastrophic backtracking ends with an error line.
    int comment = -1;
    for (int i = 0; i < 47; ++i)
        if (GetColumnFieldName(i).compare(QLatin1String("comment"), Qt::CaseInsensitive) == 0)
            comment = i;
    ASSERT_GE(comment, 0);
    TRegexSearchStep b;
    b.FieldColumn = comment;
    b.Expression = QStringLiteral("^(a+)+$");
    b.Execute();
    EXPECT_EQ(b.FoundCount(), 0);
    EXPECT_EQ(b.Errors().size(), 1);
}

TEST_F(FieldToolsTest, AdditionalArtistsEditSplitSaveAndRollback)
{
    Artist(1, QStringLiteral("A feat. Bee & Cee"));
    Album(10, 1, QStringLiteral("Record"));
    const int t = Title(1, 10, QStringLiteral("Song"), 1);
    TArtistListEditor e;
    e.EditTrack(t, nullptr);
    EXPECT_TRUE(e.CanSplit());
    EXPECT_EQ(e.Split(), 2);
    EXPECT_EQ(e.MainArtist, QStringLiteral("A"));
    EXPECT_EQ(e.Lines(), (QStringList{QStringLiteral("Bee"), QStringLiteral("Cee")}));
    EXPECT_EQ(e.FeaturingText(), QStringLiteral(" feat. Bee & Cee"));
    e.NewArtist(QStringLiteral("Dee"), QStringLiteral(","));
    EXPECT_EQ(e.FeaturingText(), QStringLiteral(" feat. Bee & Cee, Dee"));
    EXPECT_FALSE(e.MoveDown(2));
    EXPECT_FALSE(e.MoveUp(0));
    EXPECT_TRUE(e.MoveUp(2));
    EXPECT_EQ(e.Lines(), (QStringList{QStringLiteral("Bee"), QStringLiteral("Dee"), QStringLiteral("Cee")}));
    e.ChangeArtist(1, QStringLiteral("Dee"), QStringLiteral("vs."));
    e.DeleteArtist(0);
    EXPECT_EQ(e.FeaturingText(), QStringLiteral(" vs. Dee & Cee"));
    EXPECT_TRUE(e.Modified());
    e.Save();
    EXPECT_TRUE(e.Saved());
    TAdditionalArtistList loaded;
    LoadAdditionalArtists(t, loaded, 0);
    EXPECT_EQ(loaded.GetCaption(), QStringLiteral(" vs. Dee & Cee"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from moreartists where preview = 1 and deleted = 0")), QStringLiteral("2"));
    // The library's rollback removes the saved rows.
    m->RollbackPreview();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from moreartists")), QStringLiteral("0"));

    // "AC/DC" stays one artist unless lists are asked for.
    Artist(2, QStringLiteral("AC/DC"));
    Album(20, 2, QStringLiteral("Live"));
    const int u = Title(2, 20, QStringLiteral("Song"), 1);
    TArtistListEditor g;
    g.EditTrack(u, nullptr);
    EXPECT_FALSE(g.CanSplit());
    g.AllowLists = true;
    EXPECT_TRUE(g.CanSplit());
    // Parts of two characters are not added.
    EXPECT_EQ(g.Split(), 0);
    EXPECT_EQ(g.MainArtist, QStringLiteral("AC"));
    // Deleting the only line leaves an empty list; the editor's own
    // rollback undoes the artists it created.
    TArtistListEditor h;
    h.EditTrack(u, nullptr);
    h.NewArtist(QStringLiteral("Brand New Name"), QString());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from artist where ArtistName = 'Brand New Name'")), QStringLiteral("1"));
    h.Rollback();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from artist where ArtistName = 'Brand New Name'")), QStringLiteral("0"));
}

TEST_F(FieldToolsTest, AdditionalArtistsListModeWritesNothing)
{
    TAdditionalArtistList list;
    TArtistListEditor e;
    e.EditList(QStringLiteral("Main"), QStringLiteral("Album"), &list, QStringLiteral("Title"));
    EXPECT_FALSE(e.CanSplit());
    e.NewArtist(QStringLiteral("Guest"), QStringLiteral("feat."));
    e.Save();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->Attribute, QStringLiteral(" feat."));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from moreartists")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from artist where ArtistName = 'Guest'")), QStringLiteral("0"));
}

TEST_F(FieldToolsTest, TagCloudSizesSelectionsRenameAndDelete)
{
    TTagCloud cloud;
    cloud.Setup({{QStringLiteral("rock"), 0}, {QStringLiteral("pop"), 5}, {QStringLiteral("jazz"), 10}}, {});
    EXPECT_DOUBLE_EQ(cloud.Scale(), 24.0 / 11.0);
    EXPECT_EQ(cloud.FontHeight(0), 12);
    EXPECT_EQ(cloud.FontHeight(5), 22);
    EXPECT_EQ(cloud.FontHeight(10), 33);
    TTagCloud single;
    single.Setup({{QStringLiteral("a"), 4}, {QStringLiteral("b"), 4}}, {});
    EXPECT_EQ(single.FontHeight(4), 12);

    // Typed names: created only on Commit.
    EXPECT_TRUE(cloud.ApplyText(QStringLiteral("rock,pop+jazz")));
    EXPECT_EQ(cloud.ChosenText(), QStringLiteral("jazz pop rock"));
    EXPECT_EQ(cloud.SearchText(true), QStringLiteral("jazz+pop+rock"));
    EXPECT_EQ(cloud.SearchText(false), QStringLiteral("jazz,pop,rock"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tags where TagName = 'jazz'")), QStringLiteral("0"));
    EXPECT_FALSE(cloud.ApplyText(QStringLiteral("good bad/name")));
    EXPECT_EQ(cloud.Error(), TTagSupport::InvalidTagMessage());
    EXPECT_EQ(cloud.ChosenText(), QStringLiteral("jazz pop rock"));
    cloud.Commit();
    for (const TTagEntry& e : cloud.Chosen())
        EXPECT_GT(e.Id, 0) << e.Name.toStdString();
    EXPECT_FALSE(cloud.Toggle(QStringLiteral("pop")));
    EXPECT_TRUE(cloud.Toggle(QStringLiteral("pop")));

    // Delete asks with the count; rename onto an existing tag merges.
    const int jazz = TTagSupport::GetTagID(QStringLiteral("jazz"), false, false);
    Artist(1, QStringLiteral("B"));
    Album(10, 1, QStringLiteral("R"));
    for (int i = 0; i < 3; ++i)
        TTagSupport::AddTagToTrack(Title(1, 10, QStringLiteral("t%1").arg(i), i), jazz);
    auto scripted = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(scripted);
    struct Reset {
        ~Reset() { SetQuestionService(nullptr); }
    } reset;
    scripted->QueueAnswer(qbNo);
    EXPECT_FALSE(cloud.DeleteTag(QStringLiteral("jazz")));
    EXPECT_EQ(scripted->Asked().last().Text, TTagCloud::DeleteQuestion(QStringLiteral("jazz"), 3));
    EXPECT_TRUE(TTagCloud::DeleteQuestion(QStringLiteral("jazz"), 3).contains(QStringLiteral("seine 3 vorhandenen")));
    EXPECT_TRUE(cloud.RenameTag(QStringLiteral("jazz"), QStringLiteral("pop")));
    EXPECT_EQ(cloud.ChosenText(), QStringLiteral("pop rock"));
    EXPECT_EQ(cloud.All().size(), 2);
    scripted->QueueAnswer(qbYes);
    EXPECT_TRUE(cloud.DeleteTag(QStringLiteral("rock")));
    EXPECT_EQ(cloud.ChosenText(), QStringLiteral("pop"));
    TTagCloud loaded;
    loaded.LoadFromLibrary();
    ASSERT_EQ(loaded.All().size(), 1);
    EXPECT_EQ(loaded.All().first().Name, QStringLiteral("pop"));
    EXPECT_EQ(loaded.All().first().Count, 3);
}

TEST_F(FieldToolsTest, LargeRunsCommitAsTheyGoAndPreviewsStopAtTheirLimit)
{
    Artist(1, QStringLiteral("Band"));
    Album(10, 1, QStringLiteral("Record"));
    for (int i = 0; i < 12; ++i)
        Title(1, 10, QStringLiteral("%1 - Song %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(i), 0);
    TTagModifyStep s;
    bool complete = true;
    EXPECT_EQ(s.LoadPreview(complete, 10).size(), 10);
    EXPECT_FALSE(complete);
    s.CommitEvery = 5;
    s.Execute();
    EXPECT_EQ(s.CommitCount(), 3); // after titles 5 and 10, and once more at the end
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where main=1 and deleted=0 and preview=1")), QStringLiteral("12"));

    // A switch cancelled after a renewal keeps what the renewal made durable.
    TSwitchTagsStep w;
    w.Mapping = {0, 1, 3, 2, 4, 5, 6};
    w.RenewAfter = 3;
    int seen = 0;
    w.ProcessEvents = [&]() {
        if (++seen > 6)
            w.Cancelled = true;
    };
    w.Execute();
    EXPECT_FALSE(w.RolledBack());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where main=1 and deleted=0 and ifnull(genre, '') like '%Song%'")),
              QStringLiteral("6"));
}

} // namespace
