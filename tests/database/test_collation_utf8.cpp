// The name collations of a library stored in UTF-8 must order every pair of
// stored texts exactly as the comparison of their UTF-16 forms (as SQLite
// reads them), malformed bytes included: indexes built with one and searched
// with the other would otherwise miss rows.
#include "DbTestUtil.h"
#include "common/TestEnv.h"
#include "core/UnicodeCompare.h"

#include <vector>

namespace {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(CollationUtf8, EveryPairOrdersAsTheUtf16Comparison)
{
    TMP3UNIDacConnection c;
    c.NestedTransactions = false;
    c.Database = mmktest::FreshDir(QStringLiteral("coll8")) + QStringLiteral("/a.db3");
    c.Open();
    c.ExecRaw(QStringLiteral("create table t (x text)"));
    const char* const names[] = {
        "", "a", "A", "ab", "aB", "Ab", "abc", "abd", "b", "Z", "z", "[", "_", "`", "{", "~", "0", "9", " a", "a ",
        "Ärger", "ärger", "Arger", "Ärger Z", "straße", "STRASSE", "Strasse", "ß", "ss", "SS", "ǅ", "ǆ", "Ǆ",
        "ﬁ", "FI", "fi", "Ωmega", "ωmega", "İstanbul", "istanbul", "ı", "I", "i", "É", "é", "e\u0301",
        "\U0001F3B5 song", "\U00010428", "\U00010400", "日本", "日本語", "abc\U0001F3B5", "abcé", "abcE", "ABCé",
        // Album names whose keys the album collation keeps in its cache.
        "Album 1", "Album 2", "Album 10", "album 10", "Live (Disc 2)", "Live (CD 2)", "Live (disc 10)", "Best Of 1999",
        "Mix (2)", "Mix (10)", "Teil 3",
        // Texts that begin alike beyond their first non-ASCII character.
        "Ärger 78", "Ärger 780", "ärger 78x", "ÄRGER 78", "Ärger Ü", "Ärger ü", "Ärger ÜB", "ÄÄb", "ÄÄB", "Ää", "Ä", "aßb", "aSSb",
        "ASSB", "a\U0001F3B5b", "a\U0001F3B5B", "日本a", "日本A",
    };
    sqlite3* db = c.Handle();
    sqlite3_stmt* ins = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "insert into t (x) values (?)", -1, &ins, nullptr), SQLITE_OK);
    for (const char* n : names) {
        sqlite3_bind_text(ins, 1, n, -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(ins), SQLITE_DONE);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    // Malformed UTF-8: stray continuation bytes, cut sequences, encoded
    // surrogates, overlong forms, bytes that never occur.
    c.ExecRaw(QStringLiteral("insert into t (x) values (cast(x'61ff' as text)), (cast(x'41c3' as text)), "
                             "(cast(x'61eda080' as text)), (cast(x'61c0af' as text)), (cast(x'8041' as text)), "
                             "(cast(x'61f7bfbfbf' as text)), (cast(x'61efbfbe' as text)), (cast(x'c3a4c3' as text)), "
                             // A complete character followed by stray continuation bytes, which SQLite
                             // reads as part of it.
                             "(cast(x'c3a4a4' as text)), (cast(x'c3a4a441' as text)), (cast(x'41a4' as text))"));
    for (const char* collation : {"unicode_ci", "unicode_ciAlb"}) {
        const QByteArray sql = QByteArray("select a.x, b.x, (a.x collate ") + collation + ") < b.x, (a.x collate " + collation
            + ") = b.x from t a, t b";
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        int pairs = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString a(reinterpret_cast<const QChar*>(sqlite3_column_text16(st, 0)), sqlite3_column_bytes16(st, 0) / 2);
            const QString b(reinterpret_cast<const QChar*>(sqlite3_column_text16(st, 1)), sqlite3_column_bytes16(st, 1) / 2);
            const int want = Sign(QByteArray(collation) == "unicode_ci" ? CompareTextWide(a, b) : CollateUnicodeCIAlb(a, b));
            const int got = sqlite3_column_int(st, 2) ? -1 : (sqlite3_column_int(st, 3) ? 0 : 1);
            EXPECT_EQ(got, want) << collation << ": \"" << a.toStdString() << "\" vs \"" << b.toStdString() << "\"";
            ++pairs;
        }
        sqlite3_finalize(st);
        EXPECT_EQ(pairs, int((std::size(names) + 11) * (std::size(names) + 11)));
    }
}

// An index filled through the collation finds every name again case-blind.
TEST(CollationUtf8, IndexFindsNamesCaseBlind)
{
    TMP3UNIDacConnection c;
    c.NestedTransactions = false;
    c.Database = mmktest::FreshDir(QStringLiteral("coll8idx")) + QStringLiteral("/a.db3");
    c.Open();
    c.ExecRaw(QStringLiteral("create table t (x text); create index t_x on t (x collate unicode_ci)"));
    auto q = std::make_unique<TDebugAdoQuery>(&c);
    for (const QString& n : {QStringLiteral("Ärger"), QStringLiteral("O'Brien"), QStringLiteral("abc"), QStringLiteral("ABD"),
                             QStringLiteral("Straße"), QStringLiteral("\U0001F3B5")}) {
        q->SQL = QStringLiteral("insert into t (x) values (?)");
        q->Params = {n};
        q->ExecSQL();
    }
    for (const QString& n : {QStringLiteral("äRGER"), QStringLiteral("o'brien"), QStringLiteral("ABC"), QStringLiteral("abd"),
                             QStringLiteral("STRASSE"), QStringLiteral("\U0001F3B5")}) {
        q->Close();
        q->SQL = QStringLiteral("select count(*) from t where x = ? collate unicode_ci");
        q->Params = {n};
        q->Open();
        EXPECT_EQ(q->Fields(0)->AsInteger(), 1) << n.toStdString();
    }
}

} // namespace
