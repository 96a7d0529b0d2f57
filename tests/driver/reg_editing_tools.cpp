// The external tools and the background metadata loading:
//   mmkcli tools list KIND | menu KIND [NAME=VALUE…] | fill KIND INDEX [NAME=VALUE…]
//   mmkcli tools run KIND INDEX [NAME=VALUE…]
//   mmkcli metaload FILE [FILE…]
// KIND is 0/artist, 1/album or 2/title; the values are artist=, album=,
// title=, filename=, genre=, orchestra=, conductor=, composer=, year=, asin=,
// tracknumber=, trackcount=, discnumber=, disccount=.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "CliText.h"
#include "core/HTTPCache.h"
#include "core/MkThread.h"
#include "editing/ExternalTools.h"
#include "editing/LoadMetadataThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace {

// Accepts a word or a digit in either letter case, since the text is lowered before the compares:
// "ALBUM" and "1" both give tkAlbum. Anything else throws with code 2, the same code SetValues
// uses for malformed arguments, so callers never see a kind outside these three.
int KindArg(const QStringList& a, int i)
{
    const QString k = CliArg(a, i, "tool kind (artist, album, title or 0, 1, 2)").toLower();
    if (k == QLatin1String("0") || k == QLatin1String("artist"))
        return tkArtist;
    if (k == QLatin1String("1") || k == QLatin1String("album"))
        return tkAlbum;
    if (k == QLatin1String("2") || k == QLatin1String("title"))
        return tkTitle;
    throw CliError(QStringLiteral("unknown tool kind ") + k, 2);
}

// Copies the NAME=VALUE arguments from position first onwards into the fields of t. Callers pass 1
// or 2 to skip KIND, or KIND and INDEX. Names match in either letter case, a name given twice
// keeps its last value, and fields that are not named stay as the constructor left them.
void SetValues(TExternalTools& t, const QStringList& a, int first)
{
    for (int i = first; i < a.size(); ++i) {
        // Only the first equals sign splits, so a value may hold more of them: "title=a=b" gives
        // the name "title" and the value "a=b".
        const qsizetype eq = a[i].indexOf(QLatin1Char('='));
        // Catches both a missing sign (-1) and an empty name (0). An empty value passes: "title="
        // has eq 5 and sets Title to an empty text.
        if (eq <= 0)
            throw CliError(QStringLiteral("expected NAME=VALUE: ") + a[i], 2);
        const QString name = a[i].left(eq).toLower();
        const QString v = a[i].mid(eq + 1);
        // Called only from the four numeric branches, so free text such as "year=unknown" is never
        // parsed. An empty value, trailing letters or a number too large for int make toInt report
        // failure, which ends the command with code 2.
        auto number = [&]() {
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok)
                throw CliError(QStringLiteral("%1 needs a number").arg(name), 2);
            return n;
        };
        if (name == QLatin1String("artist")) t.Artist = v;
        else if (name == QLatin1String("album")) t.Album = v;
        else if (name == QLatin1String("title")) t.Title = v;
        else if (name == QLatin1String("filename")) t.FileName = v;
        else if (name == QLatin1String("genre")) t.Genre = v;
        else if (name == QLatin1String("orchestra")) t.Orchestra = v;
        else if (name == QLatin1String("conductor")) t.Conductor = v;
        else if (name == QLatin1String("composer")) t.Composer = v;
        else if (name == QLatin1String("year")) t.Year = v;
        else if (name == QLatin1String("asin")) t.ASIN = v;
        else if (name == QLatin1String("tracknumber")) t.TrackNumber = number();
        else if (name == QLatin1String("trackcount")) t.TrackCount = number();
        else if (name == QLatin1String("discnumber")) t.DiscNumber = number();
        else if (name == QLatin1String("disccount")) t.DiscCount = number();
        else throw CliError(QStringLiteral("unknown value ") + name, 2);
    }
}

// Shared by fill and run so that both print a command the same way. Arguments get one row each,
// which keeps their boundaries visible when an argument holds spaces; they are left out when
// IsProgram is not set.
void PrintCommand(const TToolCommand& c, CliOut& o)
{
    o.out(QStringLiteral("command"), clitext::Escape(c.Command));
    if (c.IsProgram)
        for (const QString& arg : c.Arguments)
            o.row({QStringLiteral("arg"), clitext::Escape(arg)});
}

