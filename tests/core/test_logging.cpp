// The log: line format, levels and switches, forced entries, the ring,
// exception reports and rotation of the log file.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so a missing log looks like a log without entries.
QByteArray readBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two bytes make one QChar, and a single odd byte at the end is dropped. The bytes are taken in
// the machine's own order, so this relies on a little-endian host. QString copies them, so b need
// not outlive the call.
QString decodeUtf16LE(const QByteArray& b)
{
    return QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
}

QString logText()
{
    return decodeUtf16LE(readBytes(LogFileName()));
}

// Writes the low byte first, whatever the host's order. For example, ü (U+00FC) becomes FC 00.
QByteArray utf16LE(const QString& s)
{
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// ASSERT_TRUE leaves only this helper, not the test that called it, so a failure is reported while
// the caller goes on.
void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(Logging, EntryHasTheExactLineFormat)
{
    // The message has a tab and non-ASCII letters of its own. Both must arrive unchanged, so a
    // reader may split off only the first four fields.
    WriteLog("TMerge", LOG_WARN, QString::fromUtf8("Grüße\tund mehr"));
    const QByteArray bytes = readBytes(LogFileName());
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_NE(bytes.left(2), QByteArray("\xFF\xFE", 2)) << "the log has no byte-order mark";
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
    const QString text = decodeUtf16LE(bytes);
    const QString tid = QString::number(long(::syscall(SYS_gettid)));
    // The pattern is anchored at both ends, so the log must hold exactly this entry. An earlier
    // one in the same file would fail the match.
    const QRegularExpression re(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\t") + tid
                                + QString::fromUtf8("\\tWARN\\tTMerge\\tGrüße\\tund mehr\\r\\n$"));
    EXPECT_TRUE(re.match(text).hasMatch()) << text.toStdString();
}

TEST(Logging, LevelNamesAndUnknownLevelKeepTheTabs)
{
    const struct {
        unsigned level;
        const char* name;
    } cases[] = {{0, "DEBUG"}, {1, "INFO"}, {2, "WARN"}, {3, "ERROR"}, {7, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LogLevelText(c.level), QString::fromLatin1(c.name)) << c.level;
    // Forced, so that the level filter plays no part. The empty level and the empty source still
    // keep their tabs, which gives three in a row after the thread id.
    WriteLog(nullptr, 7, QStringLiteral("odd level"), true);
    EXPECT_TRUE(logText().contains(QStringLiteral("\t\t\todd level\r\n"))) << logText().toStdString();
}

TEST(Logging, LevelFilterForcedEntriesAndTheRing)
{
    // The setting has an effect only after ReloadLogSettings(). At 2, INFO (1) is left out while
    // WARN (2) is still written.
    RegistryWriteInteger(QString(), QStringLiteral("LogLevel"), 2);
    ReloadLogSettings();
    WriteLog(nullptr, LOG_INFO, QStringLiteral("info-not-written"));
    WriteLog(nullptr, LOG_WARN, QStringLiteral("warn-written"));
    WriteLog(nullptr, LOG_INFO, QStringLiteral("forced-info-written"), true);
    const QString text = logText();
    EXPECT_FALSE(text.contains(QStringLiteral("info-not-written")));
    EXPECT_TRUE(text.contains(QStringLiteral("warn-written")));
    EXPECT_TRUE(text.contains(QStringLiteral("forced-info-written")));
    // The filter works on the file alone. Of the last three entries in the ring, the one that was
    // not written is the oldest.
    EXPECT_TRUE(GetRecentLogLines(3, 0).contains(QStringLiteral("info-not-written")));
}

TEST(Logging, LoggingOffWritesOnlyForcedEntriesButTheReportQuotesTheRing)
{
    RegistryWriteInteger(QString(), QStringLiteral("Logging"), 0);
    ReloadLogSettings();
    // Even an error stays out of the file when logging is off, but it is kept in the ring for a
    // later report.
    WriteLog(nullptr, LOG_ERROR, QStringLiteral("quiet-entry"));
    EXPECT_FALSE(logText().contains(QStringLiteral("quiet-entry")));
    const EMelomark e(QStringLiteral("disk full"));
    // The report is written although logging is off, and it brings the recent entries with it.
    LogException("TMerge", QStringLiteral("Commit"), &e);
    const QString text = logText();
    EXPECT_TRUE(text.contains(QStringLiteral("\tERROR\tTMerge\tCommit: disk full\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("R>    ")));
    EXPECT_TRUE(text.contains(QStringLiteral("quiet-entry"))) << "the ring entry appears in the report";
    // Searching with the tab and the line end counts whole entries. A second hit would mean that
    // the entry had also been written in its own right.
    EXPECT_EQ(text.count(QStringLiteral("\tquiet-entry\r\n")), 1) << "only inside the report";
}

TEST(Logging, RecentLinesCountPrefixAndRingSize)
{
    for (int i = 1; i <= 30; ++i)
        WriteLog(nullptr, LOG_DEBUG, QStringLiteral("entry %1").arg(i));
    // Asking for 100 returns the 30 there are, oldest first. The second argument is the indent: 4
    // puts "R>" and four blanks before each line, and 0 adds no mark. The exact count needs a ring
    // that was empty at the start.
    const QStringList lines = GetRecentLogLines(100, 4).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 30);
    for (const QString& l : lines)
        EXPECT_TRUE(l.startsWith(QStringLiteral("R>    "))) << l.toStdString();
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("\tentry 1")));
    EXPECT_FALSE(GetRecentLogLines(1, 0).startsWith(QStringLiteral("R>")));

    for (int i = 31; i <= 450; ++i)
        WriteLog(nullptr, LOG_DEBUG, QStringLiteral("entry %1").arg(i));
    // A count of 0 asks for the whole ring. It holds 400 entries, so of the 450 written the first
    // 50 are gone and entry 51 is the oldest.
    const QStringList all = GetRecentLogLines(0, 0).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(all.size(), 400);
    EXPECT_TRUE(all.first().endsWith(QStringLiteral("\tentry 51")));
    EXPECT_TRUE(all.last().endsWith(QStringLiteral("\tentry 450")));
}

TEST(Logging, ExceptionReportsCarryRecentLinesAtMostEveryFiveMinutes)
{
    long long now = 1'000'000'000'000LL;
    // The clock reads now by reference, so adding to the variable moves the log's time. It has to
    // be reset before the variable goes out of scope.
    SetLogReportClock([&] { return now; });
    const std::runtime_error e("boom");
    LogException(nullptr, QStringLiteral("first"), &e);
    // Two minutes after the first report, so the second comes without recent lines.
    now += 2 * 60 * 1000;
    LogException(nullptr, QStringLiteral("second"), &e);
    // Now 8 minutes after the first report and 6 after the second, so the lines are due again.
    now += 6 * 60 * 1000;
    // Without an exception object the report says that the exception is unknown, and the given
    // text follows in its own place.
    LogException(nullptr, QStringLiteral("third"), nullptr);
    SetLogReportClock(nullptr);

    const QString text = logText();
    const qsizetype first = text.indexOf(QStringLiteral("first: boom"));
    const qsizetype second = text.indexOf(QStringLiteral("second: boom"));
    const qsizetype third = text.indexOf(QStringLiteral("Unknown exception occured ("));
    // The three positions cut the log into one slice for each report, so their order must hold
    // before the slices are searched.
    ASSERT_TRUE(first >= 0 && second > first && third > second) << text.toStdString();
    EXPECT_TRUE(text.mid(third).contains(QStringLiteral("): third")));
    const QString marker = QStringLiteral("Last max. 100 messages:\r\n") + QString(42, QLatin1Char('-'));
    EXPECT_TRUE(text.mid(first, second - first).contains(marker));
    EXPECT_FALSE(text.mid(second, third - second).contains(marker));
    EXPECT_TRUE(text.mid(third).contains(marker));
    EXPECT_TRUE(text.contains(QStringLiteral("Virtual Size: ")));
}

TEST(Logging, FileOfExactlyTheLimitIsNotRotatedTheNextEntryRotatesIt)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("rotate"));
    const QString file = dir + QStringLiteral("/Logfile.txt");
    // 2,048,000 bytes of numbered lines, so the kept tail can be checked.
    QString content;
    // Each line has 13 characters, or 26 bytes. The loop stops after 78,770 lines with 1,024,010
    // characters, and the cut to 1,024,000 leaves "lin" of the last one.
    int n = 0;
    while (content.size() * 2 < 2048000)
        content += QStringLiteral("line %1\r\n").arg(++n, 6, 10, QLatin1Char('0'));
    content.truncate(2048000 / 2);
    writeFile(file, utf16LE(content));
    // Each older file holds its own number, so a wrong shift or a lost generation shows in its
    // content.
    for (int g = 2; g <= 9; ++g)
        writeFile(file + QString::number(g), utf16LE(QStringLiteral("generation %1").arg(g)));

    ASSERT_TRUE(AppendToLogFile(file, QStringLiteral("not yet")));
    // "not yet" and its line end are 9 characters, or 18 bytes, so the file now stands at
    // 2,048,018 and is over the limit.
    EXPECT_EQ(QFileInfo(file).size(), 2048000 + 2 * 9) << "a file of exactly the limit is not rotated";
    EXPECT_EQ(decodeUtf16LE(readBytes(file + QStringLiteral("2"))), QStringLiteral("generation 2"));

    const QByteArray before = readBytes(file);
    // The size is tested before the entry is added, so the file is rotated first and the new entry
    // goes only into the fresh one.
    ASSERT_TRUE(AppendToLogFile(file, QStringLiteral("after rotation")));
    EXPECT_EQ(readBytes(file + QStringLiteral("2")), before) << "generation 2 holds the complete old content";
    // Every generation moves up by one: file 3 now holds what was in 2, and file 9 what was in 8.
    // The old ninth is dropped.
    for (int g = 3; g <= 9; ++g)
        EXPECT_EQ(decodeUtf16LE(readBytes(file + QString::number(g))), QStringLiteral("generation %1").arg(g - 1));
    // No file with the "$" ending may stay behind after a rotation.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("$")));
    const QByteArray now = readBytes(file);
    // The new file starts with the last 51,200 bytes of the old one, which are 25,600 characters,
    // so the latest entries stay at hand.
    EXPECT_EQ(now, before.right(51200) + utf16LE(QStringLiteral("after rotation\r\n")));
}

