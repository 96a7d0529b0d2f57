// The merge engine: every TMerge operation as "mmkcli call TMerge.OP
// [--set NAME=VALUE…] ARG…" (one operation on a new engine over the library
// of the data folder, committed, rolled back when it fails), and
// "mmkcli rollback".
#include "CliEngine.h"
#include "CliImport.h"
#include "CliRegistry.h"
#include "database/Query.h"
#include "core/Logging.h"
#include "core/NameRepairs.h"
#include "core/NativeFileNames.h"
#include "import/ImportAnswers.h"
#include "import/ImportRuns.h"
#include "import/Merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace CliEngine;

// Puts the TMerge import engine on the command line, as single operations and as whole import
// runs. An operation either calls a static function without an engine or runs through CliEngine,
// where NAME=VALUE settings reach the engine through the option table here. "import" configures an
// engine, hooks its events to output rows, mends file names that are no valid UTF-8, hands the
// files to ImportFiles() and ends with a summary row. "rollback" and the reader of the rename
// record show what became of files renamed on the way.
void SetImportOption(TMerge& m, const QString& name, const QString& v)
{
    // Built once, on the first call. The macro entries cover the options that are plain fields of
    // the engine; those written out as lambdas need a setter or a conversion of their own. An
    // option name that is not in the table is reported with the message passed to SetFromTable().
    static const OptionTable kSetters = {
        MMK_OPT_B(AutoDetectFolder), MMK_OPT_B(AllowDuplicatesInDifferentFolders), MMK_OPT_B(NoSamplerDetection),
        MMK_OPT_B(SamplerDetectionByTagOnly), MMK_OPT_B(CheckCompleteAlbums), MMK_OPT_B(DuplicatesToTrash),
        MMK_OPT_B(NeverOverwriteExistingTitles), MMK_OPT_B(AlwaysOverwriteExistingTitles), MMK_OPT_B(ExtendedQualityCheck),
        MMK_OPT_I(VerifyBitrate), MMK_OPT_B(CreateDupsOnDurationDiff), MMK_OPT_B(CreateDupsOnYearDiff),
        MMK_OPT_B(CreateDupsOnRemixDiff), MMK_OPT_B(CreateDupsOnMD5Diff), MMK_OPT_B(CreateDupsOnPUIDDiff), MMK_OPT_B(CalcMD5),
        MMK_OPT_I(NoTagMode), MMK_OPT_I(FileImportMode), MMK_OPT_I(CaseConvertMode), MMK_OPT_I(CaseConvertExecMode),
        MMK_OPT_S(ForcedArtist), MMK_OPT_S(ForcedAlbum), MMK_OPT_S(ForcedTitle), MMK_OPT_S(FolderArtistFallback),
        MMK_OPT_S(FolderAlbumFallback), MMK_OPT_B(ReuseKnownFileAssignment), MMK_OPT_B(KeepFileInPlace),
        MMK_OPT_B(UpdateAlbumTrackCounts), MMK_OPT_S(UnknownArtistText), MMK_OPT_S(UnknownAlbumText), MMK_OPT_B(DNDMode),
        MMK_OPT_B(AnnounceFirstUnsavedChange), MMK_OPT_B(MoveFiles), MMK_OPT_B(RenameFiles), MMK_OPT_B(DeleteDuplicates),
        MMK_OPT_B(DeleteSourceFiles), MMK_OPT_S(MaskAlbum), MMK_OPT_S(MaskArtist), MMK_OPT_S(FileMask), MMK_OPT_S(FileMaskWithAlbum),
        MMK_OPT_S(CommitTargetFolder), MMK_OPT_B(InFileLoop), MMK_OPT_I(Library), MMK_OPT_B(UseFolderInfoFiles),
        {QStringLiteral("EasyCompareMode"), [](TMerge& e, const QString& x) { e.SetEasyCompareMode(ToBool(QStringLiteral("EasyCompareMode"), x)); }},
        {QStringLiteral("MD5Check"), [](TMerge& e, const QString& x) { e.SetMD5Check(ToBool(QStringLiteral("MD5Check"), x)); }},
        {QStringLiteral("TargetFolder"), [](TMerge& e, const QString& x) { e.SetImportTargetFolder(ToInt(QStringLiteral("TargetFolder"), x)); }},
        {QStringLiteral("SamplerFolder"), [](TMerge& e, const QString& x) { e.SetSamplerFolder(ToInt(QStringLiteral("SamplerFolder"), x)); }},
        {QStringLiteral("UntaggedFolder"), [](TMerge& e, const QString& x) { e.SetUntaggedFolder(ToInt(QStringLiteral("UntaggedFolder"), x)); }},
        {QStringLiteral("UserTags"), [](TMerge& e, const QString& x) { e.SetUserTags(x); }},
        {QStringLiteral("ImportTime"), [](TMerge& e, const QString& x) { e.ImportTime = x.toDouble(); }},
        {QStringLiteral("UseImportCaches"), [](TMerge& e, const QString& x) { e.SetBulkMode(ToBool(QStringLiteral("UseImportCaches"), x)); }},
    };
    SetFromTable(kSetters, m, name, v, "unknown engine option %1");
}

