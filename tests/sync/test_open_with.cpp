// The open-with menu over desktop entries and mimeapps.list in the test's own
// XDG folders; the programs are small scripts that write the arguments they
// got into a file, one NUL-terminated argument after the other.
#include "common/TestEnv.h"
#include "sync/ShellIntegration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Parent folders are created first, so a caller may name a file in a folder that is not there yet.
// The ASSERT leaves this helper alone: the calling test goes on, already marked as failed, and a
// void return type is what lets the macro be used here.
void WriteFile(const QString& path, const QByteArray& data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
    f.close();
    // The execute bit is added to the permissions the file was created with instead of replacing
    // them, because the shell must also be able to read the script it runs.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// Points the XDG variables and PATH at folders below root, fills these with desktop entries and
// recorder scripts, and puts the old values back afterwards. A test runs the openwith command
// through Cli and then reads with Recorded what the started programs received.
struct OpenWith : ::testing::Test {
    void SetUp() override
    {
        root = mmktest::FreshDir(QStringLiteral("openwith"));
        // The old values are collected before the first qputenv below. PATH is in the list because
        // it is extended too; a variable changed here but not listed would stay changed for the
        // tests that follow.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "PATH"})
            saved << qMakePair(QByteArray(name), qgetenv(name));
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/sysdata")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/sysconfig")).toUtf8());
        // The test's bin folder comes first, so the bare name "mmkplayer" in an Exec line finds
        // the recorder. The old PATH stays behind it because the recorder itself calls mkdir and
        // mv.
        qputenv("PATH", (root + QStringLiteral("/bin:") + QString::fromUtf8(qgetenv("PATH"))).toUtf8());
        // The folder must exist before the link to the MIME database can be made in it.
        QDir().mkpath(root + QStringLiteral("/sysdata"));
        // The system's MIME database, without the system's applications.
        QFile::link(QStringLiteral("/usr/share/mime"), root + QStringLiteral("/sysdata/mime"));
        // Each recorder writes its arguments after the output folder (its
        // first argument) into a file of its own, renamed into place whole.
        const QByteArray recorder = "#!/bin/sh\nout=\"$1\"; shift\nmkdir -p \"$out\"\nprintf '%s\\0' \"$@\" > \"$out/.$$\"\n"
                                    "mv \"$out/.$$\" \"$out/$$.args\"\n";
        // Both programs are the same script; the output folder in their Exec lines tells them
        // apart. The script names its file after its process id, so two starts leave two files,
        // and the dot name used while writing does not match the "*.args" that Recorded looks for.
        for (const char* p : {"mmkplayer", "mmkeditor"})
            WriteFile(root + QStringLiteral("/bin/") + QLatin1String(p), recorder, true);
        apps = root + QStringLiteral("/data/applications/");
        out = root + QStringLiteral("/out");
        // The output folder is a fixed first argument that the recorder shifts away, so the
        // recorded list begins with what %F became. Name[de] is the name the menu test expects, as
        // the language is set to German below.
        WriteFile(apps + QStringLiteral("mmkplayer.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Player\nName[de]=Abspieler\nMimeType=audio/mpeg;audio/x-wav;\nExec=mmkplayer "
                  + out.toUtf8() + "/player %F\n");
        // The same program under another id: listed once.
        WriteFile(apps + QStringLiteral("mmkplayerqueue.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Player queue\nMimeType=audio/mpeg;\nExec=mmkplayer " + out.toUtf8() + "/queue %U\n");
        // This entry has no MimeType line: it gets audio/mpeg from mimeapps.list alone. Its
        // program is a quoted absolute path, where the player's is a bare name looked up in PATH.
        WriteFile(apps + QStringLiteral("mmkeditor.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Editor\nExec=\"" + root.toUtf8() + "/bin/mmkeditor\" \"" + out.toUtf8()
                      + "/editor\" --file %f\n");
        // This entry and the next declare audio/mpeg, so they are candidates for the menu and drop
        // out for their Exec line: here it is absent, below it names a program that does not
        // exist.
        WriteFile(apps + QStringLiteral("noexec.desktop"), "[Desktop Entry]\nType=Application\nName=Broken\nMimeType=audio/mpeg;\n");
        WriteFile(apps + QStringLiteral("gone.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Gone\nMimeType=audio/mpeg;\nExec=/nonexistent/mmkgone %f\n");
        // The added association brings the editor in for audio/mpeg, and the default puts it at
        // index 0, ahead of the player. The run tests rely on these positions.
        WriteFile(root + QStringLiteral("/config/mimeapps.list"),
                  "[Added Associations]\naudio/mpeg=mmkeditor.desktop;\n[Default Applications]\naudio/mpeg=mmkeditor.desktop;\n");
        // The tests compare German texts such as "Mit Editor öffnen", so the language is stored
        // before any of them runs a command.
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("de")});
    }
    void TearDown() override
    {
        // Runs after a failed test as well, so the redirected folders do not reach the next one.
        for (const auto& [name, value] : saved)
            qputenv(name.constData(), value);
    }
    static mmktest::RunResult Cli(const QStringList& args)
    {
        // For commands that have to succeed. A test that wants a failing exit code calls
        // mmktest::Mmkcli directly. The check is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        const auto r = mmktest::Mmkcli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r;
    }
    // The argument lists the recorder wrote into folder, once count of them are there.
    QList<QStringList> Recorded(const QString& folder, int count) const
    {
        // The command may return before the programs it started have written their files, hence
        // the polling. After 20 seconds the lists found so far are returned, so a program that
        // never started shows up as a failed comparison and not as a hang.
        QElapsedTimer t;
        t.start();
        QStringList files;
        while (t.elapsed() < 20000) {
            files = QDir(folder).entryList({QStringLiteral("*.args")}, QDir::Files, QDir::Name);
            if (files.size() >= count)
                break;
            QThread::msleep(20);
        }
        QList<QStringList> lists;
        for (const QString& f : files) {
            QFile file(folder + QLatin1Char('/') + f);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Every argument ends with a NUL, so "a\0b\0" splits into "a", "b" and an empty rest,
            // which is dropped. An argument that is itself empty would be kept.
            QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
            args.removeLast();
            lists << args;
        }
        // The files are named after process ids, which say nothing dependable about the order of
        // the starts. Sorting by content gives the tests a fixed order to compare with.
        std::sort(lists.begin(), lists.end());
        return lists;
    }
    // apps ends with a slash, root and out do not; the paths put together in the tests depend on
    // that.
    QString root, apps, out;
    QList<QPair<QByteArray, QByteArray>> saved;
};

