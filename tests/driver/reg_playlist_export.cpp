// The playlist export: "mmkcli playlist export" runs it without a window;
// "mmkcli gui open TExportPlaylistForm [PLAYLIST]" opens its dialog, whose
// state "dump exportplaylist" prints.
#include "CliEngine.h"
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "PlaylistCli.h"
#include "media/LameQuality.h"
#include "sync/ui/ExportPlaylistForm.h"
#include "sync/PlaylistExport.h"
#include "sync/PortableDeviceManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>

using CliEngine::Bit;
using CliEngine::Num;

namespace {


// A relative path is resolved against the current directory of the process, while an absolute one
// comes back just as typed. The command and the dialog presets share this, so both name the same
// file for the same argument.
QString AbsolutePath(const QString& p)
{
    return QFileInfo(p).isAbsolute() ? p : QFileInfo(p).absoluteFilePath();
}

// The rows of a finished run: every copy in the order made, every error-log
// line, the counts, the target playlist and the summary's first line.
void PrintRun(const TPlaylistExport& r, CliOut& o)
{
    for (const QString& f : r.ExportedFiles)
        o.row({QStringLiteral("exported"), f});
    for (const QString& e : r.ErrorLog)
        o.row({QStringLiteral("error"), e});
    o.row({QStringLiteral("counts"), Num(r.ExportedCount), Num(r.MissingCount)});
    // The row is left out when no playlist was written, so the number of rows before the summary
    // varies.
    if (!r.WrittenPlaylist.isEmpty())
        o.row({QStringLiteral("targetplaylist"), r.WrittenPlaylist});
    // A cancelled run has a text of its own. Otherwise SummaryText is cut at its first CRLF, so
    // "a\r\nb" prints as "a" and the row stays on one line.
    o.row({QStringLiteral("summary"), r.Cancelled() ? r.CancelledText() : r.SummaryText().section(QStringLiteral("\r\n"), 0, 0)});
}

} // namespace

MMK_CLI_COMMAND("playlist export",
                "PLAYLIST TARGET [--template T] [--maxlen N] [--empty] [--transcode] [--same-type] [--wav] "
                "[--lame QUALITY] [--command LINE] [--ext EXT] [--create-playlist [NAME]] [--log]",
                [](const QStringList& a, CliOut& o) {
    // Not referenced again, but declared first, so it is destroyed last, after the run and its
    // printing are over.
    PlaylistCli::Library lib;
    TPlaylistExport r;
    // A reference into r: whatever the option loop sets here is what CheckStart and Run work with.
    TPlaylistExportOptions& opt = r.Options;
    opt.Playlist = AbsolutePath(CliArg(a, 0, "PLAYLIST"));
    opt.Target = CliArg(a, 1, "TARGET");
    // A portable device path is not a file system path. QFileInfo would take it for a relative
    // name and put the current directory in front, so it is passed on unchanged.
    if (!TPortableDeviceManager::IsPortableDevicePath(opt.Target))
        opt.Target = AbsolutePath(opt.Target);
    // The encoder line used when neither --lame nor --command is given. Both options overwrite it,
    // so the later of the two wins.
    opt.CommandLine = LameCommandLineForQuality(2);
    bool saveLog = false;
    for (int i = 2; i < a.size(); ++i) {
        const QString& k = a.at(i);
        // Fetches the argument after the current option and moves i onto it, so the loop does not
        // read the value as an option. An option that ends the command line throws instead of
        // reading past the list.
        auto value = [&](const char* what) {
            if (i + 1 >= a.size())
                throw CliError(QStringLiteral("%1 needs %2").arg(k, QLatin1String(what)), 2);
            return a.at(++i);
        };
        if (k == QLatin1String("--template"))
            opt.Template = value("a template");
        else if (k == QLatin1String("--maxlen"))
            opt.MaxLen = TPlaylistExport::CheckMaxLen(value("a number"), 255);
        else if (k == QLatin1String("--empty"))
            opt.EmptyTarget = true;
        else if (k == QLatin1String("--transcode"))
            opt.Transcode = true;
        else if (k == QLatin1String("--same-type"))
            opt.TranscodeSameType = true;
        else if (k == QLatin1String("--wav"))
            opt.WriteWav = true;
        else if (k == QLatin1String("--lame")) {
            opt.CommandLine = LameCommandLineForQuality(value("a quality 0..10").toInt());
            // Choosing a LAME quality also sets the extension. A different extension therefore has
            // to come after it: "--lame 2 --ext X" keeps X, the reverse order ends with mp3.
            opt.Extension = QStringLiteral("mp3");
        } else if (k == QLatin1String("--command"))
            opt.CommandLine = value("a command line");
        else if (k == QLatin1String("--ext"))
            opt.Extension = value("an extension");
        else if (k == QLatin1String("--create-playlist")) {
            opt.CreatePlaylist = true;
            // The name is optional, so the next argument is taken only if it does not start with
            // "--". "--create-playlist Mix --log" sets the name Mix, "--create-playlist --log"
            // leaves PlaylistName as it was.
            if (i + 1 < a.size() && !a.at(i + 1).startsWith(QLatin1String("--")))
                opt.PlaylistName = a.at(++i);
        } else if (k == QLatin1String("--log"))
            saveLog = true;
        else
            throw CliError(QStringLiteral("unknown export option: %1").arg(k), 2);
    }
    QString message;
    // Must come before Run: a refusal ends the command here with the text from message, and no
    // rows are printed.
    if (!r.CheckStart(message))
        throw CliError(message);
    r.OnIdle = [] { QCoreApplication::processEvents(); };
    r.Run();
    PrintRun(r, o);
    // SaveErrorLog runs only if --log was given and the finished run offers a log. The row prints
    // what it returns.
    if (saveLog && r.SummaryOffersLog())
        o.row({QStringLiteral("log"), r.SaveErrorLog()});
});

