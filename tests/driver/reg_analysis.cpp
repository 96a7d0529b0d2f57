// Audio analysis without windows:
//   mmkcli analyze errors FILE [--expected SECONDS] [--budget SECONDS]
//     quality|CODE|DBVALUE, duration|SECONDS[|partly], then per finding
//     finding|START|END|STARTBYTE|ENDBYTE|error=0/1|overlength=0/1
//   mmkcli analyze cutoff FILE [--window START END] [--tagged KBITS [--vbr]] [--strict]
//     frequency|HZ, bitrate|KBITS (the table's), estimate|KBITS (with --tagged)
//   mmkcli analyze spectrogram FILE OUT.png [--per-channel] [--window START END] [--fft VALUES] [--size WxH]
//     picture|PATH per picture written, frequency|HZ per picture
//   mmkcli analyze bpm FILE [--window START END] [--max BPM]
//     bpm|VALUE
//   mmkcli analyze job errors|cutoff|bpm [--node KIND=ID|--all|--tracks ID,…] [--force] [--budget SECONDS]
//     the job over the data folder's library; KIND is artist, album, folder or
//     title. Prints the job's status texts (status|…), its error lines
//     (error|FILE|TEXT) and a summary line.
#include "AnalysisCli.h"
#include "CliLibrary.h"
#include "CliRegistry.h"

#include "analysis/AnalysisOptions.h"
#include "analysis/AnalyzeTools.h"
#include "analysis/ErrorDetector.h"
#include "analysis/FileAnalyzer.h"
#include "analysis/MusicErrorSearch.h"
#include "analysis/SearchBPMThread.h"
#include "analysis/SearchTriggerFrequencyThread.h"
#include "core/Language.h"
#include "database/Query.h"
#include "player/BassAccess.h"

#include <QHash>
#include <QLocale>

namespace {

// Parse's result. Names are kept without their leading dashes, so a lookup asks for "budget", not
// "--budget". A valued option is found through hasValue and value only; has looks at the flags
// alone and answers false for it.
struct TOpts {
    QStringList args;                   // positional
    QHash<QString, QStringList> values; // --name v… (count given per name)
    QStringList flags;
    bool has(const char* f) const { return flags.contains(QLatin1String(f)); }
    // A missing name or index gives an empty string, not an error. Num refuses an empty string, so
    // optional values are tested with hasValue first.
    QString value(const char* name, int i = 0) const { return values.value(QLatin1String(name)).value(i); }
    bool hasValue(const char* name) const { return values.contains(QLatin1String(name)); }
};

// valued: option name -> number of values it takes.
TOpts Parse(const QStringList& a, const QHash<QString, int>& valued)
{
    TOpts o;
    for (int i = 0; i < a.size(); ++i) {
        const QString& w = a[i];
        // The table is asked before the dashes are looked at, and the values are taken unseen.
        // That is how "--window -20 60" gets a negative start, and a value that itself starts with
        // dashes would be taken too.
        if (valued.contains(w)) {
            const int n = valued.value(w);
            // The last value sits at index i + n and must exist. "--window 5" has i = 0, n = 2 and
            // size 2, so 2 >= 2 throws; "--window 5 9" has size 3 and passes.
            if (i + n >= a.size())
                throw CliError(QStringLiteral("%1 needs %2 value(s)").arg(w).arg(n), 2);
            // insert replaces an earlier entry, so when an option is given twice the last one
            // counts.
            o.values.insert(w.mid(2), a.mid(i + 1, n));
            // Steps onto the last value; the loop's own ++i then moves past it.
            i += n;
        } else if (w.startsWith(QLatin1String("--"))) {
            // Any other word with two dashes ends up here, known or not. Parse does not reject
            // unknown names; they stay in flags and have no effect unless a command asks for them.
            o.flags << w.mid(2);
        } else {
            o.args << w;
        }
    }
    return o;
}

// The whole text must be a number in C notation whatever locale is set: "1.5" passes, while "1,5",
// "12s" and an empty text throw. In this file argument errors hand CliError a 2 as second value;
// failures of the work itself leave it out.
double Num(const QString& text, const char* what)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1 is not a number: %2").arg(QLatin1String(what), text), 2);
    return v;
}

