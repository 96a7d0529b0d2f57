#pragma once
// Shared pieces of the normalisation tests: a library of its own per test
// (mmkcli with its own data and settings folders and temporary folder),
// generated FLAC and MP3 albums, stub tools, and independent readers
// (metaflac, mp3gain, mutagen, ffmpeg).
#include "common/QStringPrinter.h"
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace normtest {

using textlines::Lines;

inline QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

inline QString Md5(const QString& path)
{
    return QString::fromLatin1(QCryptographicHash::hash(Bytes(path), QCryptographicHash::Md5).toHex());
}

inline QStringList Md5s(const QStringList& paths)
{
    QStringList sums;
    for (const QString& p : paths)
        sums << Md5(p);
    return sums;
}

// Runs a fixture or reference tool and answers what it printed; fails the
// test when it fails.
inline QString ToolOutput(const QString& program, const QStringList& args)
{
    const mmktest::RunResult r = mmktest::Run(program, args, 120000);
    EXPECT_EQ(r.exitCode, 0) << program.toStdString() << " " << args.join(' ').toStdString() << ": " << r.err.toStdString();
    return r.out;
}

// A tone of pink noise (sox, repeatable) as WAV in the test home, once per
// level and length.
inline QString Noise(double volume, double seconds = 2.0, int channels = 2)
{
    const QString wav = mmktest::TestHome() + QStringLiteral("/noise-%1-%2-%3.wav").arg(volume).arg(seconds).arg(channels);
    if (!QFileInfo::exists(wav))
        ToolOutput(QStringLiteral("sox"), {"-R", "-n", "-r", "44100", "-c", QString::number(channels), "-b", "16", wav, "synth",
                                           QString::number(seconds), "pinknoise", "vol", QString::number(volume)});
    return wav;
}

inline QString Flac(const QString& path, double volume, double seconds = 2.0)
{
    QDir().mkpath(QFileInfo(path).path());
    ToolOutput(QStringLiteral("flac"), {"--silent", "-f", "-o", path, Noise(volume, seconds)});
    return path;
}

inline QString Mp3(const QString& path, double volume, double seconds = 2.0)
{
    QDir().mkpath(QFileInfo(path).path());
    ToolOutput(QStringLiteral("lame"), {"--quiet", "-b", "128", Noise(volume, seconds), path});
    return path;
}

// A library, settings store and temporary folder of one test, reached through
// mmkcli (as root: optionally as the unprivileged user 65534).
struct TLibrary {
    QString root;
    QString tmp;
    bool asUser = false;

    explicit TLibrary(const QString& name, bool unprivileged = false)
    {
        root = mmktest::FreshDir(name);
        tmp = root + QStringLiteral("/tmp");
        QDir().mkpath(tmp);
        QDir().mkpath(root + QStringLiteral("/run"));
        mmktest::StoreGermanTexts(root + QStringLiteral("/config"));
        asUser = unprivileged && ::geteuid() == 0;
        const QByteArray run = QFile::encodeName(root + QStringLiteral("/run"));
        ::chmod(run.constData(), 0700);
        if (asUser) {
            for (const QString& d : {root, tmp})
                ::chmod(QFile::encodeName(d).constData(), 0777);
            ::chmod(QFile::encodeName(mmktest::TestHome()).constData(), 0755);
            (void)::chown(run.constData(), 65534, 65534);
        }
    }

    QStringList Env() const
    {
        return {QStringLiteral("HOME=") + root, QStringLiteral("XDG_DATA_HOME=") + root + QStringLiteral("/data"),
                QStringLiteral("XDG_CONFIG_HOME=") + root + QStringLiteral("/config"),
                QStringLiteral("XDG_RUNTIME_DIR=") + root + QStringLiteral("/run"), QStringLiteral("TMPDIR=") + tmp};
    }

    mmktest::RunResult Cli(const QStringList& args, const QStringList& extraEnv = {}, int timeoutMs = 120000) const
    {
        QStringList argv;
        if (asUser)
            argv << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534") << QStringLiteral("--regid=65534")
                 << QStringLiteral("--clear-groups");
        argv << QStringLiteral("env") << Env() << extraEnv << mmktest::MmkcliPath() << args;
        return mmktest::Run(argv.takeFirst(), argv, timeoutMs);
    }

    QString Ok(const QStringList& args, const QStringList& extraEnv = {}) const
    {
        const mmktest::RunResult r = Cli(args, extraEnv);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << "\n" << r.out.toStdString() << r.err.toStdString();
        return r.out;
    }

    QStringList Sql(const QString& statement) const { return Lines(Ok({QStringLiteral("sql"), statement})); }

    // Artist 1, the album, and one title per file (track ids albumId*100 + n).
    void AddAlbum(int albumId, const QString& name, const QStringList& files, bool preview = false) const
    {
        QStringList values;
        for (int i = 0; i < files.size(); ++i) {
            const QString ext = QFileInfo(files[i]).suffix().toLower();
            QString file = files[i];
            file.replace(QLatin1Char('\''), QStringLiteral("''"));
            values << QStringLiteral("(%1, 1, %2, 'T%3', '%4', '%5', 'X', 1, 0, %6)")
                          .arg(albumId * 100 + i + 1)
                          .arg(albumId)
                          .arg(i + 1)
                          .arg(file, ext)
                          .arg(preview ? 1 : 0);
        }
        Ok({QStringLiteral("sql"),
            QStringLiteral("insert or ignore into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) "
                           "select 1, 'Artist', 'ARTIST', 1, 0, 0 where not exists (select 1 from artist where artistid = 1); "
                           "insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, main, deleted, preview) "
                           "values (%1, 1, 1, '%2', '%3', 1, 0, 0); "
                           "insert into title (trackid, artistid, albumid, TrackName, filename, filetype, md5sum, main, deleted, "
                           "preview) values ")
                    .arg(albumId)
                    .arg(name, name.toUpper())
                + values.join(QStringLiteral(", "))});
    }

    // The rows of a title: "trackgain|albumgain|hasReplayGain|hasMP3Gain".
    QString Row(int trackId, const QString& columns = QStringLiteral("trackgain, albumgain, hasReplayGain, hasMP3Gain")) const
    {
        const QStringList l = Sql(QStringLiteral("select %1 from title where trackid = %2").arg(columns).arg(trackId));
        return l.isEmpty() ? QString() : l.first();
    }

    // Files still in the run's temporary folder.
    QStringList TempEntries() const
    {
        return QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
};

// metaflac's view of a tag value ("" when missing).
inline QString FlacTag(const QString& file, const QString& name)
{
    const QString out = ToolOutput(QStringLiteral("metaflac"), {QStringLiteral("--show-tag=") + name, file}).trimmed();
    return out.section(QLatin1Char('='), 1);
}

// The APE items of an MP3 as mutagen reads them (KEY=value lines).
inline QString ApeTags(const QString& file)
{
    return ToolOutput(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import sys, mutagen.apev2 as a\n"
                                      "try:\n t = a.APEv2(sys.argv[1])\nexcept a.APENoHeaderError:\n sys.exit(0)\n"
                                      "for k in sorted(t.keys()): print(k + '=' + str(t[k]))"),
                       file});
}

