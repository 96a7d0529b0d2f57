// The normalisation's headless functions by name ("mmkcli call NAME …").
#include "CliLibrary.h"
#include "CliEngine.h"
#include "CliRegistry.h"
#include "analysis/LogFileChecker.h"
#include "analysis/NormalizeJob.h"
#include "analysis/NormalizeRGThread.h"
#include "analysis/NormalizeSelection.h"
#include "analysis/NormalizeSettings.h"
#include "analysis/NormalizeThread.h"

#include <QFile>

namespace {

// "AlbumGain=1 TargetDB=95 …" over the defaults.
TNormalizeOptions OptionsArgs(const QStringList& a)
{
    // Starts from the built-in defaults, not from the stored settings, so calls that use it need
    // no library.
    TNormalizeOptions o;
    for (const QString& nv : a) {
        const QString n = nv.section(QLatin1Char('='), 0, 0).toLower();
        const QString v = nv.section(QLatin1Char('='), 1);
        // "1" and "true" in any case switch an option on; any other text, even an empty one,
        // switches it off.
        const bool on = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        if (n == QLatin1String("albumgain")) o.AlbumGain = on;
        else if (n == QLatin1String("noclipping")) o.NoClipping = on;
        else if (n == QLatin1String("targetdb")) o.TargetDB = v.toInt();
        else if (n == QLatin1String("forcerecalc")) o.ForceRecalc = on;
        else if (n == QLatin1String("onlymissing")) o.OnlyMissing = on;
        else if (n == QLatin1String("undo")) o.Undo = on;
        else throw CliError(QStringLiteral("unknown option %1").arg(nv));
    }
    return o;
}

} // namespace

MMK_CLI_CALL("BuildAlbumFilter", "ID,… | COUNT", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "ID,… | COUNT");
    QList<int> ids;
    // A single number above 1 is a count: "5" builds the IDs 1 to 5. With a comma the text is a
    // list, so "5,9" gives two IDs and "5," only the ID 5. A plain "1" takes the list branch, with
    // the same outcome as a count of 1.
    if (!a[0].contains(QLatin1Char(',')) && a[0].toInt() > 1) {
        for (int i = 1; i <= a[0].toInt(); ++i)
            ids << i;
    } else {
        for (const QString& p : a[0].split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << p.trimmed().toInt();
    }
    o.result(BuildAlbumFilter(ids));
});

MMK_CLI_CALL("AlbumIDsOfNode", "album|artist|folder ID", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "album|artist|folder ID");
    CliLibrary lib;
    // Prints one album ID per line; a node without albums prints nothing.
    for (int id : AlbumIDsOfNode(*LibraryTreeNode(a[0], int(CliIntArg(a, 1, "ID")))))
        o.item(QString::number(id));
});

MMK_CLI_CALL("GainToolSwitches", "[NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    o.result(GainToolSwitches(OptionsArgs(a)).join(QLatin1Char(' ')));
});

MMK_CLI_CALL("GainToolInvocations", "FILECOUNT [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "FILECOUNT [NAME=VALUE…]");
    QStringList names;
    // Makes up file names padded to three digits, so a count of 3 gives 000.mp3, 001.mp3 and
    // 002.mp3. No such files need to exist, as only the split into invocations is shown.
    for (int i = 0; i < CliIntArg(a, 0, "FILECOUNT"); ++i)
        names << QStringLiteral("%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
    // Each row holds the log name, the number of files, and the first and last file, enough to see
    // where one invocation ends and the next begins. value(0) copes with an empty list but last()
    // doesn't, hence the test.
    for (const TGainToolInvocation& c : GainToolInvocations(QStringLiteral("mp3gain"), names, OptionsArgs(a.mid(1))))
        o.row({c.LogName, QString::number(c.Files.size()), c.Files.value(0), c.Files.isEmpty() ? QString() : c.Files.last()});
});

