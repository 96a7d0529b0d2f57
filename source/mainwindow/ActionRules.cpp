/*
 * Computes the enabled state, visibility, caption, image and binding of the main window's actions
 * from a context that describes selection, focus, library and write access. EnableActions runs the
 * numbered steps over one shared action set: early steps lay down defaults, later ones overwrite
 * them for the focused list title or tree node, and the read-only rules come last. Several rules
 * read back states written earlier in the same pass, so the order of the steps is part of the
 * logic. The commit actions have their own path, which asks a series of counters for pending
 * changes and then applies the same read-only rules.
 */
#include "mainwindow/ActionRules.h"

#include "settingsui/ActionCatalog.h"

#include "core/Logging.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/TagSupport.h"

#include <QCoreApplication>
#include <QtGlobal>


namespace {

const char* const kSender = "TMainForm";

// Returns the German source text as it stands. QT_TRANSLATE_NOOP only marks a string for the
// translation catalog, so no translation takes place here.
QString T(const char* text) { return QString::fromUtf8(text); }

// Bundles the action set, the context and the write permission for the steps. It holds references,
// so it must not outlive the call that created it. enabled() returns what the set holds right now,
// including values written by an earlier line of the same pass.
struct Rules {
    TActionSet& s;
    const TActionContext& c;
    bool W;
    void on(const char* name, bool value) { s.SetEnabled(QLatin1String(name), value); }
    void cap(const char* name, const char* text) { s.SetCaption(QLatin1String(name), T(text)); }
    void img(const char* name, int image) { s.SetImage(QLatin1String(name), image); }
    bool enabled(const char* name) const { return s.Enabled(QLatin1String(name)); }
    int sub(const char* name) const { return s.Item(QLatin1String(name)).SubItems; }
};

void step1(Rules& r)
{
    const TActionContext& c = r.c;
    r.on("acOpenPlaylistWithTextEditor", c.PlaylistHasFileName);
    r.on("acRemoveFromLib", c.HighlightedLibrary != 1 && c.HighlightedLibrary != -1);
    // Adding follows the state just set for removing and also needs write access: library 5
    // enables both when writable and only removal when read-only, while libraries 1 and -1 disable
    // both.
    r.on("acAddToLib", r.enabled("acRemoveFromLib") && r.W);
    // These start disabled on each pass so that nothing survives from the previous selection. The
    // later steps enable the ones that suit the current node or title.
    for (const char* n : {"acJoinMultiDiscAlbum", "acRemoveAdditionalArtist", "acRemoveLyrics", "acResolveSampler", "acAddCDTop",
                          "acAddCDEnd", "acAddCDFocusedAbove", "acAddCDFocuseBelow", "acAutosplitArtist", "acCompressAlbums",
                          "acSelectMusicBrainzArtist", "acSelectASIN", "mnExternalPlayer", "mnExternalPlayer2", "mnTools1",
                          "mnTools2", "mnTools3", "mnVideo"})
        r.on(n, false);
    r.on("acShowPlaylistInListview", c.PlaylistPanelShown && c.PlaylistEntries > 0);
    // The entry shows and hides the panel: it says which it will do.
    const char* playlistEdit = c.PlaylistPanelShown ? QT_TRANSLATE_NOOP("TMainForm", "Playlisteneditor schließen")
                                                    : QT_TRANSLATE_NOOP("TMainForm", "Playlisteneditor anzeigen");
    r.cap("acPlaylistEdit", playlistEdit);
    r.s.SetHint(QStringLiteral("acPlaylistEdit"), T(playlistEdit));
    // The folder wording is the default; step2 replaces it when the tree node is an album or an
    // artist.
    r.cap("acCheckDupsByMD5", QT_TRANSLATE_NOOP("TMainForm", "Dubletten des markierten Ordners per MD5-Checksumme überprüfen..."));
    r.cap("acCheckDupsByPUID", QT_TRANSLATE_NOOP("TMainForm", "Dubletten des markierten Ordners per Fingerabdruck überprüfen..."));
}

// Refines the defaults of step1 by the kind of tree node. It does not ask whether the tree is
// active, so step7 can still overwrite some of these states when the list has the focus.
void step2(Rules& r)
{
    const TActionContext& c = r.c;
    if (c.TreeData) {
        const TRuleNodeData& d = *c.TreeData;
        if (d.IsAlbum()) {
            r.cap("acCheckDupsByMD5", QT_TRANSLATE_NOOP("TMainForm", "Dubletten des markierten Albums per MD5-Checksumme überprüfen..."));
            r.cap("acCheckDupsByPUID", QT_TRANSLATE_NOOP("TMainForm", "Dubletten des markierten Albums per Fingerabdruck überprüfen..."));
            r.on("mnTools1", c.AlbumTools > 0);
            r.on("mnTools3", c.AlbumTools > 0);
        } else if (d.IsArtist()) {
            r.cap("acCheckDupsByMD5", QT_TRANSLATE_NOOP("TMainForm", "Dubletten des markierten Interpreten per MD5-Checksumme überprüfen..."));
            r.cap("acCheckDupsByPUID", QT_TRANSLATE_NOOP("TMainForm", "Dubletten des markierten Interpreten per Fingerabdruck überprüfen..."));
            r.on("mnTools1", r.W && c.ArtistTools > 0);
        }
        r.on("acRemoveAdditionalArtist", r.W);
        r.on("acRemoveLyrics", r.W);
        r.on("acCompressAlbums", !d.Sampler && r.W);
    } else {
        // Without node data the two removal actions are offered only when the focused tree entry
        // is the top one.
        r.on("acRemoveAdditionalArtist", c.TreeFocusedIsTop && r.W);
        r.on("acRemoveLyrics", c.TreeFocusedIsTop && r.W);
    }
}

void step3(Rules& r, TEnableMemory& memory)
{
    if (!memory.UserCatalogChecked) {
        // The flag is set before the callback runs, so the check happens once per memory object
        // even if the callback throws. A missing callback, an exception or an empty catalog all
        // leave the entry hidden for the following passes too.
        memory.UserCatalogChecked = true;
        bool rows = false;
        if (r.c.UserCatalogHasRows) {
            try {
                rows = r.c.UserCatalogHasRows();
            } catch (...) {
                LogCaught();
            }
        }
        r.s.SetVisible(QStringLiteral("acTagUserCatalog"), rows);
    }
    // Visibility is decided once, but the enabled state is renewed on each pass: it is off here
    // and step9 turns it on for an album node.
    r.on("acTagUserCatalog", false);
}

void step4(Rules& r)
{
    const TActionContext& c = r.c;
    r.on("acShowTitleInListView", c.PlayerFileLoaded);
    r.s.SetVisible(QStringLiteral("sbShowTitleInTree"), r.enabled("acShowTitleInListView"));
    // These captions are the fallback. For an active, focused tree node step8 picks a more exact
    // text for album, artist or folder.
    if (c.AllLibrariesSelected) {
        r.cap("acDeleteTree", QT_TRANSLATE_NOOP("TMainForm", "Album löschen..."));
        r.cap("acDeleteList", QT_TRANSLATE_NOOP("TMainForm", "Titel löschen..."));
    } else {
        r.cap("acDeleteTree", QT_TRANSLATE_NOOP("TMainForm", "Album aus Bibliothek entfernen"));
        r.cap("acDeleteList", QT_TRANSLATE_NOOP("TMainForm", "Titel aus Bibliothek entfernen"));
    }
    // The properties entry is one menu item serving two actions, so it is rebound to whichever
    // side, tree or list, is active.
    r.s.Bind(QStringLiteral("mnProperties"), c.TreeActive ? QStringLiteral("acFolderProperties") : QStringLiteral("acTitleProperties"));
}

// Resets the context-dependent actions to a baseline that holds without a usable title or node.
// step7 and step8 then only need to switch on what applies, which is why they can return early. E
// is the result of EditableSelection and gates the tag and text editing entries.
void step6(Rules& r, bool E)
{
    const TActionContext& c = r.c;
    r.s.SetVisible(QStringLiteral("acLastFingerprintResults"), true);
    r.s.SetVisible(QStringLiteral("acShowFPResult"), true);
    r.on("acSyncLibrary", c.LibraryCount > 0 && r.W);
    r.img("acDeleteTree", 56);
    r.on("acDeleteTree", false);
    r.cap("acEmptyOut", QT_TRANSLATE_NOOP("TMainForm", "Album leeren"));
    r.on("acEmptyOut", false);
    for (const char* n : {"acNewAlbum", "acNewTrack", "AcNewArtist", "acRename", "acUndelete", "acReview", "acMarkOK", "acResetReviewed",
                          "acReviewAndComplete", "acEditEmbeddedAlbumCovers"})
        r.on(n, false);
    r.on("acSyncListAndExplorer", c.ListFocused && !c.AlwaysSyncTree);
    r.on("acAddCDTop", c.CDEditorExists && c.ListSelected > 0);
    r.on("acAddCDEnd", c.CDEditorExists && c.ListSelected > 0);
    r.on("acAddCDFocusedAbove", c.CDEditorExists && c.CDEditorHasFocused && c.ListSelected > 0);
    // Inserting below needs the same conditions as inserting above, hence the read-back of the
    // state set one line earlier.
    r.on("acAddCDFocuseBelow", r.enabled("acAddCDFocusedAbove") && c.ListSelected > 0);
    for (const char* n : {"acSetAllAlbumsReviewed", "acSetAllAlbumsComplete", "acSetAllArtistsReviewed", "acResetAllAlbumCheckmarks",
                          "acResetAllArtistCheckmarks"})
        r.on(n, false);
    r.on("acPlaylistAddCurrent", c.PlaylistPanelShown);
    // Reads the state set just before, so both add-to-playlist actions depend on the playlist
    // panel being shown.
    r.on("acPlaylistAddCurrentTop", r.enabled("acPlaylistAddCurrent"));
    r.on("acPlayAsNextTrack", c.PlaylistPanelShown && !c.TreeActive);
    for (const char* n : {"acUnifyWording", "acTagsFromFilename", "acConvertCodepage", "acCleanTitles", "acSwitchTags", "acTagModify",
                          "acPlayImmediate", "acUTF8toUnicode", "Codepagekonvertieren3", "Normalisieren1", "Normalisieren2"})
        r.on(n, E);
    for (const char* n : {"mnRate", "mnRate2", "Sendenan1", "mnSendToFolder", "mnTreeSendToArtist"})
        r.on(n, false);
    r.on("mnLibrary1", r.sub("mnLibrary1") >= 1);
    r.on("mnPlaylist1", true);
    r.on("mnDirectory1", true);
    for (const char* n : {"mnDirectory2", "mnTags2", "mnTags1", "mnXMLFile3", "mnTagAdd3", "mnTagRemove3", "mnTagSet3", "mnTagClear3"})
        r.on(n, E);
    r.on("acNewFolder", c.FileSystemView && r.W);
    for (const char* n : {"acProtectTitle", "acProtectTree", "acUnprotectTree", "acManageArtists", "acTitleProperties", "acDeleteList",
                          "acUndelete", "acClearPlayCouter"})
        r.on(n, false);
    r.on("acAlbumProperties", c.ListFocused);
    for (const char* n : {"Sendenan2", "mnSendTracksToFolder", "mnPlaylist2", "mnExportFile2", "SendenAn3", "mnAlbenList"})
        r.on(n, false);
    // More than two entries are required here, but step7 lowers the limit to one for a title that
    // is not deleted. A submenu with two entries is therefore off after this step and on after
    // step7 for such a title.
    r.on("mnLibrary2", r.sub("mnLibrary2") > 2);
    r.on("mnLibrary", r.sub("mnLibrary3") > 2);
    r.on("mnLibrary3", r.sub("mnLibrary3") > 2);
    r.on("mnLibrary6", r.sub("mnLibrary6") >= 1);
    r.on("mnLibrary7", r.sub("mnLibrary7") >= 1);
    for (const char* n : {"mnAddToNewPlaylist", "mnAddtoSelectPlaylist", "mnDirectory3", "acSendToDirectory", "acAdjustTags"})
        r.on(n, r.W);
}

// Applies the rules for the focused list. The actions before the ListTitle test need no single
// title; those after it do. Exactly one of step7 and step8 can act in a pass, because this one
// returns when the tree is active and the other when it is not.
void step7(Rules& r, bool E)
{
    const TActionContext& c = r.c;
    if (c.TreeActive || !c.ListFocused)
        return;
    for (const char* n : {"acJoinMultiDiscAlbum", "acRemoveAdditionalArtist", "acRemoveLyrics", "acClearPlayCouter", "acAutosplitArtist",
                          "acCompressAlbums", "acMarkOK"})
        r.on(n, r.W);
    // This also sets the enabled state of the album list entries, which kind 3 switches off.
    SetExportCaptions(r.s, 3, c.FileSystemView);
    if (!c.ListTitle)
        return;
    const TRuleTitle& t = *c.ListTitle;
    r.on("mnTools2", c.TitleTools > 0);
    r.on("mnTools3", c.TitleTools > 0);
    for (const char* n : {"mnRate", "mnRate2", "acDeleteList", "acRename", "acManageArtists"})
        r.on(n, !t.Deleted && r.W);
    // A deleted title can be restored only while ListData is not marked deleted itself.
    r.on("acUndelete", t.Deleted && !c.ListData.Deleted && r.W);
    r.on("acTitleProperties", true);
    r.on("mnVideo", true);
    // For a deleted title the pass ends here, so apart from undelete, properties, video and the
    // tools above, the entries below keep the baseline of step6.
    if (t.Deleted)
        return;
    r.on("SendenAn3", r.W);
    r.on("mnLibrary6", r.sub("mnLibrary6") >= 1);
    r.on("mnLibrary7", r.sub("mnLibrary7") >= 1);
    r.on("mnLibrary2", r.sub("mnLibrary2") >= 1);
    for (const char* n : {"mnTagAdd3", "mnTagRemove3", "mnTagSet3", "mnTagClear3", "mnTags2", "mnTagAdd2", "mnTagRemove2", "mnTagSet2",
                          "mnTagClear2"})
        r.on(n, E);
    for (const char* n : {"mnAddToNewPlaylist", "mnAddtoSelectPlaylist", "mnPlaylist2", "mnExportFile2", "mnDirectory3", "acSendToDirectory"})
        r.on(n, true);
    for (const char* n : {"Sendenan2", "mnSendTracksToFolder", "mnSendToFolder", "mnDirectory2"})
        r.on(n, r.W);
    r.on("acProtectTitle", r.W);
    // Caption, image and tag change together: a protected title offers lifting the protection with
    // tag 0, an unprotected one offers protecting with tag -1.
    if (t.Protected) {
        r.cap("acProtectTitle", QT_TRANSLATE_NOOP("TMainForm", "Titelschutz aufheben"));
        r.img("acProtectTitle", 188);
        r.s.SetTag(QStringLiteral("acProtectTitle"), 0);
    } else {
        r.cap("acProtectTitle", QT_TRANSLATE_NOOP("TMainForm", "Titel schützen"));
        r.img("acProtectTitle", 116);
        r.s.SetTag(QStringLiteral("acProtectTitle"), -1);
    }
}

// Applies the rules for the focused tree node. The few actions before the TreeData test also work
// for an entry without data. The numbered blocks depend on order: block 7 sets album texts before
// the special cases, and block 9 reads states written in block 8.
void step8(Rules& r, bool E)
{
    const TActionContext& c = r.c;
    if (!c.TreeActive || !c.TreeFocused)
        return;
    const bool W = r.W, FS = c.FileSystemView;
    SetExportCaptions(r.s, 0, FS);
    r.on("acClearPlayCouter", W);
    r.on("acAutosplitArtist", !FS && W);
    // In the library view a new folder is allowed only while fewer than two folder nodes lie on
    // the path: with one it is enabled, with two it is not. The file system view has no such
    // limit.
    r.on("acNewFolder", W && (FS || c.FolderNodesOnPath < 2));
    if (!c.TreeData)
        return;
    const TRuleNodeData& d = *c.TreeData;
    // An id of -1 means that the node has no such part.
    const bool hasArtist = d.ArtistId != -1, hasAlbum = d.AlbumId != -1, hasFolder = d.FolderId != -1;
    // 1.
    r.on("acSelectASIN", d.IsAlbum() && W);
    r.on("acSelectMusicBrainzArtist", hasArtist && W);
    r.on("acJoinMultiDiscAlbum", W);
    // 2. and 3.: the folder may be gone; then neither counts as a sampler.
    bool samplerFolder = false, samplerKnown = false;
    // Asks at most once per pass and keeps the answer, since both blocks below may need it. A
    // missing callback or an exception counts as "no sampler", and that answer is kept as well.
    auto askSampler = [&]() {
        if (!samplerKnown) {
            samplerKnown = true;
            try {
                samplerFolder = c.IsSamplerFolder && c.IsSamplerFolder(d.FolderId);
            } catch (...) {
                LogCaught(LOG_DEBUG);
                samplerFolder = false;
            }
        }
        return samplerFolder;
    };
    bool resolve = false;
    // The node's own sampler flag settles the album case without asking about the folder. The
    // folder is asked only for a plain folder node, one with neither artist nor album.
    if (W) {
        if (d.IsAlbum() && d.Sampler)
            resolve = true;
        else if (!hasArtist && !hasAlbum && hasFolder)
            resolve = askSampler();
    }
    r.on("acResolveSampler", resolve);
    // The file system view is treated like a sampler folder, which switches off the artist actions
    // below. The short circuit also saves the folder query there.
    const bool S = FS || askSampler();
    // 4.
    r.on("AcNewArtist", !S && W);
    r.on("acSetAllArtistsReviewed", !S && W);
    r.on("acResetAllArtistCheckmarks", !S && W);
    r.on("acSetAllAlbumsReviewed", W);
    r.on("acSetAllAlbumsComplete", W);
    r.on("acResetAllAlbumCheckmarks", W);
    // 5.
    r.on("acRename", !d.Deleted && W);
    r.on("acNewTrack", d.IsAlbum() && !d.Deleted && W);
    // A new album needs either a sampler folder or an artist to belong to. In the library view a
    // plain folder that is no sampler gives S false and hasArtist false, so the action stays off;
    // an artist node in the same folder turns it on. Folder 3 is excluded in either case.
    r.on("acNewAlbum", !d.Deleted && (S || hasArtist) && d.FolderId != 3 && !FS && W);
    r.on("acUndelete", false);
    // 6.
    const bool protect = (hasArtist || hasAlbum || hasFolder) && !d.Deleted && W;
    r.on("acProtectTree", protect);
    r.on("acUnprotectTree", protect);
    r.on("mnTreeSendToArtist", (hasArtist || hasAlbum) && !d.Deleted && W);
    // 7.
    r.cap("acProtectTree", QT_TRANSLATE_NOOP("TMainForm", "Alle Titel des Albums schützen"));
    r.cap("acUnprotectTree", QT_TRANSLATE_NOOP("TMainForm", "Schutz aller Titel des Albums aufheben"));
    r.img("acReview", 6);
    r.img("acResetReviewed", 2);
    r.img("acReviewAndComplete", 3);
    r.img("acSetAllAlbumsReviewed", 6);
    r.img("acSetAllAlbumsComplete", 3);
    r.img("acSetAllArtistsReviewed", 23);
    r.img("acResetAllAlbumCheckmarks", 2);
    r.img("acResetAllArtistCheckmarks", 20);
    // Each call replaces the captions and album list states of the one before. For an artist in
    // the library view kind 2 switches the album lists off here and kind 1 switches them on again
    // below.
    SetExportCaptions(r.s, 2, FS);
    if (d.IsArtist()) {
        r.cap("acProtectTree", QT_TRANSLATE_NOOP("TMainForm", "Alle Titel des Interpreten schützen"));
        r.cap("acUnprotectTree", QT_TRANSLATE_NOOP("TMainForm", "Schutz aller Titel des Interpreten aufheben"));
        r.img("acReview", 23);
        r.img("acResetReviewed", 20);
        SetExportCaptions(r.s, 1, FS);
    } else if (!hasArtist && !hasAlbum && (hasFolder || FS)) {
        r.cap("acProtectTree", QT_TRANSLATE_NOOP("TMainForm", "Alle Titel des Ordners schützen"));
        r.cap("acUnprotectTree", QT_TRANSLATE_NOOP("TMainForm", "Schutz aller Titel des Ordners aufheben"));
        SetExportCaptions(r.s, 0, FS);
    }
    // 8.
    if ((hasArtist || hasAlbum) && !d.Deleted) {
        const bool artistNode = d.IsArtist();
        // An artist node flagged as sampler gets neither review nor reset, as it fails both
        // conditions.
        r.on("acReview", W && ((artistNode && !d.Sampler && !d.ArtistReviewed) || (d.IsAlbum() && !d.AlbumReviewed)));
        // An album can be reset when it is reviewed or complete. Reviewed but not complete gives
        // review off, reset on and review-and-complete on; complete but not reviewed gives review
        // and reset both on.
        r.on("acResetReviewed",
             W && ((artistNode && !d.Sampler && d.ArtistReviewed) || (d.IsAlbum() && (d.AlbumReviewed || d.Complete))));
        r.on("acReviewAndComplete", d.IsAlbum() && !d.Complete && W);
        r.on("acEditEmbeddedAlbumCovers", d.IsAlbum() && W);
    }
    // 9.
    const QString reviewAction = r.enabled("acResetReviewed") ? QStringLiteral("acResetReviewed") : QStringLiteral("acReview");
    for (const char* entry : {"Alserledigtmarkieren1", "Abhaken1"}) {
        r.s.Bind(QLatin1String(entry), reviewAction);
        // The entries take over the caption shown for the chosen action, without its hint part.
        r.s.SetCaption(QLatin1String(entry), StripCaptionHint(r.s.ShownCaption(reviewAction)));
    }
    // 10.
    if ((hasArtist || (d.IsAlbum() && d.Sampler)) && !d.Deleted) {
        r.on("SendenAn3", W);
        r.on("mnLibrary6", r.sub("mnLibrary6") >= 1);
        r.on("mnLibrary7", r.sub("mnLibrary7") >= 1);
        r.on("mnLibrary1", r.sub("mnLibrary1") >= 1);
        for (const char* n : {"mnTagAdd3", "mnTagRemove3", "mnTagSet3", "mnTagClear3", "mnTagAdd1", "mnTagRemove1", "mnTagSet1", "mnTagClear1"})
            r.on(n, E);
        for (const char* n : {"mnAddToNewPlaylist", "mnAddtoSelectPlaylist", "mnPlaylist1", "mnDirectory1", "mnDirectory3", "acSendToDirectory"})
            r.on(n, true);
        r.on("Sendenan1", W);
        r.on("mnSendToFolder", W);
    }
    // 11.
    if ((hasFolder && !hasArtist && !hasAlbum && !d.Deleted) || FS) {
        r.on("Sendenan1", W);
        r.on("mnSendToFolder", W);
    }
    // 12.
    const bool lib = !c.AllLibrariesSelected;
    // The branches run from the most specific node kind to the folder, and the first match decides
    // both captions and states. The texts differ between removing from one library and deleting,
    // depending on AllLibrariesSelected.
    if (d.IsAlbum() && (hasArtist || d.Sampler) && !d.Deleted) {
        r.cap("acDeleteTree", lib ? QT_TRANSLATE_NOOP("TMainForm", "Album aus Bibliothek entfernen") : QT_TRANSLATE_NOOP("TMainForm", "Album löschen..."));
        r.on("acDeleteTree", !FS && W);
        r.cap("acEmptyOut", QT_TRANSLATE_NOOP("TMainForm", "Album leeren"));
        r.on("acEmptyOut", !FS && W);
        r.img("acDeleteTree", 56);
    } else if (d.IsArtist() && !d.Deleted) {
        r.cap("acDeleteTree", lib ? QT_TRANSLATE_NOOP("TMainForm", "Interpret aus Bibliothek entfernen") : QT_TRANSLATE_NOOP("TMainForm", "Interpret löschen..."));
        r.on("acDeleteTree", !FS && W);
        r.cap("acEmptyOut", QT_TRANSLATE_NOOP("TMainForm", "Interpret leeren"));
        r.on("acEmptyOut", !FS && W);
        r.img("acDeleteTree", 56);
    } else if (d.FolderNode) {
        r.cap("acDeleteTree", lib ? QT_TRANSLATE_NOOP("TMainForm", "Ordner aus Bibliothek entfernen") : QT_TRANSLATE_NOOP("TMainForm", "Ordner löschen"));
        // Folders 1 to 4 cannot be deleted: folder 4 leaves the action off, folder 5 enables it
        // when writing is allowed. Unlike the album and artist branches, this one also permits
        // deleting in the file system view.
        r.on("acDeleteTree", (d.FolderId < 1 || d.FolderId > 4) && W);
        r.cap("acEmptyOut", QT_TRANSLATE_NOOP("TMainForm", "Ordner leeren"));
        r.on("acEmptyOut", !FS && W);
        r.img("acDeleteTree", 56);
    }
}

// Runs after the list and tree steps so that it can overrule them: with no selected list row the
// embedded cover action goes off again, even if step8 enabled it for an album.
void step9(Rules& r)
{
    const TActionContext& c = r.c;
    if (c.TreeData)
        r.on("acTagUserCatalog", c.TreeData->IsAlbum() && r.W);
    r.on("acShowSpectrum", c.ListSelected == 1 || c.ListSelected == 2);
    if (c.ListSelected <= 0) {
        r.on("acEditEmbeddedAlbumCovers", false);
        r.on("EingebetteteBilderbearbeiten2", false);
    }
}

} // namespace

