// Library maintenance of the merge engine as "mmkcli call [--set NAME=VALUE…]
// TMerge.OP ARG…": folder reassignments, renames and moves, random
// libraries, checksum recalculation and the compilation search. Each runs
// on a new engine over the library of the data folder inside its own
// savepoint: released when it succeeds, rolled back when it fails.
#include "CliEngine.h"
#include "database/Query.h"
#include "database/SamplerSearchLists.h"
#include "import/Merge.h"

namespace {

using namespace CliEngine;

// Looks NAME up in a table of setters. Each setter converts the text itself, so a bad value stops
// the command before the operation runs. The two switches are read as integers: 0 turns them off,
// and any other number, such as 2, turns them on.
void SetMaintOption(TMerge& m, const QString& name, const QString& v)
{
    static const OptionTable kSetters = {
        {QStringLiteral("RandomSeed"),
         [](TMerge& e, const QString& x) {
             bool ok = false;
             // Parsed here as an unsigned 64-bit number instead of through ToInt. The field is
             // assigned before the check, so bad text leaves 0 in it when the error is thrown.
             e.RandomSeed = x.toULongLong(&ok);
             if (!ok)
                 throw CliError(QStringLiteral("RandomSeed: not a number: %1").arg(x));
         }},
        {QStringLiteral("UpdateAlbumTrackCounts"), [](TMerge& e, const QString& x) { e.UpdateAlbumTrackCounts = ToInt(QStringLiteral("UpdateAlbumTrackCounts"), x) != 0; }},
        {QStringLiteral("IgnoreReadOnlyFlag"), [](TMerge& e, const QString& x) { e.IgnoreReadOnlyFlag = ToInt(QStringLiteral("IgnoreReadOnlyFlag"), x) != 0; }},
    };
    SetFromTable(kSetters, m, name, v, "unknown engine option %1");
}

// Shared by every operation below, so each accepts the same three --set names.
const Kind kMaintEngine{false, false, {}, SetMaintOption};

// "all": every current title; otherwise a comma list of track ids.
QList<int> TitleIds(const QString& text)
{
    QList<int> ids;
    // The whole text is compared, in any letter case and without trimming. "ALL" selects every
    // title, while "all,5" falls through to the number list.
    if (text.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The explicit order keeps the id list from depending on how the database happens to
        // return its rows.
        q->SQL = QStringLiteral("select trackid from title where main = 1 and deleted = 0 order by trackid");
        q->Open();
        for (; !q->Eof(); q->Next())
            ids << q->Fields(0)->AsInteger();
        return ids;
    }
    // Order and duplicates are kept and empty parts dropped: "7,,3,7" gives 7, 3, 7. The ids are
    // not looked up in the title table, and an empty text gives an empty list.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << ToInt(QStringLiteral("IDS"), part.trimmed());
    return ids;
}

// Prints one row per album, repeating the found name: a candidate with three albums gives three
// rows, one with none gives no row.
void PrintSearch(const TAutoSearchSamplerDetailList& list, CliOut& o)
{
    for (int i = 0; i < list.Count(); ++i) {
        const TAutoSearchSamplerItem* item = list.GetItem(i);
        for (int j = 0; j < item->Albums.Count(); ++j) {
            const TSamplerAlbumItem* a = item->Albums.GetItem(j);
            o.row({item->FoundAlbumName, QString::number(a->AlbumId), QString::number(a->ArtistId), a->ArtistName,
                   QString::number(a->FolderId), a->FolderName, QString::number(a->TrackCount)});
        }
    }
}

// The body is taken as variadic because braces don't shield commas from the preprocessor: "int
// computed = 0, failed = 0;" alone would split it in two. The usage must be a string literal,
// since it is joined to the prefix by adjacency.
#define MMK_MAINT_OP(name, usage, ...) MMK_CLI_ENGINE_OP(kMaintEngine, name, "[--set NAME=VALUE…] " usage, __VA_ARGS__)

// ALBUMIDS may be left out: value(2) then yields an empty string, which is passed on.
MMK_MAINT_OP("ReassignFolder", "SOURCEFOLDERID TARGETFOLDERID [ALBUMIDS]", {
    m.ReassignFolder(I(a, 0, "SOURCEFOLDERID"), I(a, 1, "TARGETFOLDERID"), a.value(2));
});
MMK_MAINT_OP("RenameFolder", "FOLDERID NAME FORCEPREVIEW", {
    o.result((long long)m.RenameFolder(I(a, 0, "FOLDERID"), CliArg(a, 1, "NAME"), CliBoolArg(a, 2, "FORCEPREVIEW")));
});
MMK_MAINT_OP("MoveFolder", "FOLDERID TARGETFOLDERID MODE(-1 before, 0 into, 1 after)", {
    m.MoveFolder(I(a, 0, "FOLDERID"), I(a, 1, "TARGETFOLDERID"), I(a, 2, "MODE"));
});
// The id list is complete before the engine is called, so "all" means the titles present before
// CLEAR can take effect.
MMK_MAINT_OP("CreateRandomLibrary", "IDS|all COUNT MAXMINUTES MAXMB NAME CLEAR", {
    o.result((long long)m.CreateRandomLibrary(TitleIds(CliArg(a, 0, "IDS")), I(a, 1, "COUNT"), I(a, 2, "MAXMINUTES"),
                                              I(a, 3, "MAXMB"), CliArg(a, 4, "NAME"), CliBoolArg(a, 5, "CLEAR")));
});
// The engine fills both counters and the list, so they are printed only after it returns; if it
// throws, no count appears.
MMK_MAINT_OP("RecalcMD5", "ALL", {
    int computed = 0, failed = 0;
    QStringList list;
    m.RecalcMD5(CliBoolArg(a, 0, "ALL"), computed, {}, failed, &list);
    o.out(QStringLiteral("computed"), QString::number(computed));
    o.out(QStringLiteral("failed"), QString::number(failed));
    for (const QString& line : list)
        o.item(line);
});
// ApplySamplerSearchResults repeats this search with its argument positions shifted by one,
// because its target folder comes first.
MMK_MAINT_OP("FindDuplicateAlbumNames", "MINCOUNT MINLENGTH MAXTRACKS FOLDERID", {
    const auto list = m.FindDuplicateAlbumNames(I(a, 0, "MINCOUNT"), I(a, 1, "MINLENGTH"), I(a, 2, "MAXTRACKS"), I(a, 3, "FOLDERID"));
    PrintSearch(*list, o);
});
// The search with every candidate accepted as found, applied to the folder.
MMK_MAINT_OP("ApplySamplerSearchResults", "TARGETFOLDERID MINCOUNT MINLENGTH MAXTRACKS FOLDERID", {
    const auto list = m.FindDuplicateAlbumNames(I(a, 1, "MINCOUNT"), I(a, 2, "MINLENGTH"), I(a, 3, "MAXTRACKS"), I(a, 4, "FOLDERID"));
    PrintSearch(*list, o);
    m.ApplySamplerSearchResults(I(a, 0, "TARGETFOLDERID"), *list);
});

} // namespace
