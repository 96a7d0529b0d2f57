// File drops as a view hands them over:
//   mmkcli drop [--folder F] [--artist A] [--album B] [--expand] [--answer N…] ITEM…
// ITEM is a file or folder (offered as a file list) or a link with a scheme
// (offered as a link, as browsers do). F, A and B are library ids. Prints the
// files the drop offered ("file|PATH"), the counters, every file's answer
// ("answer|KIND|FILE|DETAIL", KIND as the import names it: imported,
// replaced, present, refused, untagged, other, skipped), their counts
// ("answers|imported=N|…") and the summary lines.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "database/Query.h"
#include "explorer/FileDragDrop.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

void Drop(const QStringList& args, CliOut& o)
{
    int folder = -1, artist = -1, album = -1;
    bool expand = false;
    QStringList files, links;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--folder"))
            folder = int(CliIntArg(args, ++i, "folder id"));
        else if (a == QLatin1String("--artist"))
            artist = int(CliIntArg(args, ++i, "artist id"));
        else if (a == QLatin1String("--album"))
            album = int(CliIntArg(args, ++i, "album id"));
        else if (a == QLatin1String("--expand"))
            expand = true;
        else if (a.contains(QLatin1String("://")))
            links << a;
        else
            files << QFileInfo(a).absoluteFilePath();
    }
    // Both usage checks come before the library is opened, so a wrong call fails without touching
    // it.
    if (files.isEmpty() && links.isEmpty())
        throw CliError(QStringLiteral("usage: drop [--folder F] [--artist A] [--album B] [--expand] ITEM…"));
    if (!files.isEmpty() && !links.isEmpty())
        throw CliError(QStringLiteral("a drop offers files or a link, not both"));

    CliLibrary library;
    // The drop object gets a pointer to this data, so it is declared first and is destroyed after
    // the drop.
    QMimeData data;
    if (!files.isEmpty()) {
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
    } else {
        data.setText(links.first());
    }
    // The order here is artist, album, folder and differs from that of the options. As the three
    // are plain ints, the compiler would not notice a mix-up. -1 stands for an id that was not
    // given.
    TFileDragDrop drop(&data, artist, album, folder);
    QStringList list;
    // The list is gathered and printed before the import, so the offered files are on record even
    // if the import fails later.
    drop.GetDroppedFiles(list, expand);
    for (const QString& f : list)
        o.row({QStringLiteral("file"), f});
    // An empty list is an error just when the drop gives a reason. Without one the command goes on
    // and prints its counters.
    if (list.isEmpty() && !drop.LastError().isEmpty())
        throw CliError(drop.LastError());
    // The list from GetDroppedFiles is handed over here, so the files printed above are the ones
    // offered to the import. The counters, answers and summary are read after this call.
    const bool changed = drop.ImportDroppedFiles(true, expand, {}, true, -1, &list);
    const TDropCounters& c = drop.Counters();
    o.row({QStringLiteral("processed"), QString::number(c.Processed)});
    o.row({QStringLiteral("imported"), QString::number(c.Imported)});
    o.row({QStringLiteral("present"), QString::number(c.AlreadyPresent)});
    o.row({QStringLiteral("unknown"), QString::number(c.UnknownFormat)});
    o.row({QStringLiteral("notimported"), QString::number(c.NotImported)});
    o.row({QStringLiteral("nottagged"), QString::number(c.NotTagged)});
    o.row({QStringLiteral("skipped"), QString::number(c.Skipped)});
    o.row({QStringLiteral("changed"), changed ? QStringLiteral("1") : QStringLiteral("0")});
    for (const TImportAnswer& a : drop.AnswerList())
        o.row({QStringLiteral("answer"), TImportAnswerCounts::KindName(a.Kind), a.File, a.Detail});
    o.row({QStringLiteral("answers"), drop.Answers().CountsText()});
    // The summary is one text with CR LF between its lines. It is split so that each line becomes
    // a row, and blank lines are dropped.
    for (const QString& line : drop.Summary().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        o.row({QStringLiteral("summary"), line});
}

MMK_CLI_COMMAND("drop", "[--folder F] [--artist A] [--album B] [--expand] ITEM…", Drop);

MMK_CLI_CALL("SaveClipboardBitmap", "PICTUREFILE", [](const QStringList& a, CliOut& o) {
    QStringList list;
    const bool ok = SaveClipboardBitmap(CliArg(a, 0, "picture file"), list);
    // The result is printed before the files, so a failure shows as a result and not as an error.
    o.result(ok);
    for (const QString& f : list)
        o.item(f);
});

MMK_CLI_CALL("TFileDragDrop.CollectFolderFiles", "FOLDER", [](const QStringList& a, CliOut& o) {
    QStringList list;
    CollectFolderFiles(CliArg(a, 0, "folder"), list);
    for (const QString& f : list)
        o.item(f);
});

} // namespace

// mmkcli fsview OP ARG…: the file-system view over the library of the data
// folder. tree (node lines: indent, caption, count), list FOLDER (files),
// stats FOLDER, ids FOLDER KIND, paste [--move] TARGET ENTRY…, move TARGET ID…,
// rename-dir PATH NAME, remove-dir PATH, rename-file ID NEWPATH, new-folder PATH.
#include "explorer/FileSystemView.h"
#include "tags/MP3List.h"

