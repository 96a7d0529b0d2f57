// The file-name template engine: placeholders, template functions, nesting,
// validation, shortening and the hooks of the data-model layer.
#include "common/TestEnv.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* templ;
    std::function<void(TFormatFilenameParams&)> values;
    const char* expected;
};

TFormatFilenameParams Params(const QString& templ)
{
    TFormatFilenameParams p;
    p.Template = templ;
    return p;
}

void ExpectCases(const std::vector<TCase>& cases)
{
    for (const TCase& c : cases) {
        TFormatFilenameParams p = Params(QString::fromUtf8(c.templ));
        if (c.values)
            c.values(p);
        EXPECT_EQ(FormatFilename(p), QString::fromUtf8(c.expected)) << "template " << c.templ;
    }
}

// Hooks back to the defaults after each test that changes them.
struct HookReset {
    ~HookReset() { SetFilenameTemplateHooks(TFilenameTemplateHooks()); }
};

} // namespace

TEST(FilenameTemplate, PlaceholdersAndWidths)
{
    ExpectCases({
        {"%artist% - %TITLE%", [](auto& p) { p.Artist = "AC/DC"; p.Title = "Who? Me"; }, "AC DC - Who Me"},
        {"%Track#%", [](auto& p) { p.TrackNumber = 7; p.TrackCount = 12; }, "07"},
        {"%Track#%", [](auto& p) { p.TrackNumber = 7; p.TrackCount = 9; }, "7"},
        {"%Track#%", [](auto& p) { p.TrackNumber = 7; p.TrackCount = 1200; }, "0007"},
        {"%Track#%", [](auto& p) { p.TrackNumber = 7; p.TrackCount = 100; }, "007"},
        {"x%Track#%%Track%", [](auto& p) { p.TrackNumber = -1; p.TrackCount = 12; }, "x"},
        {"%DiscNumber.%%Track#%", [](auto& p) { p.DiscNumber = 1; p.DiscCount = 1; p.TrackNumber = 3; p.TrackCount = 12; }, "03"},
        {"%DiscNumber.%%Track#%", [](auto& p) { p.DiscNumber = 2; p.DiscCount = 2; p.TrackNumber = 3; p.TrackCount = 12; }, "2.03"},
        {"%DiscNumber-%%Track#%", [](auto& p) { p.DiscNumber = 2; p.DiscCount = 0; p.TrackNumber = 3; p.TrackCount = 12; }, "2-03"},
        {"%DiscNumber%-%DiscCount%", [](auto& p) { p.DiscNumber = 3; p.DiscCount = 12; }, "03-12"},
        {"%DiscNumber%-%DiscCount%", [](auto& p) { p.DiscNumber = 3; p.DiscCount = 10; }, "3-10"},
        {"%DiscNumber%-%DiscCount%", [](auto& p) { p.DiscNumber = 3; p.DiscCount = 11; }, "03-11"},
        {"%Sequence% %Sequenz%", [](auto& p) { p.Sequence = 7; }, "007 007"},
        {"%Interpret% %Titel% %Jahr% %Komponist%", [](auto& p) { p.Artist = "A"; p.Title = "T"; p.Year = "1999"; p.Composer = "C"; }, "A T 1999 C"},
        {"%Albumartist%", [](auto& p) { p.Artist = "Solo"; }, "Solo"},
        {"%Albuminterpret%", [](auto& p) { p.Artist = "Solo"; p.AlbumArtist = "Band"; }, "Band"},
        {"%Complete%|%Reviewed%", [](auto& p) { p.Complete = true; p.Reviewed = true; }, "vollständig OK"},
        {"%Komplett%x%Geprüft%", nullptr, "x"},
        {"%Bitrate%-%KorrigierteBitrate%", [](auto& p) { p.Bitrate = 320; p.CorrectedBitrate = 128; }, "320-128"},
        {"%ArtistMBID% %AlbumDGID%", [](auto& p) { p.ArtistMBID = "ab-12"; p.AlbumDGID = "77"; }, "ab-12 77"},
        {"%TrackCount%", [](auto& p) { p.TrackCount = 0; }, "_"},
        {"%Title%.", [](auto& p) { p.Title = "Intro"; }, "Intro"},
        // Twelve occurrences for the doubled placeholders, six for the others.
        {"%Genre%%Genre%%Genre%%Genre%%Genre%%Genre%%Genre%", [](auto& p) { p.Genre = "g"; }, "ggggggg"},
        {"%Year%%Year%%Year%%Year%%Year%%Year%%Year%", [](auto& p) { p.Year = "y"; }, "yyyyyy%Year%"},
        {"%Unknown% & 100%", nullptr, "%Unknown% & 100%"},
    });
}