MMK_CLI_CALL("ParseMP3GainLine", "LINE (\\t for tabs)", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "LINE");
    TMP3GainList items;
    // A backslash followed by t in the argument becomes a real tab, because tabs are awkward to
    // type on a command line.
    ParseMP3GainLine(QString(a[0]).replace(QStringLiteral("\\t"), QStringLiteral("\t")), items);
    // The parser fills the list, so a line that adds no item gives no output. The file name is
    // kept as bytes and is read as UTF-8 for printing.
    for (int i = 0; i < items.Count(); ++i) {
        const TMP3GainItem& it = items.Item(i);
        o.row({QString::fromUtf8(it.FileName), QString::number(it.MP3Gain), QString::number(it.DBGain, 'f', 6),
               QString::number(it.MaxAmplitude, 'f', 6), QString::number(it.MaxGlobalGain), QString::number(it.MinGlobalGain)});
    }
});

MMK_CLI_CALL("ParseScannerResult", "RESULTFILE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "RESULTFILE");
    QFile f(a[0]);
    if (!f.open(QIODevice::ReadOnly))
        throw CliError(QStringLiteral("%1: %2").arg(a[0], f.errorString()));
    TScannerResult r;
    // The parser's verdict comes first. The lines and the album gain follow even when it is false,
    // which shows how much was read.
    o.result(B(ParseScannerResult(f.readAll(), r)));
    for (const auto& [path, gain] : r.Lines)
        o.row({path, gain});
    o.out(QStringLiteral("album"), r.AlbumGain);
});

MMK_CLI_CALL("ParseScannerGain", "TEXT", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "TEXT");
    // Set to 0 beforehand, so the gain row has a defined value even if the parser doesn't assign
    // one. The result row tells whether the number counts.
    double v = 0;
    o.result(B(ParseScannerGain(a[0], v)));
    o.out(QStringLiteral("gain"), QString::number(v, 'f', 6));
});

MMK_CLI_CALL("DecodeFollowedText", "FILE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "FILE");
    QFile f(a[0]);
    if (!f.open(QIODevice::ReadOnly))
        throw CliError(QStringLiteral("%1: %2").arg(a[0], f.errorString()));
    // The bytes go in as read from the file; the choice of decoding is left to the called
    // function.
    o.result(DecodeFollowedText(f.readAll()));
});

MMK_CLI_CALL("TNormalizeThread.GetTempFolder", "", [](const QStringList&, CliOut& o) { o.result(TNormalizeThread::GetTempFolder()); });

MMK_CLI_CALL("TNormalizeThread.CleanupTemp", "FOLDER", [](const QStringList& a, CliOut&) {
    CliNeedArgs(a, 1, "FOLDER");
    // Prints nothing; the effect is seen in the folder itself.
    TNormalizeThread::CleanupTemp(a[0]);
});

MMK_CLI_CALL("TNormalizeSettings.OptionsFor", "0|1", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "0|1");
    CliLibrary lib;
    TNormalizeSettings s;
    s.Load();
    // The stored settings are loaded after the library object is created, then narrowed to the
    // given mode. The rows below use the option names that "mmkcli normalize" accepts as
    // NAME=VALUE, so they show what that command starts from.
    const TNormalizeOptions x = s.OptionsFor(int(CliIntArg(a, 0, "mode")));
    o.out(QStringLiteral("AlbumGain"), B(x.AlbumGain));
    o.out(QStringLiteral("NoClipping"), B(x.NoClipping));
    o.out(QStringLiteral("TargetDB"), QString::number(x.TargetDB));
    o.out(QStringLiteral("ForceRecalc"), B(x.ForceRecalc));
    o.out(QStringLiteral("OnlyMissing"), B(x.OnlyMissing));
    o.out(QStringLiteral("Undo"), B(x.Undo));
});

MMK_CLI_CALL("WarnNormalize", "", [](const QStringList&, CliOut& o) { o.result(WarnNormalize()); });

// Prints nothing; the WarnNormalize call above is the one that shows the setting.
MMK_CLI_CALL("SetWarnNormalize", "0|1", [](const QStringList& a, CliOut&) { SetWarnNormalize(CliBoolArg(a, 0, "on")); });

MMK_CLI_CALL("FormatCountText", "NUMBER", [](const QStringList& a, CliOut& o) {
    o.result(FormatCountText(CliIntArg(a, 0, "NUMBER")));
});
