// The auto-correct rules: matching by type and field, the replacement syntax,
// the store and its backup file, the loader of the merge engine, and the run
// over the library.
#include "BatchRows.h"
#include "editing/SearchManagerDBUpdater.h"
#include "editing/SearchTypesDao.h"
#include "import/SearchManager.h"

#include <QElapsedTimer>
#include <QFile>

using namespace batchtest;

namespace {

// Checks the text replacement rules, from a single rule up to a run over the whole library. Rules
// are first applied alone, then sent through a backup line and through the userdictionary table,
// from which the loader feeds the shared manager of TMerge. That manager works on its loaded copy,
// so a change in the table has no effect until ReloadSearchItems is called. A rule whose
// expression does not compile is read but not applied, and one that goes on matching its own
// output is cut off.
TEST(SearchRules, TypesFieldsAndReplacementsAsATable)
{
    struct Case {
        const char* search;
        const char* replace;
        int type;
        bool cs;
        // Bit mask of the fields the rule is meant for; 1 stands for every field.
        int kinds;
        // The field being corrected. The loop adds skAll to it, so a rule with kinds 1 fits
        // whatever stands here.
        int askKind;
        const char* in;
        const char* out;
    };
    // Type 0 replaces anywhere, 1 needs the whole field, 2 a whole word, and 3 is a regular
    // expression. Type 2 wants a word boundary at both ends: between the dot of "feat." and a
    // blank there is none, so "A feat. B" stays, while the B in "A feat.B" makes one. A rule is
    // applied again to its own result: five spaces shrink pair by pair to three, two and one. The
    // "!" added to "word" ends the repetition, since the anchored pattern no longer fits.
    const Case cases[] = {
        {"feat", "ft.", 0, false, 1, 8, "Song feat X, Feat Y, FEAT Z", "Song ft. X, ft. Y, ft. Z"},
        {"feat", "ft.", 0, true, 1, 8, "feat Feat", "ft. Feat"},
        {"ä", "ae", 0, false, 1, 8, "Ärger", "aerger"},
        {"Best Of", "Greatest Hits", 1, false, 4, 4, "best of", "Greatest Hits"},
        {"Best Of", "Greatest Hits", 1, false, 4, 4, "Best Of Vol. 2", "Best Of Vol. 2"},
        {"Best Of", "Greatest Hits", 1, true, 4, 4, "best of", "best of"},
        {"feat", "ft.", 2, false, 1, 8, "A feat B featuring", "A ft. B featuring"},
        {"feat.", "ft.", 2, false, 1, 8, "A feat. B", "A feat. B"},
        {"feat.", "ft.", 2, false, 1, 8, "A feat.B", "A ft.B"},
        {"A+B", "AB", 2, false, 1, 8, "x A+B y", "x AB y"},
        {"(x", "y", 2, false, 1, 8, "a (x b", "a (x b"},
        {"straße", "Strasse", 2, false, 1, 8, "Die STRASSE straße", "Die STRASSE Strasse"},
        {"  ", " ", 3, false, 1, 8, "a     b", "a b"},
        {"(\\w+) - (\\w+)", "$2 / \\1", 3, false, 1, 8, "one - two", "two / one"},
        {"(?<first>\\w+) (?<second>\\w+)", "\\g<second>_${first}", 3, false, 1, 8, "ab cd", "cd_ab"},
        {"^(\\w)(\\w*)$", "\\U$1\\E$2!", 3, false, 1, 8, "word", "Word!"},
        {"(\\w+)", "\\u\\L$1", 3, true, 1, 8, "hELLO", "Hello"},
        {"\\$$", "$$ \\\\", 3, false, 1, 8, "a$", "a$ \\"},
        {"ü", "ue", 3, false, 1, 8, "Ü", "ue"},
        // Field kinds: artist rules leave titles alone, "every field" rules do not.
        {"x", "y", 0, false, 2, 8, "x", "x"},
        {"x", "y", 0, false, 2, 2, "x", "y"},
        {"x", "y", 0, false, 1, 256, "x", "y"},
        {"x", "y", 0, false, 8 | 16, 16, "x", "y"},
    };
    for (const Case& c : cases) {
        const TSearchItem rule(QString::fromUtf8(c.search), c.cs, c.kinds, c.type, QString::fromUtf8(c.replace));
        ASSERT_TRUE(rule.IsValid()) << c.search << rule.CompileError().toStdString();
        TSearchItemList list{rule};
        QString text = QString::fromUtf8(c.in);
        // One shared bit is enough: kinds 8 | 16 meets a request for 16, while kinds 2 has nothing
        // in common with 8 | 1.
        ApplySearchItems(list, c.askKind | skAll, text);
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.search << " on " << c.in;
    }
}

TEST(SearchRules, BrokenAndEndlessExpressionsEnd)
{
    const TSearchItem broken(QStringLiteral("("), false, 1, 3, QStringLiteral("x"));
    EXPECT_FALSE(broken.IsValid());
    EXPECT_TRUE(broken.CompileError().contains(QStringLiteral("offset"))) << broken.CompileError().toStdString();
    // A rule that did not compile hands its input back unchanged, so applying it by mistake
    // damages no text.
    EXPECT_EQ(broken.Apply(QStringLiteral("(a")), QStringLiteral("(a"));
    // Matches the empty string: ends after the bounded rounds.
    const TSearchItem empty(QStringLiteral("x*"), false, 1, 3, QStringLiteral("-"));
    QElapsedTimer t;
    t.start();
    const QString r = empty.Apply(QStringLiteral("ab"));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(r.startsWith(QLatin1Char('-')));
    // A replacement that keeps matching.
    const TSearchItem grow(QStringLiteral("a"), false, 1, 3, QStringLiteral("aa"));
    // The replacement contains its own search text, so each round doubles the length: 1, 2, 4, 8.
    // kMaxGrowth bounds the result.
    const QString grown = grow.Apply(QStringLiteral("a"));
    EXPECT_GT(grown.size(), 1);
    EXPECT_LE(grown.size(), TSearchItem::kMaxGrowth);
    EXPECT_LE(r.size(), TSearchItem::kMaxGrowth);
}

TEST(SearchRules, BackupLinesRoundTripAndBadLinesAreSkipped)
{
    // The search text holds a backslash followed by the letter r, and the replacement a real
    // carriage return; escaping has to keep the two apart.
    const TSearchItem r(QStringLiteral("a\\rb\tc\\"), true, 0x3FF, 3, QStringLiteral("x\r\ny"));
    const QString line = TSearchTypesDao::RuleToLine(r);
    // Type 3 is written as 4, case sensitive as -1, and the kinds 0x3FF = 1023 are cut to their
    // nine low bits, 511. A tab also follows the last value.
    EXPECT_EQ(line, QStringLiteral("a\\\\rb\\tc\\\\\tx\\r\\ny\t4\t511\t-1\t"));
    TSearchItem back;
    ASSERT_TRUE(TSearchTypesDao::ParseLine(line, back));
    EXPECT_EQ(back.SearchText(), r.SearchText());
    EXPECT_EQ(back.Replacement(), r.Replacement());
    EXPECT_EQ(back.SearchType(), 3);
    EXPECT_EQ(back.SearchKinds(), 511);
    EXPECT_TRUE(back.CaseSensitive());
    // Four fields are too few for a line, and type 5 in the next one is past the stored range of 1
    // to 4.
    EXPECT_FALSE(TSearchTypesDao::ParseLine(QStringLiteral("a\tb\t1\t2"), back));
    EXPECT_FALSE(TSearchTypesDao::ParseLine(QStringLiteral("a\tb\t5\t2\t0\t"), back));
    // The flag is also read when it is the word True instead of a number.
    ASSERT_TRUE(TSearchTypesDao::ParseLine(QStringLiteral("a\tb\t1\t2\tTrue\t"), back));
    EXPECT_TRUE(back.CaseSensitive());
    // An unknown escape and a lone backslash at the end are kept as they are, so no character is
    // lost.
    EXPECT_EQ(TSearchTypesDao::Unescape(QStringLiteral("a\\xb\\")), QStringLiteral("a\\xb\\"));
}

struct SearchRulesDb : BatchRows {
    void SetUp() override
    {
        BatchRows::SetUp();
        // The loader has to be in place before the reload, which fetches the rules through it.
        InstallSearchRulesLoader();
        TMerge::ReloadSearchItems();
    }
    void TearDown() override
    {
        Exec(QStringLiteral("delete from userdictionary"));
        // The manager outlives the test: without removing the loader and reloading, rules from
        // here would still change texts in later tests.
        TSearchManager::SetLoader({});
        TMerge::ReloadSearchItems();
    }
};

TEST_F(SearchRulesDb, StoreBackupRestoreAndReload)
{
    TSearchItem a(QStringLiteral("feat"), false, skTitle, 2, QStringLiteral("ft."));
    TSearchItem b(QStringLiteral("Beatles"), true, skArtist, 1, QStringLiteral("The Beatles"));
    TSearchTypesDao::InsertRule(a);
    TSearchTypesDao::InsertRule(b);
    // InsertRule writes the new row id back into the rule, and UpdateRule needs it later to find
    // the row.
    EXPECT_GT(a.RowId(), 0);
    // Types are stored one higher than in memory: 2 becomes 3 and 1 becomes 2.
    EXPECT_EQ(Column(QStringLiteral("select SearchPattern, ReplaceText, SearchType, SearchKinds, isCaseSensitive from userdictionary")),
              (QStringList{"feat|ft.|3|8|0", "Beatles|The Beatles|2|2|1"}));
    // Not loaded before the reload.
    EXPECT_EQ(TMerge::GetSearchManager().Apply(QStringLiteral("Beatles"), skArtist), QStringLiteral("Beatles"));
    TMerge::ReloadSearchItems();
    EXPECT_EQ(TMerge::GetSearchManager().Apply(QStringLiteral("Beatles"), skArtist), QStringLiteral("The Beatles"));
    EXPECT_EQ(TMerge::GetSearchManager().Apply(QStringLiteral("x feat y"), skTitle), QStringLiteral("x ft. y"));
    // The rule is for titles, so the same text as an album name is left alone.
    EXPECT_EQ(TMerge::GetSearchManager().Apply(QStringLiteral("x feat y"), skAlbum), QStringLiteral("x feat y"));

    // Editing a rule reloads it in the same process.
    b.SetReplacement(QStringLiteral("Beatles, The"));
    TSearchTypesDao::UpdateRule(b);
    TMerge::ReloadSearchItems();
    EXPECT_EQ(TMerge::GetSearchManager().Apply(QStringLiteral("Beatles"), skArtist), QStringLiteral("Beatles, The"));

    const QString file = mmktest::FreshDir(QStringLiteral("rules")) + QStringLiteral("/dictionary.txt");
    TSearchTypesDao::BackupToFile(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // UTF-16 with the low byte first: the mark FF FE in front, and tab, CR and LF at the end with
    // two bytes each. The length 6 is passed because the zero bytes would otherwise end the C
    // string early.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\t\0\r\0\n\0", 6)));

    const QStringList before = Column(QStringLiteral("select SearchPattern, ReplaceText, SearchType, SearchKinds, isCaseSensitive from userdictionary order by row_id"));
    // The table is emptied first, so the rows compared next can come from the file alone.
    TSearchTypesDao::DeleteAll();
    TSearchTypesDao::RestoreFromFile(file);
    EXPECT_EQ(Column(QStringLiteral("select SearchPattern, ReplaceText, SearchType, SearchKinds, isCaseSensitive from userdictionary order by row_id")),
              before);
    // A missing file changes nothing.
    TSearchTypesDao::RestoreFromFile(file + QStringLiteral(".missing"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from userdictionary")), QStringLiteral("2"));

    // No row has this id. An update that finds no row must throw, or an edit would be lost without
    // notice.
    TSearchItem gone(QStringLiteral("x"), false, 1, 0, QString(), 99999);
    try {
        TSearchTypesDao::UpdateRule(gone);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Dictionary with ID 99999 not found for update.");
    }
}

TEST_F(SearchRulesDb, BrokenStoredRuleIsSkippedAndTheRestLoad)
{
    Exec(QStringLiteral("insert into userdictionary (SearchPattern, ReplaceText, SearchType, SearchKinds, isCaseSensitive) values "
                        "('a', 'b', 1, 1, 0), ('(', 'x', 4, 1, 0), ('c', 'd', 9, 1, 0), ('e', 'f', 1, 1, 0)"));
    TSearchItemList list;
    TSearchTypesDao::LoadAll(list);
    // The row with type 9 is dropped on reading, while the lone bracket stays in the list as an
    // invalid rule. The manager then counts the two usable rules: in "ace" the a and e change, and
    // c stays because its rule is gone.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[1].IsValid());
    TMerge::ReloadSearchItems();
    EXPECT_EQ(TMerge::GetSearchManager().Count(), 2);
    EXPECT_EQ(TMerge::GetSearchManager().Apply(QStringLiteral("ace"), skTitle), QStringLiteral("bcf"));
}

TEST_F(SearchRulesDb, TenThousandRulesLoadAndApply)
{
    // One transaction around the 10000 inserts saves a commit for each row.
    TTransactionLevel level;
    for (int i = 0; i < 10000; ++i) {
        // Types and field kinds alternate with i. The closing x keeps the rules apart: w7 would
        // also hit inside w70, but w7x does not occur in w70x.
        TSearchItem r(QStringLiteral("w%1x").arg(i), false, i % 2 ? skTitle : skAll, i % 4, QStringLiteral("v%1").arg(i));
        TSearchTypesDao::InsertRule(r);
    }
    level.Commit();
    QElapsedTimer t;
    t.start();
    TMerge::ReloadSearchItems();
    EXPECT_EQ(TMerge::GetSearchManager().Count(), 10000);
    // Rule 7 is a regular expression (7 % 4 = 3) and is meant for titles, as 7 is odd.
    EXPECT_EQ(TMerge::GetSearchManager().Apply(QStringLiteral("w7x"), skTitle), QStringLiteral("v7"));
    EXPECT_LT(t.elapsed(), 60000);
}

TEST_F(SearchRulesDb, LibraryRunRenamesAndKeepsFieldsThatWouldVanish)
{
    Artist(1, QStringLiteral("beatles"));
    Album(10, 1, QStringLiteral("abbey road feat"));
    Title(1, 10, QStringLiteral("something feat x"), 1, QStringLiteral("composer"), QStringLiteral("harrison"));
    TSearchItem r1(QStringLiteral("beatles"), false, skArtist, 1, QStringLiteral("The Beatles"));
    TSearchItem r2(QStringLiteral("feat"), false, skTitle | skAlbum, 2, QStringLiteral("ft."));
    // This rule would leave the composer empty. Such a change is skipped, so harrison is still
    // there after the run and no line reports it.
    TSearchItem r3(QStringLiteral("harrison"), false, skComposer, 1, QString());
    for (TSearchItem* r : {&r1, &r2, &r3})
        TSearchTypesDao::InsertRule(*r);
    TMerge::ReloadSearchItems();
    QStringList lines;
    QList<int> positions;
    TSearchManagerDBUpdater run([&](int pos, int) { positions << pos; });
    run.OnChange = [&](const QString& l) { lines << l; };
    run.Execute();
    // Artists come first, then albums, then titles; a title line also names its column.
    EXPECT_EQ(lines, (QStringList{"artist|1|beatles|The Beatles", "album|10|abbey road feat|abbey road ft.",
                                  "title|1|trackname|something feat x|something ft. x"}));
    EXPECT_EQ(Titles(QStringLiteral("TrackName, composer")), QStringList{QStringLiteral("something ft. x|harrison")});
    // The last progress call carries -1, which marks the end of the run.
    EXPECT_EQ(positions.value(positions.size() - 1), -1);

    // Cancelled in the first phase: nothing of the later phases is written.
    m->RollbackPreview();
    // The first run wrote previews, so the rollback brings the old names back and this run would
    // find the same changes to make.
    TSearchManagerDBUpdater cancelled;
    // Cancel is called from inside the run, through its own event callback, and takes effect
    // before a change is reported.
    cancelled.ProcessEvents = [&]() { cancelled.Cancel(); };
    cancelled.OnChange = [&](const QString& l) { ADD_FAILURE() << l.toStdString(); };
    cancelled.Execute();
    EXPECT_EQ(Titles(QStringLiteral("TrackName")), QStringList{QStringLiteral("something feat x")});
}

} // namespace
