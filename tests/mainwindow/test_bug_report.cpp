// Problem reports: the archive's members, the database copy without secrets,
// the log excerpt's limits and cuts, the size question, the missing
// database, the upload only after Yes, and a data folder that cannot be
// written.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/ZipArchive.h"
#include "core/test_web_server.h"
#include "database/DatabaseFile.h"
#include "mainwindow/BugReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace bugreport;

namespace {

// Exercises the problem report in two ways: through the command line tool, whose "name=value" and
// "member|" output is parsed here, and through TBugReportTool directly, with scripted questions
// and a mailer callback. The fixture clears old files and plants known secrets in the database,
// the settings and the log; the tests then look for them in the archive, the mail and the upload.
// PATH, the MMK_ variables and the question service are process-wide, so a test that changes them
// has to put them back. The lookup below returns the text after the first "name=", or a null
// string.
QString Out(const mmktest::RunResult& r, const QString& name)
{
    for (const QString& line : r.out.split(QLatin1Char('\n')))
        if (line.startsWith(name + QLatin1Char('=')))
            return line.mid(name.size() + 1);
    return QString();
}

// Collects the member names in the order printed, which the tests compare as well; 7 is the length
// of "member|".
QStringList Members(const mmktest::RunResult& r)
{
    QStringList m;
    for (const QString& line : r.out.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("member|")))
            m << line.mid(7);
    return m;
}

QStringList ZipEntries(const QString& archive)
{
    TMiniZip z;
    z.SetUnzipFileName(archive);
    return z.EntryNames();
}

// A member that cannot be extracted and an empty one both give an empty array, so a check that
// something is absent from the result needs another check that the member exists.
QByteArray ZipEntry(const QString& archive, const QString& name)
{
    TMiniZip z;
    z.SetUnzipFileName(archive);
    return z.ExtractToMemory(name) ? z.MemoryStream() : QByteArray();
}

// The size is in bytes and fromUtf16 counts 16-bit units, hence the half. Without a byte order
// mark the host's byte order is assumed.
QString Utf16(const QByteArray& b)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
}

// Gives the first column of the first row. A failed open, a bad statement, no row and a NULL all
// end as an empty string, so callers compare with a value that is not empty. Opening read-only
// keeps a wrong path from creating a new database.
QString Sql(const QString& db, const QString& statement)
{
    sqlite3* h = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, statement.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // Finalizing a null statement does nothing, so this also holds when prepare failed.
        sqlite3_finalize(st);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(h);
    return result;
}

// A fake xdg-email that writes its arguments, NUL-separated, to a file.
struct FakeMailer {
    FakeMailer()
    {
        bin = mmktest::FreshDir(QStringLiteral("fake-mailer"));
        record = bin + QStringLiteral("/mail.args");
        QFile f(bin + QStringLiteral("/xdg-email"));
        f.open(QIODevice::WriteOnly);
        // The script writes to a ".tmp" file and renames it at the end, so a reader waiting for
        // the record never sees half of it. NUL as separator lets arguments contain line breaks,
        // as the mail body does.
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + record.toUtf8() + ".tmp'\nmv '" +
                record.toUtf8() + ".tmp' '" + record.toUtf8() + "'\n");
        f.close();
        // Without the execute bit the search along PATH would pass over this script.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        oldPath = qgetenv("PATH");
        // Put in front, the folder wins over an installed xdg-email, and child processes inherit
        // the setting.
        qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    }
    ~FakeMailer() { qputenv("PATH", oldPath); }
    // Waits for the detached mailer's record.
    QStringList Args() const
    {
        // The mailer may still be running when the command has returned. The wait ends after 3000
        // times 20 ms, about a minute; if there is no record by then, the open below fails and the
        // list is empty.
        for (int i = 0; i < 3000 && !QFileInfo::exists(record); ++i)
            QThread::msleep(20);
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        // The script ends every argument with NUL, the last one too: "a", NUL, "b", NUL splits
        // into "a", "b" and an empty piece. Just that one piece is dropped, so a real empty last
        // argument survives.
        if (!args.isEmpty() && args.last().isEmpty())
            args.removeLast();
        return args;
    }
    QString bin, record;
    QByteArray oldPath;
};