// Fixed notation with three decimals and a point in any language, so 1.5 becomes "1.500" and the
// rows stay easy to compare.
QString Sec(double v) { return QString::number(v, 'f', 3); }

} // namespace

// Binds params to the question marks of sql in order and collects the first column of each row. A
// query without rows gives an empty list.
QList<int> Ints(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    return ids;
}

namespace {

// The albums or titles a --node stands for.
void NodeIds(const QString& node, QList<int>& albums, QList<int>& tracks)
{
    // Splits at the first "=" only: "Album=12" gives the kind "album" and the id 12. Without "="
    // the second part is empty, and in "album=1=2" it is "1=2"; both fail toInt and throw below.
    const QString kind = node.section(QLatin1Char('='), 0, 0).toLower();
    bool ok = false;
    const int id = node.section(QLatin1Char('='), 1).toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("--node wants KIND=ID, not %1").arg(node), 2);
    // An album or title id is taken as it stands, without a look into the database. Artist and
    // folder are resolved by query and leave out rows that are deleted or not main, so they can
    // yield an empty list. One call fills one of the two lists and assigns it, dropping what was
    // in it.
    if (kind == QLatin1String("album"))
        albums = {id};
    else if (kind == QLatin1String("artist"))
        albums = Ints(QStringLiteral("select albumid from album where artistid = ? and main = 1 and deleted = 0 order by albumid"), {id});
    else if (kind == QLatin1String("folder"))
        albums = Ints(QStringLiteral("select albumid from album where folderid = ? and main = 1 and deleted = 0 order by albumid"), {id});
    else if (kind == QLatin1String("title") || kind == QLatin1String("track"))
        tracks = {id};
    else
        throw CliError(QStringLiteral("--node: unknown kind %1 (artist, album, folder, title)").arg(kind), 2);
}

void PrintResult(CliOut& o, const TErrorDetector& d)
{
    // The pointer is null when the detector holds no result; that has to be caught before the
    // first row is written.
    const TResultItem* r = d.CurrentResult();
    if (!r)
        throw CliError(QStringLiteral("no result"));
    const int q = r->Silences.GetQuality();
    o.row({QStringLiteral("quality"), QString::number(q), QualityToVariant(q).toString()});
    // Duration is kept in days, hence the factor: 0.0025 days are 216.000 seconds. The findings'
    // StartTime and EndTime are printed without it.
    QStringList duration{QStringLiteral("duration"), Sec(r->Duration * 86400.0)};
    // The third column exists only for a partial analysis; a reader of the row must accept two or
    // three columns.
    if (d.PartlyAnalysed())
        duration << QStringLiteral("partly");
    o.row(duration);
    for (const TSilenceItem& f : r->Silences.Items())
        o.row({QStringLiteral("finding"), Sec(f.StartTime), Sec(f.EndTime), QString::number(f.StartByte), QString::number(f.EndByte),
               QStringLiteral("error=%1").arg(int(f.IsError)), QStringLiteral("overlength=%1").arg(int(f.Overlength))});
}

} // namespace

void UseStoredLanguage()
{
    // InitLanguage has to come first, because the choice of locale depends on CurrentLanguage.
    // Every language but ENU gets the German formats. The default is process-wide and affects
    // QLocale objects made afterwards; QString::number keeps the C notation.
    InitLanguage();
    QLocale::setDefault(CurrentLanguage() == QLatin1String("ENU") ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                                   : QLocale(QLocale::German, QLocale::Germany));
}