// The MD5 of an MP3's audio frames as ffmpeg copies them (tags left out).
inline QString FramesMd5(const QString& file)
{
    return ToolOutput(QStringLiteral("ffmpeg"), {"-v", "error", "-i", file, "-map", "0:a", "-c:a", "copy", "-f", "md5", "-"}).trimmed();
}

// A stub in place of a tool: a shell script that spoils every file it is
// given (when a path is given as one of its arguments) and never ends. It
// writes its process id to pidFile first.
inline QString HangingTool(const QString& folder, const QString& pidFile)
{
    const QString path = folder + QStringLiteral("/hanging-tool");
    WriteBytes(path, QStringLiteral("#!/bin/sh\n"
                                    "echo $$ > '%1'\n"
                                    "for a in \"$@\"; do\n"
                                    "  if [ -f \"$a\" ]; then printf 'half written' > \"$a\"; fi\n"
                                    "done\n"
                                    "while true; do sleep 1; done\n")
                         .arg(pidFile)
                         .toUtf8());
    ::chmod(QFile::encodeName(path).constData(), 0755);
    return path;
}

inline bool ProcessAliveNow(int pid)
{
    // A zombie (ended, waiting for its parent) counts as gone.
    if (pid <= 0 || ::kill(pid, 0) != 0)
        return false;
    const QString stat = QString::fromLatin1(Bytes(QStringLiteral("/proc/%1/stat").arg(pid)));
    return !stat.section(QLatin1Char(')'), -1).trimmed().startsWith(QLatin1Char('Z'));
}

// True while the process of the id in pidFile exists; a process on its way
// out is waited for (a busy machine is slow to finish a killed one).
inline bool ProcessAlive(const QString& pidFile, int graceMs = 60000)
{
    const int pid = QString::fromLatin1(Bytes(pidFile)).trimmed().toInt();
    for (int waited = 0; ProcessAliveNow(pid) && waited < graceMs; waited += 20)
        ::usleep(20000);
    return ProcessAliveNow(pid);
}

#define NORM_NEED_TOOLS(...)                                                                                                   \
    for (const char* t : {__VA_ARGS__})                                                                                        \
        if (!mmktest::HaveProgram(QString::fromLatin1(t)))                                                                     \
            GTEST_SKIP() << t << " is not installed";

} // namespace normtest