MMK_GUI_WINDOW("TExportPlaylistForm", "[PLAYLIST]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    auto* form = CreateMmkForm<TExportPlaylistForm>();
    // Without an argument the form keeps the playlist it chose itself.
    if (!a.isEmpty())
        form->SetPlaylist(AbsolutePath(a.at(0)));
    return form;
});

// Presets the open export dialog's playlist as the main window and the
// playlist manager do.
MMK_GUI_STEP("export-playlist", "FILE", [](const QStringList& a, TGuiRun& run) {
    auto* f = qobject_cast<TExportPlaylistForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no playlist export dialog is open"));
    f->SetPlaylist(AbsolutePath(CliArg(a, 0, "FILE")));
});

// The dialog's fields, then the last run as "mmkcli playlist export" prints it.
MMK_GUI_DUMP("exportplaylist", "", [](const QStringList&, TGuiRun& run) {
    // The cast gives null both when no window is open and when it is another kind of window, so
    // one test covers the two cases.
    auto* f = qobject_cast<TExportPlaylistForm*>(run.Window());
    if (!f)
        throw TGuiNotHere(QStringLiteral("no playlist export dialog is open"));
    CliOut& o = run.Out;
    o.row({QStringLiteral("playlist"), f->sPlaylist->currentText()});
    o.row({QStringLiteral("template"), f->cbFmtString->currentText()});
    o.row({QStringLiteral("target"), f->sTarget->text()});
    o.row({QStringLiteral("maxlen"), f->sMaxLen->text()});
    // Column order: transcode, transcode MP3, write WAV, the index of the current tab page, the
    // index of the chosen quality. Both indexes count from 0, and Qt gives -1 when nothing is
    // current.
    o.row({QStringLiteral("transcode"), Bit(f->cTranscode->isChecked()), Bit(f->cTranscodeMP3->isChecked()),
           Bit(f->cWriteWav->isChecked()), Num(f->PageControl1->currentIndex()), Num(f->cLameQuality->currentIndex())});
    o.row({QStringLiteral("encoder"), f->sCommandLine->text(), f->sExtension->text(), Bit(f->sCommandLine->isEnabled())});
    o.row({QStringLiteral("targetplaylistname"), f->sTargetPlaylistName->text(), Bit(f->createPlaylistOnTarget()),
           f->sTargetPlaylistName->isReadOnly() ? QStringLiteral("readonly") : QStringLiteral("editable")});
    o.row({QStringLiteral("progress"), Num(f->ProgressBar1->value()), Num(f->ProgressBar1->maximum())});
    o.row({QStringLiteral("running"), Bit(f->Running())});
    // Without a last run the dump ends after the fields, with no counts or summary row.
    if (const TPlaylistExport* r = f->LastRun())
        PrintRun(*r, o);
});