// Tells whether editing commands have something to work on. It requires write access and explore
// mode 1, 4 or 5. With the tree active, tree focus is enough; otherwise the list or the tree needs
// the focus and at least one list row must be selected.
bool EditableSelection(const TActionContext& c)
{
    if (c.ReadOnly)
        return false;
    if (c.ExploreMode != 1 && c.ExploreMode != 4 && c.ExploreMode != 5)
        return false;
    if (!c.TreeActive) {
        if (!((c.ListFocused) || c.TreeFocused))
            return false;
        return c.ListSelected > 0;
    }
    return c.TreeFocused;
}

// Words the export entries for kind 0 folder, 1 artist, 2 album or 3 selected titles. The three
// text tables are indexed by kind and must stay parallel with four entries each; any other kind
// returns without a change. Besides the captions it also enables or disables the album list
// entries.
void SetExportCaptions(TActionSet& set, int kind, bool fileSystemView)
{
    static const char* const dirs[] = {QT_TRANSLATE_NOOP("TMainForm", "Exportiere Musikdateien des Ordners in Verzeichnis..."),
                                       QT_TRANSLATE_NOOP("TMainForm", "Exportiere Musikdateien des Interpreten in Verzeichnis..."),
                                       QT_TRANSLATE_NOOP("TMainForm", "Exportiere Musikdateien des Albums in Verzeichnis..."),
                                       QT_TRANSLATE_NOOP("TMainForm", "Exportiere markierte Musikdateien in Verzeichnis...")};
    static const char* const files[] = {QT_TRANSLATE_NOOP("TMainForm", "Exportiere Titelliste des Ordners in Datei..."), QT_TRANSLATE_NOOP("TMainForm", "Exportiere Titelliste des Interpreten in Datei..."),
                                        QT_TRANSLATE_NOOP("TMainForm", "Exportiere Titelliste des Albums in Datei..."), QT_TRANSLATE_NOOP("TMainForm", "Exportiere markierte Titel als Liste in Datei...")};
    static const char* const lists[] = {QT_TRANSLATE_NOOP("TMainForm", "Exportiere Albenliste für Ordner in Datei..."), QT_TRANSLATE_NOOP("TMainForm", "Exportiere Albenliste für Interpret in Datei..."),
                                        QT_TRANSLATE_NOOP("TMainForm", "Exportiere Albenliste für Interpret in Datei..."), QT_TRANSLATE_NOOP("TMainForm", "Exportiere Albenliste für Interpret in Datei...")};
    if (kind < 0 || kind > 3)
        return;
    const QString dir = T(dirs[kind]), file = T(files[kind]), list = T(lists[kind]);
    // Album lists exist for folders in both views, for artists only outside the file system view,
    // and not for albums or selected titles.
    const bool listsOn = kind == 0 ? true : kind == 1 ? !fileSystemView : false;
    // Menu entries keep their right-hand key hint. A caption with a hint is
    // no source text of the catalog: it is put together translated.
    auto withHint = [&](const char* entry, const QString& text) {
        // The hint is taken from the entry's present caption and appended to the new text, so it
        // survives repeated calls. A hint of "F5" yields the translated text followed by " (F5)".
        const QString hint = CaptionKeyHint(set.Item(QLatin1String(entry)).Caption);
        if (hint.isEmpty())
            set.SetCaption(QLatin1String(entry), text);
        else
            set.SetCaption(QLatin1String(entry), QCoreApplication::translate("TMainForm", text.toUtf8().constData()) + QStringLiteral(" (") + hint +
                                                     QLatin1Char(')'));
    };
    for (const char* e : {"mnDirectory3", "mnDirectory1", "mnDirectory2"})
        withHint(e, dir);
    set.SetCaption(QStringLiteral("acSendToDirectory"), dir);
    set.SetHint(QStringLiteral("acSendToDirectory"), dir);
    for (const char* e : {"mnXMLFile3", "mnExportFile1", "mnExportFile2"})
        withHint(e, file);
    for (const char* e : {"mnAlbenList2", "mnAlbenList"}) {
        withHint(e, list);
        set.SetEnabled(QLatin1String(e), listsOn);
    }
}

