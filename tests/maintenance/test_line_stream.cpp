// The line stream of the side files: line ends, the read buffer's edge,
// odd and damaged files, and written files read back.
#include "common/TestEnv.h"
#include "maintenance/MmkFileStream.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// Builds UTF-16LE by hand, low byte first and without a byte-order mark: "a" becomes 61 00. As no
// text codec is involved, unpaired surrogates pass through unaltered.
QByteArray Utf16(const QString& s)
{
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

QString WriteFixture(const QByteArray& bytes)
{
    // The counter gives each call a file of its own, so one case never reads the bytes of another.
    static int n = 0;
    const QString f = mmktest::TestHome() + QStringLiteral("/stream%1.txt").arg(++n);
    QFile out(f);
    // EXPECT instead of ASSERT, since ASSERT cannot be used in a function that returns a value.
    // The file is closed, and so fully written, when out goes out of scope.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return f;
}

// Every ReadLine result until EndOfFile, with "|EOF" after the one that set it.
QStringList ReadAll(const QString& file)
{
    TMmkFileStream s(file, TMmkFileStream::fmOpenReadShareDenyNone);
    QStringList r;
    // The guard ends the loop if EndOfFile is never set, so a broken reader fails the comparison
    // instead of hanging.
    for (int guard = 0; !s.EndOfFile && guard < 100000; ++guard) {
        QString l = s.ReadLine();
        // The call that meets the end can still carry text: "a\nb" gives "a" and "b|EOF". After a
        // closing line break it carries none, which gives a bare "|EOF".
        if (s.EndOfFile)
            l += QStringLiteral("|EOF");
        r << l;
    }
    // After the end every call answers an empty text.
    EXPECT_EQ(s.ReadLine(), QString());
    EXPECT_TRUE(s.EndOfFile);
    return r;
}

struct Case {
    const char* name;
    QByteArray bytes;
    QStringList expected;
};

} // namespace