MMK_CLI_COMMAND("analyze errors", "FILE [--expected SECONDS] [--budget SECONDS]", [](const QStringList& a, CliOut& o) {
    const TOpts opts = Parse(a, {{QStringLiteral("--expected"), 1}, {QStringLiteral("--budget"), 1}});
    const QString file = CliArg(opts.args, 0, "FILE");
    TErrorDetector d;
    // Without --budget the detector keeps the value it was constructed with.
    if (opts.hasValue("budget"))
        d.TimeBudgetSeconds = Num(opts.value("budget"), "--budget");
    // Fractions are cut off, not rounded: 215.9 becomes 215. A missing option is passed on as 0.
    const int expected = opts.hasValue("expected") ? int(Num(opts.value("expected"), "--expected")) : 0;
    if (!d.AnalyzeSingleFile(file, expected))
        throw CliError(QStringLiteral("the analysis was cancelled"));
    PrintResult(o, d);
});

MMK_CLI_COMMAND("analyze cutoff", "FILE [--window START END] [--tagged KBITS [--vbr]] [--strict]", [](const QStringList& a, CliOut& o) {
    const TOpts opts = Parse(a, {{QStringLiteral("--window"), 2}, {QStringLiteral("--tagged"), 1}});
    TFileAnalyzer analyzer;
    analyzer.SetFileName(CliArg(opts.args, 0, "FILE"));
    // Has to be set before GetHighestFrequency does its work; without --strict the analyzer's own
    // default stays.
    if (opts.has("strict"))
        analyzer.SupportFHGEncoder = false;
    // Used only when --window is missing; the option replaces both ends together.
    double start = -20, end = 60;
    if (opts.hasValue("window")) {
        start = Num(opts.value("window", 0), "START");
        end = Num(opts.value("window", 1), "END");
    }
    const int f = analyzer.GetHighestFrequency(start, end);
    o.row({QStringLiteral("frequency"), QString::number(f)});
    o.row({QStringLiteral("bitrate"), QString::number(BitrateOfCutoff(f))});
    // The bitrate row rests on the frequency alone, the estimate also on the tagged bitrate and
    // the VBR flag. --vbr without --tagged therefore changes nothing.
    if (opts.hasValue("tagged"))
        o.row({QStringLiteral("estimate"),
               QString::number(EstimateBitrateFromCutoff(f, int(Num(opts.value("tagged"), "--tagged")), opts.has("vbr")))});
});

MMK_CLI_GUI_COMMAND("analyze spectrogram", "FILE OUT.png [--per-channel] [--window START END] [--fft VALUES] [--size WxH]",
                    [](const QStringList& a, CliOut& o) {
    const TOpts opts = Parse(a, {{QStringLiteral("--window"), 2}, {QStringLiteral("--fft"), 1}, {QStringLiteral("--size"), 1}});
    UseStoredLanguage();
    TFileAnalyzer analyzer;
    analyzer.SetFileName(CliArg(opts.args, 0, "FILE"));
    const QString out = CliArg(opts.args, 1, "OUT.png");
    if (opts.hasValue("fft")) {
        const int values = int(Num(opts.value("fft"), "--fft"));
        // Finds the mode by its number of values. The loop stops at the first mode that has at
        // least the wanted number, or at the last mode, 0x80000006, so it relies on the values
        // growing with the mode.
        unsigned mode = 0x80000000u;
        while (TFileAnalyzer::ValuesOfMode(mode) < values && mode < 0x80000006u)
            ++mode;
        // The loop may stop on a mode that does not match exactly: 1000 ends at 1024 values and
        // 10000 at 8192. Both are refused instead of being rounded silently.
        if (TFileAnalyzer::ValuesOfMode(mode) != values)
            throw CliError(QStringLiteral("--fft takes 128, 256 … 8192 values"), 2);
        analyzer.SetFFTMode(mode);
    }
    if (opts.hasValue("size")) {
        // The separator is a lower-case x. For "800" the second part is empty, and Num reports the
        // height as not a number.
        const QStringList wh = opts.value("size").split(QLatin1Char('x'));
        analyzer.PictureWidth = int(Num(wh.value(0), "width"));
        analyzer.PictureHeight = int(Num(wh.value(1), "height"));
    }
    double start = 0, end = 0;
    if (opts.hasValue("window")) {
        start = Num(opts.value("window", 0), "START");
        end = Num(opts.value("window", 1), "END");
    }
    // n is the upper bound for BlockFrequencies below, while the paths come from PictureFiles. The
    // n == 0 test comes last and turns a run without a picture into an error.
    const int n = analyzer.CreateSpectrogram(out, opts.has("per-channel"), start, end);
    for (const QString& p : analyzer.PictureFiles())
        o.row({QStringLiteral("picture"), p});
    for (int i = 0; i < n; ++i)
        o.row({QStringLiteral("frequency"),
               QString::number(TFileAnalyzer::ResultFrequency(analyzer.BlockFrequencies(i), analyzer.SupportFHGEncoder))});
    if (n == 0)
        throw CliError(QStringLiteral("no picture was written"));
});

