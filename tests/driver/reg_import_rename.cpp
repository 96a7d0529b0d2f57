// Renames and reassignments of the merge engine as "mmkcli call
// [--set NAME=VALUE…] TMerge.OP ARG…": one operation on a new engine over the
// library of the data folder, committed, rolled back when it fails. Ids print
// as numbers; an ARTISTID of "-" passes no artist to RenameAlbum.
#include "CliEngine.h"
#include "import/Merge.h"

namespace {

using namespace CliEngine;

// Handles one NAME=VALUE pair of --set. The engine is passed in and not stored, so the same
// function serves any engine that uses kRenameEngine.
void SetRenameOption(TMerge& m, const QString& name, const QString& v)
{
    // The table is static, built on the first call and reused afterwards, so its entries must not
    // depend on one particular engine. Another TMerge flag can be set from the command line only
    // once it has an entry here.
    static const OptionTable kFlags = {
        MMK_OPT_B(UpdateAlbumTrackCounts), MMK_OPT_B(CheckCompleteAlbums), MMK_OPT_B(DuplicatesToTrash), MMK_OPT_B(KeepFileInPlace),
    };
    SetFromTable(kFlags, m, name, v, "--set: unknown option %1");
}

// Ties SetRenameOption to the operations below: --set values reach the engine through this last
// member. The operations registered with MMK_RENAME_OP share this one object, so changing it
// changes them together.
const Kind kRenameEngine{false, false, {}, SetRenameOption};

// The body is taken as variadic arguments because braces do not protect commas from the
// preprocessor: "QStringList names, values;" in SetTitleProperties would otherwise split it into
// two arguments. The usage must be a string literal, since it is joined to the --set prefix by
// literal concatenation. Bodies can use the engine m, the arguments a and the output o.
#define MMK_RENAME_OP(name, usage, ...) MMK_CLI_ENGINE_OP(kRenameEngine, name, "[--set NAME=VALUE…] " usage, __VA_ARGS__)

// GENRE and YEAR pass through sentinel, which turns the two typed characters backslash and zero
// into a string of one NUL character. An empty argument stays empty, so the two cases reach
// RenameTitle as different values; a year of 1999 goes through unchanged.
MMK_RENAME_OP("RenameTitle", "TRACKID FOLDERID NAME TRACKNUMBER GENREID GENRE YEAR RATING", {
    // "\0" on the command line stands for the text that clears genre or year.
    auto sentinel = [](const QString& s) { return s == QLatin1String("\\0") ? QString(QChar(0)) : s; };
    o.result((long long)m.RenameTitle(I(a, 0, "TRACKID"), I(a, 1, "FOLDERID"), CliArg(a, 2, "NAME"), I(a, 3, "TRACKNUMBER"),
                                      I(a, 4, "GENREID"), sentinel(CliArg(a, 5, "GENRE")), sentinel(CliArg(a, 6, "YEAR")),
                                      I(a, 7, "RATING")));
});
// C++ does not fix the order in which these arguments are evaluated, so when several are missing
// or malformed, do not rely on which one is reported.
MMK_RENAME_OP("ReassignTitle", "TRACKID ALBUMID FOLDERID ARTISTID FORCEIMPORT ALBUMNAME ARTISTNAME SAMPLER UPDATETRACKCOUNTS", {
    o.result((long long)m.ReassignTitle(I(a, 0, "TRACKID"), I(a, 1, "ALBUMID"), I(a, 2, "FOLDERID"), I(a, 3, "ARTISTID"),
                                        CliBoolArg(a, 4, "FORCEIMPORT"), CliArg(a, 5, "ALBUMNAME"), CliArg(a, 6, "ARTISTNAME"),
                                        CliBoolArg(a, 7, "SAMPLER"), CliBoolArg(a, 8, "UPDATETRACKCOUNTS")));
});
// The dash is tested before the number is parsed and becomes an invalid QVariant, which is
// distinct from the id 0. The printed id is read from ResultAlbumID, so it has to be fetched after
// the call.
MMK_RENAME_OP("RenameAlbum", "ARTISTID ALBUMID FOLDERID NAME COMPILATION RESETONLINE FORCEPREVIEW MARKREVIEWED", {
    const QString artist = CliArg(a, 0, "ARTISTID");
    m.RenameAlbum(artist == QLatin1String("-") ? QVariant() : QVariant(I(a, 0, "ARTISTID")), I(a, 1, "ALBUMID"),
                  I(a, 2, "FOLDERID"), CliArg(a, 3, "NAME"), CliBoolArg(a, 4, "COMPILATION"), CliBoolArg(a, 5, "RESETONLINE"),
                  CliBoolArg(a, 6, "FORCEPREVIEW"), CliBoolArg(a, 7, "MARKREVIEWED"));
    o.result((long long)m.ResultAlbumID);
});
// Prints ResultAlbumID as the engine holds it after the move, not the NEWALBUMID that was typed.
MMK_RENAME_OP("ReassignAlbum", "OLDARTISTID ALBUMID NEWARTISTID NEWALBUMID NEWFOLDERID OLDCOMPILATION NEWCOMPILATION", {
    m.ReassignAlbum(I(a, 0, "OLDARTISTID"), I(a, 1, "ALBUMID"), I(a, 2, "NEWARTISTID"), I(a, 3, "NEWALBUMID"),
                    I(a, 4, "NEWFOLDERID"), CliBoolArg(a, 5, "OLDCOMPILATION"), CliBoolArg(a, 6, "NEWCOMPILATION"));
    o.result((long long)m.ResultAlbumID);
});
// Takes the same seven arguments in the same order as ReassignAlbum but prints no result, so its
// effect has to be looked up in the library.
MMK_RENAME_OP("MoveSecondaryAlbumRows", "OLDARTISTID ALBUMID NEWARTISTID NEWALBUMID NEWFOLDERID OLDCOMPILATION NEWCOMPILATION", {
    m.MoveSecondaryAlbumRows(I(a, 0, "OLDARTISTID"), I(a, 1, "ALBUMID"), I(a, 2, "NEWARTISTID"), I(a, 3, "NEWALBUMID"),
                             I(a, 4, "NEWFOLDERID"), CliBoolArg(a, 5, "OLDCOMPILATION"), CliBoolArg(a, 6, "NEWCOMPILATION"));
});
// As with RenameAlbum, the id comes from a member of the engine, here ResultArtistID, and is read
// after the call.
MMK_RENAME_OP("RenameArtist", "ARTISTID FOLDERID NAME RESETONLINE", {
    m.RenameArtist(I(a, 0, "ARTISTID"), I(a, 1, "FOLDERID"), CliArg(a, 2, "NAME"), CliBoolArg(a, 3, "RESETONLINE"));
    o.result((long long)m.ResultArtistID);
});
MMK_RENAME_OP("ReassignArtist", "OLDARTISTID NEWARTISTID SOURCEFOLDERID TARGETFOLDERID", {
    m.ReassignArtist(I(a, 0, "OLDARTISTID"), I(a, 1, "NEWARTISTID"), I(a, 2, "SOURCEFOLDERID"), I(a, 3, "TARGETFOLDERID"));
});
MMK_RENAME_OP("ReassignArtistOrAlbum", "ARTISTID ALBUMID SOURCEFOLDERID TARGETFOLDERID", {
    m.ReassignArtistOrAlbum(I(a, 0, "ARTISTID"), I(a, 1, "ALBUMID"), I(a, 2, "SOURCEFOLDERID"), I(a, 3, "TARGETFOLDERID"));
});
MMK_RENAME_OP("MoveMoreArtistsToTrack", "OLDTRACKID NEWTRACKID", { m.MoveMoreArtistsToTrack(I(a, 0, "OLDTRACKID"), I(a, 1, "NEWTRACKID")); });
MMK_RENAME_OP("ReassignMoreArtists", "OLDARTISTID NEWARTISTID", { m.ReassignMoreArtists(I(a, 0, "OLDARTISTID"), I(a, 1, "NEWARTISTID")); });
// A static method that does not need m, yet it is registered as an engine operation so that it
// runs with the same commit and rollback as the others.
MMK_RENAME_OP("ResetAlbumCompletion", "ALBUMID", { TMerge::ResetAlbumCompletion(I(a, 0, "ALBUMID")); });
MMK_RENAME_OP("CopyAlbumToPreview", "ALBUMID", { o.result((long long)TMerge::CopyAlbumToPreview(I(a, 0, "ALBUMID"))); });
MMK_RENAME_OP("ChangeAlbumMetaData", "OLDALBUMID NEWALBUMID", {
    TMerge::ChangeAlbumMetaData(I(a, 0, "OLDALBUMID"), I(a, 1, "NEWALBUMID"));
});
MMK_RENAME_OP("ChangeArtistMetaData", "OLDARTISTID NEWARTISTID", {
    TMerge::ChangeArtistMetaData(I(a, 0, "OLDARTISTID"), I(a, 1, "NEWARTISTID"));
});

} // namespace

