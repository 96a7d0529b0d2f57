// The iTunes exchange: "mmkcli itunes …" runs of TiTunesAccess and of the
// playlist exporter over the library of the data folder and the simulated
// iTunes named by the settings-store value Settings/ITunesSimulatedLibrary,
// and the plain functions of the exchange as "mmkcli call".
//
// A run prints its counters ("added|N", "updated|N", …), every entry of its
// result lists ("updatedfile|…", "failedfile|…", …, "compare|…" in
// compare-only mode), an import run every track's answer
// ("answer|KIND|FILE|DETAIL", KIND as the import names it) and their counts
// ("answers|imported=N|…"), the messages it showed ("message|…") and
// "log|FILE".
// A run that failed as a whole exits non-zero with its message on stderr.
#include "CliEngine.h"
#include "CliRegistry.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "sync/ITunesAccess.h"
#include "sync/ITunesAutomation.h"
#include "sync/ITunesFolderData.h"
#include "sync/ITunesIdentity.h"
#include "sync/ITunesPlaylistExporter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QMap>

namespace {

using CliEngine::ToBool;
using CliEngine::ToInt;

// Line breaks become blanks; tabs (of the compare lines) stay.
QString OneLine(QString text)
{
    // A run of CR and LF characters becomes one blank, so "a\r\n\r\nb" gives "a b". Text from
    // outside has to pass through here before it goes into a row, or a break in it would split one
    // output line into two.
    static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
    text.replace(breaks, QStringLiteral(" "));
    return text;
}

// The messages a run shows, printed and kept for the command's failure text.
class TMessages {
public:
    // The cast gives null when the active question service is not the scripted one. Print then
    // writes nothing and returns an empty string, and callers fall back to a text of their own.
    TMessages() : m_service(dynamic_cast<TScriptedQuestionService*>(&QuestionService()))
    {
        // Remembers how many messages were there already, so that Print reports those asked after
        // this object was built. Build it before the call whose messages are wanted.
        if (m_service)
            m_before = int(m_service->Asked().size());
    }
    // Prints the new messages; the first error's text (or any message's).
    QString Print(CliOut& o) const
    {
        // Two candidates are tracked in one pass: the first text of kind Error, and the first text
        // of whatever kind as a fallback.
        QString firstError, firstMessage;
        if (!m_service)
            return firstError;
        const QList<TQuestion> asked = m_service->Asked();
        // With 2 messages at construction and 5 now, this prints indexes 2, 3 and 4. m_before does
        // not move on, so a second call on the same object would print the same rows again.
        for (int i = m_before; i < asked.size(); ++i) {
            const QString text = OneLine(asked.at(i).Text);
            o.row({QStringLiteral("message"), text});
            if (firstMessage.isEmpty())
                firstMessage = text;
            if (firstError.isEmpty() && asked.at(i).Kind == TQuestionKind::Error)
                firstError = text;
        }
        // An error wins even when it came later: a notice "A" followed by an error "B" returns
        // "B", while "A" alone returns "A".
        return firstError.isEmpty() ? firstMessage : firstError;
    }

private:
    // Borrowed from QuestionService(), not owned; may be null.
    TScriptedQuestionService* m_service;
    int m_before = 0;
};

using TOption = std::function<void(TiTunesAccess&, const QString&)>;

// The member's name serves as both the option name and the name handed to the converter, so
// renaming a member of TiTunesAccess also renames its command-line option.
#define MMK_ITUNES_B(field) {QStringLiteral(#field), [](TiTunesAccess& a, const QString& v) { a.field = ToBool(QStringLiteral(#field), v); }}
#define MMK_ITUNES_I(field) {QStringLiteral(#field), [](TiTunesAccess& a, const QString& v) { a.field = ToInt(QStringLiteral(#field), v); }}
#define MMK_ITUNES_S(field) {QStringLiteral(#field), [](TiTunesAccess& a, const QString& v) { a.field = v; }}

// Turns one NAME=VALUE pair into a change of the access object. Because it acts at once, a name
// given twice ends with the later value.
void SetOption(TiTunesAccess& a, const QString& name, const QString& value)
{
    // Built on the first call and shared by later ones; the lambdas capture nothing and get their
    // target as an argument. The last three entries go through setters of TiTunesAccess instead of
    // assigning a member.
    static const QMap<QString, TOption> kOptions = {
        MMK_ITUNES_B(ImportNewTracks), MMK_ITUNES_B(ShowTimeInStatus), MMK_ITUNES_B(SyncRating), MMK_ITUNES_B(SyncArtist),
        MMK_ITUNES_B(SyncAlbum), MMK_ITUNES_B(SyncTitle), MMK_ITUNES_B(SyncGenre), MMK_ITUNES_B(SyncTrackNumber),
        MMK_ITUNES_B(SyncComposer), MMK_ITUNES_B(SyncCompilation), MMK_ITUNES_B(SyncPlayCount),
        MMK_ITUNES_B(UpdateFilenames), MMK_ITUNES_B(AppendNewTracks), MMK_ITUNES_B(DeleteMissingTracks),
        MMK_ITUNES_B(MarkInsteadOfDelete), MMK_ITUNES_S(MarkCategory), MMK_ITUNES_B(UseDiscText),
        MMK_ITUNES_B(SkipPodcasts), MMK_ITUNES_B(RelocatePlaylistTracks), MMK_ITUNES_B(CleanPlaylists),
        MMK_ITUNES_B(BackupPlaylists), MMK_ITUNES_I(LibraryID), MMK_ITUNES_S(UserTags), MMK_ITUNES_I(TargetFolderID),
        MMK_ITUNES_I(CompilationFolderID),
        {QStringLiteral("CompareOnly"), [](TiTunesAccess& a, const QString& v) { a.SetCompareOnly(ToBool(QStringLiteral("CompareOnly"), v)); }},
        {QStringLiteral("DiscText"), [](TiTunesAccess& a, const QString& v) { a.SetDiscText(v); }},
        {QStringLiteral("PlaylistBackupDir"), [](TiTunesAccess& a, const QString& v) { a.SetPlaylistBackupDir(v); }},
    };
    // The lookup is exact, case included: "SyncTitle" is found, "synctitle" ends in the error
    // below.
    const auto it = kOptions.find(name);
    if (it == kOptions.end())
        throw CliError(QStringLiteral("unknown iTunes option %1").arg(name));
    it.value()(a, value);
}

// Splits NAME=VALUE options and "--compare-only" from the other arguments.
QStringList TakeOptions(const QStringList& args, TiTunesAccess& a)
{
    QStringList rest;
    for (const QString& arg : args) {
        // The first "=" divides name from value, so "UserTags=a=b" sets UserTags to "a=b". An
        // argument starting with "=" has no name and stays a plain argument.
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // Tested before the "=" rule; it has the same effect as CompareOnly with a true value.
        if (arg == QLatin1String("--compare-only"))
            a.SetCompareOnly(true);
        else if (eq > 0 && !arg.left(eq).contains(QLatin1Char('/')))
            SetOption(a, arg.left(eq), arg.mid(eq + 1));
        else
            rest << arg;
    }
    return rest;
}

// Reports first and judges last: the rows are written before the exception is thrown, so a failed
// run still shows its counters, lists and messages.
void PrintResults(const TiTunesAccess& a, const TMessages& messages, CliOut& o, bool failed = false)
{
    o.row({QStringLiteral("added"), QString::number(a.AddedCount)});
    o.row({QStringLiteral("updated"), QString::number(a.UpdatedCount)});
    o.row({QStringLiteral("unchanged"), QString::number(a.UnchangedCount)});
    o.row({QStringLiteral("failed"), QString::number(a.FailedCount)});
    o.row({QStringLiteral("deleted"), QString::number(a.DeletedCount)});
    // Holds pointers into the access object, not copies. The order here is the order of the rows
    // in the output.
    const QList<QPair<const char*, const QStringList*>> lists = {
        {"addedfile", &a.AddedFiles},     {"updatedfile", &a.UpdatedFiles},     {"unchangedfile", &a.UnchangedFiles},
        {"failedfile", &a.FailedFiles},   {"removedfile", &a.RemovedFiles},     {"notimportedfile", &a.NotImportedFiles},
        {"compare", &a.CompareLog},
    };
    for (const auto& l : lists)
        for (const QString& entry : *l.second)
            o.row({QLatin1String(l.first), OneLine(entry)});
    // An import run's answer for every track, by the import's kinds.
    for (const TImportAnswer& answer : a.AnswerList)
        o.row({QStringLiteral("answer"), TImportAnswerCounts::KindName(answer.Kind), answer.File, OneLine(answer.Detail)});
    if (!a.AnswerList.isEmpty())
        o.row({QStringLiteral("answers"), a.Answers.CountsText()});
    // Has to come before the failure check, since this call both prints the messages and supplies
    // the text of the exception.
    const QString error = messages.Print(o);
    o.row({QStringLiteral("log"), TiTunesAccess::ITunesLogFileName()});
    if (!a.RunCompleted || failed)
        throw CliError(error.isEmpty() ? QStringLiteral("the iTunes run failed") : error);
}

// Shared body of import-xml and update-xml, which differ in the call made after loading and in the
// usage text.
void RunXml(const QStringList& args, CliOut& o, bool writeBack)
{
    // Declared before the access object and therefore destroyed after it, so the library outlives
    // the object that works on it. The other commands here that use both keep the same order.
    CliEngine::Library lib;
    TiTunesAccess a;
    const QStringList rest = TakeOptions(args, a);
    // Whatever TakeOptions did not consume must be exactly one file name; zero or two is a usage
    // error.
    if (rest.size() != 1)
        throw CliError(QStringLiteral("usage: mmkcli itunes %1 FILE [--compare-only] [NAME=VALUE…]")
                           .arg(writeBack ? QStringLiteral("update-xml") : QStringLiteral("import-xml")));
    const QString file = QFileInfo(rest.first()).absoluteFilePath();
    // Created before the load, so that a message shown while loading can become the failure text
    // further down.
    TMessages messages;
    bool loaded = false;
    // Loading can fail in two ways: by an exception, whose text becomes the command's error, or by
    // returning false, where the text comes from the messages shown.
    try {
        loaded = a.LoadLibraryXML(file);
    } catch (const std::exception& e) {
        throw CliError(OneLine(QString::fromUtf8(e.what())));
    }
    if (!loaded) {
        const QString error = messages.Print(o);
        throw CliError(error.isEmpty() ? QStringLiteral("%1 cannot be loaded").arg(file) : error);
    }
    if (writeBack)
        a.UpdateLibrary();
    else
        a.ImportLibrary();
    PrintResults(a, messages, o);
}

MMK_CLI_COMMAND("itunes import-xml", "FILE [--compare-only] [NAME=VALUE…]",
                [](const QStringList& a, CliOut& o) { RunXml(a, o, false); });
MMK_CLI_COMMAND("itunes update-xml", "FILE [--compare-only] [NAME=VALUE…]",
                [](const QStringList& a, CliOut& o) { RunXml(a, o, true); });

// A run over the automation interface with the options of the command line.
void RunAutomation(const QStringList& args, CliOut& o, const char* verb, void (TiTunesAccess::*run)())
{
    // The verb is used for the usage text alone; the work is chosen by the member pointer. Options
    // are applied before the run starts, and a leftover argument is refused because these commands
    // take no file.
    CliEngine::Library lib;
    TiTunesAccess a;
    if (!TakeOptions(args, a).isEmpty())
        throw CliError(QStringLiteral("usage: mmkcli itunes %1 [--compare-only] [NAME=VALUE…]").arg(QLatin1String(verb)));
    TMessages messages;
    (a.*run)();
    PrintResults(a, messages, o);
}

MMK_CLI_COMMAND("itunes import", "[--compare-only] [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    RunAutomation(a, o, "import", &TiTunesAccess::ImportLibraryCOM);
});
MMK_CLI_COMMAND("itunes export", "[--compare-only] [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    RunAutomation(a, o, "export", &TiTunesAccess::ExportLibraryCOM);
});

