// The pure pieces of the field tools: the expression wrapper, tag
// modification and its presets, masks of tags from file names, the trailing
// track number, tag switching and the additional-artist separators.
#include "common/Utf8Text.h"
#include "editing/ArtistListEditor.h"
#include "editing/PcreRegex.h"
#include "editing/SwitchTags.h"
#include "editing/TagModify.h"
#include "editing/TagsFromFilename.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using mmktest::U;

TEST(FieldRegex, CompileErrorsMatchesAndTemplates)
{
    TPcreRegex bad(QStringLiteral("(unclosed"));
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(bad.Error().isEmpty());
    EXPECT_FALSE(bad.Match(QStringLiteral("unclosed")));

    struct Case {
        const char* pattern;
        const char* subject;
        const char* templ;
        const char* result;
    } cases[] = {
        {"a", "banana", "b", "bbnana"},                       // first match only
        {"^(\\d+)\\s*-\\s*(.*)$", "03 - Intro", "$2 ($1)", "Intro (03)"},
        {"(x)?y", "zy", "[$1]", "z[]"},                      // a group that took no part is empty
        {"\\bstra\\w+", "Hauptstraße straße", "X", "Hauptstraße X"},
        {"\\p{Lu}+", "abcÄÖÜdef", "-", "abc-def"}, // Unicode properties
        {"q", "banana", "b", "banana"},                      // no match: unchanged
        {"n", "banana", "$$", "ba$ana"},
        {"(n)", "banana", "${1}${1}", "bannana"},
    };
    for (const Case& c : cases) {
        TPcreRegex re(U(c.pattern));
        ASSERT_TRUE(re.IsValid()) << c.pattern;
        EXPECT_EQ(re.ReplaceFirst(U(c.subject), U(c.templ)), U(c.result)) << c.pattern;
    }
    // An empty match does not count.
    TPcreRegex empty(QStringLiteral("x*"));
    EXPECT_FALSE(empty.Match(QStringLiteral("abc")));
    EXPECT_TRUE(empty.Match(QStringLiteral("axc")));
    // A template naming a missing group is reported.
    TPcreRegex one(QStringLiteral("(a)"));
    bool ok = true;
    one.ReplaceFirst(QStringLiteral("a"), QStringLiteral("$5"), &ok);
    EXPECT_FALSE(ok);
}

TEST(FieldRegex, CatastrophicBacktrackingEndsWithAClearError)
{
    TPcreRegex re(QStringLiteral("^(a+)+$"));
    ASSERT_TRUE(re.IsValid());
    const QString value = QString(10000, QLatin1Char('a')) + QLatin1Char('b');
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(re.Match(value));
    EXPECT_FALSE(re.Error().isEmpty());
    EXPECT_LT(t.elapsed(), 20000);
    // The next value works again.
    EXPECT_TRUE(re.Match(QStringLiteral("aaa")));
    EXPECT_TRUE(re.Error().isEmpty());
}

TModifyValues Values(std::initializer_list<std::pair<int, const char*>> set)
{
    TModifyValues v;
    v[3] = QStringLiteral("0");
    v[9] = QStringLiteral("0");
    for (const auto& p : set)
        v[size_t(p.first)] = U(p.second);
    return v;
}

TEST(TagModification, EveryPresetOverExampleValues)
{
    struct Case {
        int preset;
        int source, target;
        const char* in;
        const char* newSource;
        const char* newTarget;
    } cases[] = {
        {1, 2, 3, "03 - Intro", "Intro", "3"},
        {1, 2, 3, "Intro", "Intro", "0"},                  // no match: unchanged
        {2, 2, 3, "[07] Outro", "Outro", "7"},
        {2, 2, 3, "(12)_Song", "Song", "12"},
        {3, 2, 3, "Song - 05", "Song", "5"},
        {4, 2, 3, "Song (05)", "Song", "5"},
        {5, 2, 12, "Song (Live) Edit", "Song (Live) Edit", "Live"}, // rewrite off
        {11, 2, 12, "A (x) B (y) C", "A (x) B (y) C", "y"},
        {6, 0, 12, "John Smith Band", "Smith Band", "John"},
        {7, 0, 12, "Artist-Title-X", "Title-X", "Artist"},
        {10, 2, 12, "Song Title Remix", "Song Title", "Remix"},
        {8, 5, 12, "John Smith", "Smith, John", ""},
        {8, 5, 12, "Smith, John", "Smith, John", ""},      // holds a comma already
        {9, 5, 12, "Smith, John", "John Smith", ""},
        {9, 5, 12, "a, b, c", "a, b, c", ""},
    };
    for (const Case& c : cases) {
        TTagModifyOptions o;
        o.SourceField = c.source;
        o.TargetField = c.target;
        ASSERT_TRUE(ApplyModifyPreset(c.preset, o));
        const TModifyValues old = Values({{c.source, c.in}});
        const TModifyValues nv = ApplyModification(o, old);
        EXPECT_EQ(nv[size_t(c.source)], U(c.newSource)) << "preset " << c.preset << " " << c.in;
        if (c.target != c.source) {
            EXPECT_EQ(nv[size_t(c.target)], U(c.newTarget)) << "preset " << c.preset << " " << c.in;
        }
    }
    EXPECT_FALSE(ApplyModifyPreset(99, *std::make_unique<TTagModifyOptions>()));
}