TEST(Logging, PerfLogNestsByTwoBlanksPerLevel)
{
    // A step of 1 indents the lines after it, while -1 already applies to its own line. So "inner"
    // gets two extra blanks, three in all after the colon, and "back" is level with "outer".
    PerfLog(QStringLiteral("outer"), 1);
    PerfLog(QStringLiteral("inner"), 0);
    PerfLog(QStringLiteral("back"), -1);
    const QString text = decodeUtf16LE(readBytes(GetApplicationDataFolder() + QStringLiteral("PerfLogfile.txt")));
    const QRegularExpression re(QStringLiteral(
        "^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}: outer\\r\\n[^\\n]*\\d: {3}inner\\r\\n[^\\n]*\\d: back\\r\\n$"));
    EXPECT_TRUE(re.match(text).hasMatch()) << text.toStdString();
}

TEST(Logging, NoUsableDataFolderLosesTheFileButNeverFails)
{
    // A data folder below a plain file can never be created, even for root.
    const QString blocker = mmktest::FreshDir(QStringLiteral("blocked")) + QStringLiteral("/file");
    writeFile(blocker, "x");
    // The folder comes back for the tests after this one in the same program.
    struct RestoreDataHome {
        // The old value is read when restore is built, so this must stand before the qputenv
        // below. The destructor puts it back even if the test is left early.
        QByteArray saved = qgetenv("XDG_DATA_HOME");
        ~RestoreDataHome() { qputenv("XDG_DATA_HOME", saved); }
    } restore;
    qputenv("XDG_DATA_HOME", (blocker + QStringLiteral("/data")).toUtf8());
    auto r = mmktest::Mmkcli({QStringLiteral("log"), QStringLiteral("3"), QStringLiteral("still running")});
    // A log that cannot be written is reported as an error text but does not change the exit code.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write the log file"))) << r.err.toStdString();
    // An empty folder name is the sign that there is no usable place. The ring needs no file and
    // goes on working.
    EXPECT_EQ(GetApplicationDataFolder(), QString());
    WriteLog(nullptr, LOG_ERROR, QStringLiteral("in memory only"));
    EXPECT_TRUE(GetRecentLogLines(1, 0).contains(QStringLiteral("in memory only")));
}