TEST_F(OpenWith, EachApplicationOnceTheDefaultFirstAndBrokenEntriesLeftOut)
{
    const auto r = Cli({QStringLiteral("openwith"), QStringLiteral("menu"), QStringLiteral(".mp3")});
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList entries, skipped;
    // A line without the "entry|" prefix counts as skipped. The entries are compared as a whole,
    // so one too many fails the test, while the skipped lines are only searched and may come in
    // any order.
    for (const QString& l : lines)
        (l.startsWith(QLatin1String("entry|")) ? entries : skipped) << l;
    // The fields are the index, the translated label, the resolved program and the field code. The
    // player's bare name has become a full path through PATH.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("entry|0|Mit Editor öffnen|") + root + QStringLiteral("/bin/mmkeditor|%f"),
                                    QStringLiteral("entry|1|Mit Abspieler öffnen|") + root + QStringLiteral("/bin/mmkplayer|%F")}))
        << r.out.toStdString();
    EXPECT_TRUE(skipped.contains(QStringLiteral("skipped|noexec.desktop|no Exec"))) << r.out.toStdString();
    EXPECT_TRUE(skipped.contains(QStringLiteral("skipped|gone.desktop|program missing: /nonexistent/mmkgone"))) << r.out.toStdString();
    EXPECT_TRUE(skipped.contains(QStringLiteral("skipped|mmkplayerqueue.desktop|listed already"))) << r.out.toStdString();
    // A type no entry declares has no applications.
    EXPECT_EQ(Cli({QStringLiteral("openwith"), QStringLiteral("menu"), QStringLiteral(".flac")}).out, QString());
}

TEST_F(OpenWith, ManyFileProgramStartsOnceAndSingleFileProgramOncePerFile)
{
    // Neither file is created: the recorder notes the paths without opening them. The space in the
    // first name shows that a path stays one argument.
    const QString a = root + QStringLiteral("/one song.mp3"), b = root + QStringLiteral("/two.mp3");
    auto r = Cli({QStringLiteral("openwith"), QStringLiteral("run"), QStringLiteral("mp3"), QStringLiteral("1"), a, b});
    EXPECT_TRUE(r.out.contains(QStringLiteral("started|1|Mit Abspieler öffnen"))) << r.out.toStdString();
    EXPECT_EQ(Recorded(out + QStringLiteral("/player"), 1), (QList<QStringList>{{a, b}}));
    // Entry 0 is the editor with %f, which takes one file, so two files mean two starts. The fixed
    // "--file" is repeated in both.
    r = Cli({QStringLiteral("openwith"), QStringLiteral("run"), QStringLiteral("mp3"), QStringLiteral("0"), a, b});
    EXPECT_EQ(Recorded(out + QStringLiteral("/editor"), 2),
              (QList<QStringList>{{QStringLiteral("--file"), a}, {QStringLiteral("--file"), b}}));
}

TEST_F(OpenWith, AHostileFileNameArrivesWholeAndNothingElseRuns)
{
    const QString dir = root + QStringLiteral("/work");
    QDir().mkpath(dir);
    // The name holds a single quote, a command substitution, a semicolon and a double quote, all
    // of which mean something to a shell. The recorded list matches only if the path was handed
    // over as one plain argument.
    const QString hostile = dir + QStringLiteral("/a'$(touch x);\".mp3");
    Cli({QStringLiteral("openwith"), QStringLiteral("run"), QStringLiteral(".mp3"), QStringLiteral("1"), hostile});
    EXPECT_EQ(Recorded(out + QStringLiteral("/player"), 1), (QList<QStringList>{{hostile}}));
    // If the touch in the name were run, it would leave a file x in its working directory. The
    // three checks look in the music file's folder, the test's own directory and the recorder's
    // output folder.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/x")));
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/x")));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/player/x")));
}

