/*
 * Carries the choices of the import and commit wizards between the settings and plain option
 * structs, and checks what the user typed. The Load functions turn stored flags and numbers into
 * enums and edit texts, and the Store functions reverse this. A few values bypass TSettings and go
 * straight to the registry. StoreCommitWizardOptions saves the settings itself, while
 * StoreImportWizardOptions only changes the object it is given. The remaining functions validate
 * sources, masks and tags, and prepare the commit's title, target folder and disk space question.
 */
#include "import/WizardOptions.h"

#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/MaskW.h"
#include "core/PathUtils.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "import/PictureTypeSet.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace {

const char* const kSender = "TWizardOptions";

const TTranslator Tr("TWizardImportForm");
const TTranslator TrCommit("TWizardCommitForm");

const QString kSettings = QStringLiteral("Settings");

// A number edit's text as an integer; false leaves the value alone.
bool TextToInt(const QString& text, int& value)
{
    // Parsed into a local first, because toInt yields 0 on failure and would otherwise overwrite
    // the caller's value.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        value = v;
    return ok;
}

} // namespace

// ---- import wizard ------------------------------------------------------------

QString ImportMaskAllItem() { return Tr("[alle]"); }
QString ImportMaskNoneItem() { return Tr("[keine]"); }

QString ImportMaskComboText(const QString& mask, const QString& item0)
{
    // The leading blank is part of the combo text only; ImportMaskFromComboText trims it off
    // again. "*.mp3" becomes " *.mp3", and an empty mask becomes a blank followed by item0.
    return QLatin1Char(' ') + (mask.isEmpty() ? item0 : mask);
}

QString ImportMaskFromComboText(const QString& text, const QString& item0)
{
    const QString t = text.trimmed();
    // The placeholder must become an empty mask again, or its bracketed word would be stored as a
    // real mask. item0 therefore has to be the same item that was given to ImportMaskComboText.
    if (t.isEmpty() || t.compare(item0.trimmed(), Qt::CaseInsensitive) == 0)
        return QString();
    return t;
}

int SoundExLevelOfFactor(double factor)
{
    // Maps factors -1.0 to 1.0 onto levels 0 to 20 with 0.0 at level 10; 0.3 gives 3 + 10 = 13.
    // Rounding keeps a product that falls just below a whole number from losing a level, and
    // results outside the range are clamped.
    return qBound(0, int(std::lround(factor * 10)) + 10, 20);
}

double SimilarityFactorOfLevel(int level)
{
    // The inverse of SoundExLevelOfFactor: level 13 gives (13 - 10) / 10.0 = 0.3. The division
    // must stay in floating point, as an integer one would leave only -1, 0 and 1.
    return (qBound(0, level, 20) - 10) / 10.0;
}