// Has to be called before the import starts. The handlers hold references to o, and two of them to
// m as well, so both must outlive the run. simplified() folds line breaks in error texts into
// spaces, which keeps each row on one line.
void PrintImportEvents(TMerge& m, CliOut& o)
{
    m.OnTitleImported = [&o](const QString& artist, const QString& album, const QString& title, const QString& file) {
        o.row({QStringLiteral("imported"), file, artist, album, title});
    };
    // The title the file is a twin of goes last, by its id.
    m.OnFileImported = [&o, &m](const QString& file, const QString& existing) {
        // LastTwinTitleID is read from the engine at the moment of the event, since the handler's
        // own arguments carry only the two file names.
        o.row({QStringLiteral("present"), file, existing, QString::number(m.LastTwinTitleID)});
    };
    // The handler gets the existing file first; the row turns the two round, so that the file
    // being imported is the second field here as in the other rows.
    m.OnDuplicateFile = [&o](const QString& existing, const QString& file, bool) { o.row({QStringLiteral("replaced"), file, existing}); };
    m.OnNotImported = [&o](const QString& file, const QString& reason) { o.row({QStringLiteral("refused"), file, reason}); };
    m.OnImportError = [&o](const QString& file, const QString& text) { o.row({QStringLiteral("error"), file, text.simplified()}); };
    // A file the tag layer refused carries its reason; a side file none.
    m.OnUnknownFormat = [&o, &m](const QString& file) {
        if (m.LastImportError.isEmpty())
            o.row({QStringLiteral("unknown"), file});
        else
            o.row({QStringLiteral("unknown"), file, m.LastImportError.simplified()});
    };
    m.OnNoTagInfo = [&o](const QString& file) { o.row({QStringLiteral("notag"), file}); };
    m.OnSkippedFile = [&o](const QString& file, const QString& type) { o.row({QStringLiteral("skipped"), file, type}); };
    m.OnFileRenamed = [&o](const QString& oldName, const QString& newPath) { o.row({QStringLiteral("renamed"), oldName, newPath}); };
}

// Returns the absolute path to import, or an empty string once a "refused" row has been printed;
// the caller then has to count the file itself. It works on the raw bytes, because a name that is
// no valid UTF-8 cannot pass through a QString unchanged. Such a file is renamed on disk before
// the engine sees it.
QString HandOverNamedFile(const QByteArray& given, CliOut& o)
{
    QByteArray native = given;
    // Made absolute in bytes, without decoding the given name: "a.mp3" in the folder /music
    // becomes "/music/a.mp3".
    if (!native.startsWith('/'))
        native = QFile::encodeName(QDir::currentPath()) + '/' + native;
    // The usual case: the name survives decoding and encoding, and nothing is renamed. Whether the
    // file exists is not asked here, so a missing one is left for the import to report.
    if (NativeNameRoundTrips(native))
        return QFileInfo(QFile::decodeName(native)).absoluteFilePath();
    const QString shown = EscapedNativeName(native);
    struct stat st {};
    QString error;
    QString path;
    // stat() takes the bytes as they are, which a QString-based check could not. It follows
    // symbolic links, so a link to a regular file passes, while a folder or a device is refused.
    // errno is read at once, before another call can change it.
    if (::stat(native.constData(), &st) != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(st.st_mode))
        error = QStringLiteral("not a regular file");
    else
        path = RenameToValidNameRecorded(native, &error);
    // An empty path stands for all three failures: stat() failed, the file is not regular, or the
    // rename did not work. In each case error is the place for the reason.
    if (path.isEmpty()) {
        WriteLog("mmkcli", LOG_WARN, QStringLiteral("Not imported: the name is no valid UTF-8 and cannot be mended: %1: %2").arg(shown, error));
        o.row({QStringLiteral("refused"), shown, QStringLiteral("The name is no valid UTF-8 and cannot be mended: ") + error});
        return QString();
    }
    // The file already has its new name on disk here, whatever the import makes of it later, so
    // the change is both logged and printed.
    WriteLog("mmkcli", LOG_INFO, QStringLiteral("File renamed to a valid name before its import: %1 -> %2").arg(shown, path));
    o.row({QStringLiteral("renamed"), shown, path});
    return path;
}