TEST(Logging, DriverLogsThroughTheSameFile)
{
    auto r = mmktest::Mmkcli({QStringLiteral("log"), QStringLiteral("2"), QStringLiteral("from"), QStringLiteral("driver")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The words after the level are joined by a blank into one message. No source is given, hence
    // the two tabs in a row.
    EXPECT_TRUE(logText().contains(QStringLiteral("\tWARN\t\tfrom driver\r\n")));
}

TEST(Logging, ALogThatCannotBeWrittenDoesNotStallEveryEntry)
{
    // A folder in place of the log file: every write fails. Without a data
    // folder the name is empty, and removing "" would remove the working folder.
    const QString logName = LogFileName();
    ASSERT_FALSE(logName.isEmpty());
    QDir().mkpath(logName);
    QElapsedTimer t;
    t.start();
    WriteLog(nullptr, LOG_ERROR, QStringLiteral("first"));
    // Three tries have two pauses between them, 200 ms together. The bound is a little lower to
    // allow for timer rounding.
    EXPECT_GE(t.elapsed(), 190) << "three tries, 100 ms apart";
    t.restart();
    for (int i = 0; i < 5; ++i)
        WriteLog(nullptr, LOG_ERROR, QStringLiteral("next"));
    // With their tries the five would take 5 x 200 ms at least.
    EXPECT_LT(t.elapsed(), 900) << "later entries are not tried again";
    // With the folder gone the next entry must reach the file, so an earlier failure may not
    // switch the log off for good.
    QDir(logName).removeRecursively();
    WriteLog(nullptr, LOG_ERROR, QStringLiteral("written again"));
    EXPECT_TRUE(logText().contains(QStringLiteral("written again")));
}

namespace {
// Throws from a function of its own, so the reason has to travel out of a nested call to
// RunLogged.
void StepThatFails() { throw EMelomark(QStringLiteral("the disk is full")); }
} // namespace

TEST(Logging, AFailedStepIsLoggedWithItsReasonAndPlace)
{
    EXPECT_NO_THROW(RunLogged([] { StepThatFails(); }));
    // An int has no what(), so a handler for std::exception alone would let it through. It must be
    // stopped and logged in general words.
    EXPECT_NO_THROW(RunLogged([] { throw 42; }));
    const QString recent = GetRecentLogLines(10, 0);
    EXPECT_TRUE(recent.contains(QStringLiteral("failed: the disk is full"))) << recent.toStdString();
    EXPECT_TRUE(recent.contains(QStringLiteral("test_logging.cpp:"))) << "the place of the step";
    EXPECT_TRUE(recent.contains(QStringLiteral("failed: an exception that is no std::exception")));
}