TImportWizardOptions LoadImportWizardOptions(const TSettings& s)
{
    TImportWizardOptions o;
    o.SoundExLevel = SoundExLevelOfFactor(s.SoundexFactor);
    o.SourceDir = s.SourceDir;
    o.ScanSubfolders = s.ScanSubfolders;
    o.AutoDetectFolder = s.AutoDetectFolder;
    // The power action is not restored from the values that StoreImportWizardOptions writes, so
    // each load starts with none chosen.
    o.PowerAction = TImportWizardOptions::PowerNone;
    // The three buttons are set in turn, so of two stored choices the tag
    // choice is the one left checked.
    o.SamplerMode = s.useCPIL ? TImportWizardOptions::SamplerByTag
                              : (s.NoSamplerDetection ? TImportWizardOptions::SamplerOff : TImportWizardOptions::SamplerAuto);
    o.CopyUntagged = s.NoTagMode == 1;
    // Stored numbers outside the known choices fall back to 0. The store function applies the same
    // ranges, so both places must change together when a mode is added.
    o.CaseConvertMode = s.CaseConvertMode >= 0 && s.CaseConvertMode <= 5 ? s.CaseConvertMode : 0;
    o.CaseConvertExecMode = s.CaseConvertExecMode >= 1 && s.CaseConvertExecMode <= 3 ? s.CaseConvertExecMode : 0;
    o.AlbumFolderID = s.AlbumFolderID;
    o.SamplerAlbumFolderID = s.SamplerAlbumFolderID;
    o.UntaggedFolderID = s.UntaggedFolderID;
    o.ImportAlbumArtist = s.ImportAlbumArtist;
    o.SkipWelcome = ReadWizardSkipWelcome(QStringLiteral("WizardImportForm"), QStringLiteral("ShowHint2"));
    // Never, then always: of two stored choices "always" stays checked.
    o.Overwrite = s.AlwaysOverwrite ? TImportWizardOptions::OverwriteAlways
                                    : (s.NeverOverwrite ? TImportWizardOptions::OverwriteNever : TImportWizardOptions::OverwriteDecide);
    o.FileMask = ImportMaskComboText(s.ImportFileMask, ImportMaskAllItem());
    o.ExceptMask = ImportMaskComboText(s.ExceptImportFileMask, ImportMaskNoneItem());
    o.UserTags = s.UserTags;
    // Any stored value other than 0 and 1 selects the mask choice, which is written back as 2.
    o.FileKind = s.ImportFileMode == 0 ? TImportWizardOptions::FilesAll
                 : s.ImportFileMode == 1 ? TImportWizardOptions::FilesMusic
                                          : TImportWizardOptions::FilesByMask;
    o.ImportPlaylists = s.ImportPlaylists;
    o.ExtractPictures = s.ExtractPictures;
    o.DeltaMode = s.DeltaMode;
    o.UseMD5 = s.CalcMD5Audio;
    o.DupDurationDiff = s.CreateDupsOnDurationDiff;
    o.DupYearDiff = s.CreateDupsOnYearDiff;
    o.DupMD5Diff = s.CreateDupsOnMD5Diff;
    o.DupPUIDDiff = s.CreateDupsOnPUIDDiff;
    o.DupTracknumber = s.ConsiderTracknumber;
    o.AllowDuplicatesInDifferentFolders = s.AllowDuplicatesInDifferentFolders;
    o.ExtendedCheck = s.ExtendedQualityCheck;
    o.VerifyBitrate = s.VerifyBitrate;
    o.OneTrackPerArtist = s.OnlyOneTrackPerArtist;
    o.OneTrackPerArtistSampler = s.OnlyOneTrackPerArtistIgnoreSampler;
    return o;
}

QString ImportSourceToStore(const QString& text)
{
    // A device location and a list of folders are kept as typed; a single
    // folder in its plain form.
    if (TMerge::IsPortableDevicePath(text) || text.contains(QLatin1Char(';')))
        return text;
    // Only a path ending in "/" is cleaned: "/music/" becomes "/music". The size check leaves the
    // root "/" alone.
    const QString t = text.trimmed();
    return t.size() > 1 && t.endsWith(QLatin1Char('/')) ? QDir::cleanPath(t) : t;
}