MMK_CLI_COMMAND("tools list", "KIND", [](const QStringList& a, CliOut& o) {
    const int kind = KindArg(a, 0);
    CliLibrary lib;
    const int n = TExternalTools::GetToolCount(kind);
    // The number in the first column is the INDEX that "tools fill" takes, as both count against
    // GetToolCount.
    for (int i = 0; i < n; ++i)
        o.row({QString::number(i), TExternalTools::GetToolCaption(kind, i), TExternalTools::GetToolCommand(kind, i)});
});

MMK_CLI_COMMAND("tools menu", "KIND [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    const int kind = KindArg(a, 0);
    CliLibrary lib;
    TExternalTools t(QString(), 0);
    // The values have to be in t before BuildMenu is called on it. They start at 1 here because
    // only KIND comes before them.
    SetValues(t, a, 1);
    QList<TToolMenuItem> menu;
    TToolActionList actions;
    t.BuildMenu(menu, kind, &actions);
    // Separator is tested before Configure, so an entry with both set prints as a separator. Every
    // entry gives exactly one row, so the position of a row, counted from 0 with separators
    // included, is the INDEX that "tools run" expects.
    for (const TToolMenuItem& m : menu) {
        if (m.Separator)
            o.row({QStringLiteral("separator")});
        else if (m.Configure)
            o.row({QStringLiteral("configure"), m.Caption, m.ActionName});
        else
            o.row({QStringLiteral("item"), m.Caption, QString::number(m.Tag), m.ActionName, QString::number(m.ImageIndex)});
    }
    // The actions come from the second list that BuildMenu fills through the pointer, and print
    // after the whole menu so the two lists do not mix.
    for (const TToolAction& act : actions.Actions)
        o.row({QStringLiteral("action"), act.Name, act.Caption, QString::number(act.Tag), act.Category});
});

MMK_CLI_COMMAND("tools fill", "KIND INDEX [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    const int kind = KindArg(a, 0);
    const int index = int(CliIntArg(a, 1, "tool index"));
    CliLibrary lib;
    TExternalTools t(QString(), 0);
    SetValues(t, a, 2);
    // INDEX is a tool number here, not a menu position as in "tools run": with three tools, 0 to 2
    // pass. The check follows SetValues, so a malformed NAME=VALUE is reported before a bad index.
    if (index < 0 || index >= TExternalTools::GetToolCount(kind))
        throw CliError(QStringLiteral("no tool %1 of kind %2").arg(index).arg(TExternalTools::GetToolKindName(kind)));
    PrintCommand(t.FillCommand(kind, index), o);
});

MMK_CLI_COMMAND("tools run", "KIND INDEX [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    const int kind = KindArg(a, 0);
    const int index = int(CliIntArg(a, 1, "tool index"));
    CliLibrary lib;
    // Sets the caches up only when there is no general one yet; an existing cache keeps its
    // configuration.
    if (!GeneralHTTPCache())
        ConfigureHTTPCaches(ReadHTTPCacheConfig());
    TExternalTools t(QString(), 0);
    SetValues(t, a, 2);
    QList<TToolMenuItem> menu;
    // The menu is built even though it is not printed, because the Tag of its entries is what Slot
    // and ExecuteTool are called with. The actions are not needed, hence the null pointer.
    t.BuildMenu(menu, kind, nullptr);
    // The bounds tests must stay in front of the Tag test, which reads menu[index]. A position
    // whose entry has a negative Tag is refused with the same message as one past the end.
    if (index < 0 || index >= menu.size() || menu[index].Tag < 0)
        throw CliError(QStringLiteral("no tool %1 of kind %2").arg(index).arg(TExternalTools::GetToolKindName(kind)));
    // Printed before the tool is started, so the filled command is in the output even when the
    // start fails.
    PrintCommand(*t.Slot(menu[index].Tag), o);
    const bool ok = t.ExecuteTool(menu[index].Tag);
    o.out(QStringLiteral("ran"), ok ? QStringLiteral("True") : QStringLiteral("False"));
    if (!ok)
        o.exitCode = 1;
});

