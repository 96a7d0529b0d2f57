// Placeholder bodies, replaced one by one.
#include "import/Merge.h"

#include "database/FilenameCache.h"

// Only p.FileName is read; the other parameters have no influence on the result.
QString TMerge::BuildTargetFileName(const TFilenameParams& p) { return p.FileName; }
QString TMerge::ExpandNamingMask(const TTitlePathParams&, bool, TWideStringHashMap*) { return QString(); }
void TMerge::ExpandAlbumMask(const QString& albumName, const QString&, const QString&, TWideStringHashMap*,
                             const QByteArray&, const QByteArray&, bool, bool, bool, bool, int, int, int,
                             const QString&, const QString&, const QString&, QString& folderText,
                             QString& validAlbumName)
{
    // Both out parameters are assigned on every call, so nothing the caller left in them survives.
    // The masks and flags do not enter into either value.
    folderText = albumName;
    validAlbumName = albumName;
}
QString TMerge::TruncateFileName(const QString& path, int) { return path; }
// The target comes back as given; neither the disk nor the database is consulted.
QString TMerge::GetUniqueTargetFileName(int, const QString& target, const QString&, int) { return target; }
bool TMerge::WriteAllFolderInfo() { return true; }
void TMerge::LogCommitSettings() {}
void TMerge::AddCommitLogRow(int, const QString&, const QString&, const QString&) {}
void TMerge::RenameCommittedFiles(int& renamedCount, int& failedCount, const QString&, const QString&)
{
    // Reset both counters, so the caller reads 0 and 0 whatever they held before.
    renamedCount = failedCount = 0;
}
void TMerge::UpdateTitleFileName(const QString&, const QString&, bool) {}
void TMerge::UpdateMetadataFileName(const QString&, const QString&, bool) {}
void TMerge::CacheFilenames(std::shared_ptr<TFilenameCache>& cache, bool, bool, bool, int, int, int)
{
    // A cache that is passed in keeps its contents; just an empty pointer gets a new object. After
    // the call the pointer is set, and repeated calls with it share one cache.
    if (!cache)
        cache = std::make_shared<TFilenameCache>();
}
