#pragma once
// A main-window test over data and settings folders of its own, with MP3
// albums made by sox and lame: what a user does in the window, through
// "mmkcli gui".
#include "common/TestEnv.h"
#include "import/ImportTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace mainwindowtest {

inline QStringList Lines(const QString& out, const char* prefix)
{
    QStringList r;
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String(prefix)))
            r << l;
    return r;
}

// The same for a prefix put together by the test.
inline QStringList Lines(const QString& out, const QString& prefix)
{
    QStringList r;
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(prefix))
            r << l;
    return r;
}

inline QString Line(const QString& out, const char* prefix) { return Lines(out, prefix).value(0); }

// Field i of a dump line (its fields separated by "|").
inline QString Field(const QString& line, int i) { return line.section(QLatin1Char('|'), i, i); }

// A desktop opener stand-in ("xdg-open") in a fresh folder of that name: it
// appends what it was asked to open to the file record. Answers the folder,
// to be put first on the PATH.
inline QString FakeOpener(const QString& name, QString& record)
{
    const QString bin = mmktest::FreshDir(name);
    record = bin + QStringLiteral("/opened.txt");
    QFile f(bin + QStringLiteral("/xdg-open"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(record).toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return bin;
}

class MainWindowSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        home = mmktest::FreshDir(QStringLiteral("windowhome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        restore = true;
        music = mmktest::FreshDir(QStringLiteral("windowmusic"));
        target = mmktest::FreshDir(QStringLiteral("windowtarget"));
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
        ASSERT_EQ(mmktest::Mmkcli({"settings", "set", "TargetDir", target}).exitCode, 0);
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    // Titles "Song 1".. of one album in a folder of their own.
    QString Album(const QString& folder, const QString& artist, const QString& album, int titles)
    {
        const QString dir = music + QLatin1Char('/') + folder;
        const QString wav = music + QStringLiteral("/.tone.wav");
        for (int t = 1; t <= titles; ++t)
            importtest::ToneMp3(wav, dir + QStringLiteral("/%1.mp3").arg(t), artist, album, QStringLiteral("Song %1").arg(t), t);
        QFile::remove(wav);
        return dir;
    }
    // An album imported (not committed) into the library.
    QString ImportedAlbum(const QString& folder, const QString& artist, const QString& album, int titles)
    {
        const QString dir = Album(folder, artist, album, titles);
        const auto r = mmktest::Mmkcli({"import", dir}, 300000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return dir;
    }
    // An album imported and committed: the library's own titles, nothing
    // pending.
    QString CommittedAlbum(const QString& folder, const QString& artist, const QString& album, int titles)
    {
        const QString dir = ImportedAlbum(folder, artist, album, titles);
        const auto c = mmktest::Mmkcli({"commit"}, 300000);
        EXPECT_EQ(c.exitCode, 0) << c.out.toStdString() << c.err.toStdString();
        return dir;
    }
    QStringList Sql(const QString& sql)
    {
        const auto r = mmktest::Mmkcli({QStringLiteral("sql"), sql});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    mmktest::RunResult Gui(const QStringList& options, const QStringList& steps, int timeoutMs = 300000)
    {
        // Tree paths name nodes that exist once their parents were expanded.
        return mmktest::Mmkcli(QStringList{QStringLiteral("gui")} + options + QStringList{QStringLiteral("expandall")} + steps, timeoutMs);
    }
    // The tree path of an album ("folder/.../artist/album") as the tree dump shows it.
    QString AlbumPath(const QString& album)
    {
        const auto r = Gui({}, {"dump tree"});
        QStringList stack;
        for (const QString& l : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = l.split(QLatin1Char('|'));
            if (f.size() < 2)
                continue;
            const int level = f[0].toInt();
            while (stack.size() > level)
                stack.removeLast();
            stack << f[1];
            if (f[1] == album)
                return stack.mid(1).join(QLatin1Char('/'));
        }
        ADD_FAILURE() << "no album " << album.toStdString() << " in " << r.out.toStdString();
        return QString();
    }
    QString DataFolder() const { return home + QStringLiteral("/data/MeloMK/"); }

    QString home, music, target;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace mainwindowtest
