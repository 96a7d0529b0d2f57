/*
 * Answers questions about commands by name from constant tables: their keys, images and
 * design-time state. The key and image tables are turned into hashes on first use and never change
 * afterwards. Key lookups by command go through the menu catalogue, because a key may be listed
 * under a menu entry while the bound action is what it runs. The caption functions at the end work
 * on text alone: one cuts a trailing hint, one extracts it, and one translates it into Qt's key
 * names.
 */
#include "settingsui/ActionCatalog.h"

#include <QHash>

#include <iterator>

namespace {

struct TKeyRow {
    const char* Item;
    const char* Keys; // ';' separates a second key
};

// The keys that the action list and the menus carry; the user may replace
// them (stored short-cuts).
const TKeyRow kKeys[] = {
    {"Hilfe1", "F1"},
    {"acRefreshTree", "F5"},
    {"acSyncListAndExplorer", "F7"},
    {"acShowTitleInListView", "Shift+F7"},
    {"acExecuteImport", "F8"},
    {"acCommit", "F9;Ctrl+F9"},
    {"acCommitSelectedOnly", "Shift+F9"},
    {"acImportCD", "F10"},
    {"acSelectAll", "Ctrl+A"},
    {"acCopy", "Ctrl+C"},
    {"acDiscogsSync", "Ctrl+D"},
    {"acQuickSearch", "Ctrl+F;Ctrl+Shift+F"},
    {"acMusicBrainzSync", "Ctrl+M"},
    {"acPlayNextTrack", "Ctrl+N"},
    {"acPlayFile", "Ctrl+P"},
    {"acStopPlaying", "Ctrl+."},
    {"Feldbergreifendenderungen1", "Ctrl+Q"},
    {"InDatenbanksuchen1", "Ctrl+S"},
    {"acPaste", "Ctrl+V"},
    {"acCut", "Ctrl+X"},
    {"mnSyncLibrary", "Ctrl+Y"},
    {"acUndo", "Ctrl+Z"},
    // Ctrl+Shift+D searches by barcode; the drag-and-drop collector keeps
    // Ctrl+Alt+D of its menu entry (one key, one command).
    {"acSearchBarcode", "Ctrl+Shift+D"},
    {"acPlaylistAddCurrent", "Ctrl+Shift+I"},
    {"acMinimize", "Ctrl+Shift+M"},
    {"Vorheriger1", "Ctrl+Shift+N"},
    {"acTagsFromFilename", "Ctrl+Shift+Q"},
    {"acMoveFilesImmediately", "Ctrl+Shift+V"},
    {"acAutosplitArtist", "Ctrl+Shift+X"},
    {"DragDropModeaktivieren1", "Ctrl+Alt+D"},
    {"acPlaylistAddCurrentTop", "Ctrl+Alt+I"},
    {"acMinimizeToTray", "Ctrl+Alt+M"},
    {"acShowPlayedFiles", "Ctrl+Alt+P"},
};

struct TImageRow {
    const char* Item;
    // -1 stands for no image; 0 is an ordinary index, as acPlaylistAddTitle uses it.
    int Image;
};

// Image indexes of the window's icon set, given once at creation.
const TImageRow kImages[] = {
    {"acDeleteTree", 56}, {"acDeleteList", 56}, {"acPlaylistRemoveTitle", 56},
    {"acNewFolder", 125}, {"acNewAlbum", 125}, {"AcNewArtist", 125}, {"acNewTrack", 125}, {"acNewLibrary", 112},
    {"acQuickSearch", 194}, {"acQuickSearchBottom", 194}, {"acFindMore", 194},
    {"acFolderProperties", 90}, {"acTitleProperties", 90}, {"acAlbumProperties", 90}, {"acSendToDirectory", 90},
    {"mnDirectory1", 90}, {"mnDirectory2", 90}, {"mnDirectory3", 90},
    {"mnExportFile1", 182}, {"mnExportFile2", 182}, {"mnXMLFile3", 182},
    {"acCommit", 146}, {"acCommitSelectedOnly", 146}, {"acRollback", 144}, {"acUndo", 184},
    {"acPlayFile", 129}, {"acStopPlaying", 173}, {"acPlayPreviousTrack", 152}, {"acPlayNextTrack", 153},
    {"acRate50", 172}, {"acRate45", 172}, {"acRate40", 172}, {"acRate35", 172}, {"acRate30", 172}, {"acRate25", 172},
    {"acRate20", 172}, {"acRate15", 172}, {"acRate10", 172}, {"acRate05", 172}, {"acRate00", 172},
    {"Sendenan1", 8}, {"Sendenan2", 20}, {"mnSendToFolder", 8}, {"mnSendTracksToFolder", 8},
    {"mnTreeSendToArtist", 20}, {"SendenAn3", 20},
    {"mnTags1", 174}, {"mnTags2", 174}, {"mnTagsMain", 174},
    {"mnLibrary1", 112}, {"mnLibrary2", 112}, {"mnLibrary6", 112}, {"acSyncLibrary", 112},
    {"mnPlaylist1", 131}, {"mnPlaylist2", 131},
    {"acCheckDupsByMD5", 64}, {"acCheckDupsByPUID", 64}, {"mnCheckDups", 64},
    {"acFingerprintSearch", 89}, {"acLastFingerprintResults", 89},
    {"mnEm0", 122}, {"mnEm1", 122}, {"mnEm2", 122}, {"mnEm3", 122}, {"mnEm4", 122}, {"mnEm5", 122},
    {"mnTools1", 178}, {"mnTools2", 178}, {"mnTools3", 178},
    {"Hilfe1", 97}, {"mnBugReportSub", 50}, {"Bugreport1", 50},
    {"acExecuteImport", 4}, {"acImportCD", 117}, {"acSettings", 82}, {"acExitProgram", 33},
    // The playlist actions (FormCreate).
    {"acPlaylistOpen", 90}, {"acPlaylistSave", 146}, {"acPlaylistSaveAs", 147}, {"acPlaylistNew", 125},
    {"acPlaylistClose", 183}, {"acPlaylistEdit", 131}, {"acPlaylistMoveTop", 189},
    {"acPlaylistMoveEnd", 63}, {"acPlaylistAddTitle", 0}, {"acPlaylistRandomize", 164}, {"acPlaylistSort1", 165},
    {"acPlaylistSort2", 165}, {"acPlaylistSort3", 165}, {"acPlaylistSortFilename", 165},
    {"acPlaylistSortFilepath", 165}, {"mnPlaylistSortSubmenu", 165}, {"mnEditPlaylists", 90},
    {"acPlaylistAddCurrent", 0}, {"acPlaylistAddCurrentTop", 0}, {"acPlayAsNextTrack", 31},
    {"acPlaylistPlayAsNext", 31}, {"acOpenPlaylistWithTextEditor", 90},
    {"acPlaylistRemoveDuplicatesFilename", 33}, {"acPlaylistRemoveDuplicates", 33},
    {"mnPlaylistRemoveDuplicates", 33}, {"acRemoveNonexistingFromPlaylist", 33}, {"mnExportCurrentPlaylist", 78},
    // No image.
    {"acReview", -1}, {"acChangeDatabase", -1}, {"acDNDMode", -1}, {"acShowImageViewer", -1},
};

// The map is built once per instantiation, from the rows of the first call; a later call with the
// same template arguments but other rows would still get that first map. It works here because
// each caller passes its own lambda, and so its own type F. If an item is listed twice, the later
// row wins.
template <typename Row, typename Value, typename F>
const QHash<QString, Value>& indexOf(const Row* rows, int n, F value)
{
    static const QHash<QString, Value> map = [&] {
        QHash<QString, Value> m;
        for (int i = 0; i < n; ++i)
            m.insert(QString::fromLatin1(rows[i].Item), value(rows[i]));
        return m;
    }();
    return map;
}

// Splits the key text once, so "F9;Ctrl+F9" is kept as a list of two keys.
const QHash<QString, QStringList>& keyIndex()
{
    return indexOf<TKeyRow, QStringList>(kKeys, int(std::size(kKeys)), [](const TKeyRow& r) {
        return QString::fromLatin1(r.Keys).split(QLatin1Char(';'));
    });
}

const QHash<QString, int>& imageIndex()
{
    return indexOf<TImageRow, int>(kImages, int(std::size(kImages)), [](const TImageRow& r) { return r.Image; });
}

} // namespace