namespace {

MMK_RENAME_OP("SetRating", "TRACKID STARS", { o.result(TMerge::SetRating(I(a, 0, "TRACKID"), CliFloatArg(a, 1, "STARS"))); });
MMK_RENAME_OP("ApplyArtistDefaultGenre", "ARTISTID ALBUMID", { m.ApplyArtistDefaultGenre(I(a, 0, "ARTISTID"), I(a, 1, "ALBUMID")); });
MMK_CLI_CALL("TMerge.DiscNumberIfMultiDisc", "NUMBER COUNT", [](const QStringList& a, CliOut& o) {
    o.result((long long)TMerge::DiscNumberIfMultiDisc(I(a, 0, "NUMBER"), I(a, 1, "COUNT")));
});
// The ids after KIND are copied into a list that the call may change in place; what is left in it
// is printed, one item per id. With KIND alone the list starts empty.
MMK_RENAME_OP("KeepIdsWithMetadata", "KIND ID…", {
    QStringList ids = a.mid(1);
    TMerge::KeepIdsWithMetadata(I(a, 0, "KIND"), ids);
    for (const QString& id : ids)
        o.item(id);
});

} // namespace

namespace {

MMK_RENAME_OP("WriteFolderInfo", "FOLDERID", { m.WriteFolderInfo(I(a, 0, "FOLDERID")); });
MMK_RENAME_OP("UpdateFolderSortOrder", "", { TMerge::UpdateFolderSortOrder(); });
MMK_RENAME_OP("UpdateFolderSortOrderFromParent", "", { TMerge::UpdateFolderSortOrderFromParent(); });
MMK_RENAME_OP("CompactFolderSortOrder", "", { TMerge::CompactFolderSortOrder(); });
MMK_RENAME_OP("DeleteSecondaryAlbums", "FOLDERID", { TMerge::DeleteSecondaryAlbums(I(a, 0, "FOLDERID")); });
MMK_RENAME_OP("DeleteSecondaryArtists", "", { TMerge::DeleteSecondaryArtists(); });

} // namespace

