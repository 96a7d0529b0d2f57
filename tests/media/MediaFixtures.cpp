/*
 * Produces audio files and fake encoder scripts for tests, mostly by running command-line tools,
 * and reads results back for comparison. A failed tool run is recorded as a non-fatal gtest
 * failure, so the helper still returns its path and the test carries on. TaggedFlac takes its
 * source audio from Tone.
 */
#include "MediaFixtures.h"

#include "common/TestEnv.h"
#include "tags/TagFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace mediatest {

using mmktest::Run;

bool HaveTools(const QStringList& tools)
{
    for (const QString& t : tools)
        if (!mmktest::HaveProgram(t))
            return false;
    return true;
}

QString Tone(const QString& file, double seconds, int rate, int channels)
{
    QDir().mkpath(QFileInfo(file).path());
    const auto r = Run(QStringLiteral("sox"), {"-n", "-r", QString::number(rate), "-c", QString::number(channels), "-b", "16",
                                                file, "synth", QString::number(seconds), "sine", "440"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return file;
}

QString TaggedFlac(const QString& file, double seconds, bool picture)
{
    const QString wav = file + QStringLiteral(".src.wav");
    Tone(wav, seconds);
    auto r = Run(QStringLiteral("flac"), {"-s", "-f", wav, "-o", file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile::remove(wav);
    QStringList tags{"--set-tag=ARTIST=Flac Artist", "--set-tag=TITLE=Flac Title", "--set-tag=ALBUM=Flac Album",
                     "--set-tag=TRACKNUMBER=7", "--set-tag=DATE=1999", "--set-tag=GENRE=Jazz"};
    if (picture) {
        const QString cover = file + QStringLiteral(".cover.jpg");
        QImage img(48, 48, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        img.save(cover, "JPG");
        tags << QStringLiteral("--import-picture-from=3||Front||") + cover;
    }
    tags << file;
    r = Run(QStringLiteral("metaflac"), tags);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The cover has to exist until metaflac has run. Without a picture there is no such file and
    // the ignored removal does nothing.
    QFile::remove(file + QStringLiteral(".cover.jpg"));
    return file;
}

QString FakeEncoder(const QString& folder, const QString& name, int bytes, int code)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The empty loop leaves the last argument in $last, so options ahead of the target path do not
    // matter. With 10 bytes and code 1 the script writes ten zero bytes and then exits with 1.
    f.write(QStringLiteral("#!/bin/sh\nfor last; do :; done\nhead -c %1 /dev/zero > \"$last\"\nexit %2\n")
                .arg(bytes)
                .arg(code)
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

QMap<QString, QString> Tags(const QString& file)
{
    return tagtest::MutagenTags(file);
}

QStringList Pictures(const QMap<QString, QString>& tags)
{
    QStringList pics;
    // QMap iterates in string order of its keys, so PIC10 would come before PIC2.
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        if (it.key().startsWith(QLatin1String("PIC")))
            pics << it.value();
    return pics;
}

// A file that cannot be opened and an empty one both give an empty array.
QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Entries(const QString& folder)
{
    // Hidden files are listed too, so a leftover dot file shows up in a comparison; subfolders do
    // not.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace mediatest