QStringList CatalogShortcuts(const QString& itemName) { return keyIndex().value(itemName); }

// Only entries with both a name and an action enter the map. Any other name is returned unchanged,
// so an action is its own owner and an unknown name owns itself.
QString CatalogShortcutOwner(const QString& itemName)
{
    static const QHash<QString, QString> bound = [] {
        QHash<QString, QString> m;
        int count = 0;
        const TMenuDef* defs = MenuCatalog(&count);
        // Names and actions may be empty for separators and unbound entries; the pointer is tested
        // before its first character is read.
        for (int i = 0; i < count; ++i)
            if (defs[i].Name && *defs[i].Name && defs[i].Action && *defs[i].Action)
                m.insert(QString::fromLatin1(defs[i].Name), QString::fromLatin1(defs[i].Action));
        return m;
    }();
    return bound.value(itemName, itemName);
}

// A row with two keys gives two pairs: acCommit appears once with F9 and once with Ctrl+F9, both
// under the same owner.
QList<QPair<QString, QString>> CatalogShortcutTable()
{
    QList<QPair<QString, QString>> table;
    for (const TKeyRow& r : kKeys) {
        const QString owner = CatalogShortcutOwner(QString::fromLatin1(r.Item));
        for (const QString& k : QString::fromLatin1(r.Keys).split(QLatin1Char(';')))
            table.append({k, owner});
    }
    return table;
}

QStringList CatalogCommandShortcuts(const QString& command)
{
    // The catalog never changes: every command's keys, in the table's order,
    // are gathered once.
    static const QHash<QString, QStringList> byCommand = [] {
        QHash<QString, QStringList> m;
        for (const auto& [key, owner] : CatalogShortcutTable()) {
            QStringList& keys = m[owner];
            // An action and a menu entry bound to it may carry the same key; it is listed once, at
            // its first place.
            if (!keys.contains(key))
                keys << key;
        }
        return m;
    }();
    return byCommand.value(command);
}