namespace {

MMK_RENAME_OP("SetAllSamplersToPreview", "", { o.result((long long)m.SetAllSamplersToPreview()); });
MMK_RENAME_OP("MarkMetadataForCommit", "DATAID INCLUDEPLAYLISTS FORCE ONLYPLAYLISTS", {
    m.MarkMetadataForCommit(I(a, 0, "DATAID"), CliBoolArg(a, 1, "INCLUDEPLAYLISTS"), CliBoolArg(a, 2, "FORCE"),
                            CliBoolArg(a, 3, "ONLYPLAYLISTS"));
});
// Both MBID arguments are passed as Latin-1 bytes, so characters outside that set would be lost;
// the names and the type stay Unicode.
MMK_RENAME_OP("setMBInfo", "ALBUMID MBARTISTNAME MBALBUMNAME ARTISTMBID ALBUMMBID ALBUMTYPE", {
    o.result((long long)m.setMBInfo(I(a, 0, "ALBUMID"), CliArg(a, 1, "MBARTISTNAME"), CliArg(a, 2, "MBALBUMNAME"),
                                    CliArg(a, 3, "ARTISTMBID").toLatin1(), CliArg(a, 4, "ALBUMMBID").toLatin1(),
                                    CliArg(a, 5, "ALBUMTYPE")));
});
MMK_RENAME_OP("UpdateAlbumArtist", "ALBUMID TEXT", { TMerge::UpdateAlbumArtist(I(a, 0, "ALBUMID"), CliArg(a, 1, "TEXT")); });
MMK_RENAME_OP("UndeleteTitle", "TRACKID UPDATEALBUMCOUNT", { m.UndeleteTitle(I(a, 0, "TRACKID"), CliBoolArg(a, 1, "UPDATEALBUMCOUNT")); });
MMK_RENAME_OP("UndeleteAlbum", "", { m.UndeleteAlbum(); });
MMK_RENAME_OP("UndeleteArtist", "", { m.UndeleteArtist(); });
MMK_RENAME_OP("UndeleteFailedData", "", { TMerge::UndeleteFailedData(); });
// The MD5 text is passed as typed, one byte per character, and is not decoded from hex: 32 digits
// arrive as 32 bytes, not 16.
MMK_RENAME_OP("SetMD5SumOfFile", "FILE MD5", { TMerge::SetMD5SumOfFile(CliArg(a, 0, "FILE"), CliArg(a, 1, "MD5").toLatin1()); });
// The text for a clear flag comes before the one for a set flag, the reverse of the order in a ?:
// expression.
MMK_CLI_CALL("TMerge.IfThenText", "FLAG WHENCLEAR WHENSET", [](const QStringList& a, CliOut& o) {
    o.result(TMerge::IfThenText(CliBoolArg(a, 0, "FLAG"), CliArg(a, 1, "WHENCLEAR"), CliArg(a, 2, "WHENSET")));
});

} // namespace