// Runs a full pass over the set. The user catalog result lives in memory, so the caller has to
// pass the same object each time for the check to stay a single one. A std::exception is logged
// and ends the pass, leaving the states written up to then in place.
void EnableActions(TActionSet& set, const TActionContext& c, TEnableMemory& memory)
{
    Rules r{set, c, !c.ReadOnly};
    try {
        step1(r);
        step2(r);
        step3(r, memory);
        step4(r);
        const bool E = EditableSelection(c);
        step6(r, E);
        step7(r, E);
        step8(r, E);
        step9(r);
        // The selection changes more often than the pending changes do.
        r.on("acCommitSelectedOnly", r.enabled("acCommit") && c.ListSelectedPending > 0);
        // Comes last because it overrules the steps, for example by switching off every governed
        // action in read-only mode.
        ApplyReadOnlyState(set, c);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("EnableActions"), &e);
    }
}

// Both EnableActions and ApplyCommitState end with this call. In read-only mode it forces the
// commit and undo actions off; with write access it leaves those four alone, since their state
// depends on pending changes and not on permission.
void ApplyReadOnlyState(TActionSet& set, const TActionContext& c)
{
    const bool W = !c.ReadOnly;
    if (c.ReadOnly)
        for (const char* n : {"acRollback", "acUndo", "acCommit", "acCommitSelectedOnly"})
            set.SetEnabled(QLatin1String(n), false);
    static const char* const governed[] = {
        "mnTagRename", "mnTagDelete", "mnLibrary4", "mnLibrary5", "InterpretenbeiMusicBrainzsuchen1", "AlbenbeiMusicBrainzsuchen1",
        "Albencoversuchen1", "MusikdateienmitFehlernsuchen1", "mnDatabaseTools", "mnCheckDupMD5", "mnCheckDupPUID", "mnCheckDups",
        "MD5Summeneuberechnen1", "mniTunes", "btDeleteLyrics", "btRetrieveLyrics", "btEditLyrics", "acCheckVersion",
        "acConfigExternalTools", "acShowImageViewer", "acPaste", "acRenumTracks", "acSetToPreview", "acSearchLyrics",
        "acCheckForModifications", "acChangeDatabase", "acSortFolderAlpha", "acCleanupTrash", "acClearRegistry", "acConfigToolbar",
        "acImportITunes", "acImportITunesRatings", "acImportiTunesCOM", "acImportCD", "acImportITunesPlaylists", "acImportUserCatalog",
        "acExecuteImport", "acSettings", "acSearchAmazon", "acSearchBarcode", "acSearchBPM", "acSearchFQ", "acSearchGenre",
        "acSearchYear", "acMusicBrainzSync", "acDiscogsSync", "acClearTracks", "acChangeLibPath", "acRemoveImportFailures",
        "acRemoveAllAliases", "acNewDatabase", "acRemoveRGInfo", "acRemoveMp3GainInfo", "acResetEstimatedBitrate", "acCleanup",
        "acDNDMode", "acAutoSearchSampler", "acNormalizeMP3Gain", "acNormalizeReplayGain", "acLastFingerprintResults",
        "acFingerprintSearch", "acRenumMeta", "acTranscode", "acSearchNewMissingFiles", "acSearchEmptyFolders", "acWatchDirectories",
        "acMultiPicEditor", "acDeleteMetdata", "acRemoveSameTracks"};
    for (const char* n : governed)
        set.SetEnabled(QLatin1String(n), W);
    // Renaming and deleting need a library to choose.
    for (const char* n : {"mnLibrary4", "mnLibrary5"})
        set.SetEnabled(QLatin1String(n), W && set.Item(QLatin1String(n)).SubItems >= 1);
    set.SetEnabled(QStringLiteral("mnCreateCD"), W && c.CDBurnExists && c.CDEditorExists && c.CDRecorders > 0);
}

