#pragma once
// The consistency check: one run finds and repairs what years of imports,
// commits, rollbacks and crashes leave behind in a library (dangling
// references, duplicate ids and names, flag values of -1, broken folder trees,
// stale tags and checksums), rebuilds the indexes from the index script and
// writes its report to "consistency.txt" in the data folder.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TMP3UNIDacConnection;

// What the check needs of the merge engine. The merge engine installs its own
// implementation; until then a plain one moves rows with direct statements.
class IConsistencyMerge {
public:
    virtual ~IConsistencyMerge() = default;
    virtual void ReassignAlbum(int artistId, int albumId, bool compilation, bool targetCompilation, int folderId,
                               int targetAlbumId, int targetArtistId) = 0;
    virtual void ReassignArtist(int sourceArtistId, int targetArtistId) = 0;
    virtual void NormalizeDiscNumbers() = 0;
    virtual void UpdateFolderSortOrderFromParent() = 0;
};
// The installed implementation, else the plain one. Never nullptr.
IConsistencyMerge* ConsistencyMerge();
void SetConsistencyMerge(std::shared_ptr<IConsistencyMerge> merge);

class TConsistencyCheck {
public:
    using TProgress = std::function<void(int position, int maximum)>;
    using TStatus = std::function<void(const QString& text)>;
    // Shows the finished report (the window layer opens the file).
    using TReportOpener = std::function<void(const QString& fileName)>;

    TConsistencyCheck();

    void SetOnProgress(TProgress progress) { m_progress = std::move(progress); }
    void SetOnStatus(TStatus status) { m_status = std::move(status); }
    void Cancel() { m_cancelled = true; }
    // Also true while the program ends.
    bool Cancelled() const;

    // The whole run.
    void Execute();

    void AddReportLine(const QString& line);
    const QStringList& ReportLines() const { return m_report; }
    QString ErrorSummary() const { return m_errors; }
    // What the run found wrong in the library, and how much of it the run
    // repaired; what is left (missing files, say) needs the user.
    int ErrorsFound() const { return m_errorsFound; }
    int ErrorsFixed() const { return m_errorsFixed; }
    int DuplicateTotal() const { return m_duplicateTotal; }
    static QString ReportFileName();
    static void SetReportOpener(TReportOpener opener);

    // Used alone as well.
    static void CheckTagGroups();
    static int CheckBooleanFields(TMP3UNIDacConnection* connection = nullptr);
    static int CheckPreviewAlbums();
    static int RunIndexScript(bool tolerant);
    static void ResetInvalidMd5sum(const TProgress& progress = {});
    static void CheckReviewed();
    static int ExecCount(const QString& statement, TMP3UNIDacConnection* connection = nullptr);

    // The row-by-row checks and repairs.
    void CheckFolders();
    void CheckFolder(int folderId);
    void CheckFolderParents();
    void CheckFolderParent(int folderId, int parentId, QList<int>& visited);
    void CheckOriginal();
    void CheckPreview();
    void CheckDeleted();
    void CheckMain();
    void CheckUnique();
    void CheckUniqueIDs(const QString& table, const QString& idColumn);
    void CheckDuplicatePreviewRows(const QString& table, const QString& idColumn, const QString& nameColumn);
    void CheckReferences();
    void CheckTags();
    void CheckMetadata();
    void CheckNonSampler();
    void FixDuplicateAlbums();
    void CheckMoreArtists();
    void FixTags();
    int CheckArtists();
    void CheckArtistsOfNormalAlbums();
    static int GetSingleArtistOfAlbum(int albumId);
    static int CountTitlesOfAlbum(int albumId);

    // A new GUID in its usual text form, "{XXXXXXXX-XXXX-…}".
    static QString NewGuidText();

private:
    void section(const QString& title);
    void progress(int position, int maximum);
    void status(const QString& text);
    void runStep(int number, const QString& stepName, const char* logText, const std::function<void()>& step);
    void checkTitleFiles(bool preview);
    void countErrors(int found, int fixed);

    QStringList m_report;
    QString m_errors;
    QString m_stepName;
    TProgress m_progress;
    TStatus m_status;
    bool m_cancelled = false;
    bool m_folderChanged = false;
    int m_duplicateTotal = 0;
    bool m_uniqueHeaderWritten = false;
    int m_errorsFound = 0;
    int m_errorsFixed = 0;
};
