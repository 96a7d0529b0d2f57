// Writers of library values into files other than the commit: the export's
// copies ("Exportiere in Verzeichnis", plain and transcoded), the library
// sync's transcoded copies, the playlist export's renumbered copies and the
// tag rewrite of the settings. A value the library keeps in a narrower form
// than the file (an album or artist of 2,048 characters cut to 255, blanks
// trimmed, an ID3v2.2 date of which the library keeps the year) reaches the
// copy as the source has it unless it was edited; an independent reader
// (mutagen) compares source and result.
#include "common/RichTags.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

mmktest::RunResult UneditedCli(const QStringList& args) { return mmktest::Mmkcli(args, 300000); }

QString UneditedOk(const QStringList& args)
{
    const auto r = UneditedCli(args);
    EXPECT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString() << r.out.left(2000).toStdString();
    return r.out.trimmed();
}

QStringList UneditedFilesBelow(const QString& dir, const QString& suffix)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(suffix))
            files << f;
    }
    return files;
}

// A long value is told by its length and where it changed, not shown.
QString Shown(const QString& value) { return value.size() > 120 ? QStringLiteral("%1 characters").arg(value.size()) : value; }

// The keys of the source's values that a copy must keep: every value other
// than those the writer sets on its own account (the title the test edits,
// the track and disc numbers, the album artist the export makes up).
QStringList KeptKeys(const QMap<QString, QString>& source, const QStringList& changedOnPurpose)
{
    QStringList keys;
    for (auto it = source.begin(); it != source.end(); ++it) {
        const QString& key = it.key();
        const bool purpose = std::any_of(changedOnPurpose.begin(), changedOnPurpose.end(),
                                         [&key](const QString& p) { return key.compare(p, Qt::CaseInsensitive) == 0; });
        if (!purpose && !key.startsWith(QLatin1String("PICTURE")))
            keys << key;
    }
    return keys;
}

struct UneditedFileValues : ::testing::Test {
    QString work;
    void SetUp() override
    {
        if (mmktest::Run(QStringLiteral("/usr/bin/python3"), {"-c", "import mutagen"}).exitCode != 0)
            GTEST_SKIP() << "mutagen missing";
        for (const char* tool : {"sox", "lame", "flac", "ffmpeg"})
            if (!mmktest::HaveProgram(QLatin1String(tool)))
                GTEST_SKIP() << tool << " missing";
        work = mmktest::FreshDir(QStringLiteral("unedited"));
    }
    // A fresh library holding one odd file, imported as the library "Car".
    QString ImportOdd(const QString& extension, const QString& oddClass)
    {
        UneditedOk({"call", "TMerge.ClearLibrary"});
        const QString folder = mmktest::FreshDir(QStringLiteral("odd"));
        QString missing;
        const QString file = richtags::MakeOddFile(extension, oddClass, folder, QStringLiteral("odd"), &missing);
        EXPECT_FALSE(file.isEmpty()) << missing.toStdString();
        UneditedOk({"settings", "set", "UserTags", "Car"});
        EXPECT_TRUE(UneditedOk({"import", file}).contains(QStringLiteral("imported|"))) << file.toStdString();
        UneditedOk({"settings", "set", "UserTags", ""});
        return file;
    }
    QString TrackId() { return UneditedOk({"sql", "select trackid from title where main=1 and deleted=0"}); }
    // Every kept value of the source as the result has it; the lines that differ.
    static QStringList Differences(const QMap<QString, QString>& source, const QMap<QString, QString>& result, const QStringList& keys)
    {
        QStringList lines;
        for (const QString& key : keys)
            if (result.value(key) != source.value(key))
                lines << key + QStringLiteral(": ") + Shown(source.value(key)) + QStringLiteral(" -> ") + Shown(result.value(key, QStringLiteral("-")));
        return lines;
    }
};

// The export's copy of each odd file: the title edited in the library takes
// its new name, everything else the source holds stays as it is there.
TEST_F(UneditedFileValues, TheExportsCopyKeepsTheSourcesValuesThatNobodyEdited)
{
    struct Case {
        const char* Extension;
        const char* Class;
        int Format; // ID3V2_Format: which engine and version write an MP3
    } cases[] = {{".mp3", "long", 0}, {".mp3", "long", 3}, {".mp3", "v22", 0}, {".mp3", "v22", 3},
                 {".mp3", "spaces", 0}, {".flac", "long", 0}, {".m4a", "long", 0}, {".ogg", "several", 0}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.Extension) + " " + c.Class + " format " + std::to_string(c.Format);
        UneditedOk({"settings", "set", "ID3V2_Format", QString::number(c.Format)});
        const QString source = ImportOdd(QLatin1String(c.Extension), QLatin1String(c.Class));
        if (source.isEmpty())
            continue;
        const QMap<QString, QString> before = richtags::ReadValues(source);
        QString titleKey;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (it.value() == QLatin1String("Erste Lese"))
                titleKey = it.key();
        ASSERT_FALSE(titleKey.isEmpty()) << what;
        const QString id = TrackId();
        UneditedOk({"call", "TMerge.SetTitleProperty", id, "TrackName", "Zweite Lese"});
        const QString to = mmktest::FreshDir(QStringLiteral("export"));
        UneditedOk({"sendto", to, "--titles", id, "ExportNoSubfolder=true", "ExportMaskNormal=%title%", "TranscodeOnExport=false"});
        const QString copy = to + QStringLiteral("/Zweite Lese") + QLatin1String(c.Extension);
        ASSERT_TRUE(QFileInfo::exists(copy)) << what;
        const QMap<QString, QString> after = richtags::ReadValues(copy);
        EXPECT_EQ(after.value(titleKey).toStdString(), "Zweite Lese") << what;
        const QStringList keys = KeptKeys(before, {titleKey, "TRCK", "tracknumber", "trkn", "TPOS", "TPE2", "albumartist", "aART"});
        EXPECT_EQ(Differences(before, after, keys).join(QLatin1Char('\n')).toStdString(), "") << what;
    }
}