// Compares without PrintResults, so it prints its own "new" and "missing" rows and no counters.
MMK_CLI_COMMAND("itunes diff", "[NAME=VALUE…]", [](const QStringList& args, CliOut& o) {
    CliEngine::Library lib;
    TiTunesAccess a;
    if (!TakeOptions(args, a).isEmpty())
        throw CliError(QStringLiteral("usage: mmkcli itunes diff [NAME=VALUE…]"));
    TMessages messages;
    // newFiles and newIds are parallel lists, as are missingIds and missingFiles: index i in both
    // describes one entry.
    TITunesFileList newFiles;
    QStringList newIds, missingIds, missingFiles;
    a.GetNewAndDeletedFilesFromITunes(newFiles, newIds, missingIds, missingFiles);
    // Gets both lists, since dropping a file without its id would shift the ids of the files after
    // it.
    RemoveDuplicateFiles(newFiles, newIds);
    for (int i = 0; i < newFiles.size(); ++i)
        o.row({QStringLiteral("new"), newFiles.at(i).first, QString::number(newFiles.at(i).second), newIds.value(i)});
    // value(i) yields an empty string past the end of the list, so an id without a file name still
    // gets its row.
    for (int i = 0; i < missingIds.size(); ++i)
        o.row({QStringLiteral("missing"), missingIds.at(i), OneLine(missingFiles.value(i))});
    const QString error = messages.Print(o);
    // Checked after the rows are out, so a comparison that did not complete may have printed part
    // of its result.
    if (!a.RunCompleted)
        throw CliError(error.isEmpty() ? QStringLiteral("the iTunes comparison failed") : error);
});

