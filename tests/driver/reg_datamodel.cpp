// The data model: settings, the database registry store, row lookups and id
// allocation, lists, additional artists, single-row queries, title case and
// the time estimator.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/Registry.h"
#include "database/AdditionalArtists.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/FilenameCache.h"
#include "database/LibraryLists.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TimeEstimater.h"
#include "database/TitleCase.h"
#include "core/ServiceKeys.h"
#include "settingsui/SettingsBindings.h"
#include "settingsui/SettingsLibraryOps.h"
#include "core/WideStringHashMap.h"

namespace {

// Opens the library for one command, with the similarity factor the settings
// model would use, and closes it as a normal end of the program would.
struct TModelLibrary : CliLibrary {
    // The base class is constructed before this body runs, so the library is already open when the
    // registry is read.
    TModelLibrary()
    {
        // The factor is stored as a whole number of hundredths: 85 becomes 0.85. Dividing by 100.0
        // rather than 100 matters, as integer division would turn 85 into 0. With no stored value
        // the default 0 gives a factor of 0.0.
        SetActiveSimilarityFactor(TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("SoundexFactor"), 0) / 100.0);
    }
};

// The settings model on the library of the data folder.
struct Model {
    // Must stay declared before s. Members are built in this order, so the library is open while
    // TSettings is constructed, and they are destroyed in reverse, so the settings go before the
    // library does.
    TModelLibrary lib;
    TSettings s;
    Model()
    {
        // A failed load becomes an exception carrying the model's own message, so no command body
        // runs on a half-loaded model. Both members are complete at this point, so the throw still
        // destroys s and then lib.
        if (s.InitFailed)
            throw CliError(s.InitMessage);
    }
};

// Narrows the parsed number to int, which the lookups here take for their ids and modes. Row ids
// do not go through this helper: GetTrackFileNameByRowID and SetMainAlbumPicture pass the result
// of CliIntArg on unchanged.
int Int(const QStringList& a, int i, const char* what) { return int(CliIntArg(a, i, what)); }
bool FlagArg(const QStringList& a, int i, const char* what) { return CliBoolArg(a, i, what); }

// Shared by the Fill* calls. Rows keep the order of the list, so the output also shows the sorting
// the fill produced; an empty list prints nothing.
void PrintList(const TIdStringList& l, CliOut& o)
{
    for (const auto& e : l.Items())
        o.row({e.Text, QString::number(e.Id)});
}

// Walks Sorted() rather than the items by index, so the rows follow the list's own sort order and
// not the order in which the artists were added.
void PrintArtists(const TAdditionalArtistList& l, CliOut& o)
{
    for (const TAdditionalArtistItem* i : l.Sorted())
        o.row({QString::number(i->SortID), QString::number(i->ArtistID), i->Attribute, i->Name});
}

} // namespace