// A WAV file is encoded from the library's values (the tag copy reads the
// source's tags for every other kind): where the WAV holds tags of its own,
// its long names reach the encoded copy whole, both from the export and
// from the library sync.
TEST_F(UneditedFileValues, AnEncodedCopyOfATaggedWavKeepsItsLongNames)
{
    const QString source = ImportOdd(QStringLiteral(".wav"), QStringLiteral("long"));
    ASSERT_FALSE(source.isEmpty());
    const QMap<QString, QString> before = richtags::ReadValues(source);
    ASSERT_EQ(before.value(QStringLiteral("TALB")).size(), 2048);
    const QString id = TrackId();

    const QString exported = mmktest::FreshDir(QStringLiteral("exported"));
    UneditedOk({"sendto", exported, "--titles", id, "ExportNoSubfolder=true", "ExportMaskNormal=%title%", "TranscodeOnExport=true",
                "TranscodeMp3OnExport=false", "TranscodeToWavOnExport=false", "LAMECommandlineExport=",
                "LAMECommandlineExportExtension=mp3"});
    const QString synced = mmktest::FreshDir(QStringLiteral("synced"));
    UneditedOk({"sync", "--library", "Car", "--target", synced, "Transcode=1", "Extension=mp3"});
    for (const QString& folder : {exported, synced}) {
        const QStringList copies = UneditedFilesBelow(folder, QStringLiteral(".mp3"));
        ASSERT_EQ(copies.size(), 1) << folder.toStdString();
        const QMap<QString, QString> after = richtags::ReadValues(copies.first());
        for (const char* key : {"TALB", "TPE1", "TIT2"})
            EXPECT_EQ(Shown(after.value(QLatin1String(key))).toStdString(), Shown(before.value(QLatin1String(key))).toStdString())
                << key << " in " << copies.first().toStdString();
    }
}

// The playlist export renumbers its copies and writes nothing else: the
// source's other values stay, an ID3v2.2 date too.
TEST_F(UneditedFileValues, ThePlaylistExportChangesOnlyTheTrackNumber)
{
    for (const char* cls : {"long", "v22"}) {
        const QString source = ImportOdd(QStringLiteral(".mp3"), QLatin1String(cls));
        ASSERT_FALSE(source.isEmpty());
        const QMap<QString, QString> before = richtags::ReadValues(source);
        const QString list = work + QStringLiteral("/%1.m3u").arg(QLatin1String(cls));
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(source.toUtf8() + "\n");
        f.close();
        const QString to = mmktest::FreshDir(QStringLiteral("listed"));
        UneditedOk({"playlist", "export", list, to, "--template", "$num(%sequence%,2) x"});
        const QStringList copies = UneditedFilesBelow(to, QStringLiteral(".mp3"));
        ASSERT_EQ(copies.size(), 1) << cls;
        const QMap<QString, QString> after = richtags::ReadValues(copies.first());
        EXPECT_EQ(after.value(QStringLiteral("TRCK")).section(QLatin1Char('/'), 0, 0).toStdString(), "1") << cls;
        EXPECT_EQ(Differences(before, after, KeptKeys(before, {"TRCK"})).join(QLatin1Char('\n')).toStdString(), "") << cls;
    }
}

// The settings' tag rewrite (a changed ID3v2 version or encoding) writes
// the library's values again: a long artist and blanks around the names
// stay as the file has them.
TEST_F(UneditedFileValues, TheTagRewriteOfTheSettingsKeepsTheFilesLongAndBlankedNames)
{
    for (const char* cls : {"long", "spaces"}) {
        UneditedOk({"settings", "set", "ID3V2_Format", "0"});
        ImportOdd(QStringLiteral(".mp3"), QLatin1String(cls));
        UneditedOk({"settings", "set", "TargetDir", mmktest::FreshDir(QStringLiteral("lib"))});
        UneditedOk({"commit"});
        const QString file = UneditedOk({"sql", "select filename from title where main=1 and deleted=0"});
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        const QMap<QString, QString> before = richtags::ReadValues(file);
        // To ID3v2.3 in UTF-16: every frame is written anew.
        const QString out = UneditedOk({"settings", "rewrite-tags", "2", "1"});
        EXPECT_FALSE(out.contains(QStringLiteral("error|"))) << out.toStdString();
        const QMap<QString, QString> after = richtags::ReadValues(file);
        EXPECT_EQ(Differences(before, after, KeptKeys(before, {})).join(QLatin1Char('\n')).toStdString(), "") << cls;
    }
}

} // namespace