void StoreImportWizardOptions(const TImportWizardOptions& o, TSettings& s)
{
    // One enum is split into two flags, so at most one of them is true after storing; with
    // SamplerAuto both are false.
    s.NoSamplerDetection = o.SamplerMode == TImportWizardOptions::SamplerOff;
    s.useCPIL = o.SamplerMode == TImportWizardOptions::SamplerByTag;
    // Both flags are written on each store, so choosing no action also clears an earlier choice.
    RegistryWriteBoolean(kSettings, QStringLiteral("SuspendAftertImport"), o.PowerAction == TImportWizardOptions::PowerSuspend);
    RegistryWriteBoolean(kSettings, QStringLiteral("ShutdownAftertImport"), o.PowerAction == TImportWizardOptions::PowerShutdown);
    s.SourceDir = ImportSourceToStore(o.SourceDir);
    s.ScanSubfolders = o.ScanSubfolders;
    s.AutoDetectFolder = o.AutoDetectFolder;
    // A negative id means that no folder was chosen, and the stored id is kept. The same holds for
    // the two ids below.
    if (o.AlbumFolderID >= 0)
        s.AlbumFolderID = o.AlbumFolderID;
    if (o.SamplerAlbumFolderID >= 0)
        s.SamplerAlbumFolderID = o.SamplerAlbumFolderID;
    if (o.UntaggedFolderID >= 0)
        s.UntaggedFolderID = o.UntaggedFolderID;
    s.CaseConvertMode = o.CaseConvertMode >= 0 && o.CaseConvertMode <= 5 ? o.CaseConvertMode : 0;
    s.CaseConvertExecMode = o.CaseConvertExecMode >= 1 && o.CaseConvertExecMode <= 3 ? o.CaseConvertExecMode : 0;
    s.NoTagMode = o.CopyUntagged ? 1 : 0;
    s.ImportAlbumArtist = o.ImportAlbumArtist;
    // One checkbox drives both settings, but loading looks at CalcMD5Audio only.
    s.CalcMD5 = o.UseMD5;
    s.CalcMD5Audio = o.UseMD5;
    s.CreateDupsOnDurationDiff = o.DupDurationDiff;
    s.CreateDupsOnYearDiff = o.DupYearDiff;
    s.CreateDupsOnMD5Diff = o.DupMD5Diff;
    s.CreateDupsOnPUIDDiff = o.DupPUIDDiff;
    s.ConsiderTracknumber = o.DupTracknumber;
    s.AllowDuplicatesInDifferentFolders = o.AllowDuplicatesInDifferentFolders;
    s.ExtendedQualityCheck = o.ExtendedCheck;
    s.VerifyBitrate = o.VerifyBitrate;
    s.OnlyOneTrackPerArtist = o.OneTrackPerArtist;
    s.OnlyOneTrackPerArtistIgnoreSampler = o.OneTrackPerArtistSampler;
    s.NeverOverwrite = o.Overwrite == TImportWizardOptions::OverwriteNever;
    s.AlwaysOverwrite = o.Overwrite == TImportWizardOptions::OverwriteAlways;
    s.ExtractPictures = o.ExtractPictures;
    s.ImportPlaylists = o.ImportPlaylists;
    // These numbers must match the ones LoadImportWizardOptions tests.
    s.ImportFileMode = o.FileKind == TImportWizardOptions::FilesAll ? 0 : (o.FileKind == TImportWizardOptions::FilesMusic ? 1 : 2);
    s.ImportFileMask = ImportMaskFromComboText(o.FileMask, ImportMaskAllItem());
    s.ExceptImportFileMask = ImportMaskFromComboText(o.ExceptMask, ImportMaskNoneItem());
    s.UserTags = o.UserTags;
    s.DeltaMode = o.DeltaMode;
}

bool ReadWizardSkipWelcome(const QString& formName, const QString& valueName)
{
    // The stored value tells whether the welcome page is shown, so the sense is inverted: 0 means
    // skip. A missing value reads as -1 and the page appears.
    return RegistryReadIntegerDefault(QStringLiteral("Storage\\") + formName, valueName, -1) == 0;
}

void WriteWizardSkipWelcome(const QString& formName, const QString& valueName, bool skip)
{
    // -1 is the same value the reader takes as its default, so "do not skip" and "never stored"
    // read alike.
    RegistryWriteInteger(QStringLiteral("Storage\\") + formName, valueName, skip ? 0 : -1);
}

bool ImportSourceTextValid(const QString& text)
{
    if (text.isEmpty())
        return false;
    // A text that begins with one backslash or with a full stop names no
    // folder of its own (a drive-relative or relative place): refused
    // before any folder is looked at.
    if (text.startsWith(QLatin1Char('\\')) && !text.startsWith(QStringLiteral("\\\\")))
        return false;
    if (text.startsWith(QLatin1Char('.')))
        return false;
    // Must come before the check for "/", since a device location is not required to begin with
    // one and is accepted without looking for a folder.
    if (TMerge::IsPortableDevicePath(text))
        return true;
    const QStringList parts = text.split(QLatin1Char(';'));
    // The parts are neither trimmed nor skipped when empty, so "/a; /b" and "/a;" are both
    // refused.
    for (const QString& p : parts)
        if (!p.startsWith(QLatin1Char('/')))
            return false;
    return AllFoldersExist(text);
}