// Every setting the settings dialog shows, by the same table the dialog
// loads and saves through (settingsui/SettingsBindings.h); service keys are
// printed in clear by "get" and masked by "list".
MMK_CLI_COMMAND("settings get", "KEY", [](const QStringList& a, CliOut& o) {
    Model m;
    const QString key = CliArg(a, 0, "key");
    // The binding table is asked first. A null pointer means the key is not in it, and the key is
    // then read by name from the model.
    if (const TSettingBinding* b = FindBinding(key))
        o.result(StoredText(*b, m.s));
    else
        o.result(m.s.GetValueText(key));
});
MMK_CLI_COMMAND("settings set", "KEY VALUE", [](const QStringList& a, CliOut& o) {
    const QString key = CliArg(a, 0, "key");
    {
        // This model lives only in the inner block. It is destroyed before the second one below is
        // built, so the two never hold the library at the same time.
        Model m;
        if (const TSettingBinding* b = FindBinding(key)) {
            SetStoredText(*b, m.s, CliArg(a, 1, "value"));
            // Only bindings kept in the model need Save. For other stores the write rests on
            // SetStoredText alone, and saving the model would add nothing for this key.
            if (b->Store == TBindStore::Model)
                m.s.Save();
        } else {
            // A key without a binding is set in the model by name, so it takes effect beyond this
            // block only through the Save that follows.
            m.s.SetValueText(key, CliArg(a, 1, "value"));
            m.s.Save();
        }
    }
    // Loads the settings afresh, so the printed value is what was really stored, including any
    // change made on the way in or out, and not an echo of the argument.
    Model m;
    const TSettingBinding* b = FindBinding(key);
    o.result(b ? StoredText(*b, m.s) : m.s.GetValueText(key));
});
MMK_CLI_COMMAND("settings list", "", [](const QStringList&, CliOut& o) {
    Model m;
    // Builds the union of both key sources with the dialog's keys first. If the table gives A, B,
    // A and the model names are B, C, the result is A, B, C.
    QStringList keys = SettingBindingKeys();
    keys.removeDuplicates();
    for (const QString& k : TSettings::KeyNames())
        if (!keys.contains(k))
            keys << k;
    for (const QString& k : keys) {
        const TSettingBinding* b = FindBinding(k);
        if (!b) {
            o.row({k, m.s.GetValueText(k)});
            continue;
        }
        // Whether a value is masked is decided by its binding, so the text is fetched first and
        // then printed either masked or as it is.
        const QString text = StoredText(*b, m.s);
        o.row({k, b->secret() ? MaskedSecret(text) : text});
    }
});
MMK_CLI_COMMAND("settings watchdirs", "[FOLDER…]", [](const QStringList& a, CliOut& o) {
    Model m;
    // Without folders the stored list is left alone and the command only prints it. With folders,
    // the arguments are handed over as the complete list in one call.
    if (!a.isEmpty())
        m.s.SaveWatchDirs(a);
    // Filled by LoadWatchDirs after the save, so the output shows the list as it reads back rather
    // than the arguments.
    QStringList l;
    m.s.LoadWatchDirs(l);
    for (const QString& d : l)
        o.item(d);
});
MMK_CLI_COMMAND("settings reset", "", [](const QStringList&, CliOut& o) {
    // Not used by name, but it keeps the library open during the reset and stops the command if
    // the settings cannot be loaded. Its values date from before the reset, so saving it
    // afterwards would bring the old settings back.
    Model m;
    o.result(ResetAllSettings());
});
// The tag rewrite the settings dialog runs when the MP3 tag options change:
// the committed MP3 titles' tags written again with the given ID3v2
// version and encoding (the dialog's combo indexes). Prints each error line
// ("error|LINE") and "log|FILE" when the error log was written.
MMK_CLI_COMMAND("settings rewrite-tags", "VERSION ENCODING [SAVEID3V1 [AUTOUTF8]]", [](const QStringList& a, CliOut& o) {
    Model m;
    TID3RewriteOptions options;
    options.Version = Int(a, 0, "version");
    options.Encoding = Int(a, 1, "encoding");
    // The size test comes first so that an argument left out is never parsed and counts as false.
    // With two arguments both flags are false; with three only this one is read.
    options.SaveID3V1 = a.size() > 2 && FlagArg(a, 2, "save ID3v1");
    options.AutoUTF8 = a.size() > 3 && FlagArg(a, 3, "auto UTF-8");
    QString log;
    // The filter begins with "and" because it extends a condition that already exists, and the
    // blanks at both ends keep it apart from the text around it. It relies on the query knowing
    // the table as title.
    for (const QString& line : RefreshIDTags(options, QStringLiteral(" and (title.filetype = 'mp3') "), {}, log))
        o.row({QStringLiteral("error"), line});
    // RefreshIDTags fills log through its last parameter, so it can be tested only after the call
    // has returned, which is the case once the loop has started.
    if (!log.isEmpty())
        o.row({QStringLiteral("log"), log});
});

