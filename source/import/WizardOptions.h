#pragma once
// The options of the import and commit wizards as their controls hold them,
// and how they come from and go back to the settings: the settings model
// (written to its stores by TSettings::Save), the power and hint values of
// the settings store, and the checks the wizards run before they start.
// Windows only map these records onto their controls.
#include <QString>
#include <QtGlobal>

class TSettings;

// ---- import wizard ------------------------------------------------------------

struct TImportWizardOptions {
    enum { SamplerAuto = 0, SamplerByTag = 1, SamplerOff = 2 };
    enum { OverwriteNever = 0, OverwriteAlways = 1, OverwriteDecide = 2 };
    enum { FilesAll = 0, FilesMusic = 1, FilesByMask = 2 };
    enum { PowerNone = 0, PowerSuspend = 1, PowerShutdown = 2 };

    QString SourceDir;
    bool ScanSubfolders = true;
    bool AutoDetectFolder = false;
    int AlbumFolderID = 1;
    int SamplerAlbumFolderID = 2;
    int UntaggedFolderID = 4;
    int SamplerMode = SamplerAuto;
    int CaseConvertMode = 0;
    int CaseConvertExecMode = 0;
    bool CopyUntagged = false;
    bool ImportAlbumArtist = false;
    bool UseMD5 = false;
    bool DupDurationDiff = true;
    bool DupYearDiff = false;
    bool DupMD5Diff = false;
    bool DupPUIDDiff = false;
    bool DupTracknumber = false;
    bool AllowDuplicatesInDifferentFolders = true;
    bool ExtendedCheck = false;
    bool VerifyBitrate = true;
    bool OneTrackPerArtist = false;
    bool OneTrackPerArtistSampler = false;
    int Overwrite = OverwriteDecide;
    // 0..20; 10 is the similarity factor 0.
    int SoundExLevel = 10;
    bool ExtractPictures = false;
    bool ImportPlaylists = true;
    int FileKind = FilesAll;
    // The mask combos' texts: item 0 (no mask) or a blank and the mask.
    QString FileMask;
    QString ExceptMask;
    QString UserTags;
    bool DeltaMode = false;
    int PowerAction = PowerNone;
    // "Diese Seite nicht mehr anzeigen".
    bool SkipWelcome = false;
};

// Item 0 of the two mask combos ("[alle]", "[keine]"), translated.
QString ImportMaskAllItem();
QString ImportMaskNoneItem();
// The combo text of a stored mask, and the mask of a combo text.
QString ImportMaskComboText(const QString& mask, const QString& item0);
QString ImportMaskFromComboText(const QString& text, const QString& item0);

TImportWizardOptions LoadImportWizardOptions(const TSettings& s);
// The settings model's values of the options (not saved yet) and the power
// values of the settings store. The similarity track bar is the run's own and
// writes nothing; the wizard writes the hint value when its box is clicked.
void StoreImportWizardOptions(const TImportWizardOptions& o, TSettings& s);
// The track bar of a stored similarity factor and the factor of a position.
int SoundExLevelOfFactor(double factor);
double SimilarityFactorOfLevel(int level);

// The hint value of a wizard ("Storage\<form>", name): the box is checked
// when it is 0; a click writes -1 (unchecked) or 0 (checked).
bool ReadWizardSkipWelcome(const QString& formName, const QString& valueName);
void WriteWizardSkipWelcome(const QString& formName, const QString& valueName, bool skip);

// The source text as the folder scan takes it: absolute folders separated by
// ";" that all exist, or a device location. A text beginning with a single
// "\" or with "." is refused before the folders are looked at.
bool ImportSourceTextValid(const QString& text);
// What StoreImportWizardOptions keeps of a source text.
QString ImportSourceToStore(const QString& text);
// The masks of a by-mask import: both empty, or one that cannot be read,
// is an error (false).
bool ImportMasksValid(const QString& fileMask, const QString& exceptMask);
// The user-tag text: every name is an existing tag or a valid new name. The
// names are only looked at; the tags are made when the run starts. False
// with the error text in *error.
bool ImportUserTagsValid(const QString& text, QString* error);

// ---- commit wizard ------------------------------------------------------------

struct TCommitWizardOptions {
    enum { FilesMove = 0, FilesCopy = 1, FilesKeep = 2 };
    enum { PicturesIgnore = 0, PicturesDelete = 1, PicturesIntegrate = 2 };
    enum { IntegrateAll = 0, IntegrateMain = 1, IntegrateMax = 2 };

    QString TargetDir;
    int FileMode = FilesCopy;
    bool OnlyProcessReviewedAlbums = false;
    bool DeleteComment = false;
    bool DeleteURL = false;
    bool DontRename = false;
    bool DeleteDuplicates = true;
    bool IgnoreReadOnly = false;
    bool SaveTags = true;
    // The box is offered only where tag backups are allowed; hidden, it stays checked.
    bool SaveTagsVisible = false;
    int Pictures = PicturesIgnore;
    bool IntegrateForCommitted = false;
    int IntegrateOption = IntegrateMain;
    // Number edits keep their texts: a text that is no number leaves the
    // setting as it was.
    QString PicCount = QStringLiteral("2");
    bool DeleteIntegratedPics = false;
    bool RemoveMaxPics = false;
    bool ForceJpeg = false;
    QString JpgQuality = QStringLiteral("85");
    bool Resize = true;
    QString MaxX = QStringLiteral("1024");
    QString MaxY = QStringLiteral("1024");
    quint32 PictureTypes = 0;
    bool ValidTypesOnly = false;
    // 0 none, 1 ReplayGain, 2 MP3Gain: kept as stored while no normaliser
    // is offered here.
    int Normalize = 0;
    bool DontSaveStatus = false;
    bool NoFolderInfo = false;
    // Kept as stored while no export is offered here.
    bool ExportITunes = false;
    int PowerAction = TImportWizardOptions::PowerNone;
    bool SkipWelcome = false;
};

TCommitWizardOptions LoadCommitWizardOptions(const TSettings& s);
// The options as a commit run starts: the settings model's values, the
// database-registry values and the power values; then TSettings::Save.
void StoreCommitWizardOptions(const TCommitWizardOptions& o, TSettings& s);
// The commit wizard's title for a selection of titles (0: everything).
QString CommitWizardTitle(int selectedTitles);
// Creates the target folder with its parents (errors ignored) and answers
// whether it is an absolute folder that exists now.
bool CheckCommitTargetFolder(const QString& text);
// The free space a commit wants: needed + 1 %, rounded, + 15 MiB.
qint64 CommitSpaceRequired(qint64 needed);
// The question's text when required exceeds free; empty when it does not.
QString CommitSpaceQuestion(qint64 required, qint64 freeBytes);
// The free bytes of the target: statvfs of its nearest existing folder.
qint64 CommitTargetFreeBytes(const QString& target);