int CatalogImageIndex(const QString& itemName) { return imageIndex().value(itemName, -1); }

// Works by exception: a name that is not in the list counts as enabled, unknown names included.
bool CatalogDesignEnabled(const QString& actionName)
{
    static const QStringList off = {QStringLiteral("acUndo"), QStringLiteral("acRemoveFromLib"), QStringLiteral("acAddToLib"),
                                    QStringLiteral("acPlaylistSave")};
    return !off.contains(actionName);
}

bool CatalogDesignVisible(const QString& actionName)
{
    return actionName != QLatin1String("acITunesExport");
}

// A rating tag is twice the number in the name, so acRate45 gives 90. acRate00 has no row and gets
// the default 0, which plain actions get too, so a tag of 0 does not mark a rating.
int CatalogDesignTag(const QString& actionName)
{
    static const QHash<QString, int> tags = {
        {QStringLiteral("acRate50"), 100}, {QStringLiteral("acRate45"), 90}, {QStringLiteral("acRate40"), 80},
        {QStringLiteral("acRate35"), 70},  {QStringLiteral("acRate30"), 60}, {QStringLiteral("acRate25"), 50},
        {QStringLiteral("acRate20"), 40},  {QStringLiteral("acRate15"), 30}, {QStringLiteral("acRate10"), 20},
        {QStringLiteral("acRate05"), 10},  {QStringLiteral("acProtectTitle"), -1},
    };
    return tags.value(actionName, 0);
}

// "Umbenennen (F2)" has its last "(" at index 11; 12 is more than 5, so the first 11 characters
// are returned, blank included. In "Neu (N)" the index is 4, and 5 is not more than 5, so the
// caption stays whole. Without any "(" the index is -1 and the caption is unchanged too.
QString StripCaptionHint(const QString& caption)
{
    if (!caption.endsWith(QLatin1Char(')')))
        return caption;
    const int open = caption.lastIndexOf(QLatin1Char('('));
    // Position counted from 1, as the caption rule says.
    if (open + 1 > 5)
        return caption.left(open);
    return caption;
}

// Equal lengths mean that nothing was stripped, hence no hint.
QString CaptionKeyHint(const QString& caption)
{
    const QString stripped = StripCaptionHint(caption);
    if (stripped.size() == caption.size())
        return QString();
    // Skips the "(" and leaves out the ")". For "Umbenennen (F2)" with 15 characters, 11 of them
    // kept, this takes 2 characters from index 12, which is "F2".
    return caption.mid(stripped.size() + 1, caption.size() - stripped.size() - 2).trimmed();
}

// Cuts the hint at its plus signs, translates each part and joins them again. One part that is not
// recognised makes the whole result empty, so a half-understood hint never becomes a different
// short-cut.
QString KeyHintToPortable(const QString& hint)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("Strg"), QStringLiteral("Ctrl")},      {QStringLiteral("Umsch"), QStringLiteral("Shift")},
        {QStringLiteral("Alt"), QStringLiteral("Alt")},        {QStringLiteral("Entf"), QStringLiteral("Del")},
        {QStringLiteral("Einfg"), QStringLiteral("Ins")},      {QStringLiteral("Rechts"), QStringLiteral("Right")},
        {QStringLiteral("Links"), QStringLiteral("Left")},     {QStringLiteral("Bild hoch"), QStringLiteral("PgUp")},
        {QStringLiteral("Bild runter"), QStringLiteral("PgDown")}, {QStringLiteral("-"), QStringLiteral("-")},
        {QStringLiteral("+"), QStringLiteral("+")},
    };
    QString text = hint.trimmed();
    if (text.isEmpty())
        return QString();
    // "Strg -" and "Strg +" name the minus and plus keys.
    text.replace(QLatin1String(" -"), QLatin1String("+-"));
    text.replace(QLatin1String(" +"), QLatin1String("++"));
    QStringList parts;
    int from = 0;
    while (from < text.size()) {
        // The search starts one character after the part's beginning, so a plus in first place is
        // taken as the key itself. "Strg +" has become "Strg++" by now: the first part is "Strg",
        // the second starts at index 5 and is "+", and the result is "Ctrl++".
        int plus = text.indexOf(QLatin1Char('+'), from + 1);
        if (plus < 0)
            plus = int(text.size());
        parts << text.mid(from, plus - from).trimmed();
        from = plus + 1;
    }
    QStringList out;
    // The word table is asked first, then single letters and digits, which are put in upper case,
    // then function keys. "F12" passes because 12 is above 0; "F0" and "Fx" both read as 0 and are
    // refused.
    for (const QString& p : parts) {
        if (words.contains(p))
            out << words.value(p);
        else if (p.size() == 1 && (p[0].isLetterOrNumber()))
            out << p.toUpper();
        else if (p.size() >= 2 && p[0] == QLatin1Char('F') && p.mid(1).toInt() > 0)
            out << p;
        else
            return QString();
    }
    return out.join(QLatin1Char('+'));
}