MMK_CLI_CALL("TDBRegistry.ReadBool", "SECTION NAME DEFAULT", [](const QStringList& a, CliOut& o) {
    // The registry calls open only the library and not a Model, so they reach a stored value
    // directly, without loading the settings first.
    TModelLibrary lib;
    o.result(TDBRegistry::ReadBool(CliArg(a, 0, "section"), CliArg(a, 1, "name"), FlagArg(a, 2, "default")));
});
MMK_CLI_CALL("TDBRegistry.ReadInteger", "SECTION NAME DEFAULT", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    // The cast selects the number form of result explicitly. Since result also takes a bool, the
    // choice should not depend on how a plain int converts. The other calls that print an int do
    // the same.
    o.result((long long)TDBRegistry::ReadInteger(CliArg(a, 0, "section"), CliArg(a, 1, "name"), Int(a, 2, "default")));
});
MMK_CLI_CALL("TDBRegistry.ReadDBBool", "SECTION NAME DEFAULT", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result(TDBRegistry::ReadDBBool(CliArg(a, 0, "section"), CliArg(a, 1, "name"), FlagArg(a, 2, "default")));
});
MMK_CLI_CALL("TDBRegistry.ReadDBInteger", "SECTION NAME DEFAULT", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result((long long)TDBRegistry::ReadDBInteger(CliArg(a, 0, "section"), CliArg(a, 1, "name"), Int(a, 2, "default")));
});
MMK_CLI_CALL("TDBRegistry.ReadDBString", "SECTION NAME DEFAULT", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    // The default is read with value(), which returns an empty string when the argument is
    // missing, so DEFAULT can be left out here.
    o.result(TDBRegistry::ReadDBString(CliArg(a, 0, "section"), CliArg(a, 1, "name"), a.value(2)));
});
MMK_CLI_CALL("TDBRegistry.WriteBool", "SECTION NAME VALUE", [](const QStringList& a, CliOut&) {
    TModelLibrary lib;
    TDBRegistry::WriteBool(CliArg(a, 0, "section"), CliArg(a, 1, "name"), FlagArg(a, 2, "value"));
});
MMK_CLI_CALL("TDBRegistry.WriteInteger", "SECTION NAME VALUE", [](const QStringList& a, CliOut&) {
    TModelLibrary lib;
    TDBRegistry::WriteInteger(CliArg(a, 0, "section"), CliArg(a, 1, "name"), Int(a, 2, "value"));
});
MMK_CLI_CALL("TDBRegistry.NormalizeSection", "SECTION", [](const QStringList& a, CliOut& o) {
    // Works on the section text alone, so no library is opened.
    o.result(TDBRegistry::NormalizeSection(CliArg(a, 0, "section")));
});

MMK_CLI_CALL("LocateByName", "Artist|Album|Title NAME KEYMODE", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    // Lowered so that Artist, ARTIST and artist all match the comparisons below. The lowered form
    // is also the table name handed to LocateByName.
    const QString table = CliArg(a, 0, "table").toLower();
    // The columns that go with the table: the name as compared, its key form, and the id to print.
    // For titles the names start with Track, so they cannot be derived from the table argument.
    QString ci, key, id;
    if (table == QLatin1String("artist"))
        ci = QStringLiteral("ArtistNameCI"), key = QStringLiteral("ArtistNameKey"), id = QStringLiteral("ArtistID");
    else if (table == QLatin1String("album"))
        ci = QStringLiteral("AlbumNameCI"), key = QStringLiteral("AlbumNameKey"), id = QStringLiteral("AlbumID");
    else if (table == QLatin1String("title"))
        ci = QStringLiteral("TrackNameCI"), key = QStringLiteral("TrackNameKey"), id = QStringLiteral("TrackID");
    else
        throw CliError(QStringLiteral("table must be Artist, Album or Title"), 2);
    // The query belongs to this call and must outlive the lookup, because LocateByName leaves the
    // found row in it for the reads below.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    const int r = LocateByName(table, CliArg(a, 1, "name"), *q, ci, key, Int(a, 2, "key mode"), QString());
    o.result((long long)r);
    // The fields are read only after a hit, since otherwise the query stands on no matching row.
    // The raw result is printed in both cases, so a miss gives one line and a hit three.
    if (r != LocateNotFound) {
        o.out(QStringLiteral("id"), q->FieldByName(id)->AsString());
        o.out(QStringLiteral("name"), q->FieldByName(ci)->AsString());
    }
});
MMK_CLI_CALL("GetNameCollation", "COLUMN", [](const QStringList& a, CliOut& o) { o.result(GetNameCollation(CliArg(a, 0, "column"))); });
MMK_CLI_CALL("GetArtistID", "NAME KEYMODE CREATE MAINONLY", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result((long long)GetArtistID(CliArg(a, 0, "name"), Int(a, 1, "key mode"), FlagArg(a, 2, "create"), FlagArg(a, 3, "main only")));
});
MMK_CLI_CALL("GetAlbumID", "NAME ARTISTID FOLDERID ALBUMARTIST KEYMODE COMPILATION CREATE COUNTTITLE DISCNUMBER DISCCOUNT",
             [](const QStringList& a, CliOut& o) {
                 TModelLibrary lib;
                 // Arguments are taken by position. An album without an album artist therefore
                 // needs an empty fourth argument; leaving it out would move the key mode and
                 // everything after it one place forward.
                 o.result((long long)GetAlbumID(CliArg(a, 0, "name"), Int(a, 1, "artist id"), Int(a, 2, "folder id"), a.value(3),
                                                Int(a, 4, "key mode"), FlagArg(a, 5, "compilation"), FlagArg(a, 6, "create"),
                                                FlagArg(a, 7, "count title"), Int(a, 8, "disc number"), Int(a, 9, "disc count")));
             });