MMK_CLI_COMMAND("analyze bpm", "FILE [--window START END] [--max BPM]", [](const QStringList& a, CliOut& o) {
    const TOpts opts = Parse(a, {{QStringLiteral("--window"), 2}, {QStringLiteral("--max"), 1}});
    double start = 0, end = 0;
    if (opts.hasValue("window")) {
        start = Num(opts.value("window", 0), "START");
        end = Num(opts.value("window", 1), "END");
    }
    const float maxBpm = opts.hasValue("max") ? float(Num(opts.value("max"), "--max")) : 180.0f;
    // The end of the window is the last argument, behind the upper and lower BPM limits, and not
    // next to the start as in the other analyses. Swapped numbers would still compile.
    const float bpm = TBassAccess::GetFileBPM(CliArg(opts.args, 0, "FILE"), start, maxBpm, float(TBPMSettings::MinBPM), end);
    o.row({QStringLiteral("bpm"), QString::number(bpm, 'f', 2)});
});

MMK_CLI_COMMAND("analyze job", "errors|cutoff|bpm [--node KIND=ID|--all|--tracks ID,…] [--force] [--budget SECONDS]",
                [](const QStringList& a, CliOut& o) {
    const TOpts opts = Parse(a, {{QStringLiteral("--node"), 1}, {QStringLiteral("--tracks"), 1}, {QStringLiteral("--budget"), 1}});
    const QString kind = CliArg(opts.args, 0, "errors, cutoff or bpm");
    // Made before NodeIds sends its first query and kept until the lambda returns, so it outlives
    // the jobs declared further down.
    CliLibrary lib;
    UseStoredLanguage();
    QList<int> albums, tracks;
    const bool all = opts.has("all");
    // NodeIds must run before --tracks is read: for a title it assigns the list, which would wipe
    // ids already collected. In this order "--node title=5 --tracks 8,9" gives 5, 8, 9.
    if (opts.hasValue("node"))
        NodeIds(opts.value("node"), albums, tracks);
    if (opts.hasValue("tracks"))
        for (const QString& t : opts.value("tracks").split(QLatin1Char(','), Qt::SkipEmptyParts))
            tracks << int(Num(t, "--tracks"));
    // Also catches a node that matched no album, such as an artist without any, so that an empty
    // selection does not reach the cutoff or bpm job. The errors kind is let through because it
    // handles the empty case itself.
    if (!all && albums.isEmpty() && tracks.isEmpty() && kind != QLatin1String("errors"))
        throw CliError(QStringLiteral("analyze job %1: give --node, --tracks or --all").arg(kind), 2);
    const bool force = opts.has("force");
    // Flushed after each text, so that a caller reading through a pipe sees the progress while the
    // job is still running. It holds o by reference; the jobs that use it are waited for before
    // the lambda returns.
    auto status = [&o](const QString& text) {
        o.row({QStringLiteral("status"), text});
        o.stream().flush();
    };

    if (kind == QLatin1String("errors")) {
        TMusicErrorSearch search;
        search.ForceRecalc = force;
        if (opts.hasValue("budget"))
            search.TimeBudgetSeconds = Num(opts.value("budget"), "--budget");
        // This search is given titles only, so albums are expanded here. The ids are appended
        // without removing duplicates: a title named in --tracks that also belongs to the chosen
        // album is listed twice.
        for (int album : albums)
            tracks += Ints(QStringLiteral("select trackid from title where albumid = ? and main = 1 and deleted = 0 order by trackid"), {album});
        search.TrackIds = tracks;
        // A node or list without titles leaves nothing to do (not the whole library).
        const bool chosen = opts.hasValue("node") || opts.hasValue("tracks");
        search.OnFile = [&o](const QString& f) { o.row({QStringLiteral("file"), f}); };
        // Without --node and --tracks the search runs with an empty TrackIds; --all makes no
        // difference to this kind. When Run is skipped, the summary below is still printed from
        // the counters of the unused search.
        if (!chosen || !tracks.isEmpty())
            search.Run();
        const TErrorSearchStats& s = search.Stats();
        o.row({QStringLiteral("summary"), QStringLiteral("total=%1").arg(s.Total), QStringLiteral("checked=%1").arg(s.Position),
               QStringLiteral("skipped=%1").arg(s.Skipped), QStringLiteral("analysed=%1").arg(s.Analysed),
               QStringLiteral("findings=%1").arg(s.FilesWithFindings)});
        // The closing message can span several lines; the breaks become spaces so that it stays
        // one row.
        o.row({QStringLiteral("message"), TMusicErrorSearch::ClosingMessage(search.Cancelled(), s.Total, s.Position, s.FilesWithFindings)
                                              .replace(QLatin1Char('\n'), QLatin1Char(' '))});
        return;
    }
    if (kind == QLatin1String("cutoff")) {
        // The stored option can switch on the full re-analysis even when --force is not given;
        // leaving out --force does not switch it off.
        TSearchTriggerFrequencyThread job(albums, all, force || ReadReanalyzeAllTracks(), status, tracks);
        job.Start();
        // The error list and the counters are read only after the job has ended.
        job.WaitFor();
        const QStringList errors = job.ErrorList();
        // An entry is the file, a tab and the text. The split is made at the first tab, so further
        // tabs remain in the text.
        for (const QString& e : errors)
            o.row({QStringLiteral("error"), e.section(QLatin1Char('\t'), 0, 0), e.section(QLatin1Char('\t'), 1)});
        if (!errors.isEmpty())
            o.row({QStringLiteral("errorfile"), SaveBitrateAnalyzerErrors(errors)});
        o.row({QStringLiteral("summary"), QStringLiteral("written=%1").arg(job.TitlesWritten()),
               QStringLiteral("errors=%1").arg(errors.size())});
        return;
    }
    if (kind == QLatin1String("bpm")) {
        TBPMSettings settings;
        settings.Load();
        // Replaces whatever --node selected. This job takes no flag for the whole library as the
        // cutoff job does, so it gets the id of every album with at least one main title that is
        // not deleted.
        if (all)
            albums = Ints(QStringLiteral("select distinct albumid from title where main = 1 and deleted = 0 order by albumid"));
        // Duration comes before start here. Only force from the command line counts; the lower
        // limit is the class's MinBPM, not a loaded value.
        TSearchBPMThread job(albums, force, status, settings.BPMDuration, settings.BPMStart, settings.MaxBPM,
                             TBPMSettings::MinBPM, tracks);
        job.Start();
        job.WaitFor();
        o.row({QStringLiteral("summary"), QStringLiteral("written=%1").arg(job.TitlesWritten()),
               QStringLiteral("failed=%1").arg(job.TitlesFailed())});
        return;
    }
    // Reached by an unknown kind only when something was selected; without a selection the check
    // further up has already thrown.
    throw CliError(QStringLiteral("analyze job: the kind is errors, cutoff or bpm, not %1").arg(kind), 2);
});

