// File drops as a view hands them over:
//   mmkcli drop [--folder F] [--artist A] [--album B] [--expand] [--answer N…] ITEM…
// ITEM is a file or folder (offered as a file list) or a link with a scheme
// (offered as a link, as browsers do). F, A and B are library ids. Prints the
// files the drop offered ("file|PATH"), the counters and the summary lines.
#include "CliLibrary.h"
#include "CliRegistry.h"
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
    if (files.isEmpty() && links.isEmpty())
        throw CliError(QStringLiteral("usage: drop [--folder F] [--artist A] [--album B] [--expand] ITEM…"));
    if (!files.isEmpty() && !links.isEmpty())
        throw CliError(QStringLiteral("a drop offers files or a link, not both"));

    CliLibrary library;
    QMimeData data;
    if (!files.isEmpty()) {
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
    } else {
        data.setText(links.first());
    }
    TFileDragDrop drop(&data, artist, album, folder);
    QStringList list;
    drop.GetDroppedFiles(list, expand);
    for (const QString& f : list)
        o.row({QStringLiteral("file"), f});
    if (list.isEmpty() && !drop.LastError().isEmpty())
        throw CliError(drop.LastError());
    const bool changed = drop.ImportDroppedFiles(true, expand, {}, true, -1, &list);
    const TDropCounters& c = drop.Counters();
    o.row({QStringLiteral("processed"), QString::number(c.Processed)});
    o.row({QStringLiteral("imported"), QString::number(c.Imported)});
    o.row({QStringLiteral("present"), QString::number(c.AlreadyPresent)});
    o.row({QStringLiteral("unknown"), QString::number(c.UnknownFormat)});
    o.row({QStringLiteral("notimported"), QString::number(c.NotImported)});
    o.row({QStringLiteral("nottagged"), QString::number(c.NotTagged)});
    o.row({QStringLiteral("changed"), changed ? QStringLiteral("1") : QStringLiteral("0")});
    for (const QString& line : drop.Summary().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        o.row({QStringLiteral("summary"), line});
}

MMK_CLI_COMMAND("drop", "[--folder F] [--artist A] [--album B] [--expand] ITEM…", Drop);

MMK_CLI_CALL("SaveClipboardBitmap", "PICTUREFILE", [](const QStringList& a, CliOut& o) {
    QStringList list;
    const bool ok = SaveClipboardBitmap(CliArg(a, 0, "picture file"), list);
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
