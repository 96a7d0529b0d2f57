// The title-properties import and its record reader.
#include "ExportFixture.h"

#include "core/Errors.h"
#include "media/DelimitedText.h"
#include "media/TitlePropertiesImport.h"

#include <QRandomGenerator>

using namespace exporttest;

namespace {

// Runs the title import on files written into the test's folder and reads the outcome back with
// SQL. A file is decoded, cut into records and then into fields, and each record is matched to
// titles by the mapped columns. The new values land in title rows with preview = 1, which is why
// the queries filter on that column. The field splitter and the rating conversion are also tested
// alone, without a library.
struct PropsImportTest : ExportTest {
    // Uses EXPECT_TRUE because googletest's ASSERT macros need a function returning void. The
    // QFile closes when it goes out of scope, so the bytes are on disk before the caller uses the
    // path.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Import columns count from 1: the first name in the list goes to column 1, not 0.
    void Map(TTitlePropertiesImport& imp, const QStringList& columns)
    {
        for (int i = 0; i < columns.size(); ++i)
            imp.SetFieldMapping(i + 1, columns.at(i));
    }
    // Puts the byte order mark FF FE first and then each code unit with its low byte first, so "B"
    // becomes 42 00.
    static QByteArray Utf16(const QString& text)
    {
        QByteArray b("\xFF\xFE");
        for (QChar c : text) {
            b.append(char(c.unicode() & 0xFF));
            b.append(char(c.unicode() >> 8));
        }
        return b;
    }
};

} // namespace

