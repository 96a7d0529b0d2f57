// Deleting, purging, relocation and row clean-ups of the merge engine as
// "mmkcli call [--answer N] [--set NAME=VALUE…] TMerge.OP ARG…": one
// operation on a new engine over the library of the data folder, committed,
// rolled back when it fails. Questions print as "question|TEXT|BUTTONS",
// followed by the lines of their details.
#include "CliEngine.h"
#include "import/Merge.h"

#include <QFileInfo>

namespace {

using namespace CliEngine;

// Applies one NAME=VALUE of --set to the engine. Only the names in the table are accepted; for
// others SetFromTable gets the message to report, with %1 as the place for the name. The table is
// static, so it is built once, on the first option.
void SetEditOption(TMerge& m, const QString& name, const QString& v)
{
    static const OptionTable kSetters = {
        MMK_OPT_I(DeleteKeyState),
        MMK_OPT_S(UnknownAlbumText),
        MMK_OPT_S(UnknownArtistText),
    };
    SetFromTable(kSetters, m, name, v, "unknown engine option %1");
}

// Shared by every operation below through MMK_EDIT_OP, so an option added to the table of
// SetEditOption becomes available to all of them at once.
const Kind kEditEngine{true, true, {}, SetEditOption};

} // namespace

// Joins the option text and usage as adjacent string literals, so usage must be a literal, and ""
// serves operations without arguments. The body is variadic because braces do not protect commas
// from the preprocessor: a body declaring "int x, y;" would otherwise split into two macro
// arguments.
#define MMK_EDIT_OP(name, usage, ...) MMK_CLI_ENGINE_OP(kEditEngine, name, "[--answer N] [--set NAME=VALUE…] " usage, __VA_ARGS__)

// ---- questions ---------------------------------------------------------------------
MMK_EDIT_OP("AskDeleteMode", "OWNER COUNT", { o.result((long long)m.AskDeleteMode(nullptr, I(a, 1, "COUNT"))); });
// OWNER only holds the first place on the command line: the question operations pass a null owner
// and never read argument 0, so their real arguments start at 1.
MMK_EDIT_OP("ConfirmAlbumDelete", "OWNER ALBUMID MOVEALLOWED UPDATECOUNTS", {
    o.result((long long)m.ConfirmAlbumDelete(nullptr, I(a, 1, "ALBUMID"), CliBoolArg(a, 2, "MOVEALLOWED"),
                                             CliBoolArg(a, 3, "UPDATECOUNTS")));
});
MMK_EDIT_OP("ConfirmArtistDelete", "OWNER ARTISTID MOVEALLOWED UPDATECOUNTS", {
    o.result((long long)m.ConfirmArtistDelete(nullptr, I(a, 1, "ARTISTID"), CliBoolArg(a, 2, "MOVEALLOWED"),
                                              CliBoolArg(a, 3, "UPDATECOUNTS")));
});
// Details are the arguments after the counts.
MMK_EDIT_OP("AskAlbumDeleteTask", "OWNER MOVEALLOWED TITLES [DETAIL…]", {
    o.result((long long)m.AskAlbumDeleteTask(nullptr, CliBoolArg(a, 1, "MOVEALLOWED"), a.mid(3), I(a, 2, "TITLES")));
});
// Takes the same arguments as AskAlbumDeleteTask, so one command line can be tried on both. With
// no DETAIL given, a.mid(3) is an empty list.
MMK_EDIT_OP("AskAlbumDeleteForm", "OWNER MOVEALLOWED TITLES [DETAIL…]", {
    o.result((long long)m.AskAlbumDeleteForm(nullptr, CliBoolArg(a, 1, "MOVEALLOWED"), a.mid(3), I(a, 2, "TITLES")));
});
// The details come last on the command line because their number is open, yet go before the counts
// in the call. With 0 2 5 Foo Bar after MOVEALLOWED, there are 0 empty albums, 2 albums and 5
// titles, and the details are Foo and Bar.
MMK_EDIT_OP("AskArtistDeleteTask", "OWNER MOVEALLOWED EMPTYALBUMS ALBUMS TITLES [DETAIL…]", {
    o.result((long long)m.AskArtistDeleteTask(nullptr, CliBoolArg(a, 1, "MOVEALLOWED"), a.mid(5), I(a, 2, "EMPTYALBUMS"),
                                              I(a, 3, "ALBUMS"), I(a, 4, "TITLES")));
});
MMK_EDIT_OP("AskArtistDeleteForm", "OWNER MOVEALLOWED EMPTYALBUMS ALBUMS TITLES [DETAIL…]", {
    o.result((long long)m.AskArtistDeleteForm(nullptr, CliBoolArg(a, 1, "MOVEALLOWED"), a.mid(5), I(a, 2, "EMPTYALBUMS"),
                                              I(a, 3, "ALBUMS"), I(a, 4, "TITLES")));
});