TEST(FilenameTemplate, UnknownAlbumIsEmptiedByTheSetting)
{
    HookReset reset;
    ExpectCases({{"[%Album%]", [](auto& p) { p.Album = "Unknown"; }, "[]"},
                 {"[%Album%]", [](auto& p) { p.Album = "Blue"; }, "[Blue]"}});
    TFilenameTemplateHooks hooks;
    hooks.Settings = [] { TFilenameSettings s; s.UnknownAlbumHandling = false; return s; };
    SetFilenameTemplateHooks(hooks);
    ExpectCases({{"[%Album%]", [](auto& p) { p.Album = "Unknown"; }, "[Unknown]"}});
}

TEST(FilenameTemplate, Functions)
{
    ExpectCases({
        {"$NVL(%Album%,Unknown)", nullptr, "Unknown"},
        {"$NVL(%Album%,Unknown)", [](auto& p) { p.Album = "Blue"; }, "_"},
        {"$NNVL(%Album%,has album)", [](auto& p) { p.Album = "Blue"; }, "has album"},
        {"$NVLI(%Track%,none)", [](auto& p) { p.TrackNumber = 0; }, "none"},
        {"$NNVLI(%Track%,\"some, one\")", [](auto& p) { p.TrackNumber = 4; }, "some, one"},
        {"$IFEQUALS(%Genre%,Jazz,J,X)", [](auto& p) { p.Genre = "jazz"; }, "X"},
        {"$IFIDENTICAL(%Genre%,Jazz,J,X)", [](auto& p) { p.Genre = "jazz"; }, "J"},
        {"$IFEQUALS(a,a,yes)", nullptr, "yes"},
        {"$IFEQUALS(a,b)", nullptr, "_"},
        {"$IFEMPTY(%Album%,none,%Album%)", [](auto& p) { p.Album = "Blue"; }, "Blue"},
        {"$IFEMPTY(%Album%,none)", nullptr, "none"},
        {"$IFEMPTY(,\"a \"\"b\"\"\")", nullptr, "a 'b'"},
        {"$IFEMPTYI(0,zero,other)", nullptr, "zero"},
        {"$IFEMPTY(0,zero,other)", nullptr, "other"},
        {"$TOLASTFIRST(Mary Ann Quill)", nullptr, "Quill, Mary Ann"},
        {"$TOFIRSTLAST(Quill, Mary Ann)", nullptr, "Mary Ann Quill"},
        {"$TOLASTFIRST(Zephyr)", nullptr, "Zephyr"},
        {"$FIRSTNAME(Quill, Mary Ann)", nullptr, "Mary Ann"},
        {"$LASTNAME(Zephyr)", nullptr, "_"},
        {"$SUBSTR(Abcdef,2,3)", nullptr, "bcd"},
        {"$SUBSTR(Abcdef,2)", nullptr, "Ab"},
        {"$SUBSTR(Abcdef,0,0)", nullptr, "A"},
        {"$LEFT(Abcdef,2)", nullptr, "Ab"},
        {"$RIGHT(Abc,5)", nullptr, "Abc"},
        {"$RIGHT(Abcdef,2)", nullptr, "ef"},
        {"$LEFT(Abc,x)", nullptr, "Abc,x"},
        {"$NUM(7,3)", nullptr, "007"},
        {"$NUM(-5,3)", nullptr, "0-5"},
        {"$NUM(4)", nullptr, "0000"},
        {"$num(%track%,2)", [](auto& p) { p.TrackNumber = 3; }, "03"},
        {"$UCASE($LEFT(abc,2))", nullptr, "AB"},
        {"$LCASE(ÄÖÜ)", nullptr, "äöü"},
        {"$UCASE(a(b)c)d", nullptr, "A(B)Cd"},
        // Unknown functions and plain dollars are text.
        {"$FOO(x) costs $5", nullptr, "$FOO(x) costs $5"},
    });
}