MMK_CLI_CALL("GetTitleID", "NAME ARTISTID ALBUMID KEYMODE CREATE", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result((long long)GetTitleID(CliArg(a, 0, "name"), Int(a, 1, "artist id"), Int(a, 2, "album id"), Int(a, 3, "key mode"),
                                   FlagArg(a, 4, "create")));
});
MMK_CLI_CALL("GetTrackIDByName", "NAME ARTISTID KEYMODE", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result((long long)GetTrackIDByName(CliArg(a, 0, "name"), Int(a, 1, "artist id"), Int(a, 2, "key mode")));
});
MMK_CLI_CALL("FindAlbumByName", "ARTISTID NAME", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    // Both start at -1, so that value is printed for an id the lookup does not set. The comma here
    // is outside parentheses, so the preprocessor splits the lambda at it; MMK_CLI_CALL must
    // accept a variable number of arguments for this to compile.
    int folder = -1, album = -1;
    // Must come before the two lines below, because the call fills folder and album through its
    // reference parameters while its return value is printed.
    o.result(FindAlbumByName(Int(a, 0, "artist id"), CliArg(a, 1, "name"), folder, album));
    o.out(QStringLiteral("folderid"), QString::number(folder));
    o.out(QStringLiteral("albumid"), QString::number(album));
});
MMK_CLI_CALL("FindAlbumOfSameName", "ARTISTID ALBUMID FOLDERID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result((long long)FindAlbumOfSameName(Int(a, 0, "artist id"), Int(a, 1, "album id"), Int(a, 2, "folder id")));
});
MMK_CLI_CALL("GetTopFolderID", "NAME INCLUDEARTIST SUBCATEGORIES COMPILATION", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result((long long)GetTopFolderID(CliArg(a, 0, "name"), FlagArg(a, 1, "include artist"), FlagArg(a, 2, "subcategories"),
                                       FlagArg(a, 3, "compilation")));
});
MMK_CLI_CALL("FindFolder", "NAME PARENTID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result((long long)FindFolder(CliArg(a, 0, "name"), Int(a, 1, "parent id")));
});
// The id calls take no arguments. Each opens the library for itself, so two ids asked for in two
// commands come from two separate openings.
MMK_CLI_CALL("GetNewArtistID", "", [](const QStringList&, CliOut& o) { TModelLibrary lib; o.result((long long)GetNewArtistID()); });
MMK_CLI_CALL("GetNewAlbumID", "", [](const QStringList&, CliOut& o) { TModelLibrary lib; o.result((long long)GetNewAlbumID()); });
MMK_CLI_CALL("GetNewTrackID", "", [](const QStringList&, CliOut& o) { TModelLibrary lib; o.result((long long)GetNewTrackID()); });
MMK_CLI_CALL("GetNewDataID", "", [](const QStringList&, CliOut& o) { TModelLibrary lib; o.result((long long)GetNewDataID()); });
MMK_CLI_CALL("GetNewFolderID", "", [](const QStringList&, CliOut& o) { TModelLibrary lib; o.result((long long)GetNewFolderID()); });

