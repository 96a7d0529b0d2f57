// Target paths of the merge engine: "mmkcli target TRACKID" prints where the
// commit puts a title, and the operations behind it as "mmkcli call
// [--set NAME=VALUE…] TMerge.OP ARG…" (one operation on a new engine whose
// path options come from the settings, committed, rolled back when it fails).
// Record arguments are given as FIELD=VALUE.
#include "CliEngine.h"
#include "database/FilenameCache.h"
#include "import/Merge.h"

#include <QMap>

namespace {

using namespace CliEngine;

// Sets one engine option from the text of a --set argument.
void SetTargetOption(TMerge& m, const QString& name, const QString& v)
{
    // Built once, on the first call. An option without an entry here is refused as unknown, so a
    // new path option of TMerge has to be added before --set can reach it. The macro has to suit
    // the member's type: texts such as FileMask use the S form, flags such as MoveFiles the B
    // form.
    static const OptionTable kSetters = {
        MMK_OPT_S(CommitTargetFolder), MMK_OPT_S(FileMask), MMK_OPT_S(FileMaskWithAlbum), MMK_OPT_S(MaskArtist), MMK_OPT_S(MaskAlbum),
        MMK_OPT_S(MaskAlbumSampler), MMK_OPT_B(MoveFiles), MMK_OPT_B(RenameFiles), MMK_OPT_B(UseAnsiEncodingForFilename),
        MMK_OPT_B(ConvertAlbumToDiscNumber), MMK_OPT_I(UseSubfolderForMultiDiscAlbum), MMK_OPT_S(UnknownArtistText),
        MMK_OPT_S(UnknownAlbumText), MMK_OPT_B(DeleteSourceFiles), MMK_OPT_B(DeleteDuplicates), MMK_OPT_B(CalcMD5),
        MMK_OPT_B(IgnoreReadOnlyFlag), MMK_OPT_B(RemoveComments), MMK_OPT_B(RemoveUrls), MMK_OPT_B(RemovePics), MMK_OPT_I(IntegratePics),
    };
    SetFromTable(kSetters, m, name, v, "--set: unknown option %1");
}

// Describes the engine for Run and for the operations below: how to load its path options from the
// settings, and which function handles --set.
const Kind kTargetEngine{false, false, [](TMerge& m) { m.LoadTargetPathSettings(); }, SetTargetOption};

// FIELD=VALUE arguments from index first on.
QMap<QString, QString> Fields(const QStringList& a, int first, const QStringList& known)
{
    // Keyed by field name. A field given twice keeps its last value, because insert replaces the
    // earlier one.
    QMap<QString, QString> r;
    for (int i = first; i < a.size(); ++i) {
        // The first equals sign separates name and value, so "FileName=a=b.mp3" gives FileName the
        // value "a=b.mp3".
        const int eq = int(a.at(i).indexOf(QLatin1Char('=')));
        const QString name = eq > 0 ? a.at(i).left(eq) : QString();
        // Refuses a missing equals sign, an empty name and a field that is not listed. The
        // comparison is case-sensitive, so "trackid=5" is an error rather than a field that is
        // silently ignored.
        if (eq <= 0 || !known.contains(name))
            throw CliError(QStringLiteral("expected FIELD=VALUE with FIELD one of %1, got %2")
                               .arg(known.join(QLatin1Char(',')), a.at(i)));
        // "Year=" stores an empty value. The field then counts as present, which makes a
        // difference to the number readers below.
        r.insert(name, a.at(i).mid(eq + 1));
    }
    return r;
}

// Has to match the names read in FilenameParams. A name missing here is refused by Fields even if
// it is read below; a name listed here but not read there would be accepted without effect.
const QStringList kFilenameFields = {
    QStringLiteral("FolderID"), QStringLiteral("TrackID"), QStringLiteral("ArtistName"), QStringLiteral("AlbumName"),
    QStringLiteral("AlbumArtist"), QStringLiteral("TrackName"), QStringLiteral("UseGenre"), QStringLiteral("SubCategories"),
    QStringLiteral("IncludeArtist"), QStringLiteral("IncludeAlbum"), QStringLiteral("Sampler"), QStringLiteral("TrackNumber"),
    QStringLiteral("TrackCount"), QStringLiteral("Counter"), QStringLiteral("DiscNumber"), QStringLiteral("DiscCount"),
    QStringLiteral("Bitrate"), QStringLiteral("EstimatedBitrate"), QStringLiteral("Genre"), QStringLiteral("Year"),
    QStringLiteral("Conductor"), QStringLiteral("Composer"), QStringLiteral("Orchestra"), QStringLiteral("RemixArtist"),
    QStringLiteral("Comment"), QStringLiteral("ArtistMBID"), QStringLiteral("AlbumMBID"), QStringLiteral("ArtistDGID"),
    QStringLiteral("AlbumDGID"), QStringLiteral("Reviewed"), QStringLiteral("Complete"), QStringLiteral("FileName"),
    QStringLiteral("FileExt"), QStringLiteral("OverrideMask"), QStringLiteral("MaskPath")};

// Builds the file name record from FIELD=VALUE arguments alone, so a test has to name just the
// fields it cares about.
TMerge::TFilenameParams FilenameParams(const QStringList& a)
{
    const auto v = Fields(a, 0, kFilenameFields);
    // A field that was not given reads as an empty string.
    auto s = [&](const char* n) { return v.value(QString::fromLatin1(n)); };
    // An absent flag reaches ToBool as empty text, so its value is what ToBool makes of that.
    auto b = [&](const char* n) { return ToBool(QString::fromLatin1(n), s(n)); };
    // The default applies only when the field is absent. "TrackNumber=" is present and goes to
    // ToInt as empty text instead of becoming 0.
    auto i = [&](const char* n, int def) { return v.contains(QString::fromLatin1(n)) ? ToInt(QString::fromLatin1(n), s(n)) : def; };
    // The arguments are positional and many neighbours share a type, so the compiler will not
    // notice two that are swapped; compare with the declaration when changing them. "ArtistName=X
    // TrackNumber=5" passes FolderID 1, TrackID -1, Counter 1 and TrackNumber 5, with the other
    // numbers 0.
    return TMerge::FillFilenameParams(
        i("FolderID", 1), i("TrackID", -1), s("ArtistName"), s("AlbumName"), s("AlbumArtist"), s("TrackName"),
        b("UseGenre"), b("SubCategories"), b("IncludeArtist"), b("IncludeAlbum"), b("Sampler"), i("TrackNumber", 0),
        i("TrackCount", 0), i("Counter", 1), i("DiscNumber", 0), i("DiscCount", 0), i("Bitrate", 0),
        i("EstimatedBitrate", 0), s("Genre"), s("Year"), s("Conductor"), s("Composer"), s("Orchestra"),
        s("RemixArtist"), s("Comment"), s("ArtistMBID"), s("AlbumMBID"), s("ArtistDGID"), s("AlbumDGID"),
        b("Reviewed"), b("Complete"), s("FileName"), s("FileExt"), s("OverrideMask"), s("MaskPath"));
}

// The counterpart of kFilenameFields for TitlePathParams, and it has to be kept in step with the
// names read there. The two lists differ: this one has AlbumMask, ArtistMask and MultiDiscMode,
// but no FolderID, Counter or FileName.
const QStringList kTitlePathFields = {
    QStringLiteral("TrackID"), QStringLiteral("ArtistName"), QStringLiteral("AlbumName"), QStringLiteral("AlbumArtist"),
    QStringLiteral("Genre"), QStringLiteral("Year"), QStringLiteral("Conductor"), QStringLiteral("Composer"),
    QStringLiteral("Orchestra"), QStringLiteral("Comment"), QStringLiteral("RemixArtist"), QStringLiteral("AlbumMask"),
    QStringLiteral("ArtistMask"), QStringLiteral("DiscNumber"), QStringLiteral("DiscCount"), QStringLiteral("UseGenre"),
    QStringLiteral("IncludeArtist"), QStringLiteral("IncludeAlbum"), QStringLiteral("SubCategories"),
    QStringLiteral("AnsiNames"), QStringLiteral("Sampler"), QStringLiteral("MultiDiscMode"),
    QStringLiteral("UnknownArtistText"), QStringLiteral("MaskPath"), QStringLiteral("Complete"), QStringLiteral("Reviewed"),
    QStringLiteral("ArtistMBID"), QStringLiteral("ArtistDGID"), QStringLiteral("AlbumMBID"), QStringLiteral("AlbumDGID")};

// Same scheme as FilenameParams, with the same treatment of absent fields, for the record that
// ExpandNamingMask takes.
TMerge::TTitlePathParams TitlePathParams(const QStringList& a)
{
    const auto v = Fields(a, 0, kTitlePathFields);
    auto s = [&](const char* n) { return v.value(QString::fromLatin1(n)); };
    auto b = [&](const char* n) { return ToBool(QString::fromLatin1(n), s(n)); };
    auto i = [&](const char* n, int def) { return v.contains(QString::fromLatin1(n)) ? ToInt(QString::fromLatin1(n), s(n)) : def; };
    // Positional as well, in a different order from FillFilenameParams: Genre and Year follow
    // directly after AlbumArtist. The four MBID and DGID fields are byte strings here and need
    // toLatin1, while the other record takes them as text.
    return TMerge::FillTitlePathParams(
        i("TrackID", -1), s("ArtistName"), s("AlbumName"), s("AlbumArtist"), s("Genre"), s("Year"), s("Conductor"),
        s("Composer"), s("Orchestra"), s("Comment"), s("RemixArtist"), s("AlbumMask"), s("ArtistMask"),
        i("DiscNumber", 0), i("DiscCount", 0), b("UseGenre"), b("IncludeArtist"), b("IncludeAlbum"),
        b("SubCategories"), b("AnsiNames"), b("Sampler"), i("MultiDiscMode", 0), s("UnknownArtistText"),
        s("MaskPath"), b("Complete"), b("Reviewed"), s("ArtistMBID").toLatin1(), s("ArtistDGID").toLatin1(),
        s("AlbumMBID").toLatin1(), s("AlbumDGID").toLatin1());
}

// The body is taken as variadic arguments because the preprocessor splits at commas inside braces;
// a single parameter would receive just the part up to the first comma. The usage must be a string
// literal, since it is joined to the --set prefix by literal concatenation. Bodies refer to the
// engine, the arguments and the output as m, a and o.
#define MMK_TARGET_OP(name, usage, ...) MMK_CLI_ENGINE_OP(kTargetEngine, name, "[--set NAME=VALUE…] " usage, __VA_ARGS__)

MMK_CLI_COMMAND("target", "[--set NAME=VALUE…] TRACKID", [](const QStringList& args, CliOut& out) {
    // Uses the same engine kind as the operations, so "target" and "call" agree on settings and
    // --set. The inner lambda reads from the list that Run passes in, not from args.
    Run(args, out, kTargetEngine, [](TMerge& m, const QStringList& a, CliOut& o) {
        const int trackId = I(a, 0, "TRACKID");
        const QString target = m.TargetFileNameOfTrack(trackId);
        // An empty path is taken to mean that the title does not exist. Throwing inside the lambda
        // lets Run treat the operation as failed.
        if (target.isEmpty())
            throw CliError(QStringLiteral("no title with trackid %1").arg(trackId));
        o.result(target);
    });
});

// The bare operation: for the same unknown id this prints the empty path, where the "target"
// command reports an error.
MMK_TARGET_OP("TargetFileNameOfTrack", "TRACKID", { o.result(m.TargetFileNameOfTrack(I(a, 0, "TRACKID"))); });
// Works from the given fields; those left out take the defaults of FilenameParams.
MMK_TARGET_OP("BuildTargetFileName", "FIELD=VALUE…", { o.result(m.BuildTargetFileName(FilenameParams(a))); });
MMK_TARGET_OP("ExpandNamingMask", "FIELD=VALUE…", { o.result(m.ExpandNamingMask(TitlePathParams(a))); });
// Shows how the arguments land in the record. The fields printed come from both ends of the
// positional list, FolderID at the start and FileExt near its end, so a shift in the order becomes
// visible.
MMK_TARGET_OP("FillFilenameParams", "FIELD=VALUE…", {
    const TMerge::TFilenameParams p = FilenameParams(a);
    o.out(QStringLiteral("FolderID"), QString::number(p.FolderID));
    o.out(QStringLiteral("TrackID"), QString::number(p.TrackID));
    o.out(QStringLiteral("ArtistName"), p.ArtistName);
    o.out(QStringLiteral("AlbumName"), p.AlbumName);
    o.out(QStringLiteral("TrackName"), p.TrackName);
    o.out(QStringLiteral("FileName"), p.FileName);
    o.out(QStringLiteral("FileExt"), p.FileExt);
});
// The same view of the title path record; MaskPath and MultiDiscMode come after the long run of
// texts and flags.
MMK_TARGET_OP("FillTitlePathParams", "FIELD=VALUE…", {
    const TMerge::TTitlePathParams p = TitlePathParams(a);
    o.out(QStringLiteral("TrackID"), QString::number(p.TrackID));
    o.out(QStringLiteral("ArtistName"), p.ArtistName);
    o.out(QStringLiteral("AlbumName"), p.AlbumName);
    o.out(QStringLiteral("AlbumMask"), p.AlbumMask);
    o.out(QStringLiteral("ArtistMask"), p.ArtistMask);
    o.out(QStringLiteral("MultiDiscMode"), QString::number(p.MultiDiscMode));
    o.out(QStringLiteral("MaskPath"), p.MaskPath);
});
// Loads the settings once more on an engine whose kind already loads them, so an option set with
// --set may be replaced by the stored value before it is printed.
MMK_TARGET_OP("LoadTargetPathSettings", "", {
    m.LoadTargetPathSettings();
    o.out(QStringLiteral("CommitTargetFolder"), m.CommitTargetFolder);
    o.out(QStringLiteral("FileMask"), m.FileMask);
    o.out(QStringLiteral("FileMaskWithAlbum"), m.FileMaskWithAlbum);
    o.out(QStringLiteral("MaskArtist"), m.MaskArtist);
    o.out(QStringLiteral("MaskAlbum"), m.MaskAlbum);
    o.out(QStringLiteral("MaskAlbumSampler"), m.MaskAlbumSampler);
    o.out(QStringLiteral("MoveFiles"), m.MoveFiles ? QStringLiteral("True") : QStringLiteral("False"));
    o.out(QStringLiteral("RenameFiles"), m.RenameFiles ? QStringLiteral("True") : QStringLiteral("False"));
});
// Takes fifteen positional arguments, indices 0 to 14, and all are read. DISCCOUNT comes before
// DISCNUMBER here, the reverse of the two Fill functions. The fourth parameter of the method has
// no command line argument and is passed as nullptr. folder and valid are outputs, printed after
// the call.
MMK_TARGET_OP("ExpandAlbumMask",
              "ALBUM MASK ARTIST ALBUMDGID ALBUMMBID REVIEWED COMPLETE ANSI INCLUDEALBUM DISCCOUNT DISCNUMBER TRACKID "
              "YEAR GENRE ALBUMARTIST",
              {
                  QString folder, valid;
                  m.ExpandAlbumMask(CliArg(a, 0, "ALBUM"), CliArg(a, 1, "MASK"), CliArg(a, 2, "ARTIST"), nullptr,
                                    CliArg(a, 3, "ALBUMDGID").toLatin1(), CliArg(a, 4, "ALBUMMBID").toLatin1(),
                                    CliBoolArg(a, 5, "REVIEWED"), CliBoolArg(a, 6, "COMPLETE"), CliBoolArg(a, 7, "ANSI"),
                                    CliBoolArg(a, 8, "INCLUDEALBUM"), I(a, 9, "DISCCOUNT"), I(a, 10, "DISCNUMBER"),
                                    I(a, 11, "TRACKID"), CliArg(a, 12, "YEAR"), CliArg(a, 13, "GENRE"),
                                    CliArg(a, 14, "ALBUMARTIST"), folder, valid);
                  o.result(folder);
                  o.out(QStringLiteral("ValidAlbumName"), valid);
              });
// Static and working on its arguments alone, so it is registered as a plain call: no engine is
// created, no settings are loaded and --set does not apply. ExtensionPatternKey below is the same.
MMK_CLI_CALL("TMerge.TruncateFileName", "PATH MAXLENGTH", [](const QStringList& a, CliOut& o) {
    o.result(TMerge::TruncateFileName(CliArg(a, 0, "PATH"), I(a, 1, "MAXLENGTH")));
});
MMK_CLI_CALL("TMerge.ExtensionPatternKey", "PATH", [](const QStringList& a, CliOut& o) {
    o.result(TMerge::ExtensionPatternKey(CliArg(a, 0, "PATH")));
});
// TARGET and CURRENT are both plain texts, so giving them in the wrong order is not noticed.
MMK_TARGET_OP("GetUniqueTargetFileName", "FOLDERID TARGET CURRENT TRACKID", {
    o.result(m.GetUniqueTargetFileName(I(a, 0, "FOLDERID"), CliArg(a, 1, "TARGET"), CliArg(a, 2, "CURRENT"),
                                       I(a, 3, "TRACKID")));
});
// The result is printed first; the errors line appears only when there is text to show.
// simplified() turns line breaks into single spaces, so "a\nb" stays on one output line as "a b".
MMK_TARGET_OP("WriteAllFolderInfo", "", {
    o.result(m.WriteAllFolderInfo());
    if (!m.FolderInfoErrors.isEmpty())
        o.out(QStringLiteral("errors"), m.FolderInfoErrors.simplified());
});
MMK_TARGET_OP("LogCommitSettings", "", { m.LogCommitSettings(); });
// TYPE is the number of the log code, cast as it stands. Without FILENAME2 an empty string is
// passed.
MMK_TARGET_OP("AddCommitLogRow", "TYPE FILENAME MESSAGE [FILENAME2]", {
    m.AddCommitLogRow(static_cast<TCommitLogCode>(I(a, 0, "TYPE")), CliArg(a, 1, "FILENAME"), CliArg(a, 2, "MESSAGE"),
                      a.size() > 3 ? a.at(3) : QString());
});
// Both counters are outputs filled by reference and start at 0. CONDITION may be left out and is
// then empty.
MMK_TARGET_OP("RenameCommittedFiles", "FAILURELIST [CONDITION]", {
    int renamed = 0, failed = 0;
    m.RenameCommittedFiles(renamed, failed, CliArg(a, 0, "FAILURELIST"), a.size() > 1 ? a.at(1) : QString());
    o.out(QStringLiteral("renamed"), QString::number(renamed));
    o.out(QStringLiteral("failed"), QString::number(failed));
});
// The method is static, yet it is registered as an engine operation, so that the change it makes
// is committed or rolled back with the operation. UpdateMetadataFileName follows the same pattern.
MMK_TARGET_OP("UpdateTitleFileName", "OLD NEW IGNORECASE", {
    TMerge::UpdateTitleFileName(CliArg(a, 0, "OLD"), CliArg(a, 1, "NEW"), CliBoolArg(a, 2, "IGNORECASE"));
});
MMK_TARGET_OP("UpdateMetadataFileName", "OLD NEW IGNORECASE", {
    TMerge::UpdateMetadataFileName(CliArg(a, 0, "OLD"), CliArg(a, 1, "NEW"), CliBoolArg(a, 2, "IGNORECASE"));
});
// Prints the number of entries, then owner|count of each PATH looked up.
MMK_TARGET_OP("CacheFilenames", "INCLUDEDELETED ITUNES ALLROWS OFFSET SCALE LIBRARY [PATH…]", {
    std::shared_ptr<TFilenameCache> cache;
    m.CacheFilenames(cache, CliBoolArg(a, 0, "INCLUDEDELETED"), CliBoolArg(a, 1, "ITUNES"), CliBoolArg(a, 2, "ALLROWS"),
                     I(a, 3, "OFFSET"), I(a, 4, "SCALE"), I(a, 5, "LIBRARY"));
    o.result((long long)cache->Count());
    for (int i = 6; i < a.size(); ++i) {
        // Reset for each path, so that a lookup cannot show the count of the path before it.
        int count = 0;
        // Returns the owner and writes the count through its last argument, so both have to be
        // read after the call. The lookups start at argument 6; without paths just the number of
        // entries is printed.
        const int owner = cache->Find(a.at(i), -1, count);
        o.row({a.at(i), QString::number(owner), QString::number(count)});
    }
});

} // namespace