void BackupPlaylists(const QStringList& args, CliOut& o)
{
    CliEngine::Library lib;
    TiTunesAccess a;
    const QStringList rest = TakeOptions(args, a);
    // The folder is optional, so zero or one argument is accepted here, unlike the exactly one of
    // RunXml.
    if (rest.size() > 1)
        throw CliError(QStringLiteral("usage: mmkcli itunes playlists backup [FOLDER]"));
    // Applied after the options, so FOLDER overrides a PlaylistBackupDir=… on the same line. It is
    // also made absolute, while the option's value is passed on as typed.
    if (!rest.isEmpty())
        a.SetPlaylistBackupDir(QFileInfo(rest.first()).absoluteFilePath());
    TMessages messages;
    a.BackupAllPlaylists();
    // Read from the object after the backup, so it shows the folder held at that point, whether it
    // came from an argument or not.
    o.row({QStringLiteral("folder"), a.PlaylistBackupDir});
    PrintResults(a, messages, o);
}

// The exporter's options by name.
void SetExporterOption(TITunesPlaylistExporter& e, const QString& name, const QString& value)
{
    // Maps names to pointers to bool members, so one assignment below serves them all. A member of
    // another type would need its own handling.
    static const QMap<QString, bool TITunesPlaylistExporter::*> kOptions = {
        {QStringLiteral("RemoveMissingFiles"), &TITunesPlaylistExporter::RemoveMissingFiles},
        {QStringLiteral("CreateFolders"), &TITunesPlaylistExporter::CreateFolders},
        {QStringLiteral("RemoveEmptyFolders"), &TITunesPlaylistExporter::RemoveEmptyFolders},
        {QStringLiteral("IncludeVideoFiles"), &TITunesPlaylistExporter::IncludeVideoFiles},
        {QStringLiteral("RecurseSubFolders"), &TITunesPlaylistExporter::RecurseSubFolders},
        {QStringLiteral("PlaylistFileMode"), &TITunesPlaylistExporter::PlaylistFileMode},
    };
    const auto it = kOptions.find(name);
    if (it == kOptions.end())
        throw CliError(QStringLiteral("unknown exporter option %1").arg(name));
    e.*(it.value()) = ToBool(name, value);
}