bool ImportMasksValid(const QString& fileMask, const QString& exceptMask)
{
    const QString a = fileMask.trimmed(), b = exceptMask.trimmed();
    // One of the two masks may be empty, but not both.
    if (a.isEmpty() && b.isEmpty())
        return false;
    // A "[" opens a character set that must be closed: masks written for
    // other programs use sets, and a half set would match nothing the
    // user meant.
    for (const QString& m : {a, b}) {
        // Tracks whether a set is open while the mask is scanned. "[ab" ends open, "[a[b]" opens
        // twice and "[a;b]" has the mask separator inside the set; all three are refused.
        bool open = false;
        for (const QChar c : m) {
            if (c == QLatin1Char('[')) {
                if (open)
                    return false;
                open = true;
            } else if (c == QLatin1Char(']')) {
                // A "]" without an opening "[" is accepted, as it only clears a flag that is
                // already false.
                open = false;
            } else if (c == QLatin1Char(';') && open) {
                return false;
            }
        }
        if (open)
            return false;
    }
    // A trial match against a sample name. Its result is ignored; what counts is whether the
    // matcher throws on the mask.
    try {
        for (const QString& m : {a, b})
            if (!m.isEmpty())
                MatchesAnyMask(m, QStringLiteral("test.mp3"));
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Invalid file mask: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

bool ImportUserTagsValid(const QString& text, QString* error)
{
    // The outer handler covers the parsing of the whole text: its exception message becomes the
    // error text, while an unknown single name is handled inside the loop.
    try {
        TTagList list;
        TTagSupport::ParseTagNames(text, list);
        for (const TTagEntry& t : list) {
            if (t.Name.isEmpty())
                continue;
            // Set to 0 for each entry, so a lookup that throws falls through to the name check
            // instead of rejecting the text.
            int id = 0;
            try {
                id = TTagSupport::GetTagID(t.Name, false, true);
            } catch (const std::exception&) {
                // Not a tag yet: the name is checked below.
                LogCaught(LOG_DEBUG);
            }
            if (id > 0)
                continue;
            if (!TTagSupport::IsValidTagName(t.Name)) {
                // error is optional; callers that need only the verdict may pass null.
                if (error)
                    *error = TTagSupport::InvalidTagMessage();
                return false;
            }
        }
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// ---- commit wizard ------------------------------------------------------------

TCommitWizardOptions LoadCommitWizardOptions(const TSettings& s)
{
    TCommitWizardOptions o;
    o.TargetDir = s.TargetDir;
    // An empty target or a bare root counts as not set, and the import's source folder is offered
    // instead.
    if (o.TargetDir.isEmpty() || o.TargetDir == QLatin1String("\\") || o.TargetDir == QLatin1String("/"))
        o.TargetDir = s.SourceDir;
    // "Move" follows DeleteSourceFiles; "leave in place" checked afterwards wins.
    o.FileMode = !s.MoveFilesOnCommit ? TCommitWizardOptions::FilesKeep
                 : s.DeleteSourceFiles ? TCommitWizardOptions::FilesMove
                                       : TCommitWizardOptions::FilesCopy;
    o.IgnoreReadOnly = s.IgnoreReadOnlyFlag;
    o.DeleteComment = s.DeleteComments;
    o.DeleteURL = s.DeleteUrls;
    o.DontRename = !s.RenameFilesOnCommit;
    o.DeleteDuplicates = s.DeleteDuplicatesOnCommit;
    o.OnlyProcessReviewedAlbums = s.OnlyProcessReviewedAlbums;
    // When the choice is hidden, SaveTags is forced to true here and again on storing, so a stored
    // false that the user cannot see has no effect.
    o.SaveTagsVisible = RegistryReadIntegerDefault(kSettings, QStringLiteral("AllowTagBackup"), 0) != 0;
    o.SaveTags = o.SaveTagsVisible ? s.SaveTags : true;
    o.DontSaveStatus = !s.StatusBackup;
    o.NoFolderInfo = s.NoFolderInfo;
    o.Resize = s.ResizeImages;
    o.MaxX = QString::number(s.ResizeX);
    o.MaxY = QString::number(s.ResizeY);
    o.JpgQuality = QString::number(s.JpgQuality);
    o.ForceJpeg = s.ForceJpeg;
    // An empty stored list stands for all types and gives the full set 0x1FFFFF.
    o.PictureTypes = PictureTypeTextToSet(s.ValidPictureTyoes.isEmpty() ? PictureTypesAllText() : s.ValidPictureTyoes);
    o.ValidTypesOnly = s.UseValidPictureTypes;
    // If both flags are stored, integrating wins over deleting; with neither, pictures are
    // ignored.
    o.Pictures = s.IntegratePictures ? TCommitWizardOptions::PicturesIntegrate
                 : s.DeletePictures  ? TCommitWizardOptions::PicturesDelete
                                     : TCommitWizardOptions::PicturesIgnore;
    o.ExportITunes = s.AudoExpotITunes;
    o.RemoveMaxPics = s.DeleteMaxPictures;
    o.DeleteIntegratedPics = s.DeleteIntegratedPictures;
    o.IntegrateForCommitted = s.IntegratePicturesForCommittedFilesAll;
    // 0 and 2 are tested by name and any other number means the main picture, so an unknown value
    // does not select all.
    o.IntegrateOption = s.IntegratePicturesOption == 0 ? TCommitWizardOptions::IntegrateAll
                        : s.IntegratePicturesOption == 2 ? TCommitWizardOptions::IntegrateMax
                                                           : TCommitWizardOptions::IntegrateMain;
    o.PicCount = QString::number(s.IntegratePictureCount);
    o.Normalize = s.NormalizeOnCommit >= 0 && s.NormalizeOnCommit <= 2 ? s.NormalizeOnCommit : 0;
    o.PowerAction = TImportWizardOptions::PowerNone;
    o.SkipWelcome = ReadWizardSkipWelcome(QStringLiteral("WizardCommitForm"), QStringLiteral("ShowHint"));
    return o;
}

void StoreCommitWizardOptions(const TCommitWizardOptions& o, TSettings& s)
{
    // What Finish sets in memory before the options are stored.
    s.NoFolderInfo = o.NoFolderInfo;
    s.StatusBackup = !o.DontSaveStatus;
    s.TargetDir = o.TargetDir.trimmed();
    // Together with DeleteSourceFiles below this encodes three modes: keep is false/false, copy is
    // true/false and move is true/true. Loading tests MoveFilesOnCommit first, so
    // DeleteSourceFiles matters only when that is true.
    s.MoveFilesOnCommit = o.FileMode != TCommitWizardOptions::FilesKeep;
    s.RenameFilesOnCommit = !o.DontRename;
    s.DeleteDuplicatesOnCommit = o.DeleteDuplicates;
    s.OnlyProcessReviewedAlbums = o.OnlyProcessReviewedAlbums;
    // The stored options.
    s.DeleteSourceFiles = o.FileMode == TCommitWizardOptions::FilesMove;
    s.IgnoreReadOnlyFlag = o.IgnoreReadOnly;
    s.SaveTags = o.SaveTagsVisible ? o.SaveTags : true;
    s.ResizeImages = o.Resize;
    // The results are ignored on purpose: an empty or non-numeric edit keeps the size stored
    // before.
    TextToInt(o.MaxX, s.ResizeX);
    TextToInt(o.MaxY, s.ResizeY);
    int quality = 0;
    // The local variable lets the number be limited before it reaches the settings: "30" is stored
    // as 50, "120" as 100, and "abc" changes nothing.
    if (TextToInt(o.JpgQuality, quality))
        s.JpgQuality = qBound(50, quality, 100);
    RegistryWriteBoolean(kSettings, QStringLiteral("SuspendAftertCommit"), o.PowerAction == TImportWizardOptions::PowerSuspend);
    RegistryWriteBoolean(kSettings, QStringLiteral("ShutdownAftertCommit"), o.PowerAction == TImportWizardOptions::PowerShutdown);
    s.ValidPictureTyoes = PictureTypeSetToText(o.PictureTypes);
    s.DeleteComments = o.DeleteComment;
    s.DeleteUrls = o.DeleteURL;
    s.AudoExpotITunes = o.ExportITunes;
    s.ForceJpeg = o.ForceJpeg;
    s.UseValidPictureTypes = o.ValidTypesOnly;
    // Exactly one of the three flags is set for a known choice. IgnorePictures is written too,
    // although loading works from the other two.
    s.IgnorePictures = o.Pictures == TCommitWizardOptions::PicturesIgnore;
    s.DeletePictures = o.Pictures == TCommitWizardOptions::PicturesDelete;
    s.IntegratePictures = o.Pictures == TCommitWizardOptions::PicturesIntegrate;
    s.DeleteMaxPictures = o.RemoveMaxPics;
    s.DeleteIntegratedPictures = o.DeleteIntegratedPics;
    s.IntegratePicturesForCommittedFilesAll = o.IntegrateForCommitted;
    s.IntegratePicturesOption = o.IntegrateOption == TCommitWizardOptions::IntegrateMax   ? 2
                                : o.IntegrateOption == TCommitWizardOptions::IntegrateAll ? 0
                                                                                          : 1;
    // Unlike the quality, this number is taken without limits; text that is no integer keeps the
    // old count.
    int count = 0;
    if (TextToInt(o.PicCount, count))
        s.IntegratePictureCount = count;
    s.NormalizeOnCommit = o.Normalize == 2 ? 2 : (o.Normalize == 1 ? 1 : 0);
    // Must stay last, after the fields above have been assigned.
    s.Save();
}

QString CommitWizardTitle(int selectedTitles)
{
    // The singular has its own text, and zero or less leads to the general title. Larger numbers
    // are formatted by the default locale, for example with a thousands separator.
    if (selectedTitles == 1)
        return TrCommit("Nur Markierte übernehmen (1 Titel)");
    if (selectedTitles > 1)
        return TrCommit("Nur Markierte übernehmen (%1 Titel)").arg(QLocale().toString(qlonglong(selectedTitles)));
    return TrCommit("Änderungen übernehmen");
}

bool CheckCommitTargetFolder(const QString& text)
{
    const QString t = text.trimmed();
    // Creates the missing folders of an absolute path. The result of mkpath is not needed, because
    // EnsureFolder on the same path gives the answer; other texts go to it directly.
    if (t.startsWith(QLatin1Char('/')) && !QFileInfo(t).isDir())
        QDir().mkpath(t);
    return EnsureFolder(t);
}

qint64 CommitSpaceRequired(qint64 needed)
{
    // Adds one percent and a fixed 15 MiB. For 1000000000 bytes this is 1010000000 + 15728640 =
    // 1025728640, and even a run that needs nothing asks for the fixed part.
    return qint64(std::llround(double(needed) * 1.01)) + 15728640;
}

QString CommitSpaceQuestion(qint64 required, qint64 freeBytes)
{
    // An empty text tells the caller that no question is needed; space that fits exactly is
    // enough.
    if (required <= freeBytes)
        return QString();
    return TrCommit("Der benötigte Plattenplatz beträgt ca. %1. \r\nDer freie Platz auf dem Ziellaufwerk beträgt %2. \r\n"
                    "Das könnte knapp werden...\r\nSoll der Übernahmelauf trotzdem gestartet werden?")
        .arg(FormatFileSize(false, required), FormatFileSize(false, freeBytes));
}

qint64 CommitTargetFreeBytes(const QString& target)
{
    // Cleaning removes a trailing "/", with which path() would return the same folder instead of
    // its parent.
    QString folder = QDir::cleanPath(target.trimmed());
    // The target may not exist yet, so this climbs to the nearest existing folder: for "/mnt/a/b"
    // with only "/mnt" present, the free space of "/mnt" is measured.
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        // A path that is its own parent cannot be climbed further; without this check the loop
        // would not end.
        if (parent == folder)
            break;
        folder = parent;
    }
    // A blank target leaves folder empty, and the root is measured instead.
    return GetDiskFreeBytes(folder.isEmpty() ? QStringLiteral("/") : folder);
}
