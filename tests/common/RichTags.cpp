/*
 * Builds tiny audio fixtures and compares their tags before and after an edit. A fixture starts as
 * one shared sox tone, is encoded by the tool its extension calls for, and is then tagged by a
 * Python script run as a child process. Reading goes through such a script too, whose text output
 * becomes a map that can be compared with a later one. Broken steps add a test failure and give an
 * empty path, while an absent tool is only reported to the caller, who decides what that means for
 * the test.
 */
#include "RichTags.h"

#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <tuple>

#include <gtest/gtest.h>

namespace richtags {

namespace {

QString Script()
{
    return mmktest::SourceDir() + QStringLiteral("/tests/common/rich_tags.py");
}

// The script path goes first, so the first element of args is the script's subcommand: "ape",
// "tag" or "dump".
mmktest::RunResult Python(const QStringList& args)
{
    return mmktest::Run(QStringLiteral("/usr/bin/python3"), QStringList{Script()} + args);
}

// The tone and the two pictures, made once per folder.
bool Sources(const QString& folder, QString& wav, QString& front, QString& back)
{
    // The three paths are set before anything can fail, and each file is made only when it does
    // not exist yet, so later fixtures in the same folder reuse them.
    wav = folder + QStringLiteral("/rich-tone.wav");
    front = folder + QStringLiteral("/rich-front.jpg");
    back = folder + QStringLiteral("/rich-back.png");
    if (!QFileInfo::exists(wav)) {
        // With -n sox reads no input and synthesises the sound: 0.2 s at 8000 Hz, mono, 16 bits,
        // which is 1600 samples or 3200 bytes of audio.
        const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", "-b", "16", wav, "synth", "0.2", "sine", "440"});
        if (r.exitCode != 0) {
            ADD_FAILURE() << "sox: " << r.err.toStdString();
            return false;
        }
    }
    for (const auto& [file, colour, format] : {std::tuple{front, Qt::red, "JPG"}, std::tuple{back, Qt::blue, "PNG"}}) {
        if (QFileInfo::exists(file))
            continue;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        if (!image.save(file, format)) {
            ADD_FAILURE() << "cannot write " << file.toStdString();
            return false;
        }
    }
    return true;
}

} // namespace

const QList<TRichKind>& RichKinds()
{
    static const QList<TRichKind> kinds = {
        {"mp3v23", ".mp3", "TDRC", "TIT2"}, {"mp3v24", ".mp3", "TDRC", "TIT2"},  {"flac", ".flac", "date", "title"},
        {"ogg", ".ogg", "date", "title"},    {"opus", ".opus", "date", "title"}, {"m4a", ".m4a", "\u00a9day", "\u00a9nam"},
        {"wma", ".wma", "WM/Year", "Title"}, {"wav", ".wav", "TDRC", "TIT2"},    {"wv", ".wv", "Year", "Title"},
        {"ape", ".ape", "Year", "Title"},
    };
    return kinds;
}

const TRichKind& RichKind(const QString& kind)
{
    for (const TRichKind& k : RichKinds())
        if (kind == QLatin1String(k.Kind))
            return k;
    // The function returns a reference and must have a row to give, so an unknown kind fails the
    // test and yields the first row.
    ADD_FAILURE() << "unknown kind " << kind.toStdString();
    return RichKinds().front();
}

namespace {

// The untagged 0.2-second tone at out, of the type its extension names, and
// the two pictures beside it. False, with the missing tool in *missing (or a
// failure added), when it cannot be made.
bool MakeTone(const QString& folder, const QString& out, QString* missing, QString& front, QString& back)
{
    // A leftover from an earlier call has to go first: QFile::copy refuses to overwrite, and the
    // existence check at the end would take the old file for a new one.
    QFile::remove(out);
    // sox is required for each type, since all of them start from its tone. ".wav" and ".ape" need
    // no further tool and leave tool empty.
    QStringList tools{QStringLiteral("sox")};
    QString tool;
    QStringList args;
    QString wav;
    const QString ext = out.mid(out.lastIndexOf(QLatin1Char('.')));
    if (ext == QLatin1String(".mp3")) {
        tool = QStringLiteral("lame");
        args = {"--quiet", "-b", "32"};
    } else if (ext == QLatin1String(".flac")) {
        tool = QStringLiteral("flac");
        args = {"-s", "-f"};
    } else if (ext == QLatin1String(".ogg")) {
        tool = QStringLiteral("oggenc");
        args = {"-Q"};
    } else if (ext == QLatin1String(".opus")) {
        tool = QStringLiteral("opusenc");
        args = {"--quiet"};
    } else if (ext == QLatin1String(".m4a") || ext == QLatin1String(".wma")) {
        tool = QStringLiteral("ffmpeg");
    } else if (ext == QLatin1String(".wv")) {
        tool = QStringLiteral("wavpack");
        args = {"-q"};
    }
    if (!tool.isEmpty())
        tools << tool;
    // Tools are checked before any file is generated. This exit adds no test failure, unlike the
    // later ones, and missing may be null.
    for (const QString& t : tools) {
        if (!mmktest::HaveProgram(t)) {
            if (missing)
                *missing = t;
            return false;
        }
    }
    if (!Sources(folder, wav, front, back))
        return false;
    mmktest::RunResult r;
    if (ext == QLatin1String(".ape")) {
        r = Python({QStringLiteral("ape"), out});
    } else if (ext == QLatin1String(".wav")) {
        // The tone already is a WAV file, so a copy is enough. The copy's bool becomes an exit
        // code because r starts at -1, which would count as failure below.
        r.exitCode = QFile::copy(wav, out) ? 0 : 1;
    } else if (tool == QLatin1String("ffmpeg")) {
        r = mmktest::Run(tool, {"-loglevel", "error", "-y", "-i", wav, "-c:a", ext == QLatin1String(".m4a") ? "aac" : "wmav2", out});
    } else if (tool == QLatin1String("lame") || tool == QLatin1String("opusenc")) {
        // These two encoders take the output as a plain second argument; flac, oggenc and wavpack,
        // handled in the last branch, need -o before it.
        r = mmktest::Run(tool, args + QStringList{wav, out});
    } else {
        r = mmktest::Run(tool, args + QStringList{wav, QStringLiteral("-o"), out});
    }
    // The exit code alone is not trusted: the output file must exist too before a script is let
    // loose on it.
    if (r.exitCode != 0 || !QFileInfo::exists(out)) {
        ADD_FAILURE() << "making " << out.toStdString() << " failed: " << r.err.toStdString();
        return false;
    }
    return true;
}

} // namespace

QString MakeRichFile(const QString& kind, const QString& folder, const QString& name, QString* missing)
{
    const TRichKind& k = RichKind(kind);
    // For kind "mp3v24", folder "/f" and name "a" this gives "/f/a.mp3". "mp3v23" gives the same
    // path, so both kinds under one name in one folder replace each other.
    const QString out = folder + QLatin1Char('/') + name + QLatin1String(k.Extension);
    QString front, back;
    if (!MakeTone(folder, out, missing, front, back))
        return QString();
    // The kind goes to the script as well as the file, because the extension cannot tell the two
    // MP3 variants apart.
    const auto r = Python({QStringLiteral("tag"), out, kind, front, back});
    if (r.exitCode != 0) {
        ADD_FAILURE() << "tagging " << out.toStdString() << " failed: " << r.err.toStdString();
        return QString();
    }
    return out;
}

QString MakeOddFile(const QString& extension, const QString& oddClass, const QString& folder, const QString& name,
                    QString* missing)
{
    const QString out = folder + QLatin1Char('/') + name + extension;
    QString front, back;
    if (!MakeTone(folder, out, missing, front, back))
        return QString();
    // The script takes the type without its dot, so mid(1) turns ".mp3" into "mp3". The pictures
    // from MakeTone are not used for these files.
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                {mmktest::SourceDir() + QStringLiteral("/tests/common/odd_tags.py"), QStringLiteral("tag"), out,
                                 extension.mid(1), oddClass});
    if (r.exitCode != 0) {
        ADD_FAILURE() << "tagging " << out.toStdString() << " as " << oddClass.toStdString() << " failed: " << r.err.toStdString();
        return QString();
    }
    return out;
}