TEST(FilenameTemplate, BadTemplatesGiveAValidName)
{
    ExpectCases({
        // Without its closing parenthesis the call takes the rest of the text.
        {"$UCASE(abc", nullptr, "ABC"},
        {"x $LEFT(", nullptr, "x"},
        {"$IFEMPTY(((", nullptr, "_"},
        {"$NVL(\"", nullptr, "_"},
        {"$SUBSTR(abc,99999999999999999999,5)", nullptr, "_"},
        {"$NUM(1,999999999)", nullptr, QString(255, u'0').append(u'1').right(255).toUtf8().constData()},
    });
    // Values never make a path: separators and control characters go.
    TFormatFilenameParams p = Params(QStringLiteral("%Artist%/%Title%"));
    p.Artist = QStringLiteral("../../etc");
    p.Title = QString::fromUtf8("pass\x01wd\n\t..");
    const QString name = FormatFilename(p);
    EXPECT_FALSE(name.contains(u'/'));
    for (QChar c : name)
        EXPECT_GE(c.unicode(), 32);
    EXPECT_EQ(name, QStringLiteral(".. .. etc passwd"));
}

TEST(FilenameTemplate, RandomTemplatesNeverBreakTheName)
{
    // Pieces of calls in every order: unbalanced, nested and quoted.
    const QStringList pieces{QStringLiteral("$NUM("), QStringLiteral("$NVL("), QStringLiteral("$IFEQUALS("),
                             QStringLiteral("$SUBSTR("), QStringLiteral("$UCASE("), QStringLiteral("$LEFT("),
                             QStringLiteral("$TOLASTFIRST("), QStringLiteral("$IFEMPTYI("), QStringLiteral(")"),
                             QStringLiteral("("), QStringLiteral(","), QStringLiteral("\""), QStringLiteral("%Artist%"),
                             QStringLiteral("%Feat%"), QStringLiteral("$"), QStringLiteral("%"), QStringLiteral("ab"),
                             QStringLiteral("/"), QStringLiteral("9"), QStringLiteral(" ")};
    quint32 seed = 12345;
    auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
    for (int round = 0; round < 3000; ++round) {
        QString templ;
        const int count = int(next() % 14);
        for (int i = 0; i < count; ++i)
            templ += pieces[int(next() % pieces.size())];
        TFormatFilenameParams p = Params(templ);
        p.Artist = QStringLiteral("A/$NVL(,x)");
        const QString name = FormatFilename(p);
        ASSERT_FALSE(name.isEmpty()) << templ.toStdString();
        ASSERT_FALSE(name.contains(u'/')) << templ.toStdString();
        ASSERT_LE(name.size(), 255) << templ.toStdString();
        ASSERT_NE(name, QStringLiteral(".."));
    }
}

