#include "import/ImportRuns.h"

#include "core/Logging.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QElapsedTimer>

namespace {

const char* const kSender = "TImportRun";

// The level of a file-by-file run around the files' own savepoints, so that
// releasing a file's savepoint is no commit to disk. It is committed at least
// once a second; a failure that ended the database's transaction opens it
// again.
class TRunLevel {
public:
    TRunLevel()
    {
        GlobalConnection->BeginTrans();
        m_depth = GlobalConnection->SavepointDepth;
        m_sinceCommit.start();
    }
    ~TRunLevel()
    {
        if (!m_open)
            return;
        // Reached when the run itself raised: what the files before did is
        // kept, as a run killed at this point would have kept it.
        try {
            finish();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Committing the files imported before a failed run"), &e);
        }
    }
    TRunLevel(const TRunLevel&) = delete;
    TRunLevel& operator=(const TRunLevel&) = delete;

    void step()
    {
        ++m_files;
        if (GlobalConnection->SavepointDepth < m_depth) {
            GlobalConnection->BeginTrans();
            m_depth = GlobalConnection->SavepointDepth;
            m_sinceCommit.restart();
        } else if (m_sinceCommit.elapsed() >= 1000) {
            GlobalConnection->CommitTrans();
            GlobalConnection->BeginTrans();
            m_depth = GlobalConnection->SavepointDepth;
            m_sinceCommit.restart();
        } else if (m_files % 50 == 0 && m_depth == 1 && GlobalConnection->SavepointDepth == 1) {
            // The level only keeps the files' own savepoints from committing;
            // renewing it (no commit) lets SQLite drop the pages it journalled
            // for the files so far.
            GlobalConnection->RenewSavepoint();
        }
    }
    void finish()
    {
        m_open = false;
        if (GlobalConnection->SavepointDepth >= m_depth)
            GlobalConnection->CommitTrans();
    }

private:
    QElapsedTimer m_sinceCommit;
    int m_depth = 0;
    int m_files = 0;
    bool m_open = true;
};

// What an import and a commit take from the settings alike.
void ConfigureSharedOptions(TMerge& m, const TSettings& s)
{
    m.IgnoreReadOnlyFlag = s.IgnoreReadOnlyFlag;
    m.CaseConvertMode = s.CaseConvertMode;
    m.CalcMD5 = s.CalcMD5;
    m.SetMD5Check(s.CalcMD5Audio);
    if (!s.UnknownAlbum.isEmpty())
        m.SetUnknownAlbumText(s.UnknownAlbum);
    if (!s.UnknownArtist.isEmpty())
        m.SetUnknownArtistText(s.UnknownArtist);
    m.DeleteSourceFiles = s.DeleteSourceFiles;
}

} // namespace

void ConfigureImportRun(TMerge& m)
{
    TSettings* s = TMerge::EngineSettings();
    if (!s)
        return;
    // "Decide by quality" is the choice that is neither "never" nor "always
    // overwrite"; the bit-rate and extended checks only serve that choice.
    const bool decideByQuality = !s->NeverOverwrite && !s->AlwaysOverwrite;
    ConfigureSharedOptions(m, *s);
    m.FileImportMode = s->ImportFileMode;
    m.CommitTargetFolder = s->TargetDir;
    m.CaseConvertExecMode = s->CaseConvertExecMode;
    m.SetUserTags(s->UserTags);
    m.SetEasyCompareMode(s->DeltaMode);
    m.SetExtractPictures(s->ExtractPictures);
    m.SetNeverOverwriteExistingTitles(s->NeverOverwrite);
    m.AlwaysOverwriteExistingTitles = s->AlwaysOverwrite;
    m.NoTagMode = s->NoTagMode;
    m.VerifyBitrate = decideByQuality && s->VerifyBitrate ? 1 : 0;
    m.SetExtendedQualityCheck(decideByQuality && s->ExtendedQualityCheck);
    m.SetCreateDupsOnYearDiff(s->CreateDupsOnYearDiff);
    m.SetCreateDupsOnDurationDiff(s->CreateDupsOnDurationDiff);
    m.SetCreateDupsOnMD5Diff(s->CreateDupsOnMD5Diff);
    m.SetCreateDupsOnPUIDDiff(s->CreateDupsOnPUIDDiff);
    m.AutoDetectFolder = s->AutoDetectFolder;
    m.AllowDuplicatesInDifferentFolders = s->AllowDuplicatesInDifferentFolders;
    // One choice of three (automatic, by the compilation tag only, none); of
    // two stored at once the tag choice holds, as the wizard shows it.
    m.SamplerDetectionByTagOnly = s->useCPIL;
    m.NoSamplerDetection = s->NoSamplerDetection && !s->useCPIL;
    m.SetImportTargetFolder(s->AlbumFolderID);
    m.SetSamplerFolder(s->SamplerAlbumFolderID);
    m.SetUntaggedFolder(s->UntaggedFolderID);
}

quint32 PictureTypeSetFromText(const QString& text)
{
    quint32 types = 0;
    for (const QString& t : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        if (ok && n >= 0 && n < 32)
            types |= 1u << n;
    }
    return types ? types : (1u << 21) - 1;
}