// Asks the counters in order and stops at the first one above zero, so later queries are saved
// once a change is known. Counters that are not set are skipped and not counted. With 0 titles and
// 2 albums pending, it returns true and asked becomes 2; with nothing pending and all five set,
// asked is 5.
bool UpdateCommitActions(TActionSet& set, const TActionContext& c, const TCommitCounts& counts, int* asked)
{
    bool pending = false;
    int n = 0;
    for (const std::function<int()>* f : {&counts.Titles, &counts.Albums, &counts.Details, &counts.Tags, &counts.Folders}) {
        if (!*f)
            continue;
        ++n;
        if ((*f)() > 0) {
            pending = true;
            break;
        }
    }
    if (asked)
        *asked = n;
    ApplyCommitState(set, c, pending);
    return pending;
}

// Applies a known pending state without querying anything. The read-only rules run afterwards, so
// pending changes do not enable commit or rollback in a read-only library.
void ApplyCommitState(TActionSet& set, const TActionContext& c, bool pending)
{
    set.SetEnabled(QStringLiteral("acCommit"), pending);
    // Selected titles without a change of their own would commit nothing.
    set.SetEnabled(QStringLiteral("acCommitSelectedOnly"), pending && c.ListSelectedPending > 0);
    set.SetEnabled(QStringLiteral("acRollback"), pending);
    ApplyReadOnlyState(set, c);
}

// Supplies the counters that work on the open library. Building them runs no query; each one is
// executed only when UpdateCommitActions calls it. Albums and folders count as pending when marked
// as preview or deleted, and albums additionally need main=1.
TCommitCounts LibraryCommitCounts()
{
    TCommitCounts counts;
    counts.Titles = [] { return GetNumberOfUncommittedTracks(true); };
    counts.Albums = [] { return QueryCount(QStringLiteral("select count(albumid) as anz from album where main=1 and (preview=1 or deleted=1) ")); };
    counts.Details = [] { return GetNumberOfUncommittedDetails(); };
    counts.Tags = [] { return TTagSupport::GetNumberOfUncommittedTags(); };
    counts.Folders = [] { return QueryCount(QStringLiteral("select count(folderid) as anz from folders where deleted=1 or preview=1")); };
    return counts;
}