TEST(TagModification, FourteenSourcesOntoEveryTarget)
{
    for (int src = 0; src < kModifyFieldCount; ++src)
        for (int dst = 0; dst < kModifyFieldCount; ++dst) {
            if (!ModifyFields()[size_t(dst)].Target)
                continue;
            TTagModifyOptions o;
            o.SourceField = src;
            o.TargetField = dst;
            ApplyModifyPreset(6, o); // text up to the first blank
            TModifyValues old;
            for (int i = 0; i < kModifyFieldCount; ++i)
                old[size_t(i)] = QStringLiteral("42 f%1").arg(i);
            old[10] = QStringLiteral("/music/42 f10.mp3");
            old[11] = QStringLiteral("42 f10.mp3");
            const TModifyValues nv = ApplyModification(o, old);
            const bool numeric = dst == 3 || dst == 9;
            const QString part = (src == 10) ? QStringLiteral("/music/42") : QStringLiteral("42");
            if (numeric && src == 10)
                EXPECT_EQ(nv[size_t(dst)], old[size_t(dst)]) << src << "->" << dst; // not a whole number
            else
                EXPECT_EQ(nv[size_t(dst)], part) << src << "->" << dst;
            if (src != dst) {
                // File-name fields are never rewritten.
                // Track number and year keep their old value when the rewrite
                // leaves no whole number.
                const QString rewritten = (src == 10 || src == 11 || src == 3 || src == 9) ? old[size_t(src)] : QStringLiteral("f%1").arg(src);
                EXPECT_EQ(nv[size_t(src)], rewritten) << src << "->" << dst;
            }
        }
}

TEST(TagModification, AppendInsertAndTargetExpression)
{
    struct Case {
        int option;
        const char* separator;
        const char* target;
        const char* result;
    } cases[] = {
        {1, ", ", "Rock", "Rock, Pop"}, {1, ", ", "", "Pop"}, {1, "", "Rock", "RockPop"},
        {2, " / ", "Rock", "Pop / Rock"}, {2, " ", "", "Pop"},  {0, " ", "Rock", "Pop"},
        {4, " ", "Rock", "Rock"},
    };
    for (const Case& c : cases) {
        TTagModifyOptions o;
        o.SourceField = 12;
        o.TargetField = 8;
        o.RegexSource = QStringLiteral("^genre=(\\w+)$");
        o.UsePart = true;
        o.RegexPart = QStringLiteral("$1");
        o.ModifySource = false;
        o.TargetOption = c.option;
        o.Separator = U(c.separator);
        const TModifyValues nv = ApplyModification(o, Values({{12, "genre=Pop"}, {8, c.target}}));
        EXPECT_EQ(nv[8], U(c.result)) << c.option << " " << c.target;
    }
    TTagModifyOptions o;
    o.SourceField = 2;
    o.TargetField = 12;
    o.RegexSource = QStringLiteral("\\d+");
    o.UsePart = false;
    o.ModifySource = false;
    o.TargetOption = 3;
    o.RegexTarget = QStringLiteral("XX");
    EXPECT_EQ(ApplyModification(o, Values({{2, "Track 17"}, {12, "Take XX of 20"}}))[12], QStringLiteral("Take 17 of 20"));
    // A target expression that does not compile fails the validation.
    o.RegexTarget = QStringLiteral("[");
    TTagModifier m(o);
    EXPECT_FALSE(m.Validate());
    EXPECT_EQ(m.ErrorBox(), 3);
    // A track number that is not a whole number keeps the old one.
    TTagModifyOptions letters;
    letters.RegexSource = QStringLiteral("^([A-Za-z]+) (.*)$");
    EXPECT_EQ(ApplyModification(letters, Values({{2, "abc Song"}, {3, "5"}}))[3], QStringLiteral("5"));
}

