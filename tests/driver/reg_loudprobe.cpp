// The ReplayGain scanner's list reader and gain formats.
#include "CliRegistry.h"
#include "loudprobe/ListFile.h"

#include <QFile>

using namespace loudprobe;

namespace {

// An absent or empty argument takes the scanner's own locale, and "C" is matched exactly. Anything
// else goes to QLocale by name, which falls back to the C locale for a name it does not know.
QLocale LocaleArg(const QStringList& a, int index)
{
    if (a.size() <= index || a[index].isEmpty())
        return ScannerLocale();
    if (a[index] == QLatin1String("C"))
        return QLocale::c();
    return QLocale(a[index]);
}

} // namespace

MMK_CLI_CALL("ReadListText", "LISTFILE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "LISTFILE");
    QFile f(a[0]);
    if (!f.open(QIODevice::ReadOnly))
        throw CliError(QStringLiteral("%1: %2").arg(a[0], f.errorString()));
    // The file is passed on as raw bytes, because the reader reports the encoding itself; the
    // encoding is printed after the entries.
    const TListText list = ReadListText(f.readAll());
    for (const QString& e : list.entries)
        o.item(e);
    o.out(QStringLiteral("encoding"), ListEncodingName(list.encoding));
});

MMK_CLI_CALL("FormatGain", "GAIN [LOCALE]  (LOCALE: de_DE, en_US, C…; default the environment's)", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "GAIN [LOCALE]");
    o.result(FormatGain(CliFloatArg(a, 0, "GAIN"), LocaleArg(a, 1)));
});

MMK_CLI_CALL("FormatGainPlain", "GAIN", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "GAIN");
    o.result(FormatGainPlain(CliFloatArg(a, 0, "GAIN")));
});
