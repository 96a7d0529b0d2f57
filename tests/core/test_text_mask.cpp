#include "common/Utf8Text.h"
#include "core/MaskW.h"

#include <gtest/gtest.h>

namespace {
using mmktest::U;
}

TEST(MaskW, MatchesMaskWTable)
{
    struct Case { const char* name; const char* mask; bool contains; bool expected; };
    const Case cases[] = {
        {"Live at Berlin.mp3", "Live", false, true},
        {"Berlin Live.mp3", "Live", false, false},
        {"Live at Berlin.mp3", "Live", true, true},
        {"Berlin Live.mp3", "Live", true, true},
        {"TRACK.MP3", "*.mp3", false, true},
        {"track.mp3", "*.mp?", false, true},
        {"track.mp", "*.mp?", false, false},
        {"Exact.flac", "\"exact.FLAC\"", false, true},
        {"Exact.flac2", "\"Exact.flac\"", false, false},
        {"Exact.flac", "\"Exact.flac", false, true},      // the closing quote is optional
        {"abc", "a*?c", false, true},
        {"ac", "a*?c", false, true},                     // "*?" reads as "*"
        {"[abc]xyz", "[abc]*", false, true},
        {"axyz", "[abc]*", false, false},
        {"anything", "", false, true},
        {"", "", false, true},
        {"", "*", false, true},
        {"", "?", false, false},
        {"a", "?", false, true},
        {"ab", "?", false, false},
        {"Müller", "MÜ*", false, true},
        {"abcabcabd", "*abd", false, true},              // needs a retry of the star
        {"mississippi", "*sip*", false, true},
        {"mississippi", "m*iss*ppi", false, true},
        {"mississippi", "m*x*ppi", false, false},
        {"a*b", "a*b", false, true},
        {"x.mp3", "*.MP3*", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMaskW(U(c.name), U(c.mask), c.contains), c.expected)
            << c.name << " / " << c.mask << " / " << c.contains;
}

TEST(MaskW, StarLimit)
{
    QString thirty, thirtyOne;
    for (int i = 0; i < 30; ++i)
        thirty += QStringLiteral("*a");
    thirtyOne = thirty + QStringLiteral("*b");
    EXPECT_NO_THROW(TMaskW{thirty});
    EXPECT_TRUE(TMaskW(thirty).Matches(QString(30, u'a')));
    EXPECT_FALSE(TMaskW(thirty).Matches(QString(29, u'a')));
    try {
        TMaskW m(thirtyOne);
        FAIL() << "31 stars did not raise";
    } catch (const EMaskException& e) {
        EXPECT_TRUE(e.message().contains(thirtyOne));
        EXPECT_TRUE(e.message().contains(QStringLiteral("(62)"))) << e.message().toStdString();
    }
    EXPECT_THROW(MatchesMaskW(QStringLiteral("x"), thirtyOne), EMaskException);
    // A run of stars is one group.
    EXPECT_NO_THROW(TMaskW(QString(100, u'*')));
    // A trailing star counts as a group of the end state.
    EXPECT_THROW(TMaskW(thirty + QStringLiteral("*")), EMaskException);
}

TEST(MaskW, ManyStarsOnLongNamesStayFast)
{
    // A mask whose stars all find candidates everywhere but which cannot match:
    // retrying every star would take exponential time.
    QString mask;
    for (int i = 0; i < 29; ++i)
        mask += QStringLiteral("*a");
    mask += QStringLiteral("*b");
    const QString name(5000, u'a');
    EXPECT_FALSE(TMaskW(mask).Matches(name));
    EXPECT_TRUE(TMaskW(mask).Matches(name + QStringLiteral("b")));
}

TEST(MaskW, MatchesAnyMaskTable)
{
    struct Case { const char* masks; const char* name; bool expected; };
    const Case cases[] = {
        {"*.mp3;*.flac", "a.flac", true},
        {"*.mp3;*.flac", "a.ogg", false},
        {"", "whatever", true},
        {";*.mp3", "a.ogg", true},          // a leading ";" is an empty entry
        {"*.mp3;;*.flac", "a.ogg", true},
        {"*.mp3;", "a.ogg", false},         // a final ";" adds nothing
        {"日本*", "ab.mp3", false},          // letters outside any 8-bit code page stay themselves
        {"日本*", "日本語.mp3", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesAnyMask(U(c.masks), U(c.name)), c.expected) << c.masks << " / " << c.name;
}