// Shared body of "itunes mirror" and "itunes playlists restore"; playlistFiles tells them apart.
// Arguments are checked before the exporter is created, so a usage error does not touch iTunes.
void RunExporter(const QStringList& args, CliOut& o, bool playlistFiles, const char* usage)
{
    QStringList rest;
    // Options are collected first because the exporter they belong to does not exist yet.
    QList<QPair<QString, QString>> options;
    for (const QString& arg : args) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // A backslash before the "=" also marks a plain argument here, so a playlist path such as
        // "Rock\a=b" is not mistaken for an option.
        if (eq > 0 && !arg.left(eq).contains(QLatin1Char('/')) && !arg.left(eq).contains(QLatin1Char('\\')))
            options << qMakePair(arg.left(eq), arg.mid(eq + 1));
        else
            rest << arg;
    }
    if (rest.size() != 2)
        throw CliError(QString::fromUtf8(usage));
    TMessages messages;
    // Declared outside the try block so that it survives it; the catch around the export below
    // still reads its Messages.
    std::unique_ptr<TITunesPlaylistExporter> exporter;
    try {
        exporter = std::make_unique<TITunesPlaylistExporter>();
    } catch (const std::exception& e) {
        throw CliError(OneLine(QString::fromUtf8(e.what())));
    }
    // Set before the options are applied, so an explicit PlaylistFileMode=… replaces the mode
    // chosen by the command.
    exporter->PlaylistFileMode = playlistFiles;
    for (const auto& option : options)
        SetExporterOption(*exporter, option.first, option.second);
    try {
        // The folder model is loaded first, with the options already in place, and the export
        // follows in the same try block.
        exporter->LoadFolders();
        // The first argument is a path on disk and is made absolute; the second names a place
        // among the playlists and is passed on unchanged.
        exporter->Export(QFileInfo(rest.at(0)).absoluteFilePath(), rest.at(1));
    } catch (const std::exception& e) {
        // Printed here as well because the throw below skips the loop after the try block;
        // otherwise the errors gathered before the exception would be lost.
        for (const QString& m : exporter->Messages)
            o.row({QStringLiteral("error"), OneLine(m)});
        throw CliError(OneLine(QString::fromUtf8(e.what())));
    }
    for (const QString& m : exporter->Messages)
        o.row({QStringLiteral("error"), OneLine(m)});
    // The returned text is ignored: once Export has returned, messages and "error" rows are
    // reported but do not make the command fail.
    messages.Print(o);
}