namespace {

// Prints a node before its children and goes down recursively. The indent is two blanks per level,
// so the root has none and a node on level 2 has four.
void PrintTree(const TFsNode* n, int level, CliOut& o)
{
    o.row({QString(level * 2, QLatin1Char(' ')) + n->Caption, QString::number(n->Count)});
    for (const auto& c : n->Children)
        PrintTree(c.get(), level + 1, o);
}

// Looks a folder up in the tree and throws if there is no node, so callers get a usable pointer.
// The node belongs to the view and must not be deleted or kept beyond it. The tree has to be
// filled first.
TFsNode* NodeArg(TFileSystemView& v, const QStringList& args, int i)
{
    const QString path = CliArg(args, i, "folder");
    TFsNode* n = v.NodeOfPath(path);
    if (!n)
        throw CliError(QStringLiteral("no folder node ") + path);
    return n;
}

void FsView(const QStringList& args, CliOut& o)
{
    CliLibrary library;
    TFileSystemView v;
    // Must come before the operations, which look up their folders in this tree. The reading
    // operations print and return early; the changing ones set ok and run on to the shared result
    // and error rows at the end.
    v.FillTreeView();
    const QString op = CliArg(args, 0, "operation");
    bool ok = true;
    if (op == QLatin1String("tree")) {
        PrintTree(v.RootNode(), 0, o);
        return;
    } else if (op == QLatin1String("list")) {
        for (const TFsRecord& f : v.ListFiles(NodeArg(v, args, 1)))
            o.row({QStringLiteral("file"), f->FileName, QString::number(f->TrackID)});
        return;
    } else if (op == QLatin1String("stats")) {
        const TFolderStatistics s = v.GetFolderStatistics(NodeArg(v, args, 1));
        o.row({QStringLiteral("folders"), QString::number(s.Folders)});
        o.row({QStringLiteral("files"), QString::number(s.Files)});
        o.row({QStringLiteral("artists"), QString::number(s.Artists)});
        o.row({QStringLiteral("albums"), QString::number(s.Albums)});
        o.row({QStringLiteral("size"), QString::number(s.Size)});
        return;
    } else if (op == QLatin1String("ids")) {
        for (int id : v.GetNodeIDs(NodeArg(v, args, 1), int(CliIntArg(args, 2, "kind"))))
            o.item(QString::number(id));
        return;
    } else if (op == QLatin1String("paste")) {
        int i = 1;
        // value gives an empty string when the index is out of range, so a bare paste gets past
        // this line and is reported by CliArg as a missing target. For paste --move T a b the
        // target is at index 2 and the entries start at 3.
        const bool move = args.value(i) == QLatin1String("--move");
        if (move)
            ++i;
        const QString target = CliArg(args, i++, "target");
        ok = v.PasteFiles(args.mid(i), target, move);
    } else if (op == QLatin1String("move")) {
        QList<int> ids;
        // The target folder is at index 1, so the ids start at 2. They are read first, and a bad
        // id stops the command before a title is moved.
        for (int i = 2; i < args.size(); ++i)
            ids << int(CliIntArg(args, i, "id"));
        ok = v.MoveTracksToFolder(ids, CliArg(args, 1, "folder"));
    } else if (op == QLatin1String("rename-dir")) {
        ok = v.renameDirectory(NodeArg(v, args, 1), CliArg(args, 1, "folder"), CliArg(args, 2, "name"));
    } else if (op == QLatin1String("remove-dir")) {
        // Uses NodeOfPath directly and not NodeArg, so a path without a node does not end in the
        // missing node error; removeDirectory gets the path as well.
        ok = v.removeDirectory(v.NodeOfPath(CliArg(args, 1, "folder")), CliArg(args, 1, "folder"));
    } else if (op == QLatin1String("rename-file")) {
        const int id = int(CliIntArg(args, 1, "id"));
        QString old;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // renameFile wants the old name beside the id, so it is fetched from the library first.
        // Titles marked as deleted do not count and give the same error as an unknown id.
        q->SQL = QStringLiteral("select filename from title where trackid = ? and deleted = 0");
        q->Params = {id};
        q->Open();
        if (q->Eof())
            throw CliError(QStringLiteral("no title %1").arg(id));
        old = q->Fields(0)->AsString();
        ok = v.renameFile(id, old, CliArg(args, 2, "new name"));
    } else if (op == QLatin1String("new-folder")) {
        const QString made = v.newFolder(NodeArg(v, args, 1));
        // An empty path means that no folder was made. On success the folder row is printed ahead
        // of the result.
        ok = !made.isEmpty();
        if (ok)
            o.row({QStringLiteral("folder"), made});
    } else {
        throw CliError(QStringLiteral("unknown file-system operation: ") + op);
    }
    // A failed change does not throw: it prints a false result, followed by the view's LastError
    // if there is one.
    o.result(ok);
    if (!v.LastError.isEmpty())
        o.row({QStringLiteral("error"), v.LastError});
}

MMK_CLI_COMMAND("fsview", "tree|list|stats|ids|paste|move|rename-dir|remove-dir|rename-file|new-folder ARG…", FsView);

} // namespace
