/*
 * Runs the mmkcli program with its "call" command, which takes a helper's name and its arguments
 * as text, and checks exit code, standard output and standard error. Results come back as printed
 * text, so numbers and booleans are compared as strings. A failing helper must give a non-zero
 * exit code and a single line of error text.
 */
#include "common/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(TextDriver, CallsReachTheHelpers)
{
    struct Case { QStringList args; QString out; };
    // In the map case each argument after the bucket count is one operation on the same map: Add
    // prints nothing, GetData:ABC finds abc and prints 7, Count prints 1. Padding goes in front of
    // the sign, so -5 at width 3 gives 0-5.
    const Case cases[] = {
        {{"call", "CompareTextWide", QString::fromUtf8("Müller"), QString::fromUtf8("MÜLLER")}, "0"},
        {{"call", "CompareStrWide", "", "a"}, "-1"},
        {{"call", "SameTextWide", "abc", "ABC"}, "True"},
        {{"call", "DecodeUTF8IfValid", QString::fromUtf8("MÃ¼ller")}, QString::fromUtf8("Müller")},
        {{"call", "MatchesMaskW", "Berlin Live.mp3", "Live", "true"}, "True"},
        {{"call", "MatchesAnyMask", "*.mp3;*.flac", "a.flac"}, "True"},
        {{"call", "WideStringMD5Hex", "abc"}, "CE1473CF80C6B3FDA8E3DFC006ADC315"},
        {{"call", "TFastMD5.DigestHex"}, "D41D8CD98F00B204E9800998ECF8427E"},
        {{"call", "IsUnknownArtist", "Various Artists"}, "True"},
        {{"call", "CompareVersions", "1.2.3.6", "1.2.3.5", "true"}, "0"},
        {{"call", "IntToZeroPaddedStr", "-5", "3"}, "0-5"},
        {{"call", "TWideStringHashMap", "ci", "10", "Add:abc=7", "GetData:ABC", "Count"}, "7\n1"},
    };
    for (const Case& c : cases) {
        const auto r = mmktest::Mmkcli(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), c.out) << c.args.join(' ').toStdString();
    }
}

TEST(TextDriver, FailuresExitNonZeroWithOneLine)
{
    auto r = mmktest::Mmkcli({"call", "HexToInt", "12z"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("mmkcli: Invalid hexadecimal value"));
    // The mask becomes 31 repetitions of "*a", which the matcher must refuse rather than try.
    QString mask;
    for (int i = 0; i < 31; ++i)
        mask += QStringLiteral("*a");
    r = mmktest::Mmkcli({"call", "TMaskW.Matches", mask, "x"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.err.trimmed().contains(u'\n'));
    r = mmktest::Mmkcli({"call", "TWideStringHashMap", "cs", "10", "Remove:none"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Tried to remove invalid node: none")));
}

TEST(TextDriver, FileDigestAndTextChannel)
{
    const QString path = mmktest::FreshDir(QStringLiteral("textdriver")) + QStringLiteral("/lines.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc\r\ndef\n");
    f.close();
    // The last argument limits the digest to the first 3 bytes, so the result is the well-known
    // MD5 of "abc" and the line breaks don't count.
    auto r = mmktest::Mmkcli({"call", "TFastMD5.FileDigestHex", path, "3"});
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    r = mmktest::Mmkcli({"call", "TTextChannel.ReadLn", path});
    // Compared untrimmed: CR LF and LF are both stripped by the read, and each line is printed
    // with a single LF.
    EXPECT_EQ(r.out, QStringLiteral("abc\ndef\n"));
    // A file that can't be read is no failure for this helper: it answers an empty text with exit
    // code 0.
    r = mmktest::Mmkcli({"call", "FileMD5Hex", path + QStringLiteral(".missing")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.trimmed(), QString());
}