MMK_CLI_COMMAND("itunes mirror", "FOLDER PLAYLISTPATH [NAME=VALUE…]", [](const QStringList& a, CliOut& o) {
    RunExporter(a, o, false, "usage: mmkcli itunes mirror FOLDER PLAYLISTPATH [NAME=VALUE…]");
});
// The playlists and folders of iTunes as the folder model holds them:
// path|folder or playlist|tracks.
// The playlists and folders of iTunes, read as the playlist dialogs read them.
std::unique_ptr<TITunesPlaylistExporter> LoadPlaylistModel()
{
    // Covers both creation and loading, so the caller gets either a loaded exporter, which it then
    // owns, or a CliError.
    try {
        auto exporter = std::make_unique<TITunesPlaylistExporter>();
        exporter->LoadFolders();
        return exporter;
    } catch (const std::exception& e) {
        throw CliError(OneLine(QString::fromUtf8(e.what())));
    }
}

void ListPlaylists(CliOut& o)
{
    // The model and the entry pointers collected below belong to this exporter, so it must stay
    // alive until the last row is printed.
    const auto exporter = LoadPlaylistModel();
    const TITunesFolderAccess& model = *exporter->FolderAccess;
    QList<TItunesFolderData*> entries;
    for (const auto& e : model.Items())
        entries << e.get();
    // Orders by path, then puts a folder before a playlist of the same path, as true is greater
    // than false. Strings compare by character code, so "Zoo" comes before "abba".
    std::sort(entries.begin(), entries.end(), [](const TItunesFolderData* a, const TItunesFolderData* b) {
        return a->Path != b->Path ? a->Path < b->Path : a->IsFolder > b->IsFolder;
    });
    for (const TItunesFolderData* e : entries)
        o.row({e->Path, e->IsFolder ? QStringLiteral("folder") : QStringLiteral("playlist"), QString::number(e->TrackCount)});
}

