// Batch helpers of the merge engine that had no driver entry yet, as
// "mmkcli call [--answer N] TMerge.OP ARG…": one operation on a new engine over
// the library of the data folder, committed, rolled back when it fails.
// Questions print as "question|TEXT|BUTTONS".
#include "CliEngine.h"
#include "import/Merge.h"

using CliEngine::I;

namespace {

const CliEngine::Kind kBatchEngine{true, false, {}, {}};

void PrintPairs(CliOut& o, const char* kind, const QList<QPair<QString, int>>& list)
{
    for (const auto& p : list)
        o.row({QLatin1String(kind), QString::number(p.second), p.first});
}

} // namespace

#define MMK_BATCH_OP(name, usage, ...) MMK_CLI_ENGINE_OP(kBatchEngine, name, "[--answer N] " usage, __VA_ARGS__)

namespace {

// Both names of the question before an artist's rename.
void ConfirmRename(const QStringList& a, CliOut& o)
{
    o.result(TMerge::ConfirmArtistRename(I(a, 0, "ARTISTID"), I(a, 1, "FOLDERID")));
}

} // namespace

MMK_BATCH_OP("ConfirmArtistRename", "ARTISTID FOLDERID", { (void)m; ConfirmRename(a, o); });
MMK_BATCH_OP("AskDeleteArtist", "ARTISTID FOLDERID", { (void)m; ConfirmRename(a, o); });
MMK_BATCH_OP("SplitArtistsBySeparator", "SEPARATOR [ARTISTCONDITION [TITLECONDITION]]", {
    (void)o;
    m.SplitArtistsBySeparator(CliArg(a, 0, "SEPARATOR"), a.value(1), a.value(2));
});
MMK_BATCH_OP("ApplyPerformerSortOrder", "[ARTISTCONDITION [TITLECONDITION]]", {
    (void)o;
    m.ApplyPerformerSortOrder(a.value(0), a.value(1));
});
MMK_BATCH_OP("JoinMultiDiscAlbum", "FOLDERID ARTISTID NAME RECOUNT SEQUENTIAL", {
    (void)o;
    m.JoinMultiDiscAlbum(I(a, 0, "FOLDERID"), I(a, 1, "ARTISTID"), CliArg(a, 2, "NAME"), CliBoolArg(a, 3, "RECOUNT"),
                         CliBoolArg(a, 4, "SEQUENTIAL"));
});
MMK_BATCH_OP("ArtistsAlbumsUnderFolder", "FILE", {
    (void)m;
    QList<QPair<QString, int>> artists, albums;
    TMerge::ArtistsAlbumsUnderFolder(CliArg(a, 0, "FILE"), artists, albums);
    PrintPairs(o, "artist", artists);
    PrintPairs(o, "album", albums);
});
