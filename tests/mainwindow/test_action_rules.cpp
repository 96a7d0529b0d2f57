// The action rules of the main window: EnableActions by node kind, focus,
// selection and read-only mode; the commit-state counts; StripCaptionHint.
#include "settingsui/ActionCatalog.h"
#include "mainwindow/ActionRules.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Sets all three ids, which makes it an album node. The default ids are the same as in artist(),
// so the album and artist rows of the table differ in AlbumId alone.
TRuleNodeData album(int folder = 10, int artist = 5, int albumId = 7)
{
    TRuleNodeData d;
    d.FolderId = folder;
    d.ArtistId = artist;
    d.AlbumId = albumId;
    return d;
}

// AlbumId keeps its default here, and that marks the node as an artist.
TRuleNodeData artist(int folder = 10, int artistId = 5)
{
    TRuleNodeData d;
    d.FolderId = folder;
    d.ArtistId = artistId;
    return d;
}

// The id has no default because the rules depend on it: folder 12 can be deleted, folder 3 cannot.
TRuleNodeData folder(int folderId)
{
    TRuleNodeData d;
    d.FolderId = folderId;
    d.FolderNode = true;
    return d;
}

// The sampler question is answered with no for every folder, so a plain case needs no library
// behind it. Cases about samplers replace the callback afterwards.
TActionContext treeOn(const TRuleNodeData& d)
{
    TActionContext c;
    c.TreeActive = true;
    c.TreeFocused = true;
    c.TreeData = d;
    c.IsSamplerFolder = [](int) { return false; };
    return c;
}

struct Rules {
    TActionSet set;
    TEnableMemory memory;
    // The rules run once, during construction, on a set and a memory of their own. Nothing carries
    // over between two Rules objects; tests about repeated calls use TActionSet and TEnableMemory
    // directly.
    explicit Rules(const TActionContext& c) { EnableActions(set, c, memory); }
    bool on(const char* n) const { return set.Enabled(QLatin1String(n)); }
    QString caption(const char* n) const { return set.Item(QLatin1String(n)).Caption; }
};

} // namespace

TEST(ActionCatalog, HoldsAllActionsPerCategory)
{
    int count = 0;
    const TActionDef* defs = ActionCatalog(&count);
    EXPECT_EQ(count, 278);
    int cats = 0;
    const TCategoryDef* c = ActionCategories(&cats);
    EXPECT_EQ(cats, 16);
    int total = 0;
    // Each category's stated count is compared with the actions that name it. An action with an
    // unlisted category would be counted nowhere, and the total would stay below 278.
    for (int i = 0; i < cats; ++i) {
        int n = 0;
        for (int k = 0; k < count; ++k)
            if (QLatin1String(defs[k].Category) == QLatin1String(c[i].Name))
                ++n;
        EXPECT_EQ(n, c[i].Count) << c[i].Name;
        total += n;
    }
    EXPECT_EQ(total, 278);
    // This is the state of a new set before any rule has run: acUndo starts disabled and
    // acITunesExport hidden.
    TActionSet set;
    EXPECT_FALSE(set.Enabled(QStringLiteral("acUndo")));
    EXPECT_FALSE(set.Item(QStringLiteral("acITunesExport")).Visible);
    EXPECT_TRUE(set.Item(QStringLiteral("acSearchLyrics")).Visible);
    EXPECT_EQ(set.Item(QStringLiteral("acRate45")).Tag, 90);
    EXPECT_EQ(set.Item(QStringLiteral("acCommit")).Hint, QStringLiteral("Öffnet den Assistenten zur Übernahme der Änderungen"));
    EXPECT_EQ(CatalogShortcuts(QStringLiteral("acCommit")), QStringList({QStringLiteral("F9"), QStringLiteral("Ctrl+F9")}));
    // An entry shows its action's caption unless it has its own.
    EXPECT_EQ(set.ShownCaption(QStringLiteral("Beenden2")), QStringLiteral("&Beenden"));
    EXPECT_EQ(set.ShownCaption(QStringLiteral("mnCreateCD")), QStringLiteral("CD erstellen"));
}