TEST(DelimitedText, FieldsAndRecords)
{
    // A quote may open in the middle of a field: in ab"c;d"e;f the first semicolon is inside
    // quotes, which gives "abc;de" and "f". A doubled quote within text yields one quote, but
    // alone in a field it means an empty field. A trailing separator adds a last empty field.
    struct Case {
        const char* record;
        QStringList fields;
    } cases[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"\"a;b\";c", {"a;b", "c"}},
        {"a;\"\";\"\";d", {"a", "", "", "d"}},
        {"\"\";b;\"\"", {"", "b", ""}},
        {"say \"\"hi\"\";x", {"say \"hi\"", "x"}},
        {"ab\"c;d\"e;f", {"abc;de", "f"}},
        {"a;", {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitDelimitedFields(QString::fromUtf8(c.record), QLatin1Char(';'), QLatin1Char('"')), c.fields)
            << c.record;
    // A line break inside quotes belongs to the record, blank lines give no record, and a lone
    // carriage return does not end one. An unclosed quote at the end of the text still yields its
    // record.
    EXPECT_EQ(SplitDelimitedRecords(QStringLiteral("a;\"b\r\nc\";d\r\n\r\ne\rf\r\n\"open"), QLatin1Char('"')),
              (QStringList{QStringLiteral("a;\"b\r\nc\";d"), QStringLiteral("e\rf"), QStringLiteral("\"open")}));
    // The lone byte E4 is not valid UTF-8 and is read as a single-byte "ä". In the next case the
    // UTF-8 mark is dropped.
    EXPECT_EQ(DecodeDelimitedFile(QByteArray("\xE4;x")), QStringLiteral("ä;x"));
    EXPECT_EQ(DecodeDelimitedFile(QByteArray("\xEF\xBB\xBF\xC3\xA4")), QStringLiteral("ä"));
}

TEST(TitlePropertiesImport, RatingConversion)
{
    // Values up to 5 count as stars worth 20 each, so 3.5 gives 70. Larger ones are rounded to
    // tens: 87 gives 90, and the tie at 85 goes to 80. Negative and empty input give 0.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"4", "80"}, {"3.5", "70"}, {"87", "90"}, {"85", "80"}, {"-2", "0"}, {"", "0"}, {"5", "100"}, {"0.5", "10"}};
    for (const auto& c : cases)
        EXPECT_EQ(TTitlePropertiesImport::ConvertRating(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    // Text that is no number raises instead of counting as 0 like an empty field.
    EXPECT_THROW(TTitlePropertiesImport::ConvertRating(QStringLiteral("viel")), EMelomark);
}

TEST_F(PropsImportTest, RatingsBecomePreviewsAndUnknownTitlesAreProtocolled)
{
    Library();
    // Two titles that match one record.
    Title(30, 1, 1, QStringLiteral("Dancing Queen"), 9);
    GlobalConnection->CommitTrans();
    const QString file = Write(QStringLiteral("ratings.csv"),
                               "Interpret;Album;Titel;Rating;Genre\r\n"
                               "abba;ARRIVAL;dancing queen;4;Disco\r\n"
                               "ABBA;Arrival;Money, Money, Money;87;\r\n"
                               "Beatles;Abbey Road;Come Together;3.5;Rock\r\n"
                               "Nobody;Nothing;Missing Song;5;Pop\r\n");
    TTitlePropertiesImport imp;
    imp.HasHeader = true;
    Map(imp, {QStringLiteral("artistname"), QStringLiteral("albumname"), QStringLiteral("trackname"),
              QStringLiteral("rating"), QStringLiteral("genre")});
    imp.ImportFile(file);
    // Counts records, not titles: the first record matches titles 1 and 30, so three records
    // produce four previews. Matching ignores case.
    EXPECT_EQ(imp.RecordsImported(), 3);
    EXPECT_EQ(imp.Errors(), 1);
    ASSERT_EQ(imp.ErrorProtocol().size(), 1);
    // The row number includes the header line, so the fourth data record is reported as row 5.
    EXPECT_EQ(imp.ErrorProtocol().at(0),
              QStringLiteral("Fehler beim Importieren von Zeile 5 (Datensatz 5): Der Titel \"Missing Song\", Interpret "
                             "\"Nobody\", Album \"Nothing\" konnte nicht gefunden werden!"));
    EXPECT_EQ(Column(QStringLiteral("select trackid || '|' || rating || '|' || ifnull(genre, '') from title "
                                    "where preview = 1 and deleted = 0 and trackid in (1, 2, 3, 30) order by trackid")),
              (QStringList{QStringLiteral("1|80|Disco"), QStringLiteral("2|90|"), QStringLiteral("3|70|Rock"),
                           QStringLiteral("30|80|Disco")}));
}

TEST_F(PropsImportTest, Utf16FileAndQuotedRecordsSpanningLines)
{
    Library();
    // The quoted comment contains a line break. Splitting at it would give two records, and the
    // counts of 1 and 0 below would not hold.
    const QString file = Write(QStringLiteral("utf16.txt"),
                               Utf16(QStringLiteral("Björk\tDebut\tHuman Behaviour\t\"first\r\nsecond\"\r\n")));
    TTitlePropertiesImport imp;
    imp.Separator = QLatin1Char('\t');
    Map(imp, {QStringLiteral("artistname"), QStringLiteral("albumname"), QStringLiteral("trackname"),
              QStringLiteral("comment")});
    imp.ImportFile(file);
    EXPECT_EQ(imp.RecordsImported(), 1);
    EXPECT_EQ(imp.Errors(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select comment from title where trackid = 5 and preview = 1")),
              QStringLiteral("first\r\nsecond"));
}

TEST_F(PropsImportTest, RandomBytesAndShortRecordsChangeNothing)
{
    Library();
    QByteArray noise(4096, 0);
    // The fixed seed gives the same bytes on every run.
    QRandomGenerator rng(7);
    for (char& c : noise)
        c = char(rng.bounded(256));
    // Makes sure that at least one zero byte is present, whatever the generator delivers.
    noise[10] = 0;
    TTitlePropertiesImport imp;
    Map(imp, {QStringLiteral("artistname"), QStringLiteral("albumname"), QStringLiteral("trackname"),
              QStringLiteral("rating")});
    EXPECT_THROW(imp.ImportFile(Write(QStringLiteral("noise.csv"), noise)), EMelomark);
    // The importer is used again after the exception, and its counts cover this file alone. Four
    // columns are mapped, so records with two or three fields are errors; a missing rating is not
    // taken as an empty one.
    imp.ImportFile(Write(QStringLiteral("short.csv"), "ABBA;Arrival\r\nABBA;Arrival;Dancing Queen\r\n"));
    EXPECT_EQ(imp.Errors(), 2);
    EXPECT_EQ(imp.ErrorProtocol().size(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where preview = 1 and trackid in (1, 2)")), QStringLiteral("0"));
    EXPECT_THROW(imp.ImportFile(dir + QStringLiteral("/missing.csv")), EMelomark);
}

TEST_F(PropsImportTest, DriverPrintsProtocolAndCounts)
{
    Library();
    // The driver runs as a process of its own, so the settings and then the connection are given
    // up first. They come back in reverse order before the result is queried.
    settings.reset();
    FreeGlobalConnection();
    const QString file = Write(QStringLiteral("drv.csv"), "ABBA;Arrival;Dancing Queen;50\r\nX;Y;Z;3\r\n");
    // Only the rating column is mapped here; artist, album and title are found in the first three
    // columns without being named.
    const auto r = mmktest::Mmkcli({QStringLiteral("props-import"), file, QStringLiteral("4=rating")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("imported|1")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("errors|1")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"Z\"")));
    ASSERT_TRUE(OpenConnection());
    settings = std::make_unique<TSettings>();
    EXPECT_EQ(Scalar(QStringLiteral("select rating from title where trackid = 1 and preview = 1")), QStringLiteral("50"));
}