// Gives each test a data folder with a fresh database, one log line and a consistency file. The
// member lists expected by the tests follow from exactly these files.
class BugReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(GetApplicationDataFolder());
        data = GetApplicationDataFolder();
        // Side files left by an earlier test, such as stacktrace.txt, would turn up as extra
        // members of the next archive.
        for (const QString& n : QDir(data).entryList({QStringLiteral("BugReport-*.zip"), QStringLiteral("Logfile.txt*"),
                                                     QStringLiteral("stacktrace.txt"), QStringLiteral("consistency.txt")}))
            QFile::remove(data + n);
        // Starting without the old database keeps the rows inserted below from piling up from test
        // to test.
        QFile::remove(GetDatabaseFileName());
        // A library with an ordinary and a secret registry row.
        Cli({QStringLiteral("sql"), QStringLiteral("insert into registry (regkey, regname, ValueStr) values "
                                                   "('Settings', 'DiscogsConsumerSecret', 'topsecret-4711'), "
                                                   "('Settings', 'ProxyPassword', 'pw-0815'), "
                                                   "('Storage', 'PlainValue', 'kept')")});
        // The same secret also goes into the settings, and the log line below names it; the mail
        // is later expected to show *** in its place.
        Cli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"),
             QStringLiteral("DiscogsConsumerSecret"), QStringLiteral("topsecret-4711")});
        AppendToLogFile(data + QStringLiteral("Logfile.txt"), QStringLiteral("an old line naming topsecret-4711"));
        QFile c(data + QStringLiteral("consistency.txt"));
        c.open(QIODevice::WriteOnly);
        c.write("consistent");
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed
    // command is therefore reported, but the test goes on with its output.
    mmktest::RunResult Cli(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
        return r;
    }
    QString data;
};

} // namespace