// ---- headless functions by name ------------------------------------------------------

MMK_CLI_CALL("QualityToVariant", "CODE", [](const QStringList& a, CliOut& o) {
    // An invalid variant would print as an empty text; the placeholder makes it visible.
    const QVariant v = QualityToVariant(int(CliIntArg(a, 0, "code")));
    o.result(v.isValid() ? v.toString() : QStringLiteral("(empty)"));
});
MMK_CLI_CALL("VariantToQuality", "VALUE|null", [](const QStringList& a, CliOut& o) {
    // The word null stands for an invalid QVariant. Anything else is passed as a string, so "3"
    // arrives as text and not as an integer.
    const QString v = CliArg(a, 0, "value");
    o.result(qint64(VariantToQuality(v == QLatin1String("null") ? QVariant() : QVariant(v))));
});
MMK_CLI_CALL("EstimateBitrateFromCutoff", "FREQUENCY TAGGED VBR", [](const QStringList& a, CliOut& o) {
    o.result(qint64(EstimateBitrateFromCutoff(int(CliIntArg(a, 0, "frequency")), int(CliIntArg(a, 1, "tagged")), CliBoolArg(a, 2, "vbr"))));
});
MMK_CLI_CALL("TFileAnalyzer.AnalysisWindow", "START END LENGTH [RATE]", [](const QStringList& a, CliOut& o) {
    const TAnalysisWindow w = TFileAnalyzer::AnalysisWindow(CliFloatArg(a, 0, "start"), CliFloatArg(a, 1, "end"),
                                                             CliFloatArg(a, 2, "length"), a.size() > 3 ? int(CliIntArg(a, 3, "rate")) : 44100);
    // Start and end are printed even when the window is not valid, so check the result first.
    o.result(w.Valid);
    o.out(QStringLiteral("start"), Sec(w.Start));
    o.out(QStringLiteral("end"), Sec(w.End));
});
MMK_CLI_CALL("BPMWindowOf", "LENGTH START DURATION", [](const QStringList& a, CliOut& o) {
    double from = 0, to = 0;
    BPMWindowOf(int(CliIntArg(a, 0, "length")), int(CliIntArg(a, 1, "start")), int(CliIntArg(a, 2, "duration")), from, to);
    // QString::number without a format drops trailing zeros: 30 seconds print as "30", not as
    // "30.000" as Sec would write them.
    o.out(QStringLiteral("start"), QString::number(from));
    o.out(QStringLiteral("end"), QString::number(to));
});
MMK_CLI_CALL("TAnalyzeTools.UpdateCheckInfo", "FILE [ok]", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    const QString file = CliArg(a, 0, "file");
    // With "ok" no analysis runs and a null result is passed. Otherwise the file is analysed with
    // an expected length of 0, and the result is handed over while its detector is still in scope.
    if (a.value(1) == QLatin1String("ok")) {
        TAnalyzeTools::UpdateCheckInfo(nullptr, file);
    } else {
        TErrorDetector d;
        d.AnalyzeSingleFile(file, 0);
        TAnalyzeTools::UpdateCheckInfo(d.CurrentResult(), file);
    }
    o.result(true);
});
// Like its neighbours, it makes the CliLibrary before calling TAnalyzeTools. The printed true only
// says that the call returned without throwing.
MMK_CLI_CALL("TAnalyzeTools.CommitCheckInfo", "", [](const QStringList&, CliOut& o) {
    CliLibrary lib;
    TAnalyzeTools::CommitCheckInfo();
    o.result(true);
});
MMK_CLI_CALL("TAnalyzeTools.RollbackCheckInfo", "", [](const QStringList&, CliOut& o) {
    CliLibrary lib;
    TAnalyzeTools::RollbackCheckInfo();
    o.result(true);
});
MMK_CLI_CALL("TAnalyzeTools.CopyCheckInfo", "SOURCE TARGET", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    TAnalyzeTools::CopyCheckInfo(int(CliIntArg(a, 0, "source")), int(CliIntArg(a, 1, "target")));
    o.result(true);
});
MMK_CLI_CALL("TAnalyzeTools.ClearCheckInfo", "TRACKID", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    TAnalyzeTools::ClearCheckInfo(int(CliIntArg(a, 0, "track id")));
    o.result(true);
});