TEST(FilenameTemplate, MakeValidFilenameAndPath)
{
    struct {
        const char* in;
        bool allowEmpty;
        const char* out;
    } cases[] = {
        {"a\"b*c?d|e<f>g:h", false, "a'bcd e[f]g -h"},
        {"  name.  . ", false, "name"},
        {"..", false, "_"},
        {".", true, ""},
        {"", false, "_"},
        {"\x01\x1f", true, ""},
        {".hidden", false, ".hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeValidFilename(QString::fromUtf8(c.in), false, c.allowEmpty), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(MakeValidFilename(QStringLiteral("Ωmega Café"), true, false), QStringLiteral("mega Café"));

    EXPECT_EQ(MakeValidPath(QStringLiteral("Artist\\Album"), false), QStringLiteral("Artist/Album/"));
    EXPECT_EQ(MakeValidPath(QStringLiteral("/abs//x/../y\nz"), false), QStringLiteral("abs/x/y/z/"));
    EXPECT_EQ(MakeValidPath(QStringLiteral("C:\\Music"), false), QStringLiteral("C -/Music/"));
    EXPECT_EQ(MakeValidPath(QString(), false), QString());
}

// Placeholders and function calls are found wherever Qt's caseless search
// finds them: the first place, in any case, also among other '%' and '$'
// and with letters outside ASCII.
TEST(FilenameTemplate, PlaceholdersAreFoundAsACaselessSearchFindsThem)
{
    const char* const texts[] = {"%ARTIST% - %artist%", "%%Artist%", "x%Artis", "%artist", "%ÄRGER% %ärger%",
                                 "$$NUM(1,2)", "a$Num(%track%,2)$num(3,2)", "", "%", "100% %Album%%album%",
                                 "%ARTIST{% %artist[%", "%\u212Aelvin% %kelvin%"};
    const char* const finds[] = {"%Artist%", "%Ärger%", "$num(", "%Album%", "%", "%%", "%Artist[%", "%Kelvin%"};
    for (const char* text : texts)
        for (const char* find : finds) {
            const QString t = QString::fromUtf8(text), f = QString::fromUtf8(find);
            const qsizetype at = t.indexOf(f, 0, Qt::CaseInsensitive);
            const QString expected = at < 0 ? t : QString(t).replace(at, f.size(), QStringLiteral("#"));
            EXPECT_EQ(ReplaceFirstText(t, f, QStringLiteral("#")), expected) << text << " / " << find;
        }
}

TEST(FilenameTemplate, HelperFunctions)
{
    EXPECT_EQ(ReplacePlaceholder(QStringLiteral("%a%"), QStringLiteral("%A%"), QStringLiteral("x%a%")),
              QStringLiteral("xxxxxx%a%"));
    EXPECT_EQ(ReplaceFirstText(QStringLiteral("aXbx"), QStringLiteral("x"), QStringLiteral("-")), QStringLiteral("a-bx"));
    QString first, last;
    SplitPersonName(QStringLiteral(",Solo"), first, last);
    EXPECT_EQ(first, QStringLiteral(",Solo"));
    EXPECT_EQ(last, QString());
    SplitPersonName(QStringLiteral(" Ludwig van Beethoven "), first, last);
    EXPECT_EQ(first, QStringLiteral("Ludwig van"));
    EXPECT_EQ(last, QStringLiteral("Beethoven"));
    bool complete = false;
    EXPECT_EQ(ReadTemplateInt(QStringLiteral(" 0x1F"), &complete), 31);
    EXPECT_TRUE(complete);
    EXPECT_EQ(ReadTemplateInt(QStringLiteral("$ff"), &complete), 255);
    EXPECT_EQ(ReadTemplateInt(QStringLiteral("12ab"), &complete), 12);
    EXPECT_FALSE(complete);
    EXPECT_EQ(ReadTemplateInt(QStringLiteral("abc"), &complete), 0);
    EXPECT_FALSE(complete);
    QString args = QStringLiteral("a, \"b,c\" , d ");
    bool found = false;
    QString lastArg;
    SplitLastCommaArg(args, found, lastArg);
    EXPECT_TRUE(found);
    EXPECT_EQ(lastArg, QStringLiteral("d"));
    SplitLastCommaArg(args, found, lastArg);
    EXPECT_EQ(lastArg, QStringLiteral("\"b,c\""));
    EXPECT_EQ(args, QStringLiteral("a"));
    EXPECT_EQ(MakeFormatFilenameParams(QStringLiteral("t"), 1, {}, {}, {}, {}, 1, 2, 3, 4, 5, {}, {}, {}, {}, {}, {}, {}, 6,
                                       7, 8, false, false, {}, {}, {}, {}, true, false)
                  .Complete,
              true);
}

TEST(FilenameTemplate, TagsAndFeaturedArtistsThroughHooks)
{
    HookReset reset;
    // Without a track the first tag placeholder goes and the second keeps its signs.
    ExpectCases({{"%Tags% %Tags%", nullptr, "%Tags%"}, {"%Title%%Feat %", [](auto& p) { p.Title = "T"; }, "T"}});

    TFilenameTemplateHooks hooks;
    hooks.Settings = [] { TFilenameSettings s; s.TagSeparatorFilename = QStringLiteral("+"); return s; };
    hooks.TagsOfTrack = [](int trackId, int group) {
        EXPECT_EQ(trackId, 5);
        return group == 1 ? QStringList{QStringLiteral("Main")} : QStringList{QStringLiteral("Rock"), QStringLiteral("Live")};
    };
    hooks.AdditionalArtistsText = [](int) { return QStringLiteral(" feat. B, C "); };
    hooks.ResolveAlbumArtist = [](const QString&, const QString&, const QString&, const QString&) {
        return QStringLiteral("Various Artists");
    };
    SetFilenameTemplateHooks(hooks);
    ExpectCases({
        {"%Tags% [%Libraries%]", [](auto& p) { p.TrackID = 5; }, "Rock+Live [Main]"},
        {"%Artist%%Feat %", [](auto& p) { p.TrackID = 5; p.Artist = "A"; }, "A feat. B, C"},
        {"%Artists% - %Feat%", [](auto& p) { p.TrackID = 5; p.Artist = "A"; }, "A feat. B, C -  feat. B, C"},
        {"%Artist%%Featuring%", [](auto& p) { p.TrackID = 5; p.Artist = "A"; }, "Afeat. B, C"},
        {"%Albumartist%", [](auto& p) { p.TrackID = 5; p.Artist = "A"; p.ResolveAlbumArtist = true; }, "Various Artists"},
    });
    // An artist named like the placeholder cannot make the engine spin.
    hooks.AdditionalArtistsText = [](int) { return QStringLiteral("%Feat%"); };
    SetFilenameTemplateHooks(hooks);
    TFormatFilenameParams p = Params(QStringLiteral("%Feat%"));
    p.TrackID = 5;
    EXPECT_FALSE(FormatFilename(p).isEmpty());
}

TEST(FilenameTemplate, ShorteningCutsTheLongestValue)
{
    HookReset reset;
    TFilenameTemplateHooks hooks;
    hooks.Settings = [] { TFilenameSettings s; s.MaxFilenameLen = 20; return s; };
    SetFilenameTemplateHooks(hooks);

    TFormatFilenameParams p = Params(QStringLiteral("%Artist% - %Album%"));
    p.Album = QStringLiteral("X");
    p.Artist = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0");  // 27 characters
    const QString name = FormatFilename(p);
    EXPECT_LE(name.size(), 20);
    EXPECT_EQ(name, QStringLiteral("ABCDEFGHIJKLMNOP - X"));

    // The reserved folder part counts; a long comment is cut first.
    p.Template = QStringLiteral("%Title% %Comment%");
    p.Title = QStringLiteral("Title");
    p.Comment = QString(40, u'c');
    p.ReservedLength = 4;
    EXPECT_EQ(FormatFilename(p), QStringLiteral("Title cccccccccc"));

    // Names of 1,000 characters: the values are cut until the name fits.
    p.Template = QStringLiteral("%Artist% - %Album% - %Title%");
    p.ReservedLength = 0;
    p.Artist = QString(1000, u'a');
    p.Album = QString(1000, u'b');
    p.Title = QString(1000, u'c');
    p.Comment.clear();
    const QString cut = FormatFilename(p);
    EXPECT_LE(cut.size(), 20);
    EXPECT_FALSE(cut.contains(u'/'));

    // The file system counts bytes: 200 CJK characters are 600 bytes of UTF-8.
    SetFilenameTemplateHooks(TFilenameTemplateHooks());
    p.Template = QStringLiteral("%Artist% - %Title%");
    p.Artist = QStringLiteral("Band");
    p.Album.clear();
    p.Title = QString(200, QChar(0x4E00));
    const QString wide = FormatFilename(p);
    EXPECT_LE(wide.toUtf8().size(), 255);
    EXPECT_GE(wide.toUtf8().size(), 230);
    EXPECT_TRUE(wide.startsWith(QStringLiteral("Band - ")));

    // Literal text that cannot be cut comes back too long instead of looping.
    p.Template = QString(300, u'L');
    EXPECT_EQ(FormatFilename(p), QString(300, u'L'));
}

TEST(FilenameTemplate, RenderCommandUsesTheDefaultMask)
{
    const auto r = mmktest::Mmkcli({QStringLiteral("render"), QString(), QStringLiteral("Artist=Quill"),
                                    QStringLiteral("Album=Blue"), QStringLiteral("Title=Intro"),
                                    QStringLiteral("TrackNumber=3"), QStringLiteral("TrackCount=12"),
                                    QStringLiteral("DiscNumber=2"), QStringLiteral("DiscCount=2")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("Quill - Blue - [2.03] - Intro"));

    const auto one = mmktest::Mmkcli({QStringLiteral("render"), QString(), QStringLiteral("Artist=Quill"),
                                      QStringLiteral("Album=Blue"), QStringLiteral("Title=Intro"),
                                      QStringLiteral("TrackNumber=3"), QStringLiteral("DiscNumber=1"),
                                      QStringLiteral("DiscCount=1")});
    EXPECT_EQ(one.out.trimmed(), QStringLiteral("Quill - Blue - [03] - Intro"));

    const auto bad = mmktest::Mmkcli({QStringLiteral("render"), QStringLiteral("%Title%"), QStringLiteral("Nonsense=1")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Nonsense"))) << bad.err.toStdString();

    const auto call = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("MakeValidFilename"),
                                       QStringLiteral("a:b"), QStringLiteral("false"), QStringLiteral("false")});
    EXPECT_EQ(call.out.trimmed(), QStringLiteral("a -b"));
}

// Values are text: what reads like a placeholder, a function or a separator
// inside a tag value lands in the name as written (only the characters a
// file name cannot hold are mapped, as for any value).
TEST(FilenameTemplate, ValuesStayLiteral)
{
    HookReset reset;
    ExpectCases({
        {"%Artist%", [](auto& p) { p.Artist = "AC%Title%DC"; p.Title = "X"; }, "AC%Title%DC"},
        {"%Artist% - %Title%", [](auto& p) { p.Artist = "%Album%"; p.Album = "Y"; p.Title = "%artist%"; }, "%Album% - %artist%"},
        {"%Title%", [](auto& p) { p.Title = "$ucase(x)"; }, "$ucase(x)"},
        {"$ucase(%Title%)", [](auto& p) { p.Title = "a $lcase(B) c"; }, "A $LCASE(B) C"},
        {"$left(%Title%,4)", [](auto& p) { p.Title = "(a)b)c"; }, "(a)b"},
        {"%Title%", [](auto& p) { p.Title = "A|B"; }, "A B"},
        {"%Title% %Artist%", [](auto& p) { p.Title = "50% off"; p.Artist = "$5 (cheap)"; }, "50% off $5 (cheap)"},
        {"$nvl(%Comment%,%Title%)", [](auto& p) { p.Title = "%Comment%"; }, "%Comment%"},
    });
    TFilenameTemplateHooks hooks;
    hooks.TagsOfTrack = [](int, int group) { return group == 1 ? QStringList{QStringLiteral("%Title%")} : QStringList{QStringLiteral("$ucase(t)")}; };
    hooks.AdditionalArtistsText = [](int) { return QStringLiteral("feat. %Album%"); };
    SetFilenameTemplateHooks(hooks);
    ExpectCases({
        {"%Tags% [%Libraries%]", [](auto& p) { p.TrackID = 5; p.Title = "X"; }, "$ucase(t) [%Title%]"},
        {"%Artist%%Feat %", [](auto& p) { p.TrackID = 5; p.Artist = "A"; p.Album = "Z"; }, "A feat. %Album%"},
    });
    EXPECT_EQ(ReleaseTemplateValues(ProtectTemplateValue(QStringLiteral("%a$(b)\"|c"))), QStringLiteral("%a$(b)\"|c"));
}

namespace {

// The rounds of the shortening as the rules define them, worked out on the
// lengths alone for a template that puts each of artist, album and title
// once into the name: at most 20 characters a round, the longest value by
// the rules' order.
struct TLengths {
    int artist, album, title;
};

TLengths DefinedCut(TLengths l, int fixed, int allowed)
{
    for (;;) {
        const int excess = l.artist + l.album + l.title + fixed - allowed;
        if (excess <= 0)
            return l;
        int m = qMin(excess, 20);
        bool cut = false;
        for (int attempt = 0; attempt < 2 && !cut; ++attempt) {
            if (l.artist >= l.album && l.artist >= l.title && ((l.artist >= 2 && m <= 5) || m < l.artist)) {
                l.artist = qMax(0, l.artist - m);
                cut = true;
            } else if (l.album > l.artist && l.album > l.title && ((l.album >= 2 && m <= 5) || m < l.album)) {
                l.album = qMax(0, l.album - m);
                cut = true;
            } else if ((l.title >= 2 && m <= 5) || m < l.title) {
                l.title = qMax(0, l.title - m);
                cut = true;
            } else {
                m = 5;
            }
        }
        if (!cut)
            return l;
    }
}

// A text of n letters that shows where it was cut.
QString Letters(int n, char first)
{
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(char(first + i % 7));
    return s;
}

int FilenameWarningsSince(long long entries)
{
    const int added = int(LogEntryCount() - entries);
    if (added <= 0)
        return 0;
    const QString log = GetRecentLogLines(added, 0);
    return int(log.count(QStringLiteral("\tWARN\tFilenameTemplate\t")));
}

} // namespace

// Values of any length end in the name the defined rounds give (20
// characters a round, the longest value first), whether the rounds are
// rendered one by one or worked out: a table of lengths against the rules
// counted on the lengths.
TEST(FilenameTemplate, LongValuesAreCutAsTheRoundsDefine)
{
    HookReset reset;
    struct Case {
        int artist, album, title, maxLen;
    } cases[] = {
        {27, 1, 1, 20},        {300, 280, 260, 255}, {5000, 40, 3, 255},    {3000, 3000, 3000, 255},
        {1, 2, 100000, 255},   {900, 20, 901, 100},  {70000, 69990, 5, 40}, {260, 250, 1, 255},
    };
    for (const Case& c : cases) {
        TFilenameTemplateHooks hooks;
        hooks.Settings = [max = c.maxLen] { TFilenameSettings s; s.MaxFilenameLen = max; return s; };
        SetFilenameTemplateHooks(hooks);
        TFormatFilenameParams p = Params(QStringLiteral("%Artist% - %Album% - %Title%"));
        p.Artist = Letters(c.artist, 'a');
        p.Album = Letters(c.album, 'h');
        p.Title = Letters(c.title, 'o');
        const TLengths l = DefinedCut({c.artist, c.album, c.title}, 6, c.maxLen);
        const QString expected = p.Artist.left(l.artist) + QStringLiteral(" - ") + p.Album.left(l.album) + QStringLiteral(" - ") +
                                 p.Title.left(l.title);
        EXPECT_EQ(FormatFilename(p), expected) << c.artist << "/" << c.album << "/" << c.title << " in " << c.maxLen;
    }
}

// A value of a megabyte is cut in a few renderings of the template (the
// tag hook is asked once per rendering), not in one per 20 characters, and
// the shortening is logged once.
TEST(FilenameTemplate, AMegabyteValueIsCutInFewRenderingsWithOneWarning)
{
    HookReset reset;
    int renderings = 0;
    TFilenameTemplateHooks hooks;
    hooks.TagsOfTrack = [&renderings](int, int) {
        ++renderings;
        return QStringList();
    };
    SetFilenameTemplateHooks(hooks);
    for (const char* which : {"title", "all three"}) {
        SCOPED_TRACE(which);
        renderings = 0;
        TFormatFilenameParams p = Params(QStringLiteral("%Artist% - %Album% - [$num(%Track%,2)] - %Title%%Tags%"));
        p.TrackID = 7;
        p.TrackNumber = 3;
        p.Artist = QStringLiteral("Band");
        p.Album = QStringLiteral("Album");
        p.Title = Letters(1 << 20, 'a');
        if (QLatin1String(which) == QLatin1String("all three")) {
            p.Artist = Letters(1 << 20, 'c');
            p.Album = Letters(1 << 20, 'e');
        }
        const long long entries = LogEntryCount();
        const QString name = FormatFilename(p);
        EXPECT_EQ(name.size(), 255);
        EXPECT_TRUE(name.contains(QStringLiteral(" - [03] - ")));
        EXPECT_LE(renderings, 80);
        EXPECT_EQ(FilenameWarningsSince(entries), 1);
    }
    // A name that fits is not logged.
    const long long entries = LogEntryCount();
    TFormatFilenameParams fits = Params(QStringLiteral("%Title%"));
    fits.Title = QStringLiteral("Short");
    EXPECT_EQ(FormatFilename(fits), QStringLiteral("Short"));
    EXPECT_EQ(FilenameWarningsSince(entries), 0);
}