TEST_F(OpenWith, BadInputGivesAClearMessage)
{
    // The menu for .mp3 holds the entries 0 and 1, so 5 is out of range.
    auto r = mmktest::Mmkcli({QStringLiteral("openwith"), QStringLiteral("run"), QStringLiteral(".mp3"), QStringLiteral("5"), root + QStringLiteral("/x.mp3")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no open-with entry 5"))) << r.err.toStdString();
    // A command template whose program is not there.
    r = mmktest::Mmkcli({QStringLiteral("openwith"), QStringLiteral("file"), root + QStringLiteral("/bin/vanished \"%1\""), QStringLiteral("/x.mp3")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("konnte nicht gestartet werden"))) << r.err.toStdString();
}

TEST(ShellIntegration, ExtractExeFromCommand)
{
    struct Case {
        const char* command;
        const char* exe;
    };
    // An unquoted path with a space before the .exe comes back whole, together with its %1. An
    // empty pair of quotes leaves the command unchanged, and a program that does not exist is
    // still cut off at its argument.
    const Case cases[] = {
        {"\"C:\\Program Files\\App\\app.exe\" \"%1\"", "C:\\Program Files\\App\\app.exe"},
        {"C:\\Tools\\app.exe /play \"%1\"", "C:\\Tools\\app.exe"},
        {"C:\\Program Files\\App\\app.exe %1", "C:\\Program Files\\App\\app.exe %1"},
        {"app.exe|more", "app.exe"},
        {"\"\" x", "\"\" x"},
        {"", ""},
        {"/bin/sh -c x", "/bin/sh"},
        {"/no/such/program --x", "/no/such/program"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TShellIntegration::ExtractExeFromCommand(QString::fromUtf8(c.command), false), QString::fromUtf8(c.exe)) << c.command;
    // With true as the second argument %NAME% is replaced from the environment. ProgramFiles is
    // not expected to be set here, so nothing remains in its place and the path begins with the
    // backslash.
    EXPECT_EQ(TShellIntegration::ExtractExeFromCommand(QStringLiteral("\"%ProgramFiles%\\App\\app.exe\" \"%1\""), true), QStringLiteral("\\App\\app.exe"));
}

TEST(ShellIntegration, ExecLinesSplitByTheirQuotingAndFieldCodesFilled)
{
    bool ok = false;
    // Without the C++ escapes the line reads prog "a b" "q\"x\\y\$z" %U. Inside quotes a backslash
    // protects the quote, the backslash and the dollar sign; %U stays as it is, since
    // BuildLaunches fills field codes later.
    EXPECT_EQ(TShellIntegration::SplitExec(QStringLiteral("prog \"a b\" \"q\\\"x\\\\y\\$z\" %U"), &ok),
              (QStringList{QStringLiteral("prog"), QStringLiteral("a b"), QStringLiteral("q\"x\\y$z"), QStringLiteral("%U")}));
    EXPECT_TRUE(ok);
    // A quote that is never closed gives an empty list. ok is still true from the call before, so
    // the check below also shows that it is set back.
    EXPECT_TRUE(TShellIntegration::SplitExec(QStringLiteral("prog \"open"), &ok).isEmpty());
    EXPECT_FALSE(ok);

    TOpenWithEntry e;
    e.Name = QStringLiteral("P");
    e.Icon = QStringLiteral("p-icon");
    // %i becomes two arguments, "--icon" and the icon name; %c is filled in within its argument;
    // %d disappears without leaving an empty argument; "100%%" becomes "100%".
    e.Exec = {QStringLiteral("prog"), QStringLiteral("%i"), QStringLiteral("--name=%c"), QStringLiteral("%d"), QStringLiteral("100%%"), QStringLiteral("%u")};
    e.FieldCode = QStringLiteral("%u");
    const QStringList files{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")};
    EXPECT_EQ(TShellIntegration::BuildLaunches(e, files),
              (QList<QStringList>{{QStringLiteral("prog"), QStringLiteral("--icon"), QStringLiteral("p-icon"), QStringLiteral("--name=P"), QStringLiteral("100%"), files[0]},
                                  {QStringLiteral("prog"), QStringLiteral("--icon"), QStringLiteral("p-icon"), QStringLiteral("--name=P"), QStringLiteral("100%"), files[1]}}));
    // Without a file code the files follow the arguments, in one start.
    e.Exec = {QStringLiteral("prog"), QStringLiteral("--play")};
    e.FieldCode.clear();
    EXPECT_EQ(TShellIntegration::BuildLaunches(e, files), (QList<QStringList>{{QStringLiteral("prog"), QStringLiteral("--play"), files[0], files[1]}}));
    // No files means no start at all, even for a program that could run without one.
    EXPECT_TRUE(TShellIntegration::BuildLaunches(e, {}).isEmpty());
}

} // namespace
