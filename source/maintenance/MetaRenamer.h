#pragma once
// Renames the metadata files (covers and other side files) of albums and
// artists to one base name with a running number: the first file of a group
// gets the base name, the next the base name followed by 1, then 2 and so on,
// each in the folder where it lies. Names that are taken by files of the same
// group are freed through temporary names; a foreign file in the way is set
// aside under "<name>~1<ext>" and ends under a free variant of its name.
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class TMetaRenamer {
public:
    TMetaRenamer(const QString& baseNameTemplate, const QStringList& extensions);

    QStringList AlbumIds, ArtistIds;
    bool UseFilter = false;
    QString FilterMask;
    bool MainWithFilter = true;
    bool OnlyMain = false;
    std::function<void(int position, int maximum)> OnProgress;

    int RenamedCount = 0;
    QStringList Failures;

    static double EstimateMemoryMB(int titles);
    bool HasEnoughMemory() const;
    void Run();
    void Cancel() { m_cancel = true; }

private:
    struct TEntry {
        QString File;
        int DataId;
    };
    void ProcessDataType(int dataType, const QString& ownerColumn);
    void RenameGroup(int dataType, int ownerId);
    QString RenderBaseName(int dataType, int ownerId) const;
    bool renameFile(const QString& from, const QString& to);
    void CollectArtistIds();

    QString m_template;
    QSet<QString> m_extensions;
    QList<TEntry> m_group;
    QSet<QString> m_handled;
    std::atomic<bool> m_cancel{false};
};