// backup [FOLDER]: every user playlist as an M3U file (into the playlist
// backup folder); restore FOLDER PLAYLISTPATH: the playlist files of a tree
// as iTunes playlists; list: the playlists and folders.
MMK_CLI_COMMAND("itunes playlists", "backup [FOLDER] | restore FOLDER PLAYLISTPATH [NAME=VALUE…] | list",
                [](const QStringList& a, CliOut& o) {
                    const QString verb = CliArg(a, 0, "backup|restore|list");
                    // Drops the verb, so the functions called below see the same kind of argument
                    // list as a command of their own.
                    const QStringList rest = a.mid(1);
                    if (verb == QLatin1String("backup"))
                        BackupPlaylists(rest, o);
                    else if (verb == QLatin1String("restore"))
                        RunExporter(rest, o, true, "usage: mmkcli itunes playlists restore FOLDER PLAYLISTPATH [NAME=VALUE…]");
                    else if (verb == QLatin1String("list"))
                        ListPlaylists(o);
                    else
                        throw CliError(QStringLiteral("usage: mmkcli itunes playlists backup|restore|list …"));
                });

// The tracks of the library playlist: persistent id|name|artist|album|location|rating|category.
MMK_CLI_COMMAND("itunes tracks", "[PLAYLISTPATH]", [](const QStringList& args, CliOut& o) {
    // Keeps the iTunes connection and the folder model for the whole command; entry below points
    // into that model.
    const auto exporter = LoadPlaylistModel();
    const std::shared_ptr<IiTunes> app = exporter->iTunes;
    std::shared_ptr<IITTrackCollection> tracks = app->LibraryPlaylist()->Tracks();
    if (!args.isEmpty()) {
        // An entry may be found and still have no Playlist, which is treated like a path that does
        // not exist.
        TItunesFolderData* entry = exporter->FolderAccess->FindByPath(args.first(), false);
        if (!entry || !entry->Playlist)
            throw CliError(QStringLiteral("no playlist %1").arg(args.first()));
        tracks = entry->Playlist->Tracks();
    }
    // iTunes collections count from 1, so three tracks are Item(1) to Item(3). The pointer is
    // tested first, so a missing collection prints no rows.
    for (int i = 1; tracks && i <= tracks->Count(); ++i) {
        const auto t = tracks->Item(i);
        // Null for a track that is not a file track. Location and category are then left blank but
        // keep their columns, so a row has seven fields either way.
        const auto file = AsFileTrack(t);
        o.row({TiTunesAccess::GetPersistentID(*app, *t), t->Name(), t->Artist(), t->Album(), file ? file->Location() : QString(),
               QString::number(t->Rating()), file ? file->Category() : QString()});
    }
});

// ---- plain functions ----------------------------------------------------------------

