// Loudness normalisation of library albums without the wizard:
//   mmkcli normalize rg|mp3gain [--albums ID,…|--node KIND=ID] [--answer N…] [NAME=VALUE…]
// NAME=VALUE sets the run's options over the stored ones (AlbumGain,
// NoClipping, TargetDB, ForceRecalc, OnlyMissing, Undo), whether questions
// are asked (Interactive, default 1), and the tools (Scanner, GainTool,
// Timeout in ms), and CancelWhen=FILE (a user's Cancel as soon as FILE
// exists: the tool has begun; the run's end then prints children|COUNT of
// the children not yet reaped). Prints per file the gains written and the
// flags set:
//   file|PATH|trackgain=…|albumgain=…|hasReplayGain=1
//   file|PATH|mp3gain=…|dbgain=…|hasMp3Gain=1|trackgain=…|albumgain=…|hasReplayGain=…
//   failed|PATH|REASON
// then "summary|files=N|done=N|failed=N". Any file not normalised makes the
// command fail (one line on stderr) after its lines.
#include "ChildProcesses.h"
#include "CliEngine.h"
#include "analysis/NormalizeJob.h"
#include "analysis/NormalizeSettings.h"
#include "database/Query.h"

#include <QFileInfo>
#include <QTimer>

namespace {

using namespace CliEngine;

// Runs the normalisation job from the command line and prints a row for each file result as it
// arrives. Arguments are sorted first, then laid over the stored options for the chosen mode, and
// the job runs on a tree node, on listed albums or on all albums. Results reach PrintResult
// through the job's callback during the run, and the summary is counted afterwards from the job's
// own result list. Failures are thrown only after the summary row, so the output is complete by
// then.
QString Gain(double v)
{
    // Values of -100 and below stand for a missing gain: -7.5 prints as "-7.500000", while -100
    // prints as "none".
    return v > -100 ? QString::number(v, 'f', 6) : QStringLiteral("none");
}

// Writes one row per file. The fields depend on the mode and on what is known about the file, so
// readers should go by the field names and not by position.
void PrintResult(CliOut& o, const TNormalizeFileResult& r, int mode, bool undo)
{
    if (!r.Done) {
        // Line breaks in the reason become blanks, since a row must stay on one line. A file
        // without a reason was never reached.
        o.row({QStringLiteral("failed"), r.FileName, r.Error.isEmpty() ? QStringLiteral("not processed") : QString(r.Error).replace(QLatin1Char('\n'), QLatin1Char(' '))});
        return;
    }
    QStringList row{QStringLiteral("file"), r.FileName};
    if (mode == NORMALIZE_MODE_REPLAYGAIN) {
        // After an undo the gains are left out and only the flag is shown.
        if (!undo)
            row << QStringLiteral("trackgain=") + Gain(r.TrackGain) << QStringLiteral("albumgain=") + Gain(r.AlbumGain);
        row << QStringLiteral("hasReplayGain=%1").arg(r.HasReplayGain);
    } else {
        if (r.HasToolLine)
            row << QStringLiteral("mp3gain=%1").arg(r.MP3Gain) << QStringLiteral("dbgain=") + QString::number(r.DBGain, 'f', 6);
        row << QStringLiteral("hasMp3Gain=%1").arg(r.HasMp3Gain);
        // A negative HasReplayGain means the state isn't known, and all three fields are left out;
        // 0 and 1 are both printed.
        if (r.HasReplayGain >= 0)
            row << QStringLiteral("trackgain=") + Gain(r.TrackGain) << QStringLiteral("albumgain=") + Gain(r.AlbumGain)
                << QStringLiteral("hasReplayGain=%1").arg(r.HasReplayGain);
    }
    o.row(row);
}

QList<int> AllAlbums()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // Takes main albums that aren't deleted, each once, in ID order, which gives repeated runs the
    // same order.
    q->SQL = QStringLiteral("select distinct albumid from album where main = 1 and deleted = 0 order by albumid");
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    return ids;
}

} // namespace