MMK_CLI_CALL("FillFolderList", "INCLUDENORMAL INCLUDECOMPILATION", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    TIdStringList l;
    FillFolderList(l, FlagArg(a, 0, "normal"), FlagArg(a, 1, "compilation"));
    PrintList(l, o);
});
MMK_CLI_CALL("FillAlbumList", "ARTISTID INCLUDEPREVIEW FOLDERID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    TIdStringList l;
    FillAlbumList(l, Int(a, 0, "artist id"), FlagArg(a, 1, "include preview"), Int(a, 2, "folder id"));
    PrintList(l, o);
});
MMK_CLI_CALL("FillSamplerAlbumList", "INCLUDEPREVIEW", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    TIdStringList l;
    FillSamplerAlbumList(l, FlagArg(a, 0, "include preview"));
    PrintList(l, o);
});
MMK_CLI_CALL("FillArtistList", "UPPERCASE INCLUDEPREVIEW [TYPEDTEXT]", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    TIdStringList l;
    // TYPEDTEXT is optional: when it is missing, value(2) passes an empty string on.
    FillArtistList(l, FlagArg(a, 0, "upper case"), FlagArg(a, 1, "include preview"), a.value(2));
    PrintList(l, o);
});
MMK_CLI_CALL("FillArtistAliasList", "ARTISTID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    TIdStringList l;
    // The alias fills take the list as their last parameter, while the folder, album and artist
    // fills above take it first.
    FillArtistAliasList(Int(a, 0, "artist id"), l);
    PrintList(l, o);
});
MMK_CLI_CALL("FillAlbumAliasList", "ALBUMID COMPILATION", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    TIdStringList l;
    FillAlbumAliasList(Int(a, 0, "album id"), FlagArg(a, 1, "compilation"), l);
    PrintList(l, o);
});
MMK_CLI_CALL("GetFolderIDsOfArtist", "ARTISTID ALLARTISTS", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result(GetFolderIDsOfArtist(Int(a, 0, "artist id"), FlagArg(a, 1, "all artists")));
});
MMK_CLI_CALL("GetFolderRecordsOfArtist", "ARTISTID ALLARTISTS", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result(GetFolderRecordsOfArtist(Int(a, 0, "artist id"), FlagArg(a, 1, "all artists")));
});
MMK_CLI_CALL("GetFolderIDList", "FOLDERID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result(GetFolderIDList(Int(a, 0, "folder id")));
});
MMK_CLI_CALL("LoadTrackFileNameMap", "", [](const QStringList&, CliOut& o) {
    TModelLibrary lib;
    auto map = LoadTrackFileNameMap(1.0);
    o.result((long long)map->Count());
    // Count is the number of entries held and HashSize the size of the table behind them, so the
    // two numbers normally differ.
    o.out(QStringLiteral("capacity"), QString::number(map->HashSize()));
});
MMK_CLI_CALL("LoadTracksWithoutPUID", "", [](const QStringList&, CliOut& o) {
    TModelLibrary lib;
    QStringList l;
    LoadTracksWithoutPUID(l);
    for (const QString& f : l)
        o.item(f);
});
MMK_CLI_CALL("LoadLibraryPlayOrder", "[SORTCOLUMN]", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    QList<int> ids;
    // The connection is passed explicitly and is the global one, so lib has to be alive for the
    // whole call. The ids are then printed in the order received, since that order is the result.
    LoadLibraryPlayOrder(a.value(0), ids, GlobalConnection);
    for (int id : ids)
        o.item(QString::number(id));
});
MMK_CLI_CALL("SelectAlbumArtist", "ALBUMID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    int artist = -1;
    o.result(SelectAlbumArtist(artist, Int(a, 0, "album id")));
    o.out(QStringLiteral("artistid"), QString::number(artist));
});

MMK_CLI_CALL("TAdditionalArtistList.CanSplitArtistText", "TEXT EXTENDED", [](const QStringList& a, CliOut& o) {
    o.result(TAdditionalArtistList::CanSplitArtistText(CliArg(a, 0, "text"), FlagArg(a, 1, "extended")));
});
MMK_CLI_CALL("TAdditionalArtistList.SplitArtistText", "TEXT EXTENDED", [](const QStringList& a, CliOut& o) {
    // The split is static and fills the list it is given. It needs only the text, so unlike the
    // storage text calls below it runs without a library.
    TAdditionalArtistList l;
    TAdditionalArtistList::SplitArtistText(CliArg(a, 0, "text"), l, FlagArg(a, 1, "extended"));
    PrintArtists(l, o);
});
MMK_CLI_CALL("TAdditionalArtistList.GetMainArtistName", "TEXT EXTENDED", [](const QStringList& a, CliOut& o) {
    o.result(TAdditionalArtistList::GetMainArtistName(CliArg(a, 0, "text"), FlagArg(a, 1, "extended")));
});
MMK_CLI_CALL("TAdditionalArtistList.GetCaption", "TEXT EXTENDED", [](const QStringList& a, CliOut& o) {
    // The caption of the additional artists of a split text (main artist removed).
    TAdditionalArtistList l;
    TAdditionalArtistList::SplitArtistText(CliArg(a, 0, "text"), l, FlagArg(a, 1, "extended"));
    // The entry with SortID 0 is the main artist. Count has to be tested before GetItem(0), as an
    // empty list has no first item; a list that starts with another SortID is left whole.
    if (l.Count() > 0 && l.GetItem(0)->SortID == 0)
        l.Delete(0);
    o.result(l.GetCaption());
    // The same list in its storage form, the kind of text that InternalSetCaption and
    // SaveAdditionalArtists below take as their argument.
    o.out(QStringLiteral("storage"), l.GetStorageText());
});
MMK_CLI_CALL("TAdditionalArtistList.InternalSetCaption", "STORAGETEXT", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    TAdditionalArtistList l;
    l.InternalSetCaption(CliArg(a, 0, "storage text"));
    PrintArtists(l, o);
});
MMK_CLI_CALL("LoadAdditionalArtists", "TRACKID MODE", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    // The track id is needed twice: the list is created for that track, and the loader is told
    // separately which track to read.
    TAdditionalArtistList l(Int(a, 0, "track id"));
    LoadAdditionalArtists(Int(a, 0, "track id"), l, Int(a, 1, "mode"));
    PrintArtists(l, o);
});
MMK_CLI_CALL("SaveAdditionalArtists", "TRACKID STORAGETEXT", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    const int track = Int(a, 0, "track id");
    TAdditionalArtistList l(track);
    // Without a second argument the caption is set from an empty string, and whatever list results
    // from that is saved for the track.
    l.InternalSetCaption(a.value(1));
    SaveAdditionalArtists(track, l);
    // Printed after the save and from the same list, so any change the save makes to the entries
    // shows in the rows.
    PrintArtists(l, o);
});
MMK_CLI_CALL("GetAdditionalArtistsText", "TRACKID MODE", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result(GetAdditionalArtistsText(Int(a, 0, "track id"), Int(a, 1, "mode")));
});