QMap<QString, QString> ReadValues(const QString& file)
{
    const auto r = Python({QStringLiteral("dump"), file});
    // This check does not stop the function: after a failed read the test is marked as failed and
    // the map holds whatever lines were printed, possibly none.
    EXPECT_EQ(r.exitCode, 0) << file.toStdString() << ": " << r.err.toStdString();
    QMap<QString, QString> values;
    for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only the first "=" separates, so "comment=a=b" gives key "comment" and value "a=b".
        // Lines without "=" or with nothing before it are dropped, and a repeated key keeps its
        // last value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

QStringList ChangedValues(const QMap<QString, QString>& before, const QMap<QString, QString>& after, const QStringList& edited)
{
    // The union of both key lists catches values that were added as well as those that were lost.
    // Keys present in both maps would appear twice, hence removeDuplicates; sorting gives the
    // report a fixed order.
    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    keys.sort();
    QStringList changed;
    for (const QString& key : keys) {
        if (edited.contains(key))
            continue;
        const QString was = before.value(key, QStringLiteral("-"));
        const QString is = after.value(key, QStringLiteral("-"));
        // A title "A" that vanished reads "title: A -> -", and one that was added reads "title: -
        // -> A".
        if (was != is)
            changed << key + QStringLiteral(": ") + was + QStringLiteral(" -> ") + is;
    }
    return changed;
}

} // namespace richtags