TEST(LineStream, ReadsTheLinesOfEachCase)
{
    const QString longLine(5000, QLatin1Char('x'));
    const QString spanning(20000, QLatin1Char('y'));
    // 4095 characters put the CR in place 4096 and the LF in place 4097, so the pair is split
    // across the edge of a 4096-character buffer. The reader must still see one line break.
    const QString first4095(4095, QLatin1Char('a'));
    const QString fullBuffer(4096, QLatin1Char('z'));
    // A run of CR and LF in whatever mix ends one line, so empty lines between texts vanish; only
    // a break at the very start yields an empty line. A NUL drops the rest of its line ("a", NUL,
    // "b" gives "a"), and a last byte without its partner is ignored.
    const Case cases[] = {
        {"empty file", QByteArray(), {"|EOF"}},
        {"CR LF", Utf16("a\r\nb\r\n"), {"a", "b", "|EOF"}},
        {"empty lines skipped", Utf16("a\r\n\r\n\r\nb"), {"a", "b|EOF"}},
        {"lone CR", Utf16("a\rb\r"), {"a", "b", "|EOF"}},
        {"lone LF", Utf16("a\nb"), {"a", "b|EOF"}},
        {"LF CR", Utf16("a\n\rb"), {"a", "b|EOF"}},
        {"CR CR LF", Utf16("a\r\r\nb"), {"a", "b|EOF"}},
        {"leading break", Utf16("\r\nab"), {"", "ab|EOF"}},
        {"across the buffer edge", Utf16(first4095 + "\r\n" + longLine + "\r\nend"), {first4095, longLine, "end|EOF"}},
        {"several buffers", Utf16(spanning), {spanning + "|EOF"}},
        {"exactly one buffer", Utf16(fullBuffer), {fullBuffer + "|EOF"}},
        {"odd final byte", Utf16("ab\r\ncd") + QByteArray("\x41", 1), {"ab", "cd|EOF"}},
        {"only an odd byte", QByteArray("\x41", 1), {"|EOF"}},
        {"byte-order mark stays", Utf16(QString(QChar(0xFEFF)) + "a"), {QString(QChar(0xFEFF)) + "a|EOF"}},
        {"NUL ends the text", Utf16(QString("a") + QChar(0) + "b\r\nc"), {"a", "c|EOF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(WriteFixture(c.bytes)), c.expected);
    }
}

TEST(LineStream, UnpairedSurrogatesComeBackAsTheyStand)
{
    // A high and a low surrogate, each without its partner. A detour through UTF-8 would replace
    // them, so equality shows that the code units are taken as they are.
    const QString bad = QString(QChar(0xD800)) + "x" + QChar(0xDC00);
    const QString good = QString::fromUtf8("\xF0\x9F\x8E\xB5 Noten");
    EXPECT_EQ(ReadAll(WriteFixture(Utf16(bad + "\r\n" + good))), QStringList({bad, good + "|EOF"}));
}

TEST(LineStream, WrittenLinesReadBack)
{
    const QString f = mmktest::TestHome() + QStringLiteral("/written.txt");
    {
        TMmkFileStream s(f, TMmkFileStream::fmCreate);
        s.WriteLine(QStringLiteral("eins\tzwei"));
        // Writes only CR LF. The bytes show it below, but reading back skips it as an empty line.
        s.WriteLine(QString());
        // WriteText adds no line end, so the 9000 letters that follow land on the same line, which
        // is longer than two 4096-character buffers.
        s.WriteText(QStringLiteral("Grüße"));
        s.WriteLine(QString(9000, QLatin1Char('q')));
        s.Commit();
    }
    QFile in(f);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // No byte-order mark, UTF-16LE, CR LF.
    EXPECT_TRUE(bytes.startsWith(Utf16("eins\tzwei\r\n\r\nGr")));
    EXPECT_TRUE(bytes.endsWith(Utf16("q\r\n")));
    EXPECT_EQ(ReadAll(f), QStringList({"eins\tzwei", "Grüße" + QString(9000, QLatin1Char('q')), "|EOF"}));
}

TEST(LineStream, AnUncommittedWriteLeavesTheOldFile)
{
    const QString f = WriteFixture(Utf16("alt\r\n"));
    {
        TMmkFileStream s(f, TMmkFileStream::fmCreate);
        // fmCreate on an existing name must not touch the old content before Commit(); the old
        // line is still there afterwards.
        s.WriteLine(QStringLiteral("neu"));
        // Destroyed without Commit(): an error on the way.
    }
    EXPECT_EQ(ReadAll(f), QStringList({"alt", "|EOF"}));
}

TEST(LineStream, OpenFailuresRaise)
{
    EXPECT_THROW(TMmkFileStream(mmktest::TestHome() + QStringLiteral("/missing.txt"), TMmkFileStream::fmOpenReadShareDenyNone),
                 EMmkFileStreamError);
    // Creating a file does not create its missing folders; it raises just as reading a missing
    // file does.
    EXPECT_THROW(TMmkFileStream(mmktest::TestHome() + QStringLiteral("/no/such/folder/f.txt"), TMmkFileStream::fmCreate),
                 EMmkFileStreamError);
}

// A file system that takes no more bytes (a file-size limit in a process of
// its own): the write raises and the older file stays whole.
namespace {
bool ShortWriteRaisesAndKeeps()
{
            const QString f = WriteFixture(Utf16("alt\r\n"));
            std::signal(SIGXFSZ, SIG_IGN);
            // The fixture's 10 bytes are already on disk, and reading is not limited, so the old
            // file can still be checked afterwards.
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            bool raised = false;
            try {
                TMmkFileStream s(f, TMmkFileStream::fmCreate);
                // Each line takes 102 characters or 204 bytes, 40800 in all; the 21st passes the
                // limit of 4096. With buffering the error may come up in WriteLine or as late as
                // Commit(), so both stand inside the try.
                for (int i = 0; i < 200; ++i)
                    s.WriteLine(QString(100, QLatin1Char('n')));
                s.Commit();
            } catch (const EMmkFileStreamError&) {
                raised = true;
            }
            const bool kept = ReadAll(f) == QStringList({"alt", "|EOF"});
            return raised && kept;
}
} // namespace

TEST(LineStream, AShortWriteRaisesAndKeepsTheOldFile)
{
    // The child is a fresh start of the test program, so the lowered limit does not reach the
    // tests that follow. Its exit code carries the result back.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool ok = ShortWriteRaisesAndKeeps();
            mmktest::CleanupTestHome();
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
