// Target paths of the merge engine: "mmkcli target TRACKID" prints where the
// commit puts a title, and the operations behind it as "mmkcli call
// [--set NAME=VALUE…] TMerge.OP ARG…" (one operation on a new engine whose
// path options come from the settings, committed, rolled back when it fails).
// Record arguments are given as FIELD=VALUE.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "database/Connection.h"
#include "database/FilenameCache.h"
#include "import/Merge.h"
#include "import/MergeServices.h"

#include <QMap>

namespace {

bool ToBool(const QString& name, const QString& v)
{
    const QString l = v.toLower();
    if (l == QLatin1String("1") || l == QLatin1String("true") || l == QLatin1String("-1"))
        return true;
    if (l == QLatin1String("0") || l == QLatin1String("false") || l.isEmpty())
        return false;
    throw CliError(QStringLiteral("%1: not a Boolean: %2").arg(name, v));
}

int ToInt(const QString& name, const QString& v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1: not a number: %2").arg(name, v));
    return n;
}

void SetTargetOption(TMerge& m, const QString& name, const QString& v)
{
#define MMK_B(opt) {QStringLiteral(#opt), [](TMerge& e, const QString& x) { e.opt = ToBool(QStringLiteral(#opt), x); }}
#define MMK_I(opt) {QStringLiteral(#opt), [](TMerge& e, const QString& x) { e.opt = ToInt(QStringLiteral(#opt), x); }}
#define MMK_S(opt) {QStringLiteral(#opt), [](TMerge& e, const QString& x) { e.opt = x; }}
    static const QMap<QString, std::function<void(TMerge&, const QString&)>> kSetters = {
        MMK_S(CommitTargetFolder), MMK_S(FileMask), MMK_S(FileMaskWithAlbum), MMK_S(MaskArtist), MMK_S(MaskAlbum),
        MMK_S(MaskAlbumSampler), MMK_B(MoveFiles), MMK_B(RenameFiles), MMK_B(UseAnsiEncodingForFilename),
        MMK_B(ConvertAlbumToDiscNumber), MMK_I(UseSubfolderForMultiDiscAlbum), MMK_S(UnknownArtistText),
        MMK_S(UnknownAlbumText), MMK_B(DeleteSourceFiles), MMK_B(DeleteDuplicates), MMK_B(CalcMD5),
        MMK_B(IgnoreReadOnlyFlag), MMK_B(RemoveComments), MMK_B(RemoveUrls), MMK_B(RemovePics), MMK_I(IntegratePics),
    };
#undef MMK_B
#undef MMK_I
#undef MMK_S
    const auto it = kSetters.find(name);
    if (it == kSetters.end())
        throw CliError(QStringLiteral("--set: unknown option %1").arg(name));
    it.value()(m, v);
}

using Op = std::function<void(TMerge&, const QStringList&, CliOut&)>;

void RunTargetOp(QStringList a, CliOut& o, const Op& op)
{
    QList<QPair<QString, QString>> sets;
    while (a.size() >= 2 && a.first() == QLatin1String("--set")) {
        const QString nv = a.at(1);
        a.remove(0, 2);
        const int eq = int(nv.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            throw CliError(QStringLiteral("--set needs NAME=VALUE, got %1").arg(nv));
        sets.append({nv.left(eq), nv.mid(eq + 1)});
    }
    CliLibrary lib;
    InstallMergeServices();
    TMerge m;
    m.LoadTargetPathSettings();
    for (const auto& s : sets)
        SetTargetOption(m, s.first, s.second);
    GlobalConnection->BeginTrans();
    try {
        op(m, a, o);
        GlobalConnection->CommitTrans();
    } catch (...) {
        try {
            GlobalConnection->Rollback();
        } catch (...) {
        }
        throw;
    }
}

// FIELD=VALUE arguments from index first on.
QMap<QString, QString> Fields(const QStringList& a, int first, const QStringList& known)
{
    QMap<QString, QString> r;
    for (int i = first; i < a.size(); ++i) {
        const int eq = int(a.at(i).indexOf(QLatin1Char('=')));
        const QString name = eq > 0 ? a.at(i).left(eq) : QString();
        if (eq <= 0 || !known.contains(name))
            throw CliError(QStringLiteral("expected FIELD=VALUE with FIELD one of %1, got %2")
                               .arg(known.join(QLatin1Char(',')), a.at(i)));
        r.insert(name, a.at(i).mid(eq + 1));
    }
    return r;
}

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

TMerge::TFilenameParams FilenameParams(const QStringList& a)
{
    const auto v = Fields(a, 0, kFilenameFields);
    auto s = [&](const char* n) { return v.value(QString::fromLatin1(n)); };
    auto b = [&](const char* n) { return ToBool(QString::fromLatin1(n), s(n)); };
    auto i = [&](const char* n, int def) { return v.contains(QString::fromLatin1(n)) ? ToInt(QString::fromLatin1(n), s(n)) : def; };
    return TMerge::FillFilenameParams(
        i("FolderID", 1), i("TrackID", -1), s("ArtistName"), s("AlbumName"), s("AlbumArtist"), s("TrackName"),
        b("UseGenre"), b("SubCategories"), b("IncludeArtist"), b("IncludeAlbum"), b("Sampler"), i("TrackNumber", 0),
        i("TrackCount", 0), i("Counter", 1), i("DiscNumber", 0), i("DiscCount", 0), i("Bitrate", 0),
        i("EstimatedBitrate", 0), s("Genre"), s("Year"), s("Conductor"), s("Composer"), s("Orchestra"),
        s("RemixArtist"), s("Comment"), s("ArtistMBID"), s("AlbumMBID"), s("ArtistDGID"), s("AlbumDGID"),
        b("Reviewed"), b("Complete"), s("FileName"), s("FileExt"), s("OverrideMask"), s("MaskPath"));
}

const QStringList kTitlePathFields = {
    QStringLiteral("TrackID"), QStringLiteral("ArtistName"), QStringLiteral("AlbumName"), QStringLiteral("AlbumArtist"),
    QStringLiteral("Genre"), QStringLiteral("Year"), QStringLiteral("Conductor"), QStringLiteral("Composer"),
    QStringLiteral("Orchestra"), QStringLiteral("Comment"), QStringLiteral("RemixArtist"), QStringLiteral("AlbumMask"),
    QStringLiteral("ArtistMask"), QStringLiteral("DiscNumber"), QStringLiteral("DiscCount"), QStringLiteral("UseGenre"),
    QStringLiteral("IncludeArtist"), QStringLiteral("IncludeAlbum"), QStringLiteral("SubCategories"),
    QStringLiteral("AnsiNames"), QStringLiteral("Sampler"), QStringLiteral("MultiDiscMode"),
    QStringLiteral("UnknownArtistText"), QStringLiteral("MaskPath"), QStringLiteral("Complete"), QStringLiteral("Reviewed"),
    QStringLiteral("ArtistMBID"), QStringLiteral("ArtistDGID"), QStringLiteral("AlbumMBID"), QStringLiteral("AlbumDGID")};

TMerge::TTitlePathParams TitlePathParams(const QStringList& a)
{
    const auto v = Fields(a, 0, kTitlePathFields);
    auto s = [&](const char* n) { return v.value(QString::fromLatin1(n)); };
    auto b = [&](const char* n) { return ToBool(QString::fromLatin1(n), s(n)); };
    auto i = [&](const char* n, int def) { return v.contains(QString::fromLatin1(n)) ? ToInt(QString::fromLatin1(n), s(n)) : def; };
    return TMerge::FillTitlePathParams(
        i("TrackID", -1), s("ArtistName"), s("AlbumName"), s("AlbumArtist"), s("Genre"), s("Year"), s("Conductor"),
        s("Composer"), s("Orchestra"), s("Comment"), s("RemixArtist"), s("AlbumMask"), s("ArtistMask"),
        i("DiscNumber", 0), i("DiscCount", 0), b("UseGenre"), b("IncludeArtist"), b("IncludeAlbum"),
        b("SubCategories"), b("AnsiNames"), b("Sampler"), i("MultiDiscMode", 0), s("UnknownArtistText"),
        s("MaskPath"), b("Complete"), b("Reviewed"), s("ArtistMBID").toLatin1(), s("ArtistDGID").toLatin1(),
        s("AlbumMBID").toLatin1(), s("AlbumDGID").toLatin1());
}

int I(const QStringList& a, int i, const char* what) { return int(CliIntArg(a, i, what)); }

#define MMK_TARGET_OP(name, usage, ...)                                                                       \
    MMK_CLI_CALL("TMerge." name, "[--set NAME=VALUE…] " usage, [](const QStringList& args, CliOut& out) {     \
        RunTargetOp(args, out, [](TMerge & m, const QStringList& a, CliOut& o) __VA_ARGS__);                   \
    })

MMK_CLI_COMMAND("target", "[--set NAME=VALUE…] TRACKID", [](const QStringList& args, CliOut& out) {
    RunTargetOp(args, out, [](TMerge& m, const QStringList& a, CliOut& o) {
        const int trackId = I(a, 0, "TRACKID");
        const QString target = m.TargetFileNameOfTrack(trackId);
        if (target.isEmpty())
            throw CliError(QStringLiteral("no title with trackid %1").arg(trackId));
        o.result(target);
    });
});

MMK_TARGET_OP("TargetFileNameOfTrack", "TRACKID", { o.result(m.TargetFileNameOfTrack(I(a, 0, "TRACKID"))); });
MMK_TARGET_OP("BuildTargetFileName", "FIELD=VALUE…", { o.result(m.BuildTargetFileName(FilenameParams(a))); });
MMK_TARGET_OP("ExpandNamingMask", "FIELD=VALUE…", { o.result(m.ExpandNamingMask(TitlePathParams(a))); });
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
MMK_CLI_CALL("TMerge.TruncateFileName", "PATH MAXLENGTH", [](const QStringList& a, CliOut& o) {
    o.result(TMerge::TruncateFileName(CliArg(a, 0, "PATH"), I(a, 1, "MAXLENGTH")));
});
MMK_CLI_CALL("TMerge.ExtensionPatternKey", "PATH", [](const QStringList& a, CliOut& o) {
    o.result(TMerge::ExtensionPatternKey(CliArg(a, 0, "PATH")));
});
MMK_TARGET_OP("GetUniqueTargetFileName", "FOLDERID TARGET CURRENT TRACKID", {
    o.result(m.GetUniqueTargetFileName(I(a, 0, "FOLDERID"), CliArg(a, 1, "TARGET"), CliArg(a, 2, "CURRENT"),
                                       I(a, 3, "TRACKID")));
});
MMK_TARGET_OP("WriteAllFolderInfo", "", {
    o.result(m.WriteAllFolderInfo());
    if (!m.FolderInfoErrors.isEmpty())
        o.out(QStringLiteral("errors"), m.FolderInfoErrors.simplified());
});
MMK_TARGET_OP("LogCommitSettings", "", { m.LogCommitSettings(); });
MMK_TARGET_OP("AddCommitLogRow", "TYPE FILENAME MESSAGE [FILENAME2]", {
    m.AddCommitLogRow(I(a, 0, "TYPE"), CliArg(a, 1, "FILENAME"), CliArg(a, 2, "MESSAGE"),
                      a.size() > 3 ? a.at(3) : QString());
});
MMK_TARGET_OP("RenameCommittedFiles", "FAILURELIST [CONDITION]", {
    int renamed = 0, failed = 0;
    m.RenameCommittedFiles(renamed, failed, CliArg(a, 0, "FAILURELIST"), a.size() > 1 ? a.at(1) : QString());
    o.out(QStringLiteral("renamed"), QString::number(renamed));
    o.out(QStringLiteral("failed"), QString::number(failed));
});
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
        int count = 0;
        const int owner = cache->Find(a.at(i), -1, count);
        o.row({a.at(i), QString::number(owner), QString::number(count)});
    }
});

} // namespace