namespace {

// The value is returned through stored, which starts invalid; if the call leaves it so, the
// printed result is empty.
MMK_RENAME_OP("SetTitleProperty", "TRACKID COLUMN VALUE", {
    QVariant stored;
    m.SetTitleProperty(I(a, 0, "TRACKID"), CliArg(a, 1, "COLUMN"), CliArg(a, 2, "VALUE"), stored);
    o.result(stored.toString());
});
// The pairs start at the fourth argument and are all parsed before the engine is called, so a
// malformed one stops the operation before any property is written.
MMK_RENAME_OP("SetTitleProperties", "TRACKID ROWID FORCE NAME=VALUE…", {
    QStringList names, values;
    for (const QString& nv : a.mid(3)) {
        // Only the first equals sign splits, so a value may contain more of them: "Title=a=b"
        // gives the name "Title" and the value "a=b".
        const int eq = int(nv.indexOf(QLatin1Char('=')));
        // Rejects both a missing sign (-1) and an empty name (0), while "Title=" passes with an
        // empty value.
        if (eq <= 0)
            throw CliError(QStringLiteral("NAME=VALUE expected, got %1").arg(nv));
        // names and values are parallel lists, matched by index, so both must grow together in
        // each round.
        names << nv.left(eq);
        values << nv.mid(eq + 1);
    }
    m.SetTitleProperties(I(a, 0, "TRACKID"), names, values, CliIntArg(a, 1, "ROWID"), CliBoolArg(a, 2, "FORCE"));
});
MMK_RENAME_OP("CopyTitleToPreview", "TRACKID", { TMerge::CopyTitleToPreview(I(a, 0, "TRACKID")); });
MMK_RENAME_OP("HasSecondaryRow", "TABLE COLUMN NAME FOLDERID", {
    o.result(TMerge::HasSecondaryRow(CliArg(a, 0, "TABLE"), CliArg(a, 1, "COLUMN"), CliArg(a, 2, "NAME"), I(a, 3, "FOLDERID"), QString()));
});
MMK_CLI_CALL("TMerge.StartsWithDiscIDToken", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result(TMerge::StartsWithDiscIDToken(CliArg(a, 0, "TEXT")));
});

} // namespace

namespace {

// Only ARTISTID and ALBUMID accept the dash; TYPE has to be a number. With "-" and 7 for the two,
// the artist goes in as an invalid QVariant and the album as 7.
MMK_RENAME_OP("AppendPlaylistToMetadata", "TYPE ARTISTID ALBUMID FILE REGISTERCOPY DELETED DUPLICATE COMMITTED", {
    // "-" passes no id.
    auto id = [&](int i, const char* what) { return CliArg(a, i, what) == QLatin1String("-") ? QVariant() : QVariant(I(a, i, what)); };
    o.result((long long)m.AppendPlaylistToMetadata(I(a, 0, "TYPE"), id(1, "ARTISTID"), id(2, "ALBUMID"), CliArg(a, 3, "FILE"),
                                                   CliBoolArg(a, 4, "REGISTERCOPY"), CliBoolArg(a, 5, "DELETED"),
                                                   CliBoolArg(a, 6, "DUPLICATE"), CliBoolArg(a, 7, "COMMITTED")));
});

} // namespace

namespace {

MMK_RENAME_OP("SplitArtistAtSeparator", "ARTISTID ARTISTTEXT SEPARATOR JOININGTEXT", {
    m.SplitArtistAtSeparator(I(a, 0, "ARTISTID"), CliArg(a, 1, "ARTISTTEXT"), CliArg(a, 2, "SEPARATOR"), CliArg(a, 3, "JOININGTEXT"),
                             QString());
});

} // namespace