TEST(ActionCatalog, StripCaptionHintAndKeyHints)
{
    // Positions count from 1. In "Abcd (F2)" the bracket is at 6 and the hint is cut, leaving the
    // blank before it; at 5, in "Abc (F2)", the caption stays whole. "Spalte (x) anzeigen" has its
    // bracket at 8 and still stays whole, because text follows the closing bracket.
    const struct {
        const char* in;
        const char* stripped;
        const char* hint;
    } rows[] = {
        {"Als erledigt markieren (F6)", "Als erledigt markieren ", "F6"},
        {"Abcd (F2)", "Abcd ", "F2"},   // "(" at position 6
        {"Abc (F2)", "Abc (F2)", ""},   // "(" at position 5
        {"Titel", "Titel", ""},
        {"Spalte (x) anzeigen", "Spalte (x) anzeigen", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(StripCaptionHint(QString::fromUtf8(r.in)), QString::fromUtf8(r.stripped)) << r.in;
        EXPECT_EQ(CaptionKeyHint(QString::fromUtf8(r.in)), QString::fromUtf8(r.hint)) << r.in;
    }
    // German key names become the names Qt uses in portable key sequences. The order of the keys
    // is kept, so Alt stays in front of Ctrl, and a blank before the last key counts as a plus
    // sign.
    EXPECT_EQ(KeyHintToPortable(QStringLiteral("Strg+Umsch+F")), QStringLiteral("Ctrl+Shift+F"));
    EXPECT_EQ(KeyHintToPortable(QStringLiteral("Entf")), QStringLiteral("Del"));
    EXPECT_EQ(KeyHintToPortable(QStringLiteral("Alt+Strg+Umsch+Links")), QStringLiteral("Alt+Ctrl+Shift+Left"));
    EXPECT_EQ(KeyHintToPortable(QStringLiteral("Strg -")), QStringLiteral("Ctrl+-"));
}

TEST(EnableActions, ByTreeNodeKind)
{
    // The five flags are read in the order of the declaration: delete, new track, new album, new
    // artist, resolve sampler.
    struct Row {
        const char* what;
        TActionContext c;
        const char* deleteCaption;
        bool deleteOn, newTrack, newAlbum, newArtist, resolveSampler;
        const char* protectCaption;
    };
    // Folder 20 alone counts as a sampler folder here. Compared with folder 12 this turns new
    // album and resolve sampler on and new artist off.
    TActionContext samplerFolder = treeOn(folder(20));
    samplerFolder.IsSamplerFolder = [](int id) { return id == 20; };
    // An album of a sampler has no single artist, so its artist id is -1. It lies in folder 20,
    // which its context also reports as a sampler folder.
    TRuleNodeData samplerAlbumData = album(20, -1, 8);
    samplerAlbumData.Sampler = true;
    TActionContext samplerAlbum = treeOn(samplerAlbumData);
    samplerAlbum.IsSamplerFolder = [](int id) { return id == 20; };
    TActionContext goneFolder = treeOn(folder(99));
    // The lookup throws, as for a folder that no longer exists. EnableActions has to absorb this
    // and go on as for an ordinary folder: the expected row equals that of folder 12. The return
    // type is spelled out because a body that only throws would be deduced as void.
    goneFolder.IsSamplerFolder = [](int) -> bool { throw std::runtime_error("folder not found"); };
    TActionContext fs = treeOn(folder(30));
    // In the file-system view the expected row differs from that of an ordinary folder in one
    // flag: no new artist.
    fs.FileSystemView = true;
    const Row rows[] = {
        {"album", treeOn(album()), "Album löschen...", true, true, true, true, false, "Alle Titel des Albums schützen"},
        {"artist", treeOn(artist()), "Interpret löschen...", true, false, true, true, false, "Alle Titel des Interpreten schützen"},
        {"folder", treeOn(folder(12)), "Ordner löschen", true, false, false, true, false, "Alle Titel des Ordners schützen"},
        {"folder 3", treeOn(folder(3)), "Ordner löschen", false, false, false, true, false, "Alle Titel des Ordners schützen"},
        {"sampler folder", samplerFolder, "Ordner löschen", true, false, true, false, true, "Alle Titel des Ordners schützen"},
        {"sampler album", samplerAlbum, "Album löschen...", true, true, true, false, true, "Alle Titel des Albums schützen"},
        {"folder gone", goneFolder, "Ordner löschen", true, false, false, true, false, "Alle Titel des Ordners schützen"},
        {"file-system view", fs, "Ordner löschen", true, false, false, false, false, "Alle Titel des Ordners schützen"},
    };
    for (const Row& r : rows) {
        // A new Rules object for each row keeps the captions and flags of the row before from
        // showing through.
        Rules run(r.c);
        EXPECT_EQ(run.caption("acDeleteTree"), QString::fromUtf8(r.deleteCaption)) << r.what;
        EXPECT_EQ(run.on("acDeleteTree"), r.deleteOn) << r.what;
        EXPECT_EQ(run.on("acNewTrack"), r.newTrack) << r.what;
        EXPECT_EQ(run.on("acNewAlbum"), r.newAlbum) << r.what;
        EXPECT_EQ(run.on("AcNewArtist"), r.newArtist) << r.what;
        EXPECT_EQ(run.on("acResolveSampler"), r.resolveSampler) << r.what;
        EXPECT_EQ(run.caption("acProtectTree"), QString::fromUtf8(r.protectCaption)) << r.what;
    }
}

TEST(EnableActions, TopNodeReviewMarksAndLibraries)
{
    // The top node has no ids of its own. Actions that work on the whole library stay on, while
    // creating a track and deleting the node are off.
    TActionContext top;
    top.TreeActive = true;
    top.TreeFocused = true;
    top.TreeFocusedIsTop = true;
    Rules r(top);
    EXPECT_TRUE(r.on("acRemoveAdditionalArtist"));
    EXPECT_TRUE(r.on("acRemoveLyrics"));
    EXPECT_FALSE(r.on("acNewTrack"));
    EXPECT_FALSE(r.on("acDeleteTree"));

    // The review mark swaps two actions: a reviewed album offers the reset, an open one the
    // review. The menu entries follow by changing the action they are bound to, not just their
    // caption.
    TRuleNodeData reviewed = album();
    reviewed.AlbumReviewed = true;
    Rules done(treeOn(reviewed));
    EXPECT_FALSE(done.on("acReview"));
    EXPECT_TRUE(done.on("acResetReviewed"));
    EXPECT_EQ(done.set.Item(QStringLiteral("Alserledigtmarkieren1")).BoundAction, QStringLiteral("acResetReviewed"));
    Rules open(treeOn(album()));
    EXPECT_TRUE(open.on("acReview"));
    EXPECT_EQ(open.set.Item(QStringLiteral("Abhaken1")).BoundAction, QStringLiteral("acReview"));
    // The caption ends in a blank because only the bracketed key hint has been cut off, as in the
    // first row of the strip test.
    EXPECT_EQ(open.caption("Abhaken1"), QStringLiteral("Als erledigt markieren "));

    // With one library highlighted, the delete action is captioned as removing the album from that
    // library.
    TActionContext lib = treeOn(album());
    lib.AllLibrariesSelected = false;
    lib.HighlightedLibrary = 4;
    Rules l(lib);
    EXPECT_EQ(l.caption("acDeleteTree"), QStringLiteral("Album aus Bibliothek entfernen"));
    EXPECT_TRUE(l.on("acRemoveFromLib"));
    EXPECT_TRUE(l.on("acAddToLib"));
}

TEST(EnableActions, ListFocusAndSelection)
{
    // The arguments are the title's deleted flag, that of its album or artist, its protection and
    // the number of selected titles. The tree keeps its focus flag and an album node, so these
    // cases also show that the list's focus decides.
    auto list = [](bool deleted, bool parentDeleted, bool prot, int selected) {
        TActionContext c;
        c.TreeFocused = true;
        c.TreeData = album();
        c.ListFocused = true;
        c.ListTitle = TRuleTitle{deleted, prot};
        c.ListData.Deleted = parentDeleted;
        c.ListSelected = selected;
        return c;
    };
    Rules plain(list(false, false, false, 1));
    EXPECT_TRUE(plain.on("acDeleteList"));
    EXPECT_TRUE(plain.on("acTitleProperties"));
    EXPECT_FALSE(plain.on("acUndelete"));
    EXPECT_EQ(plain.caption("acProtectTitle"), QStringLiteral("Titel schützen"));
    EXPECT_EQ(plain.set.Item(QStringLiteral("acProtectTitle")).Tag, -1);
    EXPECT_EQ(plain.caption("mnDirectory2"), QStringLiteral("Exportiere markierte Musikdateien in Verzeichnis... (Strg+E)"));
    EXPECT_TRUE(plain.on("acTagModify")) << "E: an editable selection";

    // For a protected title the same action offers to lift the protection, with another caption
    // and picture.
    Rules prot(list(false, false, true, 1));
    EXPECT_EQ(prot.caption("acProtectTitle"), QStringLiteral("Titelschutz aufheben"));
    EXPECT_EQ(prot.set.Item(QStringLiteral("acProtectTitle")).ImageIndex, 188);

    // A deleted title can be restored but not deleted again. Restoring also needs its album and
    // artist to be there, which the next case takes away.
    Rules deleted(list(true, false, false, 1));
    EXPECT_TRUE(deleted.on("acUndelete"));
    EXPECT_FALSE(deleted.on("acDeleteList"));
    Rules parentGone(list(true, true, false, 1));
    EXPECT_FALSE(parentGone.on("acUndelete")) << "its album or artist is deleted";

    // Each pair is a number of selected titles and whether the spectrum can be shown: 1 and 2
    // allow it, 0 and 3 do not.
    const int spectrum[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
    for (const auto& s : spectrum) {
        Rules r(list(false, false, false, s[0]));
        EXPECT_EQ(r.on("acShowSpectrum"), bool(s[1])) << s[0];
    }
    // Differs from the plain case above in the explore mode alone, so the mode is what turns
    // acTagModify off.
    TActionContext other = list(false, false, false, 1);
    other.ExploreMode = 0;
    Rules merged(other);
    EXPECT_FALSE(merged.on("acTagModify")) << "explore mode 0 allows no edits";
}

TEST(EnableActions, ReadOnlyModeGovernsItsItems)
{
    TActionContext c = treeOn(album());
    c.ReadOnly = true;
    TActionSet set;
    TEnableMemory memory;
    // A new set has acUndo disabled already. Enabling both actions first makes the checks below
    // prove that read-only mode switches them off.
    set.SetEnabled(QStringLiteral("acCommit"), true);
    set.SetEnabled(QStringLiteral("acUndo"), true);
    EnableActions(set, c, memory);
    for (const char* n : {"acCommit", "acRollback", "acUndo", "acCommitSelectedOnly", "acExecuteImport", "acSettings", "acPaste",
                          "mnDatabaseTools", "mniTunes", "acDeleteTree", "acRename", "acNewTrack", "acTagModify"})
        EXPECT_FALSE(set.Enabled(QLatin1String(n))) << n;
    // Just the first counter is filled. That is enough because counting stops at the first number
    // above zero; calling an empty std::function would throw. The function still answers true, as
    // rows are pending, although commit stays off.
    const TCommitCounts pending{[] { return 3; }, {}, {}, {}, {}};
    EXPECT_TRUE(UpdateCommitActions(set, c, pending));
    EXPECT_FALSE(set.Enabled(QStringLiteral("acCommit"))) << "read-only keeps commit off with preview rows";

    // The same set and memory are used again, so this also checks that leaving read-only mode
    // brings the items back.
    c.ReadOnly = false;
    EnableActions(set, c, memory);
    EXPECT_TRUE(set.Enabled(QStringLiteral("acExecuteImport")));
    EXPECT_TRUE(set.Enabled(QStringLiteral("acDeleteTree")));
    EXPECT_FALSE(set.Enabled(QStringLiteral("mnCreateCD"))) << "no disc recorder";
    c.CDBurnExists = c.CDEditorExists = true;
    c.CDRecorders = 1;
    EnableActions(set, c, memory);
    EXPECT_TRUE(set.Enabled(QStringLiteral("mnCreateCD")));
}

TEST(EnableActions, UserCatalogProbeRunsOnce)
{
    int probes = 0;
    TActionContext c = treeOn(album());
    // The callback counts its own calls. Both runs share one set and one memory, so the second run
    // has to use the remembered answer, and the action must still be visible and enabled after it.
    c.UserCatalogHasRows = [&] {
        ++probes;
        return true;
    };
    TActionSet set;
    TEnableMemory memory;
    EnableActions(set, c, memory);
    EnableActions(set, c, memory);
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(set.Item(QStringLiteral("acTagUserCatalog")).Visible);
    EXPECT_TRUE(set.Enabled(QStringLiteral("acTagUserCatalog"))) << "an album node";
}

TEST(UpdateCommitActions, StopsAtTheFirstPendingCount)
{
    // Each row holds the five counts, the expected answer and how many counters were asked. With
    // 0, 1, 0, 0, 0 the second counter ends the search, so 2 were asked; when all are zero, all 5
    // are.
    const struct {
        int counts[5];
        bool pending;
        int asked;
    } rows[] = {
        {{0, 0, 0, 0, 0}, false, 5},
        {{2, 0, 0, 0, 0}, true, 1},
        {{0, 1, 0, 0, 0}, true, 2},
        {{0, 0, 0, 0, 4}, true, 5},
    };
    for (const auto& r : rows) {
        int calls = 0;
        auto count = [&](int i) {
            // The index is captured by value because the parameter is gone once count() has
            // returned, while the callbacks run later. The row and the call counter outlive them
            // and can be captured by reference.
            return [&, i] {
                ++calls;
                return r.counts[i];
            };
        };
        TCommitCounts counts{count(0), count(1), count(2), count(3), count(4)};
        TActionSet set;
        TActionContext c;
        // One of the two selected titles has changes, so acCommitSelectedOnly can be expected to
        // follow the pending state like the other two actions.
        c.ListSelected = 2;
        c.ListSelectedPending = 1;
        int asked = 0;
        EXPECT_EQ(UpdateCommitActions(set, c, counts, &asked), r.pending);
        EXPECT_EQ(asked, r.asked);
        // The number reported through the pointer is checked against the calls really made.
        EXPECT_EQ(calls, r.asked);
        EXPECT_EQ(set.Enabled(QStringLiteral("acCommit")), r.pending);
        EXPECT_EQ(set.Enabled(QStringLiteral("acRollback")), r.pending);
        EXPECT_EQ(set.Enabled(QStringLiteral("acCommitSelectedOnly")), r.pending);
    }
}

// "Nur markierte übernehmen..." commits the selected titles' own changes:
// a selection without one has nothing to commit, whatever else is pending.
TEST(UpdateCommitActions, CommitOfTheSelectionNeedsASelectedTitleWithChanges)
{
    // The rows read pending, selected, selected with changes, read-only and expected. The second
    // has changes elsewhere but none in the selection; in the fourth the pending state says no
    // although both selected titles claim changes; in the last, read-only mode wins.
    const struct {
        bool pending;
        int selected, selectedPending;
        bool readOnly, expected;
    } rows[] = {
        {true, 2, 1, false, true},
        {true, 2, 0, false, false},
        {true, 0, 0, false, false},
        {false, 2, 2, false, false},
        {true, 2, 2, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pending << r.selected << r.selectedPending << r.readOnly);
        TActionContext c;
        c.ListSelected = r.selected;
        c.ListSelectedPending = r.selectedPending;
        c.ReadOnly = r.readOnly;
        TActionSet set;
        // The pending state is passed in directly, so no counters are needed here.
        ApplyCommitState(set, c, r.pending);
        EXPECT_EQ(set.Enabled(QStringLiteral("acCommitSelectedOnly")), r.expected);
        // The menus ask again when they open: the selection may have changed since.
        TEnableMemory memory;
        // EnableActions is not told the pending state: the context does not hold it and the memory
        // is new. It has to come from what ApplyCommitState left in the set, or the fourth row
        // would switch the action on.
        EnableActions(set, c, memory);
        EXPECT_EQ(set.Enabled(QStringLiteral("acCommitSelectedOnly")), r.expected);
    }
}