// Registers a one-id function under its own name: #fn turns the name into the command text, so the
// two cannot drift apart. It suits functions whose result can be printed as it is, text or bool.
// Those returning an int use the second macro, which adds the cast. Despite the macro's name, the
// id need not be a track's.
#define MMK_DM_TRACK_CALL(fn)                                                      \
    MMK_CLI_CALL(#fn, "ID", [](const QStringList& a, CliOut& o) {                  \
        TModelLibrary lib;                                                               \
        o.result(fn(Int(a, 0, "id")));                                             \
    });
MMK_DM_TRACK_CALL(GetTrackFileName)
MMK_DM_TRACK_CALL(GetTrackFileNameInclDeleted)
MMK_DM_TRACK_CALL(IsTrackProtected)
MMK_DM_TRACK_CALL(GetMostFrequentAlbumGenre)
MMK_DM_TRACK_CALL(GetFolderName)
MMK_DM_TRACK_CALL(GetFolderPath)
MMK_DM_TRACK_CALL(IsSamplerFolder)
#undef MMK_DM_TRACK_CALL
#define MMK_DM_INT_CALL(fn)                                                        \
    MMK_CLI_CALL(#fn, "ID", [](const QStringList& a, CliOut& o) {                  \
        TModelLibrary lib;                                                               \
        o.result((long long)fn(Int(a, 0, "id")));                                  \
    });