TEST(TagsFromFileNames, MasksAsATable)
{
    struct Case {
        const char* mask;
        const char* path;
        bool match;
        std::vector<std::pair<int, const char*>> fields; // field, value
    } cases[] = {
        {"%artist% - %title%", "/music/Some Folder/Band - Song.mp3", true, {{0, "Band"}, {2, "Song"}}},
        {"%Interpret% - %Titel%", "Band - Song.flac", true, {{0, "Band"}, {2, "Song"}}},
        {"%ARTIST% - %title%", "/a/Band - Song.mp3", true, {{0, "Band"}, {2, "Song"}}},
        {"%artist% - %album% - [%track%] - %title%", "/m/A - B - [03] - C.mp3", true, {{0, "A"}, {1, "B"}, {5, "03"}, {2, "C"}}},
        {"(%track%) %title%", "/m/(07) Intro.ogg", true, {{5, "07"}, {2, "Intro"}}},
        {"%track%.%title%", "/m/07.Intro.mp3", true, {{5, "07"}, {2, "Intro"}}},
        {"%track%-%title%", "/m/07-Intro-Part.mp3", true, {{5, "07-Intro"}, {2, "Part"}}},
        {"%title% ??", "/m/Why ?.mp3", true, {{2, "Why"}}},
        {"%title% **", "/m/Star *.mp3", true, {{2, "Star"}}},
        {"%title% *", "/m/Star anything.mp3", true, {{2, "Star"}}},
        {"%foo% %title%", "/m/%foo% Song.mp3", true, {{2, "Song"}}},
        {"%artist% - %title%", "/m/Band - X/NoDash.mp3", false, {}},  // no reach across "/"
        {"%artist% - %title%", "/m/NoExtension - x", false, {}},
        {"[%track%] %title%", "/m/07 Intro.mp3", false, {}},
        {"%title%%title%", "/m/Song.mp3", true, {}},
        {"%", "/m/%.mp3", true, {}},
        {"[", "/m/[.mp3", true, {}},
    };
    for (const Case& c : cases) {
        std::array<int, kFromNameGroups> map;
        const QString re = MaskToRegex(U(c.mask), map);
        TPcreRegex rx(re);
        ASSERT_TRUE(rx.IsValid()) << c.mask << " -> " << re.toStdString() << ": " << rx.Error().toStdString();
        EXPECT_EQ(rx.Match(U(c.path)), c.match) << c.mask << " on " << c.path << " via " << re.toStdString();
        if (!c.match)
            continue;
        for (const auto& f : c.fields) {
            int group = -1;
            for (int g = 0; g < kFromNameGroups; ++g)
                if (map[size_t(g)] == f.first)
                    group = g;
            ASSERT_GE(group, 0) << c.mask << " field " << f.first;
            EXPECT_EQ(rx.Captured(group + 1), U(f.second)) << c.mask << " field " << f.first;
        }
    }
    // A placeholder named twice: the later group keeps the field.
    std::array<int, kFromNameGroups> map;
    MaskToRegex(QStringLiteral("%title%%title%"), map);
    EXPECT_EQ(map[0], -1);
    EXPECT_EQ(map[1], 2);
    // Assigning a field to a group clears it elsewhere.
    TTagsFromFilenameStep s;
    s.SetMask(QStringLiteral("%artist% - %title%"));
    s.Assign(1, 0);
    EXPECT_EQ(s.Mapping[0], -1);
    EXPECT_EQ(s.Mapping[1], 0);
}

TEST(TagsFromFileNames, ParseLastNumber)
{
    const struct {
        const char* in;
        int out;
    } cases[] = {{"1-03", 3}, {"07", 7}, {"12", 12}, {"CD 2", 0}, {"", 0}, {"abc", 0}, {" 5 ", 5}, {"3/12", 12}, {"03 - Intro", 3},
                 {"2.5", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseLastNumber(U(c.in)), c.out) << c.in;
}

TEST(TagSwitching, EachFieldOntoEachOther)
{
    TSwitchValues v;
    for (int i = 0; i < kSwitchFieldCount; ++i)
        v[size_t(i)] = QStringLiteral("v%1").arg(i);
    EXPECT_TRUE(IsIdentityMapping(IdentitySwitchMapping()));
    EXPECT_EQ(ApplySwitch(IdentitySwitchMapping(), v), v);
    for (int a = 0; a < kSwitchFieldCount; ++a)
        for (int b = 0; b < kSwitchFieldCount; ++b) {
            TSwitchMapping m = IdentitySwitchMapping();
            m[size_t(a)] = b;
            m[size_t(b)] = a;
            const TSwitchValues r = ApplySwitch(m, v);
            EXPECT_EQ(r[size_t(a)], v[size_t(b)]);
            EXPECT_EQ(r[size_t(b)], v[size_t(a)]);
            EXPECT_EQ(IsIdentityMapping(m), a == b);
        }
    EXPECT_EQ(SwitchFieldItem(0), QStringLiteral("<Interpret>"));
}

TEST(AdditionalArtists, SeparatorsBecomeAttributes)
{
    EXPECT_EQ(TArtistListEditor::AttributeOf(QStringLiteral(",")), QString());
    EXPECT_EQ(TArtistListEditor::AttributeOf(QString()), QString());
    EXPECT_EQ(TArtistListEditor::AttributeOf(QStringLiteral(" feat. ")), QStringLiteral(" feat."));
    EXPECT_EQ(TArtistListEditor::SeparatorEntries().size(), 8);
}

} // namespace