MMK_CLI_CALL("FormatPersistentID", "HIGH LOW", [](const QStringList& a, CliOut& o) {
    // The casts keep the low 32 bits of each number, as each half of the id is 32 bits wide.
    o.result(FormatPersistentID(quint32(CliIntArg(a, 0, "HIGH")), quint32(CliIntArg(a, 1, "LOW"))));
});
MMK_CLI_CALL("ParseHexUpper", "TEXT", [](const QStringList& a, CliOut& o) { o.result((long long)ParseHexUpper(CliArg(a, 0, "TEXT"))); });
MMK_CLI_CALL("SplitPersistentID", "TEXT", [](const QStringList& a, CliOut& o) {
    // The function fills both halves by reference; they are printed as decimal numbers, not in the
    // hexadecimal form of the input.
    quint32 high = 0, low = 0;
    SplitPersistentID(CliArg(a, 0, "TEXT"), high, low);
    o.out(QStringLiteral("high"), QString::number(high));
    o.out(QStringLiteral("low"), QString::number(low));
});
MMK_CLI_CALL("ITunesFileKey", "PATH", [](const QStringList& a, CliOut& o) { o.result(ITunesFileKey(CliArg(a, 0, "PATH"))); });
MMK_CLI_CALL("ITunesLocationToPath", "LOCATION", [](const QStringList& a, CliOut& o) {
    o.result(ITunesLocationToPath(CliArg(a, 0, "LOCATION")));
});
MMK_CLI_CALL("MakeITunesLocationURL", "PATH", [](const QStringList& a, CliOut& o) {
    o.result(MakeITunesLocationURL(CliArg(a, 0, "PATH")));
});
MMK_CLI_CALL("TITunesFolderAccess.EscapeITunesName", "NAME", [](const QStringList& a, CliOut& o) {
    o.result(TITunesFolderAccess::EscapeITunesName(CliArg(a, 0, "NAME")));
});
MMK_CLI_CALL("TITunesFolderAccess.UnescapeITunesName", "NAME", [](const QStringList& a, CliOut& o) {
    o.result(TITunesFolderAccess::UnescapeITunesName(CliArg(a, 0, "NAME")));
});
MMK_CLI_CALL("TITunesFolderAccess.ITunesPathToDisplayName", "PATH", [](const QStringList& a, CliOut& o) {
    o.result(TITunesFolderAccess::ITunesPathToDisplayName(CliArg(a, 0, "PATH")));
});
MMK_CLI_CALL("TITunesFolderAccess.MakePathKey", "PATH ASFOLDER", [](const QStringList& a, CliOut& o) {
    // The key comes back as bytes and is read as UTF-8 for printing.
    o.result(QString::fromUtf8(TITunesFolderAccess::MakePathKey(CliArg(a, 0, "PATH"), CliBoolArg(a, 1, "ASFOLDER"))));
});
MMK_CLI_CALL("TiTunesAccess.ApplyDiscText", "ALBUM [DISCTEXT]", [](const QStringList& a, CliOut& o) {
    CliEngine::Library lib;
    TiTunesAccess access;
    // Without DISCTEXT the access object keeps the disc text it was created with, so the answer
    // can depend on its settings.
    if (a.size() > 1)
        access.SetDiscText(a.at(1));
    o.result(access.ApplyDiscText(CliArg(a, 0, "ALBUM")));
});
MMK_CLI_CALL("TiTunesAccess.LibraryAlbumName", "ALBUM DISCNUMBER", [](const QStringList& a, CliOut& o) {
    CliEngine::Library lib;
    o.result(TiTunesAccess::LibraryAlbumName(CliArg(a, 0, "ALBUM"), int(CliIntArg(a, 1, "DISCNUMBER"))));
});
MMK_CLI_CALL("RemoveDuplicateFiles", "FILE ID [FILE ID…]", [](const QStringList& a, CliOut& o) {
    // Arguments come in pairs, so an odd count would leave a file without an id and make a.at(i +
    // 1) run past the end.
    if (a.isEmpty() || a.size() % 2 != 0)
        throw CliError(QStringLiteral("usage: mmkcli call RemoveDuplicateFiles FILE ID [FILE ID…]"));
    TITunesFileList files;
    QStringList ids;
    for (int i = 0; i < a.size(); i += 2) {
        // The number beside the file name is not given on the command line and not printed, so 0
        // fills its place.
        files << qMakePair(a.at(i), 0);
        ids << a.at(i + 1);
    }
    RemoveDuplicateFiles(files, ids);
    // Both lists are read by the same index, which relies on the call above having removed entries
    // from the two together.
    for (int i = 0; i < files.size(); ++i)
        o.row({files.at(i).first, ids.at(i)});
});

} // namespace