MMK_DM_INT_CALL(GetArtistIDOfTrack)
MMK_DM_INT_CALL(GetAlbumIDOfTrack)
MMK_DM_INT_CALL(GetArtistIDOfAlbum)
MMK_DM_INT_CALL(GetFolderIDOfAlbum)
MMK_DM_INT_CALL(GetParentFolderID)
MMK_DM_INT_CALL(GetArtistLibraryID)
#undef MMK_DM_INT_CALL
MMK_CLI_CALL("GetTrackFileNameByRowID", "ROWID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result(GetTrackFileNameByRowID(CliIntArg(a, 0, "row id")));
});
MMK_CLI_CALL("GetArtistName", "ARTISTID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    // Stays empty if the lookup sets nothing, so an unknown id prints an empty result and not an
    // error from this command.
    QString n;
    GetArtistName(Int(a, 0, "artist id"), n);
    o.result(n);
});
MMK_CLI_CALL("GetAlbumArtist", "ALBUMID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    QString n;
    GetAlbumArtist(Int(a, 0, "album id"), n);
    o.result(n);
});
MMK_CLI_CALL("GetAlbumNameAndSampler", "ALBUMID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    bool c = false;
    QString n;
    // The return value goes out as the result, while c and n are filled by the same call. It
    // therefore has to run before the two lines that print them.
    o.result(GetAlbumNameAndSampler(Int(a, 0, "album id"), c, n));
    o.out(QStringLiteral("sampler"), c ? QStringLiteral("True") : QStringLiteral("False"));
    o.out(QStringLiteral("name"), n);
});
MMK_CLI_CALL("GetTrackArtistNameAndID", "TRACKID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    int id = -1;
    QString n;
    // The call has no return value to print, so there is no result line here, only the two named
    // values.
    GetTrackArtistNameAndID(Int(a, 0, "track id"), id, n);
    o.out(QStringLiteral("artistid"), QString::number(id));
    o.out(QStringLiteral("name"), n);
});
MMK_CLI_CALL("IsSamplerAlbum", "ALBUMID INCLUDEDELETED", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    o.result(IsSamplerAlbum(Int(a, 0, "album id"), FlagArg(a, 1, "include deleted")));
});
MMK_CLI_CALL("GetTrackIDByFileNameInFolder", "FILENAME FOLDERID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    int n = 0;
    // n receives the count through a reference. It is printed next to the id so that a single
    // match can be told from a name that occurs more than once.
    o.result((long long)GetTrackIDByFileNameInFolder(CliArg(a, 0, "file name"), Int(a, 1, "folder id"), n));
    o.out(QStringLiteral("count"), QString::number(n));
});
MMK_CLI_CALL("GetMetaDataIDByFileName", "FILENAME INCLUDETYPE3", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    int n = 0;
    o.result((long long)GetMetaDataIDByFileName(CliArg(a, 0, "file name"), n, FlagArg(a, 1, "include type 3")));
    o.out(QStringLiteral("count"), QString::number(n));
});
MMK_CLI_CALL("CountMetaDataByFileName", "FILENAME INCLUDEDELETED", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    int t1 = 0, t2 = 0, other = 0;
    // One call gives both the returned number and its breakdown by type. The three counters start
    // at 0, so a type the call does not touch is printed as 0.
    o.result((long long)CountMetaDataByFileName(CliArg(a, 0, "file name"), FlagArg(a, 1, "include deleted"), t1, t2, other));
    o.out(QStringLiteral("type1"), QString::number(t1));
    o.out(QStringLiteral("type2"), QString::number(t2));
    o.out(QStringLiteral("other"), QString::number(other));
});
MMK_CLI_CALL("DeleteMetaDataByFileName", "FILENAME", [](const QStringList& a, CliOut&) {
    TModelLibrary lib;
    DeleteMetaDataByFileName(CliArg(a, 0, "file name"));
});
MMK_CLI_CALL("FindTrackByMD5", "MD5 FOLDERID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    TTrackByMD5 t;
    // The caller supplies the query, so one query object can serve many lookups. The lines below
    // print t even when nothing was found; the fields then hold whatever TTrackByMD5 starts with
    // or the call left there.
    o.result(FindTrackByMD5(*q, CliArg(a, 0, "md5"), Int(a, 1, "folder id"), t));
    o.out(QStringLiteral("trackid"), QString::number(t.TrackID));
    o.out(QStringLiteral("filename"), t.FileName);
});
MMK_CLI_CALL("SetAlbumArtistIfMissing", "ALBUMID ALBUMARTIST", [](const QStringList& a, CliOut&) {
    TModelLibrary lib;
    SetAlbumArtistIfMissing(Int(a, 0, "album id"), a.value(1));
});
MMK_CLI_CALL("CopyAlbumArtistIfMissing", "SOURCEALBUMID TARGETALBUMID", [](const QStringList& a, CliOut&) {
    TModelLibrary lib;
    // The source album comes first and the target second; swapping them would reverse the
    // direction of the copy.
    CopyAlbumArtistIfMissing(Int(a, 0, "source album id"), Int(a, 1, "target album id"));
});
MMK_CLI_CALL("SetMainAlbumPicture", "ALBUMID ROWID", [](const QStringList& a, CliOut&) {
    TModelLibrary lib;
    SetMainAlbumPicture(Int(a, 0, "album id"), CliIntArg(a, 1, "row id"));
});
MMK_CLI_CALL("StripNumberFromAlbumPictureName", "ALBUMID", [](const QStringList& a, CliOut&) {
    TModelLibrary lib;
    StripNumberFromAlbumPictureName(Int(a, 0, "album id"));
});

