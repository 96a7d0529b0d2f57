// The library's playlists as the chooser and the manager handle them, as
// "mmkcli call TPlaylistManager.*". Each call commits what it changed.
#include "CliEngine.h"
#include "CliRegistry.h"
#include "PlaylistCli.h"
#include "player/PlaylistManager.h"

namespace {

// Reads the arguments from index from to the end as playlist ids, in the order typed: "4 9" with
// from 0 gives 4, 9. With no arguments left the list is empty, and it is handed on like that.
QList<int> Ids(const QStringList& a, int from)
{
    QList<int> ids;
    for (int i = from; i < a.size(); ++i)
        ids << int(CliIntArg(a, i, "DATAID"));
    return ids;
}

} // namespace

MMK_CLI_CALL("TPlaylistManager.LoadPlaylists", "", [](const QStringList&, CliOut& o) {
    // Held for the length of the call. The calls that go by id, Rename and Move do the same, while
    // DeleteFiles and RenameTarget work without it.
    PlaylistCli::Library lib;
    for (const TLibraryPlaylist& p : TPlaylistManager::LoadPlaylists())
        o.row({p.FileName, QString::number(p.DataID)});
});
MMK_CLI_CALL("TPlaylistManager.MarkDeleted", "DATAID…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    o.result((long long)TPlaylistManager::MarkDeleted(Ids(a, 0)));
});
MMK_CLI_CALL("TPlaylistManager.Remove", "DATAID…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    o.result((long long)TPlaylistManager::Remove(Ids(a, 0)));
});
MMK_CLI_CALL("TPlaylistManager.DeleteFiles", "FILE…", [](const QStringList& a, CliOut& o) {
    const QStringList failed = TPlaylistManager::DeleteFiles(a);
    for (const QString& f : failed)
        o.row({f});
    // The rows name the files that could not be deleted, and the text follows only if there are
    // any. Success prints nothing.
    if (!failed.isEmpty())
        o.out(QStringLiteral("text"), TPlaylistManager::DeleteFailedText(failed));
});
MMK_CLI_CALL("TPlaylistManager.RenameTarget", "PATH NEWNAME", [](const QStringList& a, CliOut& o) {
    o.result(TPlaylistManager::RenameTarget(CliArg(a, 0, "PATH"), CliArg(a, 1, "NEWNAME")));
});
MMK_CLI_CALL("TPlaylistManager.Rename", "PATH NEWNAME", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    QString newPath, error;
    // newPath and error are filled by the call. Both are printed whatever the result, so the
    // output has the same shape for success and failure.
    const bool ok = TPlaylistManager::Rename(CliArg(a, 0, "PATH"), CliArg(a, 1, "NEWNAME"), newPath, error);
    o.result(ok ? QStringLiteral("True") : QStringLiteral("False"));
    o.out(QStringLiteral("newPath"), newPath);
    o.out(QStringLiteral("error"), error);
});
MMK_CLI_CALL("TPlaylistManager.Move", "FOLDER FILE…", [](const QStringList& a, CliOut& o) {
    PlaylistCli::Library lib;
    // The folder comes first and the files follow, so mid(1) is the file list.
    const TPlaylistMoveResult r = TPlaylistManager::Move(a.mid(1), CliArg(a, 0, "FOLDER"));
    // Walking the arguments instead of NewNames keeps the rows in the order typed. A file without
    // an entry in NewNames gets no row.
    for (const QString& f : a.mid(1))
        if (r.NewNames.contains(f))
            o.row({f, r.NewNames.value(f)});
    QStringList ids;
    for (int id : r.MovedIds)
        ids << QString::number(id);
    o.out(QStringLiteral("moved"), ids.join(QLatin1Char(',')));
    // The error text has one message per CRLF line. Trimming first drops the last line end, so
    // "a\r\nb\r\n" becomes "a / b" without a trailing slash.
    o.out(QStringLiteral("errors"), r.ErrorText.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral(" / ")));
});