// Works in three stages: load and print while the loader lives, check that its folders are gone
// once it is destroyed, then serve the loads that still run.
MMK_CLI_COMMAND("metaload", "FILE [FILE…]", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "FILE [FILE…]");
    // Declared outside the block because it is read after the loader has been destroyed; the
    // callback fills it by reference.
    QStringList folders;
    {
        TBackgroundMetadataLoader loader([&o, &folders](const TLoadedMetadata& d) {
            o.row({QStringLiteral("loaded"), d.FileName, d.Valid ? QStringLiteral("True") : QStringLiteral("False")});
            // A failed load prints its "loaded" row only and adds no folder, so it gets no
            // "removed" row either.
            if (!d.Valid)
                return;
            o.out(QStringLiteral("Artist"), d.Artist);
            o.out(QStringLiteral("Album"), d.Album);
            o.out(QStringLiteral("Title"), d.Title);
            o.out(QStringLiteral("TrackNumber"), QString::number(d.TrackNumber));
            // Duration is a fraction of a day and a day has 86400 seconds: 0.0025 prints as
            // 216.000.
            o.out(QStringLiteral("Seconds"), QString::number(d.Duration * 86400.0, 'f', 3));
            o.out(QStringLiteral("folder"), d.Folder);
            folders << d.Folder;
            const QFileInfo fi(d.Folder);
            const int perm = int(fi.permissions());
            // Qt keeps each permission group in its own hex digit: owner at bit 12, user at bit 8,
            // group at bit 4 and others at bit 0. The user digit is skipped to get the usual three
            // octal digits, so 0x7700 prints as 700.
            o.out(QStringLiteral("permissions"), QStringLiteral("%1%2%3").arg((perm >> 12) & 7).arg((perm >> 4) & 7).arg(perm & 7));
            // Sizes are read from disk at this point because the folder does not outlive the
            // loader. Only bare file names are printed, without the path of the folder.
            for (const TPictureFile& p : d.Pictures)
                o.row({QStringLiteral("picture"), QFileInfo(p.FileName).fileName(), QString::number(p.PictureType),
                       QString::number(QFileInfo(p.FileName).size())});
            if (!d.LyricsFile.isEmpty())
                o.row({QStringLiteral("lyrics"), QFileInfo(d.LyricsFile).fileName(), QString::number(QFileInfo(d.LyricsFile).size())});
            // Lists what is really on disk, sorted by name so the order is repeatable. Hidden
            // files do not appear, as the filter does not ask for them.
            for (const QFileInfo& f : QDir(d.Folder).entryInfoList(QDir::Files, QDir::Name))
                o.row({QStringLiteral("file"), f.fileName(), QString::number(f.size())});
        });
        // All loads are requested in a row without waiting in between. Paths are made absolute
        // against the current directory first.
        for (const QString& f : a)
            loader.Load(QFileInfo(f).absoluteFilePath());
        QElapsedTimer waited;
        waited.start();
        // This thread has to call CheckSynchronize itself while it waits. It sleeps 2 ms only when
        // there was nothing to serve, so waiting work is not delayed and an idle wait does not
        // spin.
        while (loader.Busy() && waited.elapsed() < 60000) {
            if (!TMkThread::CheckSynchronize())
                QThread::msleep(2);
        }
        // Busy is asked again because the loop also ends on the time limit; a load that finished
        // right at the limit is not an error.
        if (loader.Busy())
            throw CliError(QStringLiteral("the metadata load did not end within 60 s"));
        o.out(QStringLiteral("started"), QString::number(loader.Started()));
        o.out(QStringLiteral("delivered"), QString::number(loader.Delivered()));
    }
    // The loader removes the work folder of its title when it goes.
    for (const QString& f : folders)
        o.out(QStringLiteral("removed"), QFileInfo::exists(f) ? QStringLiteral("False") : QStringLiteral("True"));
    // Loads that were cancelled end on their own and hand themselves over to
    // the main thread: serve them until every one has ended.
    QElapsedTimer settle;
    // A fresh timer gives this wait its own 60 s. Running out of time here ends the command
    // without an error, unlike the wait above.
    settle.start();
    while (TLoadMetadataThread::LoadsUnderWay() > 0 && settle.elapsed() < 60000) {
        if (!TMkThread::CheckSynchronize())
            QThread::msleep(2);
    }
});

} // namespace

