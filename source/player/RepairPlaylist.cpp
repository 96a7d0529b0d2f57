#include "player/RepairPlaylist.h"

#include "core/Logging.h"
#include "player/PlaylistTool.h"
#include "player/ResolvePlaylist.h"

#include <QCoreApplication>

#include <algorithm>

QString TRepairPlaylist::StateText(int state)
{
    switch (state) {
    case -1: return QCoreApplication::translate("TRepairPlaylistForm", "nicht gefunden");
    case 0: return QCoreApplication::translate("TRepairPlaylistForm", "unverändert");
    case 1: return QCoreApplication::translate("TRepairPlaylistForm", "eindeutiger Treffer");
    case 2: return QCoreApplication::translate("TRepairPlaylistForm", "möglicher Treffer");
    case 3: return QCoreApplication::translate("TRepairPlaylistForm", "eventueller Treffer");
    case 4: return QCoreApplication::translate("TRepairPlaylistForm", "geratener Treffer");
    case 5: return QCoreApplication::translate("TRepairPlaylistForm", "extrem geratener Treffer");
    case 6: return QCoreApplication::translate("TRepairPlaylistForm", "editiert");
    case 7: return QCoreApplication::translate("TRepairPlaylistForm", "neuer Eintrag");
    default: return QString();
    }
}

void TRepairPlaylist::RepairPlaylist(const QString& fileName)
{
    Modified = false;
    Rows.clear();
    FileName = fileName;
    CancelRequested = false;
    TResolvePlaylist resolver;
    resolver.OnProgress = [this, &resolver](int position, int count) {
        if (CancelRequested)
            resolver.Cancel();
        if (OnProgress)
            OnProgress(position, count);
    };
    resolver.Resolve(fileName);
    for (int i = 0; i < resolver.Items.Count(); ++i) {
        const TResolvedPlaylistItem* it = resolver.Items.GetItem(i);
        TRepairNodeData d;
        d.OrgFileName = it->EntryFileName;
        d.NewFileName = it->ResolvedFileName;
        d.Artist = it->Artist;
        d.Album = it->Album;
        d.Title = it->Title;
        d.State = it->MatchState;
        d.Position = i + 1;
        if (!d.NewFileName.isEmpty() && d.NewFileName.compare(d.OrgFileName, Qt::CaseInsensitive) != 0)
            Modified = true;
        Rows << d;
    }
}

QStringList TRepairPlaylist::BuildLines() const
{
    QStringList lines;
    for (const TRepairNodeData& d : Rows)
        lines << (d.NewFileName.isEmpty() ? d.OrgFileName : d.NewFileName);
    return lines;
}

QString TRepairPlaylist::Save(const QString& fileName)
{
    const QString target = fileName.isEmpty() ? FileName : fileName;
    QString written = target;
    TPlaylistTool::SavePlaylistFile(BuildLines(), target, written, true);
    FileName = written.isEmpty() ? target : written;
    Modified = false;
    return FileName;
}

void TRepairPlaylist::AssignFile(int row, const QString& file)
{
    if (row < 0 || row >= Rows.size())
        return;
    Rows[row].NewFileName = file;
    Rows[row].State = StateEdited;
    Modified = true;
}

void TRepairPlaylist::DeleteRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const int r = rows.at(i);
        if (r < 0 || r >= Rows.size())
            continue;
        const int position = Rows.at(r).Position;
        Rows.removeAt(r);
        for (TRepairNodeData& d : Rows)
            if (d.Position > position)
                --d.Position;
        Modified = true;
    }
}

int TRepairPlaylist::NewEntry()
{
    TRepairNodeData d;
    d.State = StateNew;
    d.Position = int(Rows.size()) + 1;
    Rows << d;
    Modified = true;
    return int(Rows.size()) - 1;
}