// total, imported and expected are printed even when they are 0, the other kinds only when they
// occurred. Five files with three imported and two twins give "summary", "total=5", "imported=3",
// "expected=5", "present=2".
void PrintImportSummary(CliOut& o, int total, int expected, const TImportAnswerCounts& c)
{
    QStringList summary{QStringLiteral("summary"), QStringLiteral("total=%1").arg(total),
                        QStringLiteral("imported=%1").arg(c.Imported), QStringLiteral("expected=%1").arg(expected)};
    // The order of this array is the order in the row. The label is not always the name of the
    // counter: Twins is printed as "present", matching the event row of the same name.
    const std::pair<const char*, int> kinds[] = {{"replaced", c.Replaced}, {"present", c.Twins},     {"refused", c.Refused},
                                                 {"untagged", c.Untagged}, {"other", c.Other},      {"skipped", c.Skipped}};
    for (const auto& [name, n] : kinds)
        if (n > 0)
            summary << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(n);
    o.row(summary);
}

namespace {

// Shared by all engine operations below; its last entry is what makes --set NAME=VALUE end in
// SetImportOption().
const Kind kImportEngine{true, false, {}, SetImportOption};

// For a command that is registered under a name of its own and so cannot use the macro below, as
// "rollback" does.
void RunEngineOp(const QStringList& args, CliOut& o, const Op& op) { Run(args, o, kImportEngine, op); }

// The body finds the engine as m, the arguments as a and the output as o. It is passed as variable
// arguments because commas outside parentheses, as in "QString artist, album, title;", would
// otherwise split it into several macro arguments.
#define MMK_ENGINE_OP(name, usage, ...) MMK_CLI_ENGINE_OP(kImportEngine, name, "[--set NAME=VALUE…] " usage, __VA_ARGS__)
// For static functions that need no engine: the body has only a and o, and either may go unused.
// The name has to be a string literal, since it is joined to "TMerge." at compile time, and the
// body needs its braces because it becomes the body of a lambda.
#define MMK_PURE_OP(name, usage, ...)                                                                           \
    MMK_CLI_CALL("TMerge." name, usage, [](const QStringList& args, CliOut& out) {                               \
        RunPure(args, out, []([[maybe_unused]] const QStringList& a, [[maybe_unused]] CliOut& o) __VA_ARGS__);     \
    })

// ---- name keys and disc parts ---------------------------------------------------
MMK_PURE_OP("AlbumNameCollationKey", "NAME", { o.result(TMerge::AlbumNameCollationKey(CliArg(a, 0, "NAME"))); });
MMK_PURE_OP("GetAlbumNameWithoutDisc", "NAME", { o.result(TMerge::GetAlbumNameWithoutDisc(CliArg(a, 0, "NAME"))); });
MMK_PURE_OP("GetDiscSuffix", "NAME UNDERSCORES", { o.result(TMerge::GetDiscSuffix(CliArg(a, 0, "NAME"), CliBoolArg(a, 1, "UNDERSCORES"))); });
MMK_PURE_OP("FindDiscPartStart", "TEXT UNDERSCORES", { o.result((long long)TMerge::FindDiscPartStart(CliArg(a, 0, "TEXT"), CliBoolArg(a, 1, "UNDERSCORES"))); });
MMK_PURE_OP("GetDiscPartStart", "TEXT UNDERSCORES", { o.result((long long)TMerge::GetDiscPartStart(CliArg(a, 0, "TEXT"), CliBoolArg(a, 1, "UNDERSCORES"))); });
MMK_PURE_OP("GetDiscSubtitle", "DISCPART", { o.result(TMerge::GetDiscSubtitle(CliArg(a, 0, "DISCPART"))); });
MMK_PURE_OP("GetColonSuffix", "NAME", { o.result(TMerge::GetColonSuffix(CliArg(a, 0, "NAME"))); });
MMK_PURE_OP("ParseDiscNumberText", "DISCPART", { o.result((long long)TMerge::ParseDiscNumberText(CliArg(a, 0, "DISCPART"))); });
MMK_PURE_OP("GetDiscNumberFromText", "DISCPART", { o.result((long long)TMerge::GetDiscNumberFromText(CliArg(a, 0, "DISCPART"))); });
MMK_PURE_OP("GetDiscCountFromText", "DISCPART", { o.result((long long)TMerge::GetDiscCountFromText(CliArg(a, 0, "DISCPART"))); });
MMK_PURE_OP("IsDiscToken", "TEXT", { o.result(TMerge::IsDiscToken(CliArg(a, 0, "TEXT"))); });
MMK_PURE_OP("FirstLine", "TEXT", { o.result(TMerge::FirstLine(CliArg(a, 0, "TEXT"))); });
MMK_PURE_OP("StripOuterBrackets", "TEXT", { o.result(TMerge::StripOuterBrackets(CliArg(a, 0, "TEXT"))); });
MMK_PURE_OP("StripSeparators", "TEXT", { o.result(TMerge::StripSeparators(CliArg(a, 0, "TEXT"))); });
MMK_PURE_OP("RemoveNumberSeparators", "TEXT", { o.result(TMerge::RemoveNumberSeparators(CliArg(a, 0, "TEXT"))); });
MMK_PURE_OP("TrackNumberFromFileName", "FILE", { o.result((long long)TMerge::TrackNumberFromFileName(CliArg(a, 0, "FILE"))); });
// The engine takes lengths in days: 240 seconds are passed as 240 / 86400 = 0.00277778.
MMK_PURE_OP("DurationWeight", "SECONDS", { o.result((long long)TMerge::DurationWeight(CliFloatArg(a, 0, "SECONDS") / 86400.0)); });
MMK_PURE_OP("GetPictureDescriptionFromFileName", "FILE", { o.result(TMerge::GetPictureDescriptionFromFileName(CliArg(a, 0, "FILE"))); });
MMK_PURE_OP("GetPictureTypeFromFileName", "FILE DEFAULT", { o.result((long long)TMerge::GetPictureTypeFromFileName(CliArg(a, 0, "FILE"), int(CliIntArg(a, 1, "DEFAULT")))); });
MMK_PURE_OP("NeedsFilenameCache", "COMMITTED UNCOMMITTED", { o.result(TMerge::NeedsFilenameCache(int(CliIntArg(a, 0, "COMMITTED")), int(CliIntArg(a, 1, "UNCOMMITTED")))); });

// ---- operations that read settings or the library -----------------------------
MMK_ENGINE_OP("RebuildAlbumNameWithDisc", "NAME NUMBER COUNT", {
    o.result(TMerge::RebuildAlbumNameWithDisc(CliArg(a, 0, "NAME"), int(CliIntArg(a, 1, "NUMBER")), int(CliIntArg(a, 2, "COUNT"))));
});
// Static like the operations above, but it stands here because it reads settings. Both lengths are
// given in seconds and passed on in days.
MMK_ENGINE_OP("PreferByDuration", "MODE EXISTINGSECONDS NEWSECONDS", {
    o.result(TMerge::PreferByDuration(int(CliIntArg(a, 0, "MODE")), CliFloatArg(a, 1, "EXISTINGSECONDS") / 86400.0,
                                      CliFloatArg(a, 2, "NEWSECONDS") / 86400.0));
});
// The answer comes back through r, the third parameter, and prints as an empty string if the call
// leaves it alone. The next operation takes the same words, so the two rules can be compared on
// one album.
MMK_ENGINE_OP("ResolveAlbumArtistCompilation", "ALBUM ARTIST COMMENT COMPOSER", {
    QString r;
    TMerge::ResolveAlbumArtistCompilation(CliArg(a, 0, "ALBUM"), CliArg(a, 1, "ARTIST"), r, CliArg(a, 2, "COMMENT"), CliArg(a, 3, "COMPOSER"));
    o.result(r);
});
MMK_ENGINE_OP("ResolveAlbumArtistAlbum", "ALBUM ARTIST COMMENT COMPOSER", {
    QString r;
    TMerge::ResolveAlbumArtistAlbum(CliArg(a, 0, "ALBUM"), CliArg(a, 1, "ARTIST"), r, CliArg(a, 2, "COMMENT"), CliArg(a, 3, "COMPOSER"));
    o.result(r);
});
MMK_ENGINE_OP("ConvertCase", "TEXT", { o.result(m.ConvertCase(CliArg(a, 0, "TEXT"))); });
MMK_ENGINE_OP("ClearLibrary", "", { m.ClearLibrary(); });
MMK_ENGINE_OP("ClearFolders", "ALL", { m.ClearFolders(CliBoolArg(a, 0, "ALL")); });
MMK_ENGINE_OP("ClearMetadata", "", { m.ClearMetadata(); });
MMK_ENGINE_OP("ClearTitles", "", { m.ClearTitles(); });
MMK_ENGINE_OP("InsertTitleRow", "ARTISTID ALBUMID TITLE", {
    o.result((long long)TMerge::InsertTitleRow(int(CliIntArg(a, 0, "ARTISTID")), int(CliIntArg(a, 1, "ALBUMID")), CliArg(a, 2, "TITLE")));
});
MMK_ENGINE_OP("IsAlbumComplete", "ALBUMID", { o.result(TMerge::IsAlbumComplete(int(CliIntArg(a, 0, "ALBUMID")), false, nullptr)); });
MMK_ENGINE_OP("ResetAlbumComplete", "ALBUMID", { TMerge::ResetAlbumComplete(int(CliIntArg(a, 0, "ALBUMID"))); });
MMK_ENGINE_OP("ArtistForcesDefaultGenre", "ARTISTID", { o.result(m.ArtistForcesDefaultGenre(int(CliIntArg(a, 0, "ARTISTID")))); });
MMK_ENGINE_OP("ArtistForcesDefaultGenreForSampler", "ARTISTID", { o.result(m.ArtistForcesDefaultGenreForSampler(int(CliIntArg(a, 0, "ARTISTID")))); });
MMK_ENGINE_OP("UpdateArtistMBID", "ARTISTID MBID", { m.UpdateArtistMBID(int(CliIntArg(a, 0, "ARTISTID")), CliArg(a, 1, "MBID").toLatin1()); });
MMK_ENGINE_OP("UpdateAlbumMBID", "ALBUMID MBID", { m.UpdateAlbumMBID(int(CliIntArg(a, 0, "ALBUMID")), CliArg(a, 1, "MBID").toLatin1()); });
// The two lists are counted only after LoadStopwords() has run on this engine; the operation
// prints how many words each holds and not the words.
MMK_ENGINE_OP("LoadStopwords", "", {
    m.LoadStopwords();
    o.out(QStringLiteral("artist"), QString::number(m.ArtistStopwords()->Count()));
    o.out(QStringLiteral("album"), QString::number(m.AlbumStopwords()->Count()));
});
// toString() gives an empty string for a null value too, so null is printed as a word of its own.
MMK_ENGINE_OP("GetDNDValue", "", { o.result(m.GetDNDValue().isNull() ? QStringLiteral("Null") : m.GetDNDValue().toString()); });
// ALBUMARTIST may be left out and is then passed as an empty string; the other two are required.
MMK_ENGINE_OP("AlbumExists", "NAME ARTISTID ALBUMARTIST", {
    o.result(TMerge::AlbumExists(CliArg(a, 0, "NAME"), int(CliIntArg(a, 1, "ARTISTID")), a.value(2)));
});
// The value comes back through v; if the call leaves it unset, the result prints as an empty
// string.
MMK_ENGINE_OP("GetTitleProperty", "TRACKID COLUMN", {
    QVariant v;
    TMerge::GetTitleProperty(int(CliIntArg(a, 0, "TRACKID")), CliArg(a, 1, "COLUMN"), v);
    o.result(v.toString());
});
MMK_ENGINE_OP("GetTitleSizeMB", "TRACKID", { o.result(QString::number(TMerge::GetTitleSizeMB(int(CliIntArg(a, 0, "TRACKID"))), 'f', 6)); });
// 'g' counts significant digits, so a very small value keeps twelve of them where a fixed number
// of decimals would cut it short.
MMK_ENGINE_OP("GetTitleDuration", "TRACKID", { o.result(QString::number(TMerge::GetTitleDuration(int(CliIntArg(a, 0, "TRACKID"))), 'g', 12)); });
MMK_ENGINE_OP("CountTitlesByFileName", "PATH", { o.result((long long)TMerge::CountTitlesByFileName(CliArg(a, 0, "PATH"))); });
MMK_ENGINE_OP("GetCommitFailedCount", "", { o.result((long long)TMerge::GetCommitFailedCount()); });
MMK_ENGINE_OP("GetFolderPath", "FOLDERID", { o.result(TMerge::GetFolderPath(int(CliIntArg(a, 0, "FOLDERID")))); });
MMK_ENGINE_OP("GetLibraryFolderPath", "FOLDERID", { o.result(m.GetLibraryFolderPath(int(CliIntArg(a, 0, "FOLDERID")))); });
MMK_ENGINE_OP("GetMD5Sum", "PATH FORCE", { o.result(m.GetMD5Sum(CliArg(a, 0, "PATH"), CliBoolArg(a, 1, "FORCE"))); });
MMK_ENGINE_OP("GetAlbumFileFolder", "ALBUMID", { o.result(TMerge::GetAlbumFileFolder(int(CliIntArg(a, 0, "ALBUMID")))); });
MMK_ENGINE_OP("GetStatsBackupFolder", "", { o.result(TMerge::GetStatsBackupFolder()); });
MMK_ENGINE_OP("GetTagMarkerFileName", "", { o.result(TMerge::GetTagMarkerFileName()); });
MMK_ENGINE_OP("GetTagMarkerPath", "", { o.result(TMerge::GetTagMarkerPath()); });
MMK_ENGINE_OP("GetIncrementalTagBackup", "", { o.result(TMerge::GetIncrementalTagBackup()); });
MMK_ENGINE_OP("SetIncrementalTagBackup", "VALUE", { TMerge::SetIncrementalTagBackup(CliBoolArg(a, 0, "VALUE")); });
MMK_ENGINE_OP("GetFullySelectedAlbums", "TRACKIDS", { o.result(TMerge::GetFullySelectedAlbums(CliArg(a, 0, "TRACKIDS"))); });
MMK_ENGINE_OP("MasksUseTags", "", { o.result(m.MasksUseTags()); });
MMK_ENGINE_OP("RollbackPreview", "", { m.RollbackPreview(); });
MMK_ENGINE_OP("SetCommittedFileName", "TRACKID FILE", { TMerge::SetCommittedFileName(int(CliIntArg(a, 0, "TRACKID")), CliArg(a, 1, "FILE")); });
MMK_ENGINE_OP("SetCommittedTitleFileName", "TRACKID FILE", { TMerge::SetCommittedTitleFileName(int(CliIntArg(a, 0, "TRACKID")), CliArg(a, 1, "FILE")); });
MMK_ENGINE_OP("UpdateMD5SumByFileName", "FILE MD5", { TMerge::UpdateMD5SumByFileName(CliArg(a, 0, "FILE"), CliArg(a, 1, "MD5")); });
MMK_ENGINE_OP("LogImportRun", "SOURCEFOLDER", { m.LogImportRun(a.value(0)); });
MMK_ENGINE_OP("LogImportOptions", "", { m.LogImportOptions(); });
MMK_ENGINE_OP("GetDuplicatesToTrash", "", { o.result(m.GetDuplicatesToTrash()); });
MMK_ENGINE_OP("FindArtistCached", "NAME CREATE", {
    o.result((long long)m.FindArtistCached(CliArg(a, 0, "NAME"), TMerge::NameKeyMode(), CliBoolArg(a, 1, "CREATE"), false));
});
// The words are not in the order of the engine's parameters: ARTISTID is the second word but goes
// last, wrapped in a QVariant, and CREATE is the last word but goes third. A change to either list
// has to be matched by index.
MMK_ENGINE_OP("FindAlbumCached", "NAME ARTISTID FOLDERID COMPILATION CREATE", {
    o.result((long long)m.FindAlbumCached(CliArg(a, 0, "NAME"), QString(), CliBoolArg(a, 4, "CREATE"), false, 0, 0,
                                          CliBoolArg(a, 3, "COMPILATION"), TMerge::NameKeyMode(),
                                          int(CliIntArg(a, 2, "FOLDERID")), QVariant(int(CliIntArg(a, 1, "ARTISTID")))));
});
// All three answers come back through reference parameters. The flags start as false and the genre
// as empty, and that is what prints if the call sets nothing.
MMK_ENGINE_OP("GetArtistDefaultGenre", "ARTISTID", {
    QString g;
    bool f = false, fs = false;
    TMerge::GetArtistDefaultGenre(int(CliIntArg(a, 0, "ARTISTID")), g, f, fs);
    o.result(g);
    o.out(QStringLiteral("ForceDefaultGenre"), B(f));
    o.out(QStringLiteral("ForceDefaultGenreSampler"), B(fs));
});
MMK_ENGINE_OP("GetArtistDefaultGenreCached", "ARTISTID", {
    QString g;
    m.GetArtistDefaultGenreCached(int(CliIntArg(a, 0, "ARTISTID")), g);
    o.result(g);
});
MMK_ENGINE_OP("GetArtistLibraryIDCached", "ARTISTID", { o.result((long long)m.GetArtistLibraryIDCached(int(CliIntArg(a, 0, "ARTISTID")))); });
MMK_ENGINE_OP("ReadFileTags", "FILE", {
    const bool ok = m.ReadFileTags(CliArg(a, 0, "FILE"));
    o.result(ok);
    o.out(QStringLiteral("FID3Artist"), m.FID3Artist);
    o.out(QStringLiteral("FID3Album"), m.FID3Album);
    o.out(QStringLiteral("FID3Title"), m.FID3Title);
    o.out(QStringLiteral("FID3TrackNumber"), QString::number(m.FID3TrackNumber));
    o.out(QStringLiteral("FID3DiscNumber"), QString::number(m.FID3DiscNumber));
    o.out(QStringLiteral("FID3DiscCount"), QString::number(m.FID3DiscCount));
    o.out(QStringLiteral("FID3Year"), QString::number(m.FID3Year));
    o.out(QStringLiteral("FID3Genre"), m.FID3Genre);
    o.out(QStringLiteral("FID3GenreID"), QString::number(m.FID3GenreID));
    o.out(QStringLiteral("FID3Bitrate"), QString::number(m.FID3Bitrate));
    o.out(QStringLiteral("FID3SampleRate"), QString::number(m.FID3SampleRate));
    o.out(QStringLiteral("FID3ChannelMode"), QString::number(m.FID3ChannelMode));
    o.out(QStringLiteral("FID3Rating"), QString::number(m.FID3Rating));
    o.out(QStringLiteral("FID3OrigYear"), QString::number(m.FID3OrigYear));
    o.out(QStringLiteral("FID3FileType"), m.FID3FileType);
    o.out(QStringLiteral("FID3Duration"), QString::number(m.FID3Duration * 86400.0, 'f', 3));
});
// The path is made absolute against the current folder before the engine gets it. FORCE is read
// only if it was given and is false otherwise. LastTitleID and ReplacedTitle belong to the call
// just made, so they are printed after it.
MMK_ENGINE_OP("ImportFile", "FILE [FORCE]", {
    const bool r = m.ImportFile(QFileInfo(CliArg(a, 0, "FILE")).absoluteFilePath(), nullptr, a.size() > 1 && CliBoolArg(a, 1, "FORCE"));
    o.result(r);
    o.out(QStringLiteral("LastTitleID"), QString::number(m.LastTitleID));
    o.out(QStringLiteral("ReplacedTitle"), B(m.ReplacedTitle));
});
// Has no result row; the three guesses come back through reference parameters, and one that the
// engine does not set prints empty.
MMK_ENGINE_OP("GuessTagsFromFileName", "PATH", {
    QString artist, album, title;
    m.GuessTagsFromFileName(CliArg(a, 0, "PATH"), artist, album, title);
    o.out(QStringLiteral("artist"), artist);
    o.out(QStringLiteral("album"), album);
    o.out(QStringLiteral("title"), title);
});
// LastImportError is read after the check, so it carries the reason when the result is false.
MMK_ENGINE_OP("CheckFileReadable", "PATH", {
    o.result(m.CheckFileReadable(CliArg(a, 0, "PATH")));
    o.out(QStringLiteral("LastImportError"), m.LastImportError);
});
MMK_ENGINE_OP("IsSamplerAlbumName", "NAME", { o.result(m.IsSamplerAlbumName(CliArg(a, 0, "NAME"))); });
MMK_ENGINE_OP("PassesImportFileMasks", "PATH", { o.result(TMerge::PassesImportFileMasks(CliArg(a, 0, "PATH"))); });
// The ids come back through folder and album. They start at 0 and -1, so these values in the
// output can mean that the call did not set them.
MMK_ENGINE_OP("FindOrCreateAlbum", "ARTISTID NAME", {
    int folder = 0, album = -1;
    o.result(m.FindOrCreateAlbum(int(CliIntArg(a, 0, "ARTISTID")), CliArg(a, 1, "NAME"), folder, album));
    o.out(QStringLiteral("folder"), QString::number(folder));
    o.out(QStringLiteral("album"), QString::number(album));
});
// Switches ReuseKnownFileAssignment on by itself, so the caller need not pass it with --set.
MMK_ENGINE_OP("TakeAssignmentByFileName", "FILE", {
    m.ReuseKnownFileAssignment = true;
    const TFileAssignment known = m.TakeAssignmentByFileName(CliArg(a, 0, "FILE"));
    o.out(QStringLiteral("ForcedArtistID"), QString::number(known.ArtistId));
    o.out(QStringLiteral("ForcedAlbumID"), QString::number(known.AlbumId));
});
// Compares a file on disk with a title in the library. The file's tags are read into the engine
// first, since the comparison itself is handed only the path and the title's row. The row has to
// be a main title that is not deleted; otherwise the operation throws before comparing. The id
// goes through CliIntArg(), so only a number gets into the SQL text.
MMK_ENGINE_OP("IsBetterFile", "FILE TRACKID", {
    m.ReadFileTags(CliArg(a, 0, "FILE"));
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from title where trackid = %1 and main=1 and deleted = 0").arg(CliIntArg(a, 1, "TRACKID"));
    q->Open();
    if (q->Eof())
        throw CliError(QStringLiteral("no title %1").arg(a.at(1)));
    o.result(m.IsBetterFile(a.at(0), q.get()));
});
// Same preparation as for IsBetterFile. FileQualityCode is printed after the comparison, so it
// shows the code the engine holds once the check is done.
MMK_ENGINE_OP("IsBetterFileChecked", "FILE TRACKID", {
    m.ReadFileTags(CliArg(a, 0, "FILE"));
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from title where trackid = %1 and main=1 and deleted = 0").arg(CliIntArg(a, 1, "TRACKID"));
    q->Open();
    if (q->Eof())
        throw CliError(QStringLiteral("no title %1").arg(a.at(1)));
    o.result(m.IsBetterFileChecked(a.at(0), q.get()));
    o.out(QStringLiteral("FileQualityCode"), QString::number(m.FileQualityCode));
});

MMK_CLI_COMMAND("import", "[--answer N…] [NAME=VALUE…] FILE… | FOLDER… | --list FILE", [](const QStringList& args, CliOut& o) {
    // A copy, because TakeAnswers() needs a list it can change: the --answer words are taken out,
    // and options and files remain.
    QStringList a = args;
    // Declared before the library and the engine, so it is destroyed after them and covers
    // questions asked at any point of the run.
    QuestionScope questions(o, TakeAnswers(a));
    Library lib;
    // Folders and file lists are imported as batches, folder by folder.
    if (IsFolderScanCall(a)) {
        // Folder calls end here. The option loop, the event rows and the summary below serve only
        // files named one by one.
        RunFolderScan(a, o);
        return;
    }
    TMerge m;
    // Comes before the NAME=VALUE words are read, so that these override the configured settings.
    ConfigureImportRun(m);
    int i = 0;
    bool batch = true;
    for (; i < a.size(); ++i) {
        // The options end at the first word without a name before '=' or with a '/' anywhere in
        // it. A file whose name contains '=' can therefore be given as "./a=b.mp3"; as "a=b.mp3"
        // it would be looked up as an option called a.
        const int eq = int(a.at(i).indexOf(QLatin1Char('=')));
        if (eq <= 0 || a.at(i).contains(QLatin1Char('/')))
            break;
        // Kept out of the engine and handed to ImportFiles() as batch, which is true unless this
        // word says otherwise. In "UseImportCaches=0" the '=' is at index 15, so mid(16) gives
        // "0".
        if (a.at(i).left(eq) == QLatin1String("UseImportCaches"))
            batch = ToBool(QStringLiteral("UseImportCaches"), a.at(i).mid(eq + 1));
        else
            SetImportOption(m, a.at(i).left(eq), a.at(i).mid(eq + 1));
    }
    // Reached with options alone or with no words at all; an import without a file is a usage
    // error.
    if (i >= a.size())
        throw CliError(QStringLiteral("usage: mmkcli import [NAME=VALUE…] FILE…"));
    // The files are one import batch as the import wizard runs them;
    // "UseImportCaches=0" imports them one by one as single files, each with
    // the questions of its own.
    PrintImportEvents(m, o);
    TImportAnswerCounts counts;
    // Attached after PrintImportEvents(), which assigns the engine's handlers outright and would
    // replace any that were set before it.
    counts.Attach(m);
    // Taken before the next loop moves i, so files refused for their name still count in the
    // total. Four words of which the first is an option give i = 1 and three files.
    const int given = int(a.size()) - i;
    QStringList files;
    for (; i < a.size(); ++i) {
        // The word is turned back into its native bytes, since a name that is no valid UTF-8 has
        // to reach the rename unchanged. A refused file never gets to the engine, whose events
        // therefore cannot count it, so it is counted here.
        const QString path = HandOverNamedFile(CliNativeArg(a.at(i)), o);
        if (path.isEmpty())
            ++counts.Refused;
        else
            files << path;
    }
    // Files that ImportFiles() reports through this handler are counted as refused by hand and
    // printed as "error" with their reason.
    ImportFiles(m, files, batch, [&o, &counts](const QString& file, const QString& reason) {
        ++counts.Refused;
        o.row({QStringLiteral("error"), file, reason});
    });
    // Each named file is expected to be imported, so total and expected are the same number here.
    PrintImportSummary(o, given, given, counts);
});

// "name|OUTCOME|RENAMED|ORIGINAL[|REASON]" for each file that the import had
// renamed to a valid name (NameGiveBackWord: restored, final, taken, …).
MMK_CLI_COMMAND("rollback", "", [](const QStringList& a, CliOut& o) {
    // Runs as an engine operation, so it shares the option handling and the commit or rollback of
    // the others.
    RunEngineOp(a, o, [](TMerge& m, const QStringList&, CliOut& out) {
        m.RollbackPreview();
        // Read after RollbackPreview(), on the same engine object, because that call leaves its
        // answers in this list.
        for (const TNameGiveBackAnswer& g : m.NameGiveBacks) {
            QStringList row{QStringLiteral("name"), NameGiveBackWord(g.Outcome), g.Renamed, g.Original};
            // The reason is added only when there is one, so a row has four or five fields.
            if (!g.Reason.isEmpty())
                row << g.Reason;
            out.row(row);
        }
    });
});

// The kept record of renamed files: "ORIGINAL|RENAMED" (the old name's
// stray bytes escaped).
MMK_CLI_CALL("ReadNameRepairs", "", [](const QStringList&, CliOut& o) {
    QString error;
    // The entries are printed before the error is looked at, so whatever could be read is shown
    // even when the command then fails.
    for (const TNameRepair& r : ReadNameRepairs(&error))
        o.row({EscapedNativeName(r.Original), r.Renamed});
    if (!error.isEmpty())
        throw CliError(QStringLiteral("the record cannot be read: ") + error);
});

} // namespace