// ---- soft deletes and purges ----------------------------------------------------------
MMK_EDIT_OP("DeleteTitle", "TRACKID UPDATECOUNTS", { m.DeleteTitle(I(a, 0, "TRACKID"), CliBoolArg(a, 1, "UPDATECOUNTS")); });
// Has no UPDATECOUNTS argument, unlike the title and artist deletes on either side of it.
MMK_EDIT_OP("DeleteAlbum", "ALBUMID", { m.DeleteAlbum(I(a, 0, "ALBUMID")); });
MMK_EDIT_OP("DeleteArtist", "ARTISTID UPDATECOUNTS", { m.DeleteArtist(I(a, 0, "ARTISTID"), CliBoolArg(a, 1, "UPDATECOUNTS")); });
MMK_EDIT_OP("DeleteFolderAlbums", "FOLDERID", { m.DeleteFolderAlbums(I(a, 0, "FOLDERID")); });
MMK_EDIT_OP("PurgeAlbum", "ALBUMID", { m.PurgeAlbum(I(a, 0, "ALBUMID")); });
MMK_EDIT_OP("PurgeArtist", "ARTISTID", { m.PurgeArtist(I(a, 0, "ARTISTID")); });
MMK_EDIT_OP("PurgeFolder", "FOLDERID", { m.PurgeFolder(I(a, 0, "FOLDERID")); });
MMK_EDIT_OP("RemoveDuplicateMoreArtists", "", { m.RemoveDuplicateMoreArtists(); });

// ---- metadata files --------------------------------------------------------------------
MMK_EDIT_OP("DeleteMetadataByFileName", "FILE", { TMerge::DeleteMetadataByFileName(CliArg(a, 0, "FILE")); });
// CONDITION may be empty but still needs its place, as an empty argument, because LISTONLY and
// KEEPFILES are read by position after it. The engine fills the list through the pointer, and the
// names print only once the call has returned.
MMK_EDIT_OP("DeleteMetadataFiles", "IMAGES PLAYLISTS OTHERFILES CONDITION LISTONLY KEEPFILES", {
    QStringList list;
    m.DeleteMetadataFiles(CliBoolArg(a, 0, "IMAGES"), CliBoolArg(a, 1, "PLAYLISTS"), CliBoolArg(a, 2, "OTHERFILES"),
                          a.value(3), &list, CliBoolArg(a, 4, "LISTONLY"), CliBoolArg(a, 5, "KEEPFILES"));
    for (const QString& s : list)
        o.item(s);
});

// ---- relocation and row clean-ups -------------------------------------------------------
MMK_EDIT_OP("RelocateFolder", "FOLDER FLAG", {
    m.RelocateFolder(QFileInfo(CliArg(a, 0, "FOLDER")).absoluteFilePath(), CliBoolArg(a, 1, "FLAG"));
});
// PATH is made absolute against the current directory, while ALTPATH goes to the engine as typed.
// Arguments are positional, so giving ATTEMPT requires an ALTPATH before it, which may be empty;
// without ATTEMPT the call starts at 0.
MMK_EDIT_OP("RelocateFile", "PATH [ALTPATH] [ATTEMPT]", {
    o.result(m.RelocateFile(QFileInfo(CliArg(a, 0, "PATH")).absoluteFilePath(), a.value(1),
                            a.size() > 2 ? I(a, 2, "ATTEMPT") : 0));
});
// Reads its arguments exactly as RelocateFile does, so the results of the two can be compared for
// the same paths.
MMK_EDIT_OP("RelocateWithoutID3v1", "PATH [ALTPATH] [ATTEMPT]", {
    o.result(m.RelocateWithoutID3v1(QFileInfo(CliArg(a, 0, "PATH")).absoluteFilePath(), a.value(1),
                                    a.size() > 2 ? I(a, 2, "ATTEMPT") : 0));
});
MMK_EDIT_OP("DeleteFailedTitles", "", { m.DeleteFailedTitles(); });
MMK_EDIT_OP("DeleteTitleImmediate", "TRACKID UPDATECOUNT", {
    m.DeleteTitleImmediate(I(a, 0, "TRACKID"), CliBoolArg(a, 1, "UPDATECOUNT"));
});
// Called on the class and not on the engine m, like DeleteMetadataByFileName and
// UpdateTitleFileSize.
MMK_EDIT_OP("DeleteMoreArtistsOfFolder", "ARTISTID ALBUMID TRACKID FOLDERID", {
    TMerge::DeleteMoreArtistsOfFolder(I(a, 0, "ARTISTID"), I(a, 1, "ALBUMID"), I(a, 2, "TRACKID"),
                                      I(a, 3, "FOLDERID"));
});
// Takes the same four ids in the same order as DeleteMoreArtistsOfFolder, but runs on the engine
// object.
MMK_EDIT_OP("RemoveLyrics", "ARTISTID ALBUMID TRACKID FOLDERID", {
    m.RemoveLyrics(I(a, 0, "ARTISTID"), I(a, 1, "ALBUMID"), I(a, 2, "TRACKID"), I(a, 3, "FOLDERID"));
});
MMK_EDIT_OP("FillMissingGenres", "ARTISTID OLDGENRE NEWGENRE ALLTITLES FORCE", {
    m.FillMissingGenres(I(a, 0, "ARTISTID"), CliArg(a, 1, "OLDGENRE"), CliArg(a, 2, "NEWGENRE"),
                        CliBoolArg(a, 3, "ALLTITLES"), CliBoolArg(a, 4, "FORCE"));
});
// FILE is passed as typed and not made absolute, unlike the paths of the relocation operations.
// SIZE goes on as CliIntArg returns it, without a cast to int.
MMK_EDIT_OP("UpdateTitleFileSize", "FILE SIZE", { TMerge::UpdateTitleFileSize(CliArg(a, 0, "FILE"), CliIntArg(a, 1, "SIZE")); });