MMK_CLI_CALL("TTitleCase.Convert", "TEXT [SKIPLISTS]", [](const QStringList& a, CliOut& o) {
    TTitleCase t;
    // Without a second argument the skip list value is 0. The text is read with value(), so
    // calling with no arguments converts an empty string.
    o.result(t.Convert(a.value(0), a.size() > 1 ? Int(a, 1, "skip lists") : 0));
});
MMK_CLI_CALL("TTimeEstimater.GetEstimatedTime", "X X1,Y1 [X2,Y2 …]", [](const QStringList& a, CliOut& o) {
    TTimeEstimater e;
    // Starts at 1 because argument 0 is the X to estimate for. Each further argument is one
    // sample, added in the order given.
    for (int i = 1; i < a.size(); ++i) {
        const QStringList p = a[i].split(QLatin1Char(','));
        // Exactly one comma is required: "10,2.5" gives the sample 10 and 2.5, while "10" and
        // "1,2,3" are refused. The comma separates the two numbers, so decimals are written with a
        // point.
        if (p.size() != 2)
            throw CliError(QStringLiteral("sample must be X,Y: %1").arg(a[i]), 2);
        e.AddValue(p[0].toDouble(), p[1].toDouble());
    }
    o.result(QString::number(e.GetEstimatedTime(CliFloatArg(a, 0, "x")), 'g', 12));
});
MMK_CLI_CALL("TTimeEstimater.FormatTimeSpan", "ELAPSED TOTAL", [](const QStringList& a, CliOut& o) {
    QString pattern;
    const double r = TTimeEstimater::FormatTimeSpan(CliFloatArg(a, 0, "elapsed"), CliFloatArg(a, 1, "total"), &pattern);
    o.result(QString::number(r, 'g', 12));
    // The span is a fraction of a day, so multiplying by 86400 gives seconds: 0.5 is 43200.
    // Rounding is needed because a value such as 90 / 86400 has no exact binary form and could
    // come out just beside 90.
    o.out(QStringLiteral("seconds"), QString::number(qRound64(r * 86400)));
    o.out(QStringLiteral("pattern"), pattern);
});
MMK_CLI_CALL("TFilenameCache.NormalizeName", "FILENAME", [](const QStringList& a, CliOut& o) {
    o.result(TFilenameCache::NormalizeName(CliArg(a, 0, "file name")));
});
// Static and called without a Model or an open library, unlike the other TSettings calls here.
MMK_CLI_CALL("TSettings.GetNameMatchMode", "", [](const QStringList&, CliOut& o) { o.result((long long)TSettings::GetNameMatchMode()); });
MMK_CLI_CALL("TSettings.SetFileTypePrioList", "TEXT", [](const QStringList& a, CliOut& o) {
    Model m;
    // Changes only the model in memory; there is no Save, so this command shows how the text is
    // split without storing it.
    m.s.SetFileTypePrioList(a.value(0));
    for (const QString& e : m.s.FileTypePrio)
        o.item(e);
});
MMK_CLI_CALL("TSettings.SetCountryWhitelist", "TEXT COUNTRY", [](const QStringList& a, CliOut& o) {
    Model m;
    // Set before the list is assigned, because the flag is printed again at the end. That way the
    // output shows whether SetCountryWhitelist changed it; setting it afterwards would hide that.
    m.s.UseCountryWhiteList = true;
    m.s.SetCountryWhitelist(a.value(0));
    o.result(m.s.CountryWhitelisted(a.value(1)));
    o.out(QStringLiteral("UseCountryWhiteList"), m.s.UseCountryWhiteList ? QStringLiteral("True") : QStringLiteral("False"));
});
MMK_CLI_CALL("TSettings.SetPreset", "PRESET", [](const QStringList& a, CliOut& o) {
    Model m;
    m.s.SetPreset(Int(a, 0, "preset"));
    o.result(m.s.Caption);
    // Unlike the two calls above, this one stores its change, so the preset stays in force for
    // later commands.
    m.s.Save();
});
MMK_CLI_CALL("DefaultRatingOwner", "", [](const QStringList&, CliOut& o) { o.result(DefaultRatingOwner()); });
MMK_CLI_CALL("GetArtistMBID", "ARTISTID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    QString v;
    GetArtistMBID(Int(a, 0, "artist id"), v);
    o.result(v);
});
MMK_CLI_CALL("GetArtistNameAndMBName", "ARTISTID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    QString mb, name;
    // The first name is returned through a pointer and the second through a reference. Both start
    // empty and are printed even if the lookup leaves them so.
    GetArtistNameAndMBName(Int(a, 0, "artist id"), &mb, name);
    o.out(QStringLiteral("mbname"), mb);
    o.out(QStringLiteral("name"), name);
});
MMK_CLI_CALL("GetAlbumArtistNameAndID", "ALBUMID", [](const QStringList& a, CliOut& o) {
    TModelLibrary lib;
    // Printed as -1 if the lookup does not set it, which keeps a missing artist apart from a real
    // id.
    int id = -1;
    QString name;
    GetAlbumArtistNameAndID(Int(a, 0, "album id"), id, name);
    o.out(QStringLiteral("artistid"), QString::number(id));
    o.out(QStringLiteral("name"), name);
});