namespace {

// The stored lists and the small rules of the tools, one by one.
MMK_CLI_CALL("TExternalTools.GetToolCount", "KIND", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    o.result(qint64(TExternalTools::GetToolCount(KindArg(a, 0))));
});
MMK_CLI_CALL("TExternalTools.GetToolCommand", "KIND N", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    o.result(TExternalTools::GetToolCommand(KindArg(a, 0), int(CliIntArg(a, 1, "tool number"))));
});
MMK_CLI_CALL("TExternalTools.GetToolCaption", "KIND N", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    o.result(TExternalTools::GetToolCaption(KindArg(a, 0), int(CliIntArg(a, 1, "tool number"))));
});
// The three default getters create no CliLibrary, unlike the calls for the stored lists above and
// below.
MMK_CLI_CALL("TExternalTools.GetDefaultToolCount", "KIND", [](const QStringList& a, CliOut& o) {
    o.result(qint64(TExternalTools::GetDefaultToolCount(KindArg(a, 0))));
});
MMK_CLI_CALL("TExternalTools.GetDefaultToolCommand", "KIND N", [](const QStringList& a, CliOut& o) {
    o.result(TExternalTools::GetDefaultToolCommand(KindArg(a, 0), int(CliIntArg(a, 1, "tool number"))));
});
MMK_CLI_CALL("TExternalTools.GetDefaultToolCaption", "KIND N", [](const QStringList& a, CliOut& o) {
    o.result(TExternalTools::GetDefaultToolCaption(KindArg(a, 0), int(CliIntArg(a, 1, "tool number"))));
});
// The setters print no result; the matching getters show what was stored.
MMK_CLI_CALL("TExternalTools.SetToolCount", "KIND COUNT", [](const QStringList& a, CliOut&) {
    CliLibrary lib;
    TExternalTools::SetToolCount(KindArg(a, 0), int(CliIntArg(a, 1, "count")));
});
// a.value(2) yields an empty string when TEXT is left out, so the call then passes an empty
// command instead of failing.
MMK_CLI_CALL("TExternalTools.SetToolCommand", "KIND N TEXT", [](const QStringList& a, CliOut&) {
    CliLibrary lib;
    TExternalTools::SetToolCommand(KindArg(a, 0), int(CliIntArg(a, 1, "tool number")), a.value(2));
});
MMK_CLI_CALL("TExternalTools.SetToolCaption", "KIND N TEXT", [](const QStringList& a, CliOut&) {
    CliLibrary lib;
    TExternalTools::SetToolCaption(KindArg(a, 0), int(CliIntArg(a, 1, "tool number")), a.value(2));
});
// Takes the plain number instead of going through KindArg, so numbers outside 0 to 2 can be tried
// as well.
MMK_CLI_CALL("TExternalTools.GetToolKindName", "KIND", [](const QStringList& a, CliOut& o) {
    o.result(TExternalTools::GetToolKindName(int(CliIntArg(a, 0, "kind"))));
});
MMK_CLI_CALL("TExternalTools.FormatToolPrefix", "NUMBER", [](const QStringList& a, CliOut& o) {
    o.result(TExternalTools::FormatToolPrefix(int(CliIntArg(a, 0, "number"))));
});
// The result is escaped before printing, as PrintCommand does. A missing VALUE or COMMAND is
// passed as an empty string.
MMK_CLI_CALL("TExternalTools.EncodeToolValue", "VALUE COMMAND", [](const QStringList& a, CliOut& o) {
    o.result(clitext::Escape(TExternalTools::EncodeToolValue(a.value(0), a.value(1))));
});
MMK_CLI_CALL("TExternalTools.GetToolActionName", "CAPTION", [](const QStringList& a, CliOut& o) {
    o.result(TExternalTools::GetToolActionName(a.value(0)));
});

} // namespace