namespace {

// What the commit wizard hands its stored settings on as.
void ApplyCommitSettings(TMerge& m, const TSettings& s)
{
    ConfigureSharedOptions(m, s);
    m.SetCommitTargetFolder(s.TargetDir);
    m.SaveTags = s.SaveTags;
    m.StatusBackup = s.StatusBackup;
    m.OnlyProcessReviewedAlbums = s.OnlyProcessReviewedAlbums;
    m.SetFileMask(s.MaskStandard);
    m.SetFileMaskWithAlbum(s.MaskSampler);
    m.MaskArtist = s.MaskArtist;
    m.MaskAlbum = s.MaskAlbum;
    m.SetRemoveComments(s.DeleteComments);
    m.SetRemoveUrls(s.DeleteUrls);
    // Only the first pictures are embedded: "remove the others" takes out
    // what the files had beyond them.
    const bool firstPicturesOnly = s.IntegratePictures && s.IntegratePicturesOption != 0;
    m.SetRemovePics(s.DeletePictures || (firstPicturesOnly && s.DeleteMaxPictures));
    m.ForceJpeg = s.ForceJpeg;
    m.ValidPictureTypesOnly = s.UseValidPictureTypes;
    m.PictureTypeSet = PictureTypeSetFromText(s.ValidPictureTyoes);
    m.SetDeleteDuplicates(s.DeleteDuplicatesOnCommit);
    m.SetMoveFiles(s.MoveFilesOnCommit);
    m.SetRenameFiles(s.RenameFilesOnCommit);
    if (s.IntegratePictures) {
        m.IntegratePicsForCommittedFiles = s.IntegratePicturesForCommittedFilesAll;
        m.DeleteSuccessfullyIntegratedPics = s.DeleteIntegratedPictures;
        if (s.IntegratePicturesOption == 0) {
            m.SetIntegratePics(3);
        } else if (s.IntegratePicturesOption == 2) {
            m.SetIntegratePics(2);
            m.SetMaxIntegratedPics(s.IntegratePictureCount);
        } else {
            m.SetIntegratePics(1);
        }
    } else {
        m.SetIntegratePics(0);
        m.IntegratePicsForCommittedFiles = false;
    }
}

} // namespace

void ConfigureCommitRun(TMerge& m, const std::function<void(TMerge&)>& callerOptions, TCommitOptions from)
{
    if (from == TCommitOptions::FromSettings)
        if (TSettings* s = TMerge::EngineSettings())
            ApplyCommitSettings(m, *s);
    if (callerOptions)
        callerOptions(m);
    if (!m.MoveFiles)
        m.SetDeleteDuplicates(false);
    if (from == TCommitOptions::FromSettings && !m.MoveFiles && m.RenameFiles)
        m.DeleteSourceFiles = true;
}

void ImportFiles(TMerge& m, const QStringList& files, bool batch,
                 const std::function<void(const QString& file, const QString& reason)>& onFailure)
{
    m.SetBulkMode(batch);
    if (batch)
        m.SetUseSamplerFolderCache(true);
    m.SetImportTime(DatabaseNow());
    TRunLevel run;
    for (const QString& file : files) {
        try {
            TTransactionLevel level;
            m.ImportFile(file, nullptr, false);
            level.Commit();
        } catch (const std::exception& e) {
            const QString reason = QString::fromUtf8(e.what()).simplified();
            WriteLog(kSender, LOG_WARN, QStringLiteral("Not imported: %1: %2").arg(file, reason));
            if (onFailure)
                onFailure(file, reason);
        }
        run.step();
    }
    run.finish();
}

void ScanFolders(TMerge& m, const QStringList& folders, bool recurse)
{
    m.ScanFolder(folders.join(QLatin1Char(';')), recurse, m.UntaggedFolder, m.SamplerFolder, m.TargetFolder);
}

void ImportFileBatch(TMerge& m, const QList<QPair<QString, int>>& files, int minFilesPerSampler)
{
    m.BeginImport(int(files.size()));
    if (minFilesPerSampler >= 0)
        m.MinFilesPerSampler = minFilesPerSampler;
    m.ImportFileList(files, m.TargetFolder, m.SamplerFolder, m.UntaggedFolder);
    m.CheckReorg();
}

TCommitOutcome CommitConfigured(TMerge& m)
{
    TCommitOutcome outcome;
    try {
        m.CommitPreview();
    } catch (const std::exception& e) {
        outcome.Failed = true;
        outcome.Error = QString::fromUtf8(e.what()).simplified();
        LogException(kSender, QStringLiteral("The commit ended early"), &e);
    }
    return outcome;
}

TCommitOutcome RunCommit(TMerge& m, const std::function<void(TMerge&)>& callerOptions, TCommitOptions from)
{
    ConfigureCommitRun(m, callerOptions, from);
    return CommitConfigured(m);
}

QList<TCommitLogRow> ReadCommitLog()
{
    QList<TCommitLogRow> rows;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select logtype, filename, filename2, logmessage from logfile where logtype >= 100 order by rowid");
    q->Open();
    for (; !q->Eof(); q->Next())
        rows.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsString(), q->Fields(2)->AsString(), q->Fields(3)->AsString()});
    return rows;
}
