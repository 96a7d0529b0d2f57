// "Externer Player" of the main window: the list's pop-up offers the
// applications of the focused title's type; the chosen one gets the selected
// titles and F4 repeats it.
#include "common/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;

class OpenWithEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        home = mmktest::FreshDir(QStringLiteral("openwithhome"));
        // The environment belongs to the whole test process, so the values are kept here before
        // anything is overwritten and TearDown puts them back.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "PATH"})
            saved << qMakePair(QByteArray(name), qgetenv(name));
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        QDir().mkpath(home + QStringLiteral("/sysdata"));
        // The data directory list is narrowed to this folder, which holds nothing but a link to
        // the system's MIME database. File types can still be resolved, while desktop entries
        // under the usual system directories stay out of the menu.
        QFile::link(QStringLiteral("/usr/share/mime"), home + QStringLiteral("/sysdata/mime"));
        qputenv("XDG_DATA_DIRS", (home + QStringLiteral("/sysdata")).toUtf8());
        restore = true;
        out = home + QStringLiteral("/out");
        // Each launch ends up in its own PID.args file, every argument terminated by a NUL so that
        // spaces in paths survive. The data goes to a dot file first and is renamed when complete,
        // so a reader polling for *.args never sees a half-written list.
        Write(home + QStringLiteral("/bin/mmkrecorder"),
              "#!/bin/sh\nout=\"$1\"; shift\nmkdir -p \"$out\"\nprintf '%s\\0' \"$@\" > \"$out/.$$\"\nmv \"$out/.$$\" \"$out/$$.args\"\n", true);
        // %F passes all selected files to a single launch; the out folder comes first and the
        // script shifts it away before recording.
        Write(home + QStringLiteral("/data/applications/mmkrecorder.desktop"),
              "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=audio/mpeg;\nExec=\"" + home.toUtf8() + "/bin/mmkrecorder\" \""
                  + out.toUtf8() + "\" %F\n");
        // The test matches German menu captions.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
        const QString dir = home + QStringLiteral("/music/Album");
        QDir().mkpath(dir);
        for (int t = 1; t <= 2; ++t) {
            const QString wav = home + QStringLiteral("/tone%1.wav").arg(t);
            // The pitch depends on t (350 Hz, then 400 Hz), so the two files differ in their
            // audio.
            ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", QString::number(300 + 50 * t)}).exitCode, 0);
            ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", "Band", "--tl", "Album", "--tt", QStringLiteral("Song %1").arg(t),
                                                            "--tn", QString::number(t), wav, dir + QStringLiteral("/%1.mp3").arg(t)}).exitCode, 0);
            QFile::remove(wav);
        }
        ASSERT_EQ(Mmkcli({"import", dir}, 300000).exitCode, 0);
        files = {dir + QStringLiteral("/1.mp3"), dir + QStringLiteral("/2.mp3")};
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, where nothing was changed.
        if (restore)
            for (const auto& [name, value] : saved)
                qputenv(name.constData(), value);
    }
    static void Write(const QString& path, const QByteArray& data, bool executable = false)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // The tree path of the album as the tree dump shows it.
    static QString AlbumPath()
    {
        const auto r = Mmkcli({"gui", "expandall", "dump tree"}, 300000);
        QStringList stack;
        for (const QString& l : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = l.split(QLatin1Char('|'));
            if (f.size() < 2)
                continue;
            // The first field is the row's depth. Cutting the stack to that depth leaves just the
            // ancestors: rows 0|Root, 1|Band, 2|Album give Root, Band, Album, and dropping the
            // root yields "Band/Album".
            while (stack.size() > f[0].toInt())
                stack.removeLast();
            stack << f[1];
            if (f[1] == QLatin1String("Album"))
                return stack.mid(1).join(QLatin1Char('/'));
        }
        ADD_FAILURE() << r.out.toStdString();
        return QString();
    }
    // Polls for up to 20 seconds until count launches are recorded. On a timeout it returns what
    // is there, so the caller's comparison fails instead of hanging.
    QList<QStringList> Recorded(int count) const
    {
        QElapsedTimer t;
        t.start();
        QStringList names;
        while (t.elapsed() < 20000) {
            names = QDir(out).entryList({QStringLiteral("*.args")}, QDir::Files);
            if (names.size() >= count)
                break;
            QThread::msleep(20);
        }
        QList<QStringList> lists;
        for (const QString& n : names) {
            QFile f(out + QLatin1Char('/') + n);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
            // The NUL after the last argument makes split produce an empty final element.
            args.removeLast();
            lists << args;
        }
        return lists;
    }
    QString home, out;
    QStringList files;
    QList<QPair<QByteArray, QByteArray>> saved;
    bool restore = false;
};

TEST_F(OpenWithEntries, TheListsPopupOpensTheSelectionAndF4RepeatsIt)
{
    const auto r = Mmkcli({"gui", "expandall", "select tree " + AlbumPath(), "focus list", "select list 0,1", "popup list",
                           "popup pick mnExternalPlayer Mit Recorder öffnen", "dump repeat", "select list 0", "key F4"},
                          300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Mit Recorder öffnen"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("F4: Mit Recorder öffnen"))) << r.out.toStdString();
    QList<QStringList> starts = Recorded(2);
    // Files are listed by name, which is a process id and says nothing reliable about launch
    // order. Sorting by argument count puts the two-title launch before the F4 launch with one
    // title.
    std::sort(starts.begin(), starts.end(), [](const QStringList& a, const QStringList& b) { return a.size() > b.size(); });
    EXPECT_EQ(starts, (QList<QStringList>{files, {files.first()}}));
}

} // namespace