TEST_F(BugReport, TheArchiveHoldsTheCleanDatabaseCopyTheLogAndTheSideFiles)
{
    FakeMailer mailer;
    const auto r = Cli({QStringLiteral("bugreport"), QStringLiteral("--with-db"), QStringLiteral("--keep")});
    const QString archive = Out(r, QStringLiteral("archive"));
    EXPECT_TRUE(QFileInfo(archive).fileName().contains(QRegularExpression(QStringLiteral("^BugReport-\\d{14}\\.zip$"))))
        << archive.toStdString();
    // absolutePath has no slash at the end, while the data folder's name does.
    EXPECT_EQ(QFileInfo(archive).absolutePath() + QLatin1Char('/'), data);
    const QStringList expected{QStringLiteral("Melomark.db3"), QStringLiteral("Logfile.txt"), QStringLiteral("consistency.txt")};
    EXPECT_EQ(Members(r), expected);
    EXPECT_EQ(ZipEntries(archive), expected);

    // The copy: ordinary rows kept, secret rows gone (also from free pages).
    QTemporaryDir tmp;
    const QByteArray copy = ZipEntry(archive, QStringLiteral("Melomark.db3"));
    // Searches the raw bytes rather than querying, because SQLite can leave the text of deleted
    // rows in the file where no select finds it.
    EXPECT_FALSE(copy.contains("topsecret-4711"));
    EXPECT_FALSE(copy.contains("pw-0815"));
    // The copy is written to disk because the query helper opens a database by its path.
    QFile f(tmp.path() + QStringLiteral("/copy.db3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(copy);
    f.close();
    EXPECT_EQ(Sql(f.fileName(), QStringLiteral("select ValueStr from registry where regname = 'PlainValue'")), QStringLiteral("kept"));
    // LIKE ignores the case of ASCII letters in SQLite, so differently written names would be
    // counted too.
    EXPECT_EQ(Sql(f.fileName(), QStringLiteral("select count(*) from registry where regname like '%Secret%' or regname like '%Password%'")),
              QStringLiteral("0"));

    // The log carries the report block once; the mail's excerpt none, and no secret.
    const QString log = Utf16(ZipEntry(archive, QStringLiteral("Logfile.txt")));
    EXPECT_EQ(log.count(QStringLiteral("@@Attached Zurerorov-Info:")), 1);
    const QStringList args = mailer.Args();
    ASSERT_GE(args.size(), 6);
    // The value follows its option. If the option is missing, indexOf gives -1 and the first
    // argument is compared, which fails the check.
    EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--subject")) + 1), QStringLiteral("Bugreport Melomark"));
    const QString body = args.value(args.indexOf(QStringLiteral("--body")) + 1);
    EXPECT_TRUE(body.contains(QStringLiteral("VersionNumber:  ")));
    EXPECT_TRUE(body.contains(QStringLiteral("\r\nLogfile\r\n")));
    EXPECT_TRUE(body.contains(QStringLiteral("an old line naming ***")));
    EXPECT_FALSE(body.contains(QStringLiteral("topsecret-4711")));
    EXPECT_FALSE(body.contains(QStringLiteral("@@Attached")));
    EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--attach")) + 1), archive);
    EXPECT_EQ(Out(r, QStringLiteral("attached")), QStringLiteral("1"));
    // The command ran with --keep, so the test removes the archive itself.
    QFile::remove(archive);
}

TEST_F(BugReport, AChangeRequestCarriesNeitherStackTraceNorLogAndItsArchiveGoes)
{
    FakeMailer mailer;
    // The stack trace is planted so that its absence from the mail means something; it still goes
    // into the archive, as the member list shows.
    QFile s(data + QStringLiteral("stacktrace.txt"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("Unhandled exception: boom\n");
    s.close();
    const auto r = Cli({QStringLiteral("bugreport"), QStringLiteral("--change-request")});
    EXPECT_EQ(Members(r), (QStringList{QStringLiteral("Logfile.txt"), QStringLiteral("consistency.txt"), QStringLiteral("stacktrace.txt")}));
    const QStringList args = mailer.Args();
    EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--subject")) + 1), QStringLiteral("CR Melomark"));
    const QString body = args.value(args.indexOf(QStringLiteral("--body")) + 1);
    EXPECT_TRUE(body.startsWith(QStringLiteral("Place CR description here\r\n")));
    EXPECT_FALSE(body.contains(QStringLiteral("Stacktrace")));
    EXPECT_FALSE(body.contains(QStringLiteral("Logfile\r\n")));
    EXPECT_FALSE(args.contains(QStringLiteral("--attach")));
    // Not attached: the archive is not kept.
    EXPECT_FALSE(QFileInfo::exists(Out(r, QStringLiteral("archive"))));
}

TEST(BugReportExcerpt, LimitsCutsAndTheReportBlock)
{
    QString log;
    for (int i = 0; log.size() < 50000; ++i)
        log += QStringLiteral("line %1 of the log with some words\r\n").arg(i);
    const QString withDb = LogExcerpt(log, true);
    const QString without = LogExcerpt(log, false);
    // The limits are 6000 characters with the database and 30000 without, plus one. The lower
    // bounds leave up to about 100 characters for moving the start to the beginning of a line.
    EXPECT_LE(withDb.size(), 6001);
    EXPECT_GT(withDb.size(), 5900);
    EXPECT_LE(without.size(), 30001);
    EXPECT_GT(without.size(), 29900);
    // Both begin at a line start.
    EXPECT_TRUE(withDb.startsWith(QStringLiteral("line ")));
    EXPECT_TRUE(without.startsWith(QStringLiteral("line ")));
    // The excerpt is the unchanged tail of the log, not a selection from it.
    EXPECT_TRUE(log.endsWith(without));

    // The report block written last is cut off…
    const QString block = QStringLiteral("\r\n@@Attached Zurerorov-Info:\r\nVersionNumber:  1\r\n") + QString(64, QLatin1Char('='));
    const QString cut = LogExcerpt(log + block, true);
    EXPECT_FALSE(cut.contains(QStringLiteral("@@Attached")));
    EXPECT_TRUE(log.endsWith(cut));
    // …unless it starts within the excerpt's first 100 characters.
    const QString shortLog = QStringLiteral("x\r\nshort") + block;
    EXPECT_TRUE(LogExcerpt(shortLog, true).contains(QStringLiteral("@@Attached")));
    EXPECT_EQ(LogExcerpt(QString(), false), QString());
}

TEST(BugReportSize, AnArchiveAbove7125MegabytesIsAskedAbout)
{
    const qint64 mb = 1024 * 1024;
    // 7.125 MB are exactly 7471104 bytes, which a double holds without rounding. That size passes
    // without a question and 7471105 bytes do not.
    EXPECT_FALSE(NeedsSizeQuestion(qint64(7.125 * mb)));
    EXPECT_TRUE(NeedsSizeQuestion(qint64(7.125 * mb) + 1));
    EXPECT_TRUE(NeedsSizeQuestion(qint64(7.2 * mb)));
    EXPECT_FALSE(NeedsSizeQuestion(1));
}

TEST(BugReportSecrets, SecretRegistryNames)
{
    for (const char* n : {"DiscogsConsumerSecret", "ProxyPassword", "Session", "APIKey", "AcoustIDClientKey", "AmazonKey",
                          "LoginToken", "ftpPasswd"})
        EXPECT_TRUE(IsSecretRegistryName(QString::fromLatin1(n))) << n;
    // "LastHotkey" is the telling case: it ends in "key" like "AmazonKey" but with a small k, and
    // must not count as a secret.
    for (const char* n : {"AlbumFolderID", "Language", "LastHotkey", "ColumnOrder", "UpdateURL"})
        EXPECT_FALSE(IsSecretRegistryName(QString::fromLatin1(n))) << n;
}

TEST_F(BugReport, AMissingDatabaseIsSaidAndTheReportGoesOnWithout)
{
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    const QString db = GetDatabaseFileName();
    // The fixture has just created the database, so it is removed here to get the case under test.
    QFile::remove(db);
    TBugReportTool t;
    QStringList mail;
    // Stands in for the mail program: it keeps the arguments, and returning true counts as the
    // mail having been opened.
    t.SetMailer([&mail](const QStringList& argv) {
        mail = argv;
        return true;
    });
    const TBugReportResult r = t.SendReport(true, false, true);
    // Taken back before the checks, since a failing ASSERT leaves the test at once and the
    // scripted service would stay in place for the next one.
    SetQuestionService(nullptr);
    ASSERT_FALSE(questions->Asked().isEmpty());
    EXPECT_EQ(questions->Asked().first().Text, QStringLiteral("Die angegebene Datei \"%1\" existiert nicht.").arg(db));
    // Sections count from 0, so this is the twentieth line. The report has 20 lines in all, which
    // makes the database line the last.
    EXPECT_TRUE(r.Report.section(QStringLiteral("\r\n"), 19, 19).startsWith(QStringLiteral("Database*(ERR): ") + db))
        << r.Report.toStdString();
    EXPECT_EQ(r.Report.split(QStringLiteral("\r\n")).size(), 20);
    EXPECT_FALSE(r.Members.contains(QFileInfo(db).fileName()));
    EXPECT_TRUE(r.MailOpened);
    EXPECT_FALSE(mail.contains(QStringLiteral("--attach")));
}

TEST_F(BugReport, WithoutAMailProgramTheArchiveIsKeptAndNamed)
{
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    TBugReportTool t;
    // Returning false plays a system where no mail program could be started.
    t.SetMailer([](const QStringList&) { return false; });
    const TBugReportResult r = t.SendReport(false, false, true);
    SetQuestionService(nullptr);
    EXPECT_TRUE(r.ArchiveKept);
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(questions->Asked().first().Text.contains(r.ArchivePath));
    EXPECT_TRUE(QFileInfo::exists(r.ArchivePath));
    QFile::remove(r.ArchivePath);
}

TEST(BugReportFolder, AReadOnlyDataFolderPutsTheArchiveInTheTemporaryFolder)
{
    // Root may write in spite of the permission bits, so the folder would not be read-only for it.
    // The test is run again as an ordinary user, and this run then ends.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    const QString folder = mmktest::FreshDir(QStringLiteral("read-only-data"));
    AppendToLogFile(folder + QStringLiteral("/Logfile.txt"), QStringLiteral("a line"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    TBugReportTool t;
    // Points the tool at the locked folder instead of the application's own data folder, which
    // stays writable.
    t.DataFolder = folder;
    t.KeepArchive = true;
    t.SetMailer([](const QStringList&) { return true; });
    const TBugReportResult r = t.SendReport(false, false, false);
    SetQuestionService(nullptr);
    // The write permission comes back before the checks, so that the folder can be emptied again
    // whatever they say.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    EXPECT_TRUE(r.ArchivePath.startsWith(QDir::tempPath())) << r.ArchivePath.toStdString();
    // The folder holds nothing but the log, so this is the only member.
    EXPECT_EQ(r.Members, QStringList{QStringLiteral("Logfile.txt")});
    EXPECT_TRUE(QFileInfo::exists(r.ArchivePath));
    QFile::remove(r.ArchivePath);
}

TEST_F(BugReport, TheUploadSendsOnePostOnlyAfterYes)
{
    // Answers every request with 200 and keeps a record of it, so the test can count what was
    // really sent.
    webtest::TestHttpServer server([](const webtest::HttpRequest&, int fd) {
        webtest::SendAll(fd, webtest::Response(200, "thanks", {}, "OK"));
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/reports").arg(server.port());
    Cli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"), QStringLiteral("BugReportURL"), url});
    const QString questions = mmktest::FreshDir(QStringLiteral("upload-questions")) + QStringLiteral("/q.txt");
    // Handed to the child processes through the environment: the questions go to this file, and
    // MMK_ANSWERS holds the reply.
    qputenv("MMK_QUESTIONS", questions.toUtf8());

    qputenv("MMK_ANSWERS", "No");
    const auto no = Cli({QStringLiteral("bugreport"), QStringLiteral("--upload")});
    // After No there must not be a single request, not even one without the archive.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(Out(no, QStringLiteral("sent")), QStringLiteral("0"));
    EXPECT_EQ(Out(no, QStringLiteral("kept")), QStringLiteral("1"));
    const QString kept = Out(no, QStringLiteral("archive"));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QStringLiteral("BugReport-")));
    QFile q(questions);
    ASSERT_TRUE(q.open(QIODevice::ReadOnly));
    const QString asked = QString::fromUtf8(q.readAll());
    EXPECT_TRUE(asked.contains(url));
    // The question names the members before anything leaves the machine. The database is among
    // them although --with-db was not given.
    EXPECT_TRUE(asked.contains(QStringLiteral("Melomark.db3, Logfile.txt, consistency.txt")));
    EXPECT_TRUE(asked.contains(QStringLiteral(" KB")));

    qputenv("MMK_ANSWERS", "Yes");
    const auto yes = Cli({QStringLiteral("bugreport"), QStringLiteral("--upload")});
    // Cleared so that commands of later tests do not pick up the Yes.
    qunsetenv("MMK_ANSWERS");
    qunsetenv("MMK_QUESTIONS");
    // The server has seen both runs, so one request in total means that the first sent nothing and
    // the second sent no repeat.
    ASSERT_EQ(server.requests().size(), 1);
    const webtest::HttpRequest post = server.requests().first();
    EXPECT_EQ(post.method, QByteArray("POST"));
    EXPECT_EQ(post.header("Content-Type"), QByteArray("application/zip"));
    // A zip archive begins with the letters PK.
    EXPECT_TRUE(post.body.startsWith("PK"));
    EXPECT_FALSE(post.body.contains("topsecret-4711"));
    EXPECT_EQ(Out(yes, QStringLiteral("sent")), QStringLiteral("1"));
    EXPECT_FALSE(QFileInfo::exists(Out(yes, QStringLiteral("archive"))));
    // The first run's archive was kept because it was not sent; the second run's was removed after
    // the upload.
    QFile::remove(kept);

    // Without an address nothing is packed or sent, and the reason is named.
    Cli({QStringLiteral("call"), QStringLiteral("RegistryWriteString"), QStringLiteral("Settings"), QStringLiteral("BugReportURL"), QString()});
    // Calls the tool directly, because Cli would report the expected non-zero exit code as a
    // failure.
    const auto none = mmktest::Mmkcli({QStringLiteral("bugreport"), QStringLiteral("--upload")});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(none.err.contains(QStringLiteral("BugReportURL"))) << none.err.toStdString();
    // Still the one request from the Yes run.
    EXPECT_EQ(server.requests().size(), 1);
}