MMK_CLI_COMMAND("normalize", "rg|mp3gain [--albums ID,…|--node KIND=ID] [--answer N…] [NAME=VALUE…]",
                [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    // Answers are taken out first, because the kind is then expected in first place.
    const QList<int> answers = TakeAnswers(a);
    const QString kind = CliArg(a, 0, "rg or mp3gain").toLower();
    int mode;
    if (kind == QLatin1String("rg") || kind == QLatin1String("replaygain"))
        mode = NORMALIZE_MODE_REPLAYGAIN;
    else if (kind == QLatin1String("mp3gain"))
        mode = NORMALIZE_MODE_GAINTOOL;
    else
        throw CliError(QStringLiteral("normalize: the kind is rg or mp3gain, not %1").arg(a[0]));
    QString albums, node, cancelWhen;
    QStringList settings;
    for (int i = 1; i < a.size(); ++i) {
        // The increment inside the call consumes the option's value, so the "album=12" after
        // --node isn't seen again as a setting.
        if (a[i] == QLatin1String("--albums"))
            albums = CliArg(a, ++i, "album ids");
        else if (a[i] == QLatin1String("--node"))
            node = CliArg(a, ++i, "KIND=ID");
        else if (a[i].startsWith(QLatin1String("CancelWhen="), Qt::CaseInsensitive))
            cancelWhen = a[i].section(QLatin1Char('='), 1);
        else if (a[i].contains(QLatin1Char('=')))
            settings << a[i];
        else
            throw CliError(QStringLiteral("normalize: unknown argument %1").arg(a[i]));
    }
    if (!albums.isEmpty() && !node.isEmpty())
        throw CliError(QStringLiteral("normalize: --albums or --node, not both"));

    Library lib;
    QuestionScope questions(o, answers);
    TNormalizeTree job;
    job.SetNormalizeMode(mode);
    TNormalizeSettings stored;
    stored.Load();
    // Stored options come first and the NAME=VALUE arguments overwrite single fields, so what
    // isn't named keeps its stored value.
    TNormalizeOptions options = stored.OptionsFor(mode);
    for (const QString& nv : settings) {
        const QString name = nv.section(QLatin1Char('='), 0, 0);
        const QString v = nv.section(QLatin1Char('='), 1);
        // Names are compared in lower case, but errors quote them as typed.
        const QString n = name.toLower();
        if (n == QLatin1String("albumgain")) options.AlbumGain = ToBool(name, v);
        else if (n == QLatin1String("noclipping")) options.NoClipping = ToBool(name, v);
        else if (n == QLatin1String("targetdb")) options.TargetDB = ToInt(name, v);
        else if (n == QLatin1String("forcerecalc")) options.ForceRecalc = ToBool(name, v);
        else if (n == QLatin1String("onlymissing")) options.OnlyMissing = ToBool(name, v);
        else if (n == QLatin1String("undo")) options.Undo = ToBool(name, v);
        else if (n == QLatin1String("interactive")) job.Interactive = ToBool(name, v);
        else if (n == QLatin1String("scanner")) job.ScannerProgram = v;
        else if (n == QLatin1String("gaintool")) job.GainToolProgram = v;
        else if (n == QLatin1String("timeout")) job.ToolTimeoutMs = ToInt(name, v);
        else throw CliError(QStringLiteral("normalize: unknown option %1").arg(name));
    }
    // Tested after the overrides, so a stored value outside the range is refused as well.
    if (options.TargetDB < NormalizeTargetMin || options.TargetDB > NormalizeTargetMax)
        throw CliError(QStringLiteral("normalize: TargetDB must lie within %1..%2").arg(NormalizeTargetMin).arg(NormalizeTargetMax));
    job.PresetOptions = options;
    // The callback holds the options by reference; they stay alive until the command returns,
    // which is after the run. Flushing each row lets a reader follow the run file by file.
    job.OnFileResult = [&o, mode, &options](const TNormalizeFileResult& r) {
        PrintResult(o, r, mode, options.Undo);
        o.stream().flush();
    };

    // The run keeps the events going while a tool works: the look runs there.
    QTimer cancelWatch;
    if (!cancelWhen.isEmpty()) {
        QObject::connect(&cancelWatch, &QTimer::timeout, [&job, cancelWhen] {
            // The file is looked for every 10 ms; the first test keeps Cancel() from being called
            // again on later ticks while the job winds down.
            if (!job.Cancelled && QFileInfo::exists(cancelWhen))
                job.Cancel();
        });
        cancelWatch.start(10);
    }
    bool ran;
    if (!node.isEmpty()) {
        const int eq = int(node.indexOf(QLatin1Char('=')));
        // Refuses both a missing "=" (-1) and an empty kind (0). For "album=12" the position is 5,
        // giving the kind "album" and the ID 12.
        if (eq <= 0)
            throw CliError(QStringLiteral("normalize: --node KIND=ID"));
        const int id = ToInt(QStringLiteral("node id"), node.mid(eq + 1));
        ran = job.NormalizeSelection(*LibraryTreeNode(node.left(eq), id));
    } else {
        QList<int> ids;
        // No --albums means all albums. Splitting the empty text then yields no parts, so the loop
        // below adds nothing to that list.
        if (albums.isEmpty())
            ids = AllAlbums();
        for (const QString& part : albums.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << ToInt(QStringLiteral("album id"), part.trimmed());
        ran = job.NormalizeAlbums(ids, options.OnlyMissing);
    }
    if (!cancelWhen.isEmpty()) {
        // The watch is stopped before the children are counted. The row is printed only when
        // CancelWhen was given.
        cancelWatch.stop();
        o.row({QStringLiteral("children"), QString::number(UnreapedChildCount())});
    }
    int done = 0;
    for (const TNormalizeFileResult& r : job.Results)
        done += r.Done ? 1 : 0;
    // Whatever isn't done counts as failed, including files never reached: 12 results with 11 done
    // give failed=1.
    const int failed = int(job.Results.size()) - done;
    o.row({QStringLiteral("summary"), QStringLiteral("files=%1").arg(job.Results.size()), QStringLiteral("done=%1").arg(done),
           QStringLiteral("failed=%1").arg(failed)});
    // Reported only if the job returned false, left no results and never started. A job that
    // started and ended early passes this test.
    if (!ran && job.Results.isEmpty() && !job.Started)
        throw CliError(QStringLiteral("normalize: nothing to normalise"));
    if (failed > 0)
        throw CliError(QStringLiteral("normalize: %1 of %2 files not normalised: %3")
                           .arg(failed)
                           .arg(job.Results.size())
                           .arg(job.Errors.join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '))));
});
