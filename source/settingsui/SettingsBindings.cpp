/*
 * Ties the settings to the controls of the settings dialog through one table, whose rows name a
 * key, its controls, the store that holds it and a rule for converting it. LoadShownValues turns
 * stored values into what the controls show, and ApplyShownValues turns them back, changing the
 * model in place and returning the writes that remain for RunStoreWrites. StoredText and
 * SetStoredText give access to the same rows as text, without a dialog. The type a row's value has
 * is worked out in one place from its rule and kind, so reading, comparing and writing agree on
 * it. The two conversion switches mirror each other, so a new rule normally needs a case in both.
 */
#include "settingsui/SettingsBindings.h"

#include "core/Errors.h"
#include "core/Language.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/ServiceKeys.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "database/PictureSize.h"
#include "database/Settings.h"
#include "database/SettingsSingleKey.h"
#include "database/Query.h"
#include "explorer/ExplorerColors.h"
#include "settingsui/SettingsRules.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace {

// Short forms for the rows below. Store, kind and rule are given as bare enumerator names, which
// the macro qualifies. This one is for a value held in the settings model, which has no section;
// the range keeps the defaults of TSettingBinding.
#define M(key, control, page, kind, rule, def) \
    TSettingBinding{key, control, page, TBindStore::Model, "", TBindKind::kind, TBindRule::rule, def}
// As above with a range. The range does not limit a value by itself: ApplyShownValues hands it to
// ClampText under the Seconds and UpDown rules, while PictureSize clamps to its own constants and
// other rules do not look at it.
#define MR(key, control, page, kind, rule, def, lo, hi) \
    TSettingBinding{key, control, page, TBindStore::Model, "", TBindKind::kind, TBindRule::rule, def, lo, hi}
// For a value kept outside the model: the first argument is the store (Program, Library or
// Secret), and the section is the group in which the key stands there.
#define S(store, key, control, page, section, kind, rule, def) \
    TSettingBinding{key, control, page, TBindStore::store, section, TBindKind::kind, TBindRule::rule, def}
// The form for a value outside the model that also has a range, such as DBCacheSize with 50 to
// 1500.
#define SR(store, key, control, page, section, kind, rule, def, lo, hi) \
    TSettingBinding{key, control, page, TBindStore::store, section, TBindKind::kind, TBindRule::rule, def, lo, hi}

// Row order matters, because ApplyShownValues works from top to bottom and a later row can
// override what an earlier one set. CompareDuratioMode must stay before CompareDuratioValue: an
// unreadable value sets the mode to 1, and a mode row coming later would undo that. A Derived row
// names a flag that is set through the radio row it shares a control with. The list is filled
// during static initialisation, so static objects of other files must not use it in their
// constructors.
const QList<TSettingBinding> kBindings = {
    // Page "Allgemein" (O1). The country lists come before their flags, and
    // the black list's flag before the white list's, so that the white list
    // wins when both were checked.
    M("AllowVersionCheck", "cAllowCheckVersion", "O1", Check, Plain, "true"),
    M("HideExcludedArtists", "cHideArtists", "O1", Check, Plain, "false"),
    M("HideExcludedAlbums", "cHideAlbums", "O1", Check, Plain, "false"),
    M("SaveLastTreeStatus", "cSaveLastTreeStatus", "O1", Check, Plain, "true"),
    M("RestoreTreeCollapsed", "cRestoreTreeCollapsed", "O1", Check, Plain, "false"),
    M("RestoreTreeFocuseTopNode", "cRestoreTreeFocuseTopNode", "O1", Check, Plain, "false"),
    M("ReFocusLastTrackInListview", "cReFocusLastTrackInListview", "O1", Check, Plain, "true"),
    M("AutoUndockTabsheets", "cAutoUndockTabsheets", "O1", Check, Plain, "true"),
    M("AutoReopenPlaylistEditors", "cAutoReopenPlaylistEditors", "O1", Check, Plain, "true"),
    M("AutoApplyLastFlexFilter", "cAutoApplyFlexFilter", "O1", Check, Plain, "true"),
    M("CheckForExistingFiles", "cCheckForExistingFiles", "O1", Check, Plain, "false"),
    M("PreventPowerOff", "cPreventPowerOff", "O1", Check, Plain, "true"),
    M("PreventMonitorOff", "cPreventMonitorOff", "O1", Check, Plain, "false"),
    M("UseCoolSearch", "cCoolSearch", "O1", Check, Plain, "true"),
    M("AlwaysRefreshLibInfo", "cAlwaysRefreshLib", "O1", Check, Plain, "true"),
    M("ShowTrashBubbleHint", "cShowTrashHint", "O1", Check, Plain, "true"),
    M("AlwaysImportTracksFromCD", "cAlwaysImportTracksFromCD", "O1", Check, Plain, "true"),
    M("ResolveSamplerUseMusicBrainz", "cResolveSampelrUseMusicBrainz", "O1", Check, Plain, "true"),
    M("OfficialAlbumsOnly", "cOfficial", "O1", Check, Plain, "true"),
    M("CtrlFQuickFilter", "cCtrlF", "O1", Check, Plain, "true"),
    M("SearchMoreArtists", "cSearchMoreArtists", "O1", Check, Plain, "true"),
    M("CountryBlacklist", "sCountryBlacklist", "O1", Edit, Plain, ""),
    M("CountryWhitelist", "sCountryWhitelist", "O1", Edit, Plain, "[Worldwide],United States,United Kingdom,Europe,Germany,Japan,US,UK,XE,DE,JP"),
    M("UseCountryBlackList", "cUseCountryBlacklist", "O1", Check, Plain, "false"),
    M("UseCountryWhiteList", "cUseCountryWhitelist", "O1", Check, Plain, "false"),
    // Page "Ansicht" (O2).
    M("Suggestions", "cImplaceCombo", "O2", Check, Plain, "true"),
    M("AlwaysShowEditor", "cAlwaysShowEditor", "O2", Check, Plain, "false"),
    M("AutoFillTree", "cNOAutoFillTree", "O2", Check, Inverted, "true"),
    M("AllowSlowDoubleclick", "cAllowSlowDoubleclick", "O2", Check, Plain, "true"),
    M("ShowTreeStatus", "cShowTreeStatus", "O2", Check, Plain, "true"),
    M("BicolorRows", "cBicolor", "O2", Check, Plain, "true"),
    M("ShowHintTree", "cShowHintTree", "O2", Check, Plain, "true"),
    M("ShowHintList", "cShowHintList", "O2", Check, Plain, "true"),
    M("AlwaysShowTreeFocus", "cAlwaysShowTreeFocus", "O2", Check, Plain, "false"),
    M("HighlightPathToNew", "cHighlightPathToNew", "O2", Check, Plain, "false"),
    M("HighlightMissingTracks", "CHighlightMissingTracks", "O2", Check, Plain, "false"),
    M("HighlightDoubleTracks", "CHighlightDoubleTracks", "O2", Check, Plain, "false"),
    M("ShowRemainigTime", "cShowRemaining", "O2", Check, Plain, "false"),
    M("MaxTracksInList", "sMaxTracksInList", "O2", Number, ListSize, "50000"),
    M("ShowTracksIfMaxReached", "cNOTShowIfMaxTracksReached", "O2", Check, Inverted, "false"),
    M("AutoExpandSearchResult", "cAutoExpandSearchResult", "O2", Check, Plain, "true"),
    MR("AutoExpandLevel", "cAutoExpandLevel", "O2", Combo, Plain, "0", 0, 4),
    M("AutoSortFolders", "cAutoSortFolders", "O2", Check, Plain, "false"),
    M("HideDialogHeader", "cHideHeader", "O2", Check, Plain, "false"),
    M("PlaylistEditorWindowStayOnTop", "cPlaylistEditorWindowStayOnTop", "O2", Check, Plain, "false"),
    M("SelectionRectangleForListView", "cSelectionRectangleForListView", "O2", Check, Plain, "true"),
    M("SortAlbumByYear", "cSortAlbumByYear", "O2", Check, Plain, "false"),
    M("SortCompilationByYear", "cSortCompilationByYear", "O2", Check, Plain, "false"),
    M("AllowUpscale", "cAllowUpscale", "O2", Check, Plain, "false"),
    M("HideEmptyFoldersOnSearch", "cHideEmptyFoldersOnSeach", "O2", Check, Plain, "false"),
    M("AllowLazyLoading", "cAllowLazyLoading", "O2", Check, Plain, "true"),
    M("UseOrgYear", "cUseOrgYear", "O2", Check, Plain, "false"),
    // Page "Speicherort und Datenbank-Cache" (O3).
    S(Program, "ApplicationDataFolder", "sAppData", "O3", "Settings", Display, ActionOnly, ""),
    SR(Program, "DBCacheSize", "sRecommendedCacheSize", "O3", "Settings", Number, DatabaseCache, "100", 50, 1500),
    // Page "(Un-)Vollständige Alben" (O5).
    M("IncompleteUserdefined", "cuseIncompleteManual", "O5", Check, Plain, "true"),
    M("IncompleteDatabase", "cuseIncompleteDatabase", "O5", Check, Plain, "true"),
    M("IncompleteAnd", "cuseIncompleteAND", "O5", Combo, BoolIndex, "true"),
    // Page "Verschiedenes" (O6).
    M("AddTracksToCompletedAlbums", "cAddTracksToCompleteAlbums", "O6", Check, Inverted, "true"),
    M("CsvUtf8", "cCsvUtf8", "O6", Check, Plain, "false"),
    S(Program, "ShowConfirmSyncDelete", "cShowLibSyncDialog", "O6", "Settings", Check, Plain, "true"),
    S(Program, "SuppressDeleteArtistDialog", "cQueryRenameArtist", "O6", "Settings", Check, Inverted, "false"),
    M("UpdateAllYears", "cUpdateAllYear", "O6", Check, Plain, "false"),
    M("ShowSearchYearOptionsForm", "cShowSearchYearOptionsForm", "O6", Check, Plain, "true"),
    // Page "Internet" (O8).
    M("Cachefolder", "sCacheFolder", "O8", Display, LongPath, ""),
    M("CacheSize", "sCacheSize", "O8", Number, Integer, "1000"),
    M("CacheEmptyResults", "cCacheEmptyResults", "O8", Check, Plain, "true"),
    M("UseCache", "cCacheMusicBrainz", "O8", Check, Plain, "true"),
    M("UseAcoustIdCache", "cCacheAMS", "O8", Check, Plain, "true"),
    M("UseFingerprintCache", "cCacheFP", "O8", Check, Plain, "true"),
    MR("ProxyMode", "cNoProxy,cAutoProxy,cManuProxy", "O8", Radio, Plain, "1", 0, 2),
    M("ProxyServer", "sProxyServer", "O8", Edit, Plain, ""),
    M("ProxyPort", "sProxyPort", "O8", Number, Trimmed, "80"),
    M("UseChromium", "cUseChromium", "O8", Check, Plain, "false"),
    S(Secret, "AmazonKey", "sAmazonApiKey", "O8", "Settings", Edit, Plain, ""),
    // Page "Musikerkennung" (O9).
    MR("FirstFingerprintDurationSec", "sFingerprintDuration", "O9", Number, UpDown, "120", 60, 600),
    // Page "last.fm" (O11).
    M("UpdateLastPlayed", "cUpdateLastPlayingLastFM", "O11", Check, Plain, "false"),
    M("Scrobble", "cScrobbleLastFM", "O11", Check, Plain, "false"),
    // Page "Verhalten der Schieberegler" (O12).
    M("UseMediaplayerScrollbar", "rTrackBarDefault,rTrackBarWMP", "O12", Radio, BoolRadio, "true"),
    // ID-tag pages (T1, T2, T3).
    M("ApplyMusicbrainzIDs", "cApplyMBID", "T1", Check, Plain, "true"),
    M("ReadMusicbrainzIDs", "cReadMBID", "T1", Check, Plain, "true"),
    SR(Library, "ID3V2_Encoding", "cbEncoding", "T1", "Settings", Combo, Plain, "1", 0, 4),
    SR(Library, "ID3V2_Format", "cbID3Format", "T1", "Settings", Combo, ID3Format, "0", 0, 3),
    M("SaveID3V1", "cSaveID3V1", "T1", Check, Plain, "false"),
    M("AutoUTF8", "cAutoUTF8", "T1", Check, HiddenFalse, "true"),
    M("UnknownAlbumHandling", "cUnknownAlbumHandling", "T1", Check, Plain, "true"),
    M("AllowAutoSplitArtist", "cAllowAutoSplitArtist", "T1", Check, Plain, "true"),
    M("ResizeImages", "cResize", "T2", Check, Plain, "true"),
    MR("ResizeX", "sMaxX", "T2", Number, PictureSize, "1024", PictureSizeMin, PictureSizeMax),
    MR("ResizeY", "sMaxY", "T2", Number, PictureSize, "1024", PictureSizeMin, PictureSizeMax),
    M("ID_IncludeTrackCount", "rTrackAndCount,rTrackNumberOnly,rUserDefinedTrackFmt", "T2", Radio, TrackForm, "0"),
    M("ID_UserDefTrackCount", "rUserDefinedTrackFmt", "T2", Check, Derived, "false"),
    M("ID_UserDefTrackCountFmt", "cUserDefinedTrackFmtString", "T2", ComboText, Plain, "%track#%"),
    M("ID_SupressZeroValues", "cSupressZeroValues", "T2", Check, Plain, "true"),
    M("UsePerformerSortOrder", "cID3ArtistSeparatorDef,cID3ArtistSeparatorPretty,cID3ArtistSeparatorUser", "T2", Radio, ArtistSeparator, "0"),
    M("UseUserdefinedSeparator", "cID3ArtistSeparatorUser", "T2", Check, Derived, "false"),
    M("ID3ArtistSeparator", "sID3ArtistSeparator", "T2", Edit, Plain, "/"),
    MR("AlbumArtistHandlingForCompilation", "cAlbumArtistHandling", "T2", Combo, Plain, "0", 0, 5),
    M("FixedAlbumArtistCompilation", "sFixedAlbumArtist", "T2", Edit, Plain, "Various"),
    M("RatingsIn", "mRatingsIn", "T3", Memo, RatingsIn, ""),
    M("RatingsOut", "mRatingsOut", "T3", Memo, RatingsOut, ""),
    M("RatingsRemoveOther", "cRemoveOtherRatings", "T3", Check, Plain, "true"),
    // File and folder names (N0 to N3).
    MR("UseSubfolderForMultiDiscAlbum", "cmdaNoneDefault,cmdaNoneOneFolder,cmdaFullAlbum,cmdaOnlyToken", "N0", Radio, MultiDisc, "0", 0, 3),
    M("ConvertAlbumToDiscNumber", "cmdaNoneOneFolder", "N0", Check, Derived, "false"),
    S(Library, "DiscIDToken", "sDiscID", "N0", "Settings", Display, ActionOnly, "disc"),
    M("AlbumMetadataInSubfolder", "cAlbumMetadataInSubfolder", "N0", Check, Plain, "false"),
    M("AlbumMetadataSubfolderName", "sAlbumMetaDataInSubfolder", "N0", Edit, Plain, ""),
    M("MaskStandard", "cmb1", "N1", ComboText, Plain, "%artist% - %album% - [%discnumber.%$num(%track%,2)] - %title%"),
    M("MaskSampler", "cmb2", "N1", ComboText, Plain, "%album% - [%discnumber.%$num(%track%,2)] - %artist% - %title%"),
    M("UseAnsiEncodingForFilename", "cUseAnsi", "N1", Check, Plain, "false"),
    M("MaskAlbum", "cmb3", "N2", ComboText, Plain, "%album%"),
    M("MaskAlbumSampler", "cmb3S", "N2", ComboText, Plain, "%album%"),
    M("MaskArtist", "cmb4", "N2", ComboText, Plain, "%artist%"),
    MR("MaxDirLen", "sMaxDirLen", "N3", Number, UpDown, "243", 20, 247),
    MR("MaxFilenameLen", "sMaxFilenameLen", "N3", Number, UpDown, "255", 20, 259),
    MR("MaxTotalLen", "sMaxTotalLen", "N3", Number, UpDown, "255", 50, 1999),
    // Fuzzy matching.
    MR("SoundexFactor", "SoundExLevel", "Unscharfe Erkennung", Slider, Soundex, "0", 0, 20),
    // Duplicates (D1 to D7).
    M("CalcMD5", "cUseIDTags,cUseMD5", "D1", Radio, MD5, "false"),
    M("CalcMD5Audio", "cUseMD5", "D1", Check, Derived, "false"),
    M("ExtendedQualityCheck", "cExtendedCheck", "D1", Check, Plain, "false"),
    M("OnlyOneTrackPerArtist", "cOnlyOneTrackPerArtist", "D1", Check, Plain, "false"),
    M("OnlyOneTrackPerArtistIgnoreSampler", "cOnlyOneTrackPerArtistSampler", "D1", Check, Plain, "false"),
    M("CreateDupsOnDurationDiff", "cDupDurationDiff", "D2", Check, Plain, "true"),
    M("CreateDupsOnYearDiff", "cDupYearDiff", "D2", Check, Plain, "false"),
    M("CreateDupsOnMD5Diff", "cDupMD5Diff", "D2", Check, Plain, "false"),
    M("CreateDupsOnPUIDDiff", "cDupPUIDDiff", "D2", Check, Plain, "false"),
    M("CreateDupsOnRemixDiff", "cDupRemixDiff", "D2", Check, Plain, "false"),
    M("ConsiderTracknumber", "cDupTracknumber", "D2", Check, Plain, "false"),
    M("AllowDuplicatesInDifferentFolders", "cAllowDuplicatesInDifferentFolders", "D2", Check, Plain, "true"),
    MR("PreferQualityMode", "rPreferAlways,rPreferNever,rPreferLongTracks,rPreferShortTracks", "D3", Radio, QualityMode, "2", 0, 3),
    MR("PreferFileMode", "rPreferSmallTracks,rPreferLargeTracks,rPreferExisting,rPreferNew", "D3", Radio, QualityMode, "1", 0, 3),
    MR("PreferQualityMode2", "rPreferAlways2,rPreferNever2,rPreferLongTracks2,rPreferShortTracks2", "D3", Radio, QualityMode, "1", 0, 3),
    MR("PreferVBR", "tbPreferVBR", "D6", Slider, Hundredth, "0.33", -100, 100),
    M("VerifyBitrate", "cVerifyBitrateFromFile,cVerifyBitrate", "D6", Radio, BoolRadio, "true"),
    M("FileTypePrioList", "lbPrioList", "D6", List, PrioList, "*"),
    MR("CompareDuratioMode", "rCompareDurationAutomatic,rCompareDurationUserdefined,cbCompareDurationMode", "D7", Radio, CompareMode, "0", 0, 2),
    M("CompareDuratioValue", "sCompareDurationValue", "D7", Number, CompareValue, "0"),
    // Playback (W1 to W3).
    M("UseFading", "cCrossFading", "W1", Check, Plain, "true"),
    M("UseFadingDuration", "sFadingDuration", "W1", Number, Fading, "2500"),
    M("UseFadingCropEnd", "sFadingCropEnd", "W1", Number, Fading, "2000"),
    M("UseFadingCropBegin", "sFadingCropBegin", "W1", Number, Fading, "1000"),
    M("UseFadingAutoSenseEnd", "sFadingAutoSenseEnd", "W1", Number, Fading, "15000"),
    M("UseFadingAutoSense", "cFadingAutoSense", "W1", Check, Plain, "false"),
    MR("UseFadingAutoSenseLevel", "tbFadingAutoSenseLevel", "W1", Slider, Plain, "20", 0, 100),
    MR("PreAmpReplayGain", "tbPreAmpRG", "W1", Slider, Tenth, "0", -100, 100),
    MR("PreAmpNonReplayGain", "tbPreampNonRG", "W1", Slider, Tenth, "0", -100, 100),
    M("ApplyReplayGain", "cUseReplayGain", "W1", Check, Plain, "true"),
    M("UseAlbumGain", "cUseAlbumGain", "W1", Check, Plain, "true"),
    MR("CountAsPlayedMS", "sMarkAsPlayed", "W1", Number, Seconds, "60000", 10, 500),
    M("UseFX", "cUseFX", "W1", Check, Plain, "false"),
    M("CalcBPMImmediately", "cCalcBPMImmediately", "W1", Check, Plain, "false"),
    M("PlayEntireLibrary", "cAlwaysPlayEntireLibrary", "W1", Check, Plain, "false"),
    M("PauseWhenLockingSession", "cPauseWhenLockingSession", "W1", Check, Plain, "false"),
    MR("DoubleClickAction", "rPlay1,rPlay2,rPlay3,rUserdefinedCommandline,rPlayPrelisten,rPlayProperties,rPlayNothing", "W2", Radio, DoubleClick, "0", 0, 6),
    M("UserDefinedDoubleClickCommandline", "sUserDefinedCommandLine", "W2", Edit, Plain, ""),
    M("UseRelativePathInPlaylists", "cMakeRelativePlaylist", "W2b", Check, Plain, "true"),
    M("ExtendedM3U", "cUseExtM3u", "W2b", Check, Plain, "true"),
    M("ExtendedM3UFormatString", "sM3UFormat", "W2b", ComboText, Plain, "%Title%"),
    M("CreateBackupForPlaylists", "cCreatePlaylistBackup", "W2b", Check, Plain, "true"),
    M("QuerySavePlaylist", "cQuerySaveChangedPlaylist", "W2b", Check, Plain, "true"),
    M("PlaylistFormatString", "sPlaylistFormat", "W2b", ComboText, Plain, "%Title% (von %Artist%)"),
    M("HKPause", "HotKeyPlayPause", "W3", HotKey, HotKey, ""),
    M("HKStop", "HotKeyStop", "W3", HotKey, HotKey, ""),
    M("HKNext", "HotKeyNext", "W3", HotKey, HotKey, ""),
    M("HKPrev", "HotKeyPrev", "W3", HotKey, HotKey, ""),
    M("HKMute", "HotKeyMute", "W3", HotKey, HotKey, ""),
    M("HKVolUp", "HotKeyIncreaseVol", "W3", HotKey, HotKey, ""),
    M("HKVolDn", "HotKeyDecreaseVol", "W3", HotKey, HotKey, ""),
    M("Default", "cHotkeyDefault", "W3", Check, Plain, "true"),
    // Display (Anzeige).
    S(Program, "ColorNormal", "cbColorNormal", "Anzeige", "Settings\\Colors", Colour, Colour, "#000000"),
    S(Program, "ColorNormalHighlight", "cbColorNormalH", "Anzeige", "Settings\\Colors", Colour, Colour, "#ffffff"),
    S(Program, "ColorFolder", "cbColorFolder", "Anzeige", "Settings\\Colors", Colour, Colour, "#0000c8"),
    S(Program, "ColorFolderHighlight9", "cbColorFolderH", "Anzeige", "Settings\\Colors", Colour, Colour, "#ffffff"),
    S(Program, "ColorDeleted", "cbColorDeleted", "Anzeige", "Settings\\Colors", Colour, Colour, "#c80000"),
    S(Program, "ColorDeletedHighlight", "cbColorDeletedH", "Anzeige", "Settings\\Colors", Colour, Colour, "#ff0000"),
    S(Program, "ColorPreview", "cbColorPreview", "Anzeige", "Settings\\Colors", Colour, Colour, "#609000"),
    S(Program, "ColorPreviewHighlight", "cbColorPreviewH", "Anzeige", "Settings\\Colors", Colour, Colour, "#d2ffd2"),
    MR("FontSize", "cbFontSize", "Anzeige", ComboText, FontSize, "9", 8, 18),
    M("FontName", "sFontInt", "Anzeige", Edit, Plain, ""),
    MR("FontSizeMenu", "cbFontSizeMenu", "Anzeige", ComboText, FontSize, "8", 6, 14),
    M("FontNameMenu", "sFontIntMenu", "Anzeige", Edit, Plain, ""),
    M("MenuStyle", "cMenuStyle", "Anzeige", Combo, MenuStyle, "13"),
    MR("NodeHeightFactor", "TrackBarNodeHeight", "Anzeige", Slider, NodeHeight, "1.0", 0, 100),
    S(Program, "UseLegacyIcons", "cUseLegacyIcons", "Anzeige", "Settings", Check, Plain, "false"),
    // The settings the designed pages have no control for get one of their
    // own, named "s" + the key, on the page they belong to.
    {"Language", "sLanguage", "O1", TBindStore::Program, "Settings", TBindKind::Combo, TBindRule::Language, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Sprache der Oberfläche (wirkt nach einem Neustart):"), QT_TRANSLATE_NOOP("TSettingsForm", "Deutsch|English")},
    {"ShowEntireAlbumOnSearch", "sShowEntireAlbumOnSearch", "O2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Bei der Suche immer das ganze Album anzeigen"), nullptr},
    {"BicolorRowsGradient", "sBicolorRowsGradient", "O2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Zweifarbige Zeilen mit Farbverlauf zeichnen"), nullptr},
    {"FileSystemView", "sFileSystemView", "O2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Mit der Dateisystem-Ansicht starten"), nullptr},
    {"ShowChildItems", "sShowChildItems", "O2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Untergeordnete Einträge im Baum anzeigen"), nullptr},
    {"TargetDir", "sTargetDir", "O3", TBindStore::Model, "", TBindKind::Edit, TBindRule::LongPath, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Stammverzeichnis der Musikbibliothek:"), nullptr},
    {"SourceDir", "sSourceDir", "O3", TBindStore::Model, "", TBindKind::Edit, TBindRule::LongPath, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Zuletzt gewähltes Import-Verzeichnis:"), nullptr},
    {"Logging", "sLogging", "O3", TBindStore::Program, "", TBindKind::Check, TBindRule::Plain, "true", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Protokolldatei schreiben"), nullptr},
    {"LogLevel", "sLogLevel", "O3", TBindStore::Program, "", TBindKind::Combo, TBindRule::Plain, "1", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Protokoll ab Stufe:"), QT_TRANSLATE_NOOP("TSettingsForm", "Debug|Info|Warnung|Fehler")},
    {"MaxReportCount", "sMaxReportCount", "O3", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "50", 1, 100000, QT_TRANSLATE_NOOP("TSettingsForm", "Höchstzahl der aufbewahrten Berichte:"), nullptr},
    {"MaxReportAgeInDays", "sMaxReportAgeInDays", "O3", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "365", 1, 36500, QT_TRANSLATE_NOOP("TSettingsForm", "Berichte höchstens so viele Tage aufbewahren:"), nullptr},
    {"ImportFileMode", "sImportFileMode", "O6", TBindStore::Model, "", TBindKind::Combo, TBindRule::Plain, "-1", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Beim Import einlesen:"), QT_TRANSLATE_NOOP("TSettingsForm", "Alle Dateien|Nur Musikdateien|Musikdateien und Playlisten")},
    {"ImportMetaData", "sImportMetaData", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "0", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Zusätzliche Dateien (Bilder, Texte) beim Import übernehmen"), nullptr},
    {"ImportFileMask", "sImportFileMask", "O6", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Nur Dateien importieren, die passen auf:"), nullptr},
    {"ExceptImportFileMask", "sExceptImportFileMask", "O6", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Dateien nicht importieren, die passen auf:"), nullptr},
    {"ImportPlaylists", "sImportPlaylists", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Playlisten importieren"), nullptr},
    {"ExtractPictures", "sExtractPictures", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Eingebettete Bilder beim Import extrahieren"), nullptr},
    {"DeltaMode", "sDeltaMode", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Nur neue und geänderte Dateien importieren"), nullptr},
    {"UserTags", "sUserTags", "O6", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Schlagworte für neu importierte Titel:"), nullptr},
    {"NeverOverwrite", "sNeverOverwrite", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Vorhandene Titel beim Import nie überschreiben"), nullptr},
    {"AlwaysOverwrite", "sAlwaysOverwrite", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Vorhandene Titel beim Import immer überschreiben"), nullptr},
    {"AutoDetectFolder", "sAutoDetectFolder", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Ordner beim Import automatisch erkennen"), nullptr},
    {"ImportAlbumArtist", "sImportAlbumArtist", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Albuminterpret importieren"), nullptr},
    {"EnhancedMoveCheck", "sEnhancedMoveCheck", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Verschobene Dateien gründlicher erkennen (langsamer)"), nullptr},
    {"NoFolderInfo", "sNoFolderInfo", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Ordner-Informationsdateien (Melomk.ini) nicht auswerten"), nullptr},
    {"NoSamplerDetection", "sNoSamplerDetection", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Compilations nicht automatisch erkennen"), nullptr},
    {"CaseConvertMode", "sCaseConvertMode", "O6", TBindStore::Model, "", TBindKind::Combo, TBindRule::Plain, "0", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Schreibweise beim Import:"), QT_TRANSLATE_NOOP("TSettingsForm", "nicht verändern|alles in Kleinbuchstaben|alles in Großbuchstaben|nur das erste Zeichen groß|\"Title Case\"-Schreibweise|MusicBrainz-Schreibweise")},
    {"CaseConvertExecMode", "sCaseConvertExecMode", "O6", TBindStore::Model, "", TBindKind::Combo, TBindRule::Plain, "0", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Schreibweise anpassen:"), QT_TRANSLATE_NOOP("TSettingsForm", "Immer (Alle Texte anpassen)|Nur, wenn alles in Kleinbuchstaben ist|Nur, wenn alles in Großbuchstaben ist|Nur, wenn alles in Klein- oder Großbuchstaben ist")},
    {"NoTagMode", "sNoTagMode", "O6", TBindStore::Model, "", TBindKind::Combo, TBindRule::Plain, "1", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Nicht vertaggte Dateien:"), QT_TRANSLATE_NOOP("TSettingsForm", "nicht importieren|in den Ordner für nicht vertaggte Dateien kopieren")},
    {"DeleteSourceFiles", "sDeleteSourceFiles", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Quelldateien nach dem Import löschen"), nullptr},
    {"IgnoreReadOnlyFlag", "sIgnoreReadOnlyFlag", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Schreibschutz von Dateien ignorieren"), nullptr},
    {"ScanSubfolders", "sScanSubfolders", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Unterverzeichnisse beim Import durchsuchen"), nullptr},
    {"UnknownArtist", "sUnknownArtist", "O6", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Name für unbekannte Interpreten:"), nullptr},
    {"UnknownAlbum", "sUnknownAlbum", "O6", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Name für unbekannte Alben:"), nullptr},
    {"Caption", "sCaption", "O6", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Name der Import-Vorgabe:"), nullptr},
    {"AlbumFolderID", "sAlbumFolderID", "O6", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "1", 1, 2147483647, QT_TRANSLATE_NOOP("TSettingsForm", "Ordner (Nummer) für importierte Alben:"), nullptr},
    {"SamplerAlbumFolderID", "sSamplerAlbumFolderID", "O6", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "2", 1, 2147483647, QT_TRANSLATE_NOOP("TSettingsForm", "Ordner (Nummer) für importierte Compilations:"), nullptr},
    {"UntaggedFolderID", "sUntaggedFolderID", "O6", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "4", 1, 2147483647, QT_TRANSLATE_NOOP("TSettingsForm", "Ordner (Nummer) für nicht vertaggte Dateien:"), nullptr},
    {"MoveFilesOnCommit", "sMoveFilesOnCommit", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Dateien beim Übernehmen verschieben"), nullptr},
    {"RenameFilesOnCommit", "sRenameFilesOnCommit", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Dateien beim Übernehmen umbenennen"), nullptr},
    {"DeleteDuplicatesOnCommit", "sDeleteDuplicatesOnCommit", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Dubletten beim Übernehmen löschen"), nullptr},
    {"OnlyProcessReviewedAlbums", "sOnlyProcessReviewedAlbums", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Nur geprüfte Alben übernehmen"), nullptr},
    {"SaveTags", "sSaveTags", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "ID-Tags beim Übernehmen schreiben"), nullptr},
    {"StatusBackup", "sStatusBackup", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Status der Titel in den Ordnern sichern"), nullptr},
    {"AudoExpotITunes", "sAudoExpotITunes", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Nach dem Übernehmen nach iTunes exportieren"), nullptr},
    {"NormalizeOnCommit", "sNormalizeOnCommit", "O6", TBindStore::Model, "", TBindKind::Combo, TBindRule::Plain, "0", 0, 2, QT_TRANSLATE_NOOP("TSettingsForm", "Beim Übernehmen normalisieren:"), QT_TRANSLATE_NOOP("TSettingsForm", "nicht normalisieren|ReplayGain berechnen|MP3Gain berechnen")},
    {"EjectCDAfterRipping", "sEjectCDAfterRipping", "O6", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "CD nach dem Einlesen auswerfen"), nullptr},
    {"ITunesHost", "sITunesHost", "O6", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "iTunes-Rechner:"), nullptr},
    {"ITunesSimulatedLibrary", "sITunesSimulatedLibrary", "O6", TBindStore::Program, "Settings", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "iTunes-Bibliotheksdatei (XML):"), nullptr},
    {"Root", "sRoot", "O6", TBindStore::Program, "Settings\\PortableDevices", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Stammverzeichnis der tragbaren Geräte:"), nullptr},
    {"DiscogsConsumerKey", "sDiscogsConsumerKey", "O8", TBindStore::Secret, "Settings", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Discogs-Schlüssel (Consumer Key):"), nullptr},
    {"DiscogsConsumerSecret", "sDiscogsConsumerSecret", "O8", TBindStore::Secret, "Settings", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Discogs-Geheimnis (Consumer Secret):"), nullptr},
    {"AmazonSecretKey", "sAmazonSecretKey", "O8", TBindStore::Secret, "Settings", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Amazon-Geheimschlüssel:"), nullptr},
    {"MusicBrainzURL", "sMusicBrainzURL", "O8", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "https://musicbrainz.org/ws/2/", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Adresse des MusicBrainz-Webdienstes:"), nullptr},
    {"FreeDB", "sFreeDB", "O8", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "gnudb.gnudb.org:80", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Server der CD-Datenbank:"), nullptr},
    {"YoutubeSearchMode", "sYoutubeSearchMode", "O8", TBindStore::Model, "", TBindKind::ComboText, TBindRule::Plain, "strict", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Filter der Video-Suche:"), "strict|moderate|none"},
    {"YoutubeResultCount", "sYoutubeResultCount", "O8", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "25", 5, 50, QT_TRANSLATE_NOOP("TSettingsForm", "Anzahl der Video-Suchergebnisse:"), nullptr},
    {"UseVideoAutoPlay", "sUseVideoAutoPlay", "O8", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Videos automatisch abspielen"), nullptr},
    {"ExpireOffset", "sExpireOffset", "O8", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "180", 0, 36500, QT_TRANSLATE_NOOP("TSettingsForm", "Web-Antworten aufbewahren (Tage):"), nullptr},
    {"AMSExpireOffset", "sAMSExpireOffset", "O8", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "3650", 0, 36500, QT_TRANSLATE_NOOP("TSettingsForm", "Musikerkennungs-Antworten aufbewahren (Tage):"), nullptr},
    {"YTExpireOffset", "sYTExpireOffset", "O8", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "90", 0, 36500, QT_TRANSLATE_NOOP("TSettingsForm", "Video-Antworten aufbewahren (Tage):"), nullptr},
    {"FPExpireOffset", "sFPExpireOffset", "O8", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "3650", 0, 36500, QT_TRANSLATE_NOOP("TSettingsForm", "Fingerabdrücke aufbewahren (Tage):"), nullptr},
    {"AcoustIDClientKey", "sAcoustIDClientKey", "O9", TBindStore::Secret, "Settings", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "AcoustID-Client-Schlüssel:"), nullptr},
    {"MusicDNSURL", "sMusicDNSURL", "O9", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "https://api.acoustid.org/v2/", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Adresse des Musikerkennungs-Dienstes:"), nullptr},
    {"FirstFingerprintOffsetSec", "sFirstFingerprintOffsetSec", "O9", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "30", 0, 600, QT_TRANSLATE_NOOP("TSettingsForm", "Beginn des akustischen Fingerabdrucks (Sekunden):"), nullptr},
    {"APIKey", "sAPIKey", "O11", TBindStore::Secret, "Settings\\LastFM", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "last.fm-API-Schlüssel:"), nullptr},
    {"SharedSecret", "sSharedSecret", "O11", TBindStore::Secret, "Settings\\LastFM", TBindKind::Edit, TBindRule::Plain, "", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "last.fm-Geheimnis (Shared Secret):"), nullptr},
    {"JpgQuality", "sJpgQuality", "T2", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "85", 50, 100, QT_TRANSLATE_NOOP("TSettingsForm", "JPEG-Qualität skalierter Bilder:"), nullptr},
    {"AlbumArtistHandlingForAlbums", "sAlbumArtistHandlingForAlbums", "T2", TBindStore::Model, "", TBindKind::Combo, TBindRule::Plain, "0", 0, 5, QT_TRANSLATE_NOOP("TSettingsForm", "Albuminterpret für normale Alben:"), QT_TRANSLATE_NOOP("TSettingsForm", "Album-Name (standard)|Nicht verwenden, d.h.leer lassen|Fixer Wert|Komponist|Erste Zeile aus Kommentar|Interpret des Titels (nicht empfohlen)")},
    {"FixedAlbumArtistAlbums", "sFixedAlbumArtistAlbums", "T2", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Fixer Albuminterpret für normale Alben:"), nullptr},
    {"TagSeparatorFilename", "sTagSeparatorFilename", "T2", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, ";", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Trennzeichen von Schlagworten in Dateinamen:"), nullptr},
    {"DeleteComments", "sDeleteComments", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Kommentare beim Übernehmen löschen"), nullptr},
    {"DeleteUrls", "sDeleteUrls", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Links (URLs) beim Übernehmen löschen"), nullptr},
    {"IgnorePictures", "sIgnorePictures", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Bilder beim Übernehmen nicht verändern"), nullptr},
    {"DeletePictures", "sDeletePictures", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Eingebettete Bilder beim Übernehmen löschen"), nullptr},
    {"IntegratePictures", "sIntegratePictures", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Bilder beim Übernehmen in die Dateien einbetten"), nullptr},
    {"IntegratePicturesOption", "sIntegratePicturesOption", "T2", TBindStore::Model, "", TBindKind::Combo, TBindRule::Plain, "1", 0, 2, QT_TRANSLATE_NOOP("TSettingsForm", "Einzubettende Bilder:"), QT_TRANSLATE_NOOP("TSettingsForm", "alle Bilder|nur das Hauptbild|höchstens die folgende Anzahl")},
    {"IntegratePictureCount", "sIntegratePictureCount", "T2", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "2", 1, 99, QT_TRANSLATE_NOOP("TSettingsForm", "Höchstzahl einzubettender Bilder:"), nullptr},
    {"IntegratePicturesForCommittedFilesAll", "sIntegratePicturesForCommittedFilesAll", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Bilder auch in bereits übernommene Dateien einbetten"), nullptr},
    {"DeleteIntegratedPictures", "sDeleteIntegratedPictures", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Eingebettete Bilddateien danach löschen"), nullptr},
    {"DeleteMaxPictures", "sDeleteMaxPictures", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Überzählige Bilder entfernen"), nullptr},
    {"ForceJpeg", "sForceJpeg", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Bilder immer als JPEG einbetten"), nullptr},
    {"UseValidPictureTypes", "sUseValidPictureTypes", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Nur folgende Bildtypen einbetten:"), nullptr},
    {"ValidPictureTyoes", "sValidPictureTyoes", "T2", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Bildtypen (Nummern, durch Kommas getrennt):"), nullptr},
    {"useCPIL", "suseCPIL", "T2", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Compilation-Kennzeichen (TCMP/cpil) schreiben"), nullptr},
    {"MaskMeta", "sMaskMeta", "N2", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "folder", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Ordnername für Zusatzdateien eines Albums:"), nullptr},
    {"PreferLongTracks", "sPreferLongTracks", "D3", TBindStore::Library, "Settings", TBindKind::Check, TBindRule::Plain, "true", 0, 0, QT_TRANSLATE_NOOP("TSettingsForm", "Längere Titel bevorzugen (ältere Einstellung)"), nullptr},
    {"VerifyBitrateLevel", "sVerifyBitrateLevel", "D6", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "250", 0, 100000, QT_TRANSLATE_NOOP("TSettingsForm", "Toleranz beim Vergleich der Grenzfrequenz (Hz):"), nullptr},
    {"TriggerFrequencyStart", "sTriggerFrequencyStart", "D6", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "-20", -100000, 100000, QT_TRANSLATE_NOOP("TSettingsForm", "Beginn des analysierten Bereichs (Sekunden, negativ: Prozent):"), nullptr},
    {"TriggerFrequencyDuration", "sTriggerFrequencyDuration", "D6", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "60", 0, 100000, QT_TRANSLATE_NOOP("TSettingsForm", "Länge des analysierten Bereichs:"), nullptr},
    {"PlaySamePos", "sPlaySamePos", "W1", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Beim Wechsel an derselben Stelle weiterspielen"), nullptr},
    {"LoopSameTrack", "sLoopSameTrack", "W1", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Titel wiederholen"), nullptr},
    {"UseFadingQuick", "sUseFadingQuick", "W1", TBindStore::Model, "", TBindKind::Spin, TBindRule::Plain, "300", 0, 59999, QT_TRANSLATE_NOOP("TSettingsForm", "Kurzes Überblenden beim Springen (ms):"), nullptr},
    {"UseGenreFilter", "sUseGenreFilter", "W1", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Wiedergabe nach Genres filtern"), nullptr},
    {"GenreFilter", "sGenreFilter", "W1", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Genres der Wiedergabe (durch \";\" getrennt):"), nullptr},
    {"AutoSetGenreFilter", "sAutoSetGenreFilter", "W1", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Genre-Filter automatisch setzen"), nullptr},
    {"UseRatingFilter", "sUseRatingFilter", "W1", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Wiedergabe nach Bewertung filtern"), nullptr},
    {"MinRating", "sMinRating", "W1", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "0.0", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Mindestbewertung:"), nullptr},
    {"MaxRating", "sMaxRating", "W1", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "5.0", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Höchstbewertung:"), nullptr},
    {"AutoSetMinRating", "sAutoSetMinRating", "W1", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Mindestbewertung automatisch setzen"), nullptr},
    {"UseExtUrlInPlaylist", "sUseExtUrlInPlaylist", "W2b", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Links (#EXTURL) in Playlisten schreiben"), nullptr},
    {"UseExtUrlInPlaylistUTF8", "sUseExtUrlInPlaylistUTF8", "W2b", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "true", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Links in Playlisten als UTF-8 schreiben"), nullptr},
    {"UseExtTrackCountInPlaylist", "sUseExtTrackCountInPlaylist", "W2b", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Titelanzahl in Playlisten schreiben"), nullptr},
    {"CutExtUrlServerInPlaylist", "sCutExtUrlServerInPlaylist", "W2b", TBindStore::Model, "", TBindKind::Check, TBindRule::Plain, "false", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Servernamen aus Links in Playlisten entfernen"), nullptr},
    {"NASPlaylistServerName", "sNASPlaylistServerName", "W2b", TBindStore::Model, "", TBindKind::Edit, TBindRule::Plain, "", 0, 1000000, QT_TRANSLATE_NOOP("TSettingsForm", "Servername für Playlisten auf einem Netzlaufwerk:"), nullptr},
};

#undef M
#undef MR
#undef S
#undef SR

// A bool is taken directly and anything else is judged by its text. What is not one of the four
// words counts as false, including an empty text and a number such as 2. A caller that has to tell
// a wrong word from a real "false" must test that itself, as SetStoredText does.
bool ToBool(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Trimming and lower case make "True", the form ModelText and TextOf give, equal to "true".
    // The "-1" accepts a true value that was stored as a number with all bits set.
    const QString t = v.toString().trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("yes");
}

// Numbers pass through; text is read in the C locale, so "0.33" keeps its decimal point on a
// system that writes a comma. Text that is no number gives 0.
double ToDouble(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    // QLocale::c() is what makes the result independent of the user's region; the writing side
    // uses QString::number, which also writes a point.
    return QLocale::c().toDouble(v.toString().trimmed());
}

// Integers and bools are taken as they are and report success, true becoming 1. Everything else is
// handed to IntegerOf as text together with the caller's flag, which stays null when the caller
// does not ask.
int ToInt(const QVariant& v, bool* ok = nullptr)
{
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool) {
        if (ok)
            *ok = true;
        return v.toInt();
    }
    return IntegerOf(v.toString(), ok);
}

// The shape of a stored value, told by the control that shows it.
enum class TValueType { Bool, Int, Double, Text };

// Decides the type a row's value has in its store. ReadStore, Typed, SetStoredText and
// RunStoreWrites all rely on it, so changing an answer here changes how an existing setting is
// read as well as how it is written.
TValueType ValueTypeOf(const TSettingBinding& b)
{
    // The rule is asked before the kind, because one kind of control can stand for different
    // types. PreAmpReplayGain and UseFadingAutoSenseLevel are both sliders, but the first follows
    // Tenth and holds a Double, the second is Plain and holds an Int. Language is a Combo that
    // stores a code, so it has to leave here as Text before the kind would make it an Int.
    switch (b.Rule) {
    case TBindRule::NodeHeight:
    case TBindRule::Soundex:
    case TBindRule::Hundredth:
    case TBindRule::Tenth:
        return TValueType::Double;
    case TBindRule::Language:
    case TBindRule::LongPath:
        return TValueType::Text;
    case TBindRule::Colour:
        return TValueType::Int;
    default:
        break;
    }
    // Reached for the rules that say nothing about the type; the control decides then.
    switch (b.Kind) {
    case TBindKind::Check: return TValueType::Bool;
    case TBindKind::Radio:
        // A radio group normally stores the number of the chosen button. Under BoolRadio and MD5
        // there are two buttons, and the stored value is a flag.
        return b.Rule == TBindRule::BoolRadio || b.Rule == TBindRule::MD5 ? TValueType::Bool : TValueType::Int;
    // A combo box stores the index of its entry, except under BoolIndex, where its two entries
    // stand for true and false.
    case TBindKind::Combo: return b.Rule == TBindRule::BoolIndex ? TValueType::Bool : TValueType::Int;
    case TBindKind::Spin:
    case TBindKind::Slider:
    case TBindKind::Number: return TValueType::Int;
    // Edit, Memo, List, Display, ComboText and the remaining kinds count as text. Rows whose value
    // is really a list or a hot key are picked out by StoredValue before their type is asked for.
    default: return TValueType::Text;
    }
}

// Brings a value from any source to the row's type. Defaults, model texts and plain control values
// all pass through here, so that the comparison of new and current value in ApplyShownValues sets
// like against like and not, say, the text "1" against a flag.
QVariant Typed(const TSettingBinding& b, const QVariant& v)
{
    switch (ValueTypeOf(b)) {
    case TValueType::Bool: return ToBool(v);
    case TValueType::Int: return ToInt(v);
    case TValueType::Double: return ToDouble(v);
    case TValueType::Text: return v.toString();
    }
    return v;
}

// Runs parallel to the pointer array in HotKeyOf: position i here must name the field at position
// i there. The order differs from the table of HotKeys.cpp, so indexes must not be carried over
// from one to the other.
const char* const kHotKeyKeys[] = {"HKPause", "HKStop", "HKNext", "HKPrev", "HKMute", "HKVolUp", "HKVolDn"};

// Finds the model's hot key field of a setting key. The pointer leads into the given model and
// lives no longer than it does. A null result means that the key is no hot key, which callers use
// as their test; the comparison is case sensitive.
TMkHotKey* HotKeyOf(TSettings& s, const QString& key)
{
    TMkHotKey* keys[] = {&s.HKPause, &s.HKStop, &s.HKNext, &s.HKPrev, &s.HKMute, &s.HKVolUp, &s.HKVolDn};
    for (int i = 0; i < 7; ++i)
        if (key == QLatin1String(kHotKeyKeys[i]))
            return keys[i];
    return nullptr;
}

// The cast only lets both forms share one search. Nothing is written through it, and the result is
// const again.
const TMkHotKey* HotKeyOf(const TSettings& s, const QString& key) { return HotKeyOf(const_cast<TSettings&>(s), key); }

// The model's value of a key as its text ("True"/"False", numbers, text).
QString ModelText(const TSettings& s, const QString& key)
{
    // The hot keys and "Default" are taken straight from the model's fields; the other keys go
    // through the model's lookup by name. SetStoredText handles the same keys apart on the way in.
    if (const TMkHotKey* hk = HotKeyOf(s, key))
        return HotKeyText(hk->Key, hk->Modifiers);
    if (key == QLatin1String("Default"))
        return s.Default ? QStringLiteral("True") : QStringLiteral("False");
    return s.GetValueText(key);
}

// The number holds red in its lowest byte, then green, then blue, while the text names red first.
// So 200 (0x0000C8) is pure red and becomes "#c80000".
QString ColourText(int bgr)
{
    const int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, bl = (bgr >> 16) & 0xFF;
    // Two digits with leading zeros for each part keep the text at seven characters, the length
    // ColourNumber asks for; without them black would come out as "#000".
    return QStringLiteral("#%1%2%3").arg(r, 2, 16, QLatin1Char('0')).arg(g, 2, 16, QLatin1Char('0')).arg(bl, 2, 16, QLatin1Char('0'));
}

// The reverse of ColourText, also taking the forms ParseStoredColor knows. On failure bgr keeps
// what it held, so a caller can load it with a fallback first, as ApplyShownValues does with the
// current colour.
bool ColourNumber(const QString& text, int& bgr)
{
    QString t = text.trimmed();
    // The length test sends a short form such as "#fff" on to ParseStoredColor, so it is not read
    // here as a small number.
    if (t.startsWith(QLatin1Char('#')) && t.size() == 7) {
        bool ok = false;
        const int rgb = t.mid(1).toInt(&ok, 16);
        if (!ok)
            return false;
        // Swaps the outer bytes and leaves green in the middle: "#0000c8" is 0x0000C8 as read and
        // becomes 0xC80000, blue in the highest of the three bytes.
        bgr = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        return true;
    }
    TMmkColor c = 0;
    if (!ParseStoredColor(t, c))
        return false;
    bgr = int(c);
    return true;
}

// The table keeps every default as text, and this gives it the type of the stored value. It serves
// as the fallback for a missing value in ReadStore and for an unreadable one in StoredValue.
QVariant DefaultValue(const TSettingBinding& b)
{
    const QString d = QString::fromUtf8(b.Default);
    // A colour's type is Int, but its default is written as "#rrggbb", which Typed would try to
    // read as a plain number. "#ffffff" becomes 16777215 here.
    if (b.Rule == TBindRule::Colour) {
        int bgr = 0;
        ColourNumber(d, bgr);
        return bgr;
    }
    return Typed(b, d);
}

QString Section(const TSettingBinding& b) { return QString::fromLatin1(b.Section); }

// Reads a value held outside the model. Both registries get the default along, so a missing value
// comes back as the default in the right type. Errors are left to StoredValue, which catches them.
QVariant ReadStore(const TSettingBinding& b)
{
    const QVariant def = DefaultValue(b);
    // Secrets come from the service key functions and not from the registries. The row's default
    // is not used for them, nor is the type switch below.
    if (b.Store == TBindStore::Secret)
        return ReadServiceKey(TServiceKey{b.Section, b.Key});
    const bool library = b.Store == TBindStore::Library;
    switch (ValueTypeOf(b)) {
    case TValueType::Bool:
        return library ? TDBRegistry::ReadBool(Section(b), b.key(), def.toBool())
                       : RegistryReadBoolDefault(Section(b), b.key(), def.toBool());
    case TValueType::Int:
        if (b.Rule == TBindRule::Colour) {
            // Read as text so that ColourNumber can take a colour written as a number as well as
            // one written as "#rrggbb". The empty fallback tells a missing entry from a stored
            // one, and an entry that cannot be read gives the row's default.
            const QString text = RegistryReadStringDefault(Section(b), b.key(), QString());
            int bgr = def.toInt();
            if (!text.isEmpty() && !ColourNumber(text, bgr))
                bgr = def.toInt();
            return bgr;
        }
        return library ? TDBRegistry::ReadInteger(Section(b), b.key(), def.toInt())
                       : RegistryReadIntegerDefault(Section(b), b.key(), def.toInt());
    // The registries are asked for text here. StoredText and ShownFromStored convert further where
    // a rule needs a number.
    case TValueType::Double:
    case TValueType::Text:
        return library ? TDBRegistry::ReadString(Section(b), b.key(), def.toString())
                       : RegistryReadStringDefault(Section(b), b.key(), def.toString());
    }
    return def;
}

// The text of a value for display and for the string entries of the registries. Flags are written
// "True" and "False", the form ModelText gives, so StoredText reads alike for every store.
QString TextOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Ten significant digits hide the binary remainder of a fraction: 0.33 stays "0.33".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 10);
    return v.toString();
}

// The text the model's SetValueText takes for a value.
QString ModelInput(const QVariant& v)
{
    // Flags go to the model as "1" and "0", unlike in TextOf.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Two digits more than TextOf uses, as this text becomes the model's value and is not just
    // shown.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 12);
    return v.toString();
}

// Puts one converted value into the model. The value has to be in stored form already, after the
// row's rule was applied; a control's own value, such as an inverted check box, would be stored
// the wrong way round.
void SetModel(TSettings& s, const TSettingBinding& b, const QVariant& v)
{
    const QString key = b.key();
    // "Default" is the switch of the hot keys, a field of the model that is set directly, as
    // ModelText reads it directly.
    if (key == QLatin1String("Default")) {
        s.Default = ToBool(v);
        return;
    }
    if (key == QLatin1String("UseFading")) {
        // The model writes this one where it changes, not in its save.
        s.SetUseFading(ToBool(v));
        return;
    }
    // For the other keys the model does the conversion from text itself, by the key's name.
    s.SetValueText(key, ModelInput(v));
}

// Brings a folder to one form: "C:\Music" becomes "C:/Music/", and a path that already has its
// final slash stays as it is.
QString WithSlash(const QString& path)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty path stays empty. With a slash added, a folder that was not set would turn into
    // "/", the root of the file system.
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

} // namespace

QStringList TSettingBinding::controls() const
{
    // Most rows name one control; a radio row lists its buttons with commas. Their order is part
    // of the meaning, since the conversion rules count them from 0: under MultiDisc, 1 is
    // cmdaNoneOneFolder, the second name. Moving a name in a row therefore changes what a stored
    // value selects.
    return QString::fromLatin1(Control).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Tells whether saving the pages takes this row over. A Derived flag is set with its radio group,
// and the ActionOnly and DatabaseCache rows are shown by the pages but left out by
// ApplyShownValues. SetStoredText does not ask this, so those keys can still be set by name.
bool TSettingBinding::savedByPages() const
{
    return Rule != TBindRule::Derived && Rule != TBindRule::ActionOnly && Rule != TBindRule::DatabaseCache;
}

// The table itself, not a copy, so pointers to its rows stay valid while the program runs.
// FindBinding and the write lists depend on that.
const QList<TSettingBinding>& SettingBindings() { return kBindings; }

// Finds a row by its key without regard to case. The result is null for an unknown key and must
// not be deleted, since it points into the table.
const TSettingBinding* FindBinding(const QString& key)
{
    // Rows that stand for a control of their own are preferred; Derived rows come in the second
    // pass, which makes a key like "CalcMD5Audio" reachable too.
    for (const TSettingBinding& b : kBindings)
        if (b.Rule != TBindRule::Derived && key.compare(QLatin1String(b.Key), Qt::CaseInsensitive) == 0)
            return &b;
    for (const TSettingBinding& b : kBindings)
        if (key.compare(QLatin1String(b.Key), Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// Finds the row that governs a control, for any button of a radio group and not just the first.
// The name has to match exactly, including case: "CHighlightMissingTracks" begins with a capital
// letter.
const TSettingBinding* FindBindingByControl(const QString& control)
{
    for (const TSettingBinding& b : kBindings)
        if (b.Rule != TBindRule::Derived && b.controls().contains(control))
            return &b;
    return nullptr;
}

// The keys in table order, including the Derived, ActionOnly and DatabaseCache ones, so the list
// is longer than what the pages save.
QStringList SettingBindingKeys()
{
    QStringList r;
    for (const TSettingBinding& b : kBindings)
        r << b.key();
    return r;
}

// The value of a row as its store holds it, before any rule for display. ShownFromStored builds on
// it, and ApplyShownValues uses it to see whether something changed.
QVariant StoredValue(const TSettingBinding& b, const TSettings& model)
{
    try {
        // Values outside the model are read from their store at each call and not cached. The disc
        // token has a reader of its own, DiscIDToken; the rest goes through ReadStore.
        if (b.Store != TBindStore::Model) {
            if (b.Rule == TBindRule::ActionOnly && b.key() == QLatin1String("DiscIDToken"))
                return DiscIDToken();
            return ReadStore(b);
        }
        if (HotKeyOf(model, b.key())) {
            const TMkHotKey* hk = HotKeyOf(model, b.key());
            // Packs a hot key into one number with the modifiers from bit 16 upwards: key 80 with
            // modifiers 2 gives 2 * 65536 + 80 = 131152. ApplyShownValues and ShownText take it
            // apart with the same shifts, so the three must change together.
            return (int(hk->Modifiers) << 16) | int(hk->Key);
        }
        // These three rules hand out the model's lists as they are. Through the last line they
        // would arrive as a single text, because their kinds count as Text.
        if (b.Rule == TBindRule::PrioList)
            return model.FileTypePrio;
        if (b.Rule == TBindRule::RatingsIn)
            return model.RatingsInList;
        if (b.Rule == TBindRule::RatingsOut)
            return model.RatingsOutList;
        // The model answers in text, which gets its type here; text that cannot be converted may
        // raise an exception and then ends in the handler below.
        return Typed(b, ModelText(model, b.key()));
    } catch (const std::exception&) {
        // A value the store holds in a form its type cannot take reads as
        // the default, as a missing one does: the dialog shows it and the
        // next save writes a sound value over it.
        return DefaultValue(b);
    }
}

// The stored value as text, without the dialog's view of it: an Inverted row gives the flag
// itself, not the state of its check box.
QString StoredText(const TSettingBinding& b, const TSettings& model)
{
    if (b.Store == TBindStore::Model) {
        // For the list rules the model keeps a text beside the list, and that is what is returned
        // here, where StoredValue returns the list.
        if (b.Rule == TBindRule::PrioList)
            return model.FileTypePrioList;
        if (b.Rule == TBindRule::RatingsIn)
            return model.RatingsIn;
        if (b.Rule == TBindRule::RatingsOut)
            return model.RatingsOut;
        return ModelText(model, b.key());
    }
    const QVariant v = StoredValue(b, model);
    // A colour is an Int in the store; as "#rrggbb" it can be read and also handed back to
    // SetStoredText.
    if (b.Rule == TBindRule::Colour)
        return ColourText(v.toInt());
    return TextOf(v);
}

// Sets one value from text in its stored form and raises EMelomark for a text that does not fit. A
// value outside the model is written at once. One in the model changes there, and it reaches its
// store now or with the model's next save, depending on the key.
void SetStoredText(const TSettingBinding& b, TSettings& model, const QString& text)
{
    if (b.Store == TBindStore::Model) {
        if (TMkHotKey* hk = HotKeyOf(model, b.key())) {
            // Parsed into local variables first, so that a text refused by ParseHotKeyText leaves
            // the old hot key whole.
            int vk = 0, mods = 0;
            if (!ParseHotKeyText(text, vk, mods))
                throw EMelomark(QStringLiteral("setting %1: not a hot key: %2").arg(b.key(), text));
            hk->Key = quint16(vk);
            hk->Modifiers = quint8(mods);
            return;
        }
        if (b.key() == QLatin1String("Default")) {
            model.Default = ToBool(text);
            return;
        }
        // Returns without SaveSettingsValue, since the setter does its own writing.
        if (b.key() == QLatin1String("UseFading")) {
            model.SetUseFading(ToBool(text));
            return;
        }
        model.SetValueText(b.key(), text);
        // A key that the model's save leaves out would be lost if it were changed in memory alone,
        // so it is written straight away. The others wait for that save.
        if (!SettingsSaveWritesKey(b.key()))
            SaveSettingsValue(model, b.key());
        return;
    }
    // From here on the row lives outside the model. The text is checked against the row's type
    // first, and nothing is written until it has passed.
    QVariant v;
    bool ok = true;
    switch (ValueTypeOf(b)) {
    case TValueType::Bool: {
        const QString t = text.trimmed().toLower();
        // ToBool turns any unknown word into false. Without this list a mistyped "ture" would be
        // stored as false instead of being refused.
        ok = QStringList{"true", "false", "1", "0", "-1", "yes", "no"}.contains(t);
        v = ToBool(text);
        break;
    }
    case TValueType::Int:
        // A colour is an Int whose text may be "#rrggbb", which IntegerOf is not meant for;
        // ColourNumber checks and converts it in one step.
        if (b.Rule == TBindRule::Colour) {
            int bgr = 0;
            ok = ColourNumber(text, bgr);
            v = bgr;
        } else {
            // IntegerOf reports through the flag whether the text was a number, and the common
            // test below turns a failure into the error.
            v = IntegerOf(text, &ok);
        }
        break;
    // Text needs no check, so it is passed on as it was given.
    case TValueType::Double:
    case TValueType::Text:
        v = text;
        break;
    }
    if (!ok)
        throw EMelomark(QStringLiteral("setting %1: not a valid value: %2").arg(b.key(), text));
    // A list of one write takes the same path as the dialog's save, so a secret is handled the
    // same way, and a failure in the store reaches the caller as EMelomark too. The write holds a
    // pointer to the row and is finished before this returns.
    RunStoreWrites({TStoreWrite{&b, v}}, &model);
}

// Turns the stored value into what the row's control shows. Each case here has to be undone by its
// counterpart in ApplyShownValues; otherwise opening the dialog and saving it untouched would
// alter the setting.
QVariant ShownFromStored(const TSettingBinding& b, const TSettings& model)
{
    const QVariant v = StoredValue(b, model);
    switch (b.Rule) {
    // The check box asks the opposite question: AutoFillTree = true leaves cNOAutoFillTree
    // unchecked.
    case TBindRule::Inverted: return !v.toBool();
    // True is the first entry of the combo box, index 0. BoolRadio goes the other way, with true
    // as the second button, index 1, so the two rules cannot be swapped.
    case TBindRule::BoolIndex: return v.toBool() ? 0 : 1;
    case TBindRule::BoolRadio: return v.toBool() ? 1 : 0;
    // Sliders move in whole steps, so the factor is mapped to a position by a function of
    // SettingsRules.h whose partner is called on saving.
    case TBindRule::NodeHeight: return NodeHeightToPosition(v.toDouble());
    case TBindRule::Soundex: return SoundexToPosition(v.toDouble());
    // Rounds because a fraction is seldom exact in binary: 0.29 * 100 comes out just under 29, and
    // cutting it off would move the slider to 28. With rounding, a value that is a whole number of
    // hundredths survives loading and saving.
    case TBindRule::Hundredth: return int(std::lround(v.toDouble() * 100));
    case TBindRule::Tenth: return int(std::lround(v.toDouble() * 10));
    // Stored in milliseconds and shown in seconds: 60000 becomes "60". Whole seconds are all the
    // control knows, so 60500 also shows "60" and is saved as 60000.
    case TBindRule::Seconds: return QString::number(v.toInt() / 1000);
    // Clamped for display already, so the field starts with a size that the saving side accepts
    // unchanged.
    case TBindRule::PictureSize: return QString::number(std::clamp(v.toInt(), PictureSizeMin, PictureSizeMax));
    case TBindRule::ListSize:
    case TBindRule::UpDown:
    case TBindRule::Integer:
    case TBindRule::Trimmed:
    case TBindRule::Fading:
    case TBindRule::CompareValue:
    case TBindRule::FontSize:
        // These controls take text, so the number is given as a string. How a wrong entry is
        // treated differs between the rules and is settled in ApplyShownValues.
        return QString::number(v.toInt());
    case TBindRule::ID3Format: {
        // The format shown depends on a second setting: with encoding 3 the box shows format 3,
        // whatever is stored. The encoding is read from its store here, so a choice just made in
        // its own box does not count until it is saved.
        const TSettingBinding* enc = FindBinding(QStringLiteral("ID3V2_Encoding"));
        return enc && StoredValue(*enc, model).toInt() == 3 ? 3 : std::clamp(v.toInt(), 0, 3);
    }
    case TBindRule::TrackForm:
        // Reads the model's TrackNumberForm instead of the row's own value, since three choices do
        // not fit into one flag: 0 is number with count, 1 number only, 2 the user's format.
        return model.TrackNumberForm == TTrackNumberForm::NumberOnly ? 1 : (model.TrackNumberForm == TTrackNumberForm::UserFormat ? 2 : 0);
    case TBindRule::MultiDisc:
        // Buttons and MultiDiscMode are numbered differently, because the second button belongs to
        // the ConvertAlbumToDiscNumber flag. The flag is tested first; without it, modes 0, 1 and
        // 2 become buttons 0, 2 and 3.
        return model.ConvertAlbumToDiscNumber ? 1 : (model.MultiDiscMode == 1 ? 2 : (model.MultiDiscMode == 2 ? 3 : 0));
    case TBindRule::ArtistSeparator:
        // Two flags make three buttons. Should both be set, the performer sort order wins, and the
        // next save clears the other one.
        return model.UsePerformerSortOrder ? 1 : (model.UseUserdefinedSeparator ? 2 : 0);
    // One flag is enough to show the MD5 button. Saving sets both flags to the same value, so a
    // mixed state does not outlast it.
    case TBindRule::MD5: return model.CalcMD5 || model.CalcMD5Audio ? 1 : 0;
    // A number outside 0 to 3 becomes -1, which stands for no button. ApplyShownValues skips that
    // value, so an unknown mode in the model is kept until the user chooses one.
    case TBindRule::QualityMode: return v.toInt() >= 0 && v.toInt() <= 3 ? v.toInt() : -1;
    case TBindRule::CompareMode: return std::clamp(v.toInt(), 0, 2);
    // Unlike QualityMode, an unknown action falls back to the first button, and saving then stores
    // 0.
    case TBindRule::DoubleClick: return v.toInt() >= 0 && v.toInt() <= 6 ? v.toInt() : 0;
    case TBindRule::PrioList: return PrioListShown(v.toStringList());
    case TBindRule::Colour: return ColourText(v.toInt());
    // Index 0 is German, as in the row's list of choices. Any code that does not normalise to
    // "DEU" shows as English.
    case TBindRule::Language: return NormalizeLanguageCode(v.toString()) == QLatin1String("DEU") ? 0 : 1;
    // Shows the cache size in use and not the stored one: the byte count divided by 1024 * 1024,
    // so 104857600 bytes give "100".
    case TBindRule::DatabaseCache: return QString::number(qint64(DBCacheBytes) / 1048576);
    // LoadShownValues leaves Derived rows out; this answers a direct question about one of them.
    case TBindRule::Derived:
        if (b.Kind == TBindKind::Check)
            return v.toBool();
        return v;
    default: break;
    }
    // Number controls take text, so a numeric value is converted here if no case above has done
    // it.
    if (b.Kind == TBindKind::Number)
        return v.typeId() == QMetaType::Double ? TextOf(v) : v.toString();
    return v;
}

// Collects the state of the whole dialog. The first control's name is the key of the map, and
// ApplyShownValues looks values up under the same name, so a radio group appears once, with the
// number of its button.
TShownValues LoadShownValues(const TSettings& model)
{
    TShownValues r;
    for (const TSettingBinding& b : kBindings)
        if (b.Rule != TBindRule::Derived)
            r.insert(b.firstControl(), ShownFromStored(b, model));
    return r;
}

// Takes over the values of the pages. Model values are changed right here, even if the caller
// never runs the returned list; values outside the model wait in that list for RunStoreWrites. The
// entries point to rows of the static table, so they stay valid after the return.
QList<TStoreWrite> ApplyShownValues(const TShownValues& shown, TSettings& model, const QStringList& hiddenControls)
{
    QList<TStoreWrite> writes;
    for (const TSettingBinding& b : kBindings) {
        if (!b.savedByPages())
            continue;
        const QString control = b.firstControl();
        // A control missing from the map leaves its setting untouched, so a caller may pass the
        // values of some pages alone.
        if (!shown.contains(control))
            continue;
        const QVariant s = shown.value(control);
        // Read before anything is changed for this row: it is the fallback for an unreadable entry
        // and the measure of whether a value outside the model has to be written.
        const QVariant current = StoredValue(b, model);
        QVariant v;
        switch (b.Rule) {
        // Each case yields the value in stored form and leaves the switch for the common end of
        // the loop. Cases that set several fields of the model themselves use continue and skip
        // that end, so nothing is added to the write list for them.
        case TBindRule::Inverted: v = !s.toBool(); break;
        case TBindRule::BoolIndex: v = s.toInt() == 0; break;
        case TBindRule::BoolRadio: v = s.toInt() == 1; break;
        case TBindRule::NodeHeight: v = PositionToNodeHeight(s.toInt()); break;
        case TBindRule::Soundex: v = PositionToSoundex(s.toInt()); break;
        // Divides by a floating-point number; with a plain 100 the slider position 33 would become
        // 0 instead of 0.33.
        case TBindRule::Hundredth: v = s.toInt() / 100.0; break;
        case TBindRule::Tenth: v = s.toInt() / 10.0; break;
        // Limits and fallback are in seconds, as the user types them, and the factor comes last:
        // "75" gives 75000. Clamping after multiplying would compare milliseconds with the limit
        // of 500.
        case TBindRule::Seconds: v = ClampText(s.toString(), b.Low, b.High, current.toInt() / 1000) * 1000; break;
        case TBindRule::ListSize: v = ListSizeFromText(s.toString()); break;
        case TBindRule::PictureSize: {
            bool ok = false;
            const int n = IntegerOf(s.toString(), &ok);
            // A number is forced into the allowed range; an entry that is no number keeps the
            // stored size.
            v = ok ? std::clamp(n, PictureSizeMin, PictureSizeMax) : current.toInt();
            break;
        }
        case TBindRule::UpDown:
            // The last argument is the default from the table, where the Seconds rule passes the
            // current value.
            v = ClampText(s.toString(), b.Low, b.High, QString::fromLatin1(b.Default).toInt());
            break;
        case TBindRule::Integer:
        // An unreadable entry changes nothing here: the current value is put back.
        case TBindRule::Fading: {
            bool ok = false;
            const int n = IntegerOf(s.toString(), &ok);
            v = ok ? n : current.toInt();
            break;
        }
        case TBindRule::Trimmed:
        // An unreadable entry goes back to the table's default, not to the current value. A
        // ProxyPort that cannot be read becomes 80 even if 8080 was set, whereas an unreadable
        // CacheSize stays as it was.
        case TBindRule::FontSize: {
            bool ok = false;
            const int n = IntegerOf(s.toString(), &ok);
            v = ok ? n : QString::fromLatin1(b.Default).toInt();
            break;
        }
        // A hidden check box counts as off, whatever state it still carries, so an option the user
        // cannot see is not left switched on.
        case TBindRule::HiddenFalse: v = hiddenControls.contains(control) ? false : s.toBool(); break;
        case TBindRule::TrackForm: {
            const int i = s.toInt();
            // One button sets three fields that must agree. Button 2 gives UserFormat with
            // ID_UserDefTrackCount true and ID_IncludeTrackCount false; button 1 leaves both flags
            // false. Setting the enumeration alone would leave the flags at the previous choice.
            model.TrackNumberForm = i == 1 ? TTrackNumberForm::NumberOnly : (i == 2 ? TTrackNumberForm::UserFormat : TTrackNumberForm::WithCount);
            model.ID_UserDefTrackCount = i == 2;
            model.ID_IncludeTrackCount = i == 0;
            continue;
        }
        case TBindRule::MultiDisc: {
            const int i = s.toInt();
            // Undoes the mapping of ShownFromStored: button 1 sets the flag with mode 0, button 2
            // gives mode 1, button 3 gives mode 2.
            model.ConvertAlbumToDiscNumber = i == 1;
            model.MultiDiscMode = i == 2 ? 1 : (i == 3 ? 2 : 0);
            // This field keeps the button's own number, unlike MultiDiscMode: for button 3 it
            // holds 3 while the mode is 2.
            model.UseSubfolderForMultiDiscAlbum = std::clamp(i, 0, 3);
            continue;
        }
        case TBindRule::ArtistSeparator:
            // Both flags come from the same number, so at most one of them is true afterwards;
            // button 0 clears both.
            model.UsePerformerSortOrder = s.toInt() == 1;
            model.UseUserdefinedSeparator = s.toInt() == 2;
            continue;
        case TBindRule::MD5:
            // Keeps the two flags equal. CalcMD5Audio has only a Derived row, which this loop
            // skips, so it would not be set anywhere else here.
            model.CalcMD5 = s.toInt() == 1;
            model.CalcMD5Audio = s.toInt() == 1;
            continue;
        case TBindRule::QualityMode:
            // Without a chosen button the number is -1, and the model keeps the mode it has.
            if (s.toInt() < 0 || s.toInt() > 3)
                continue;
            v = s.toInt();
            break;
        case TBindRule::CompareMode: v = std::clamp(s.toInt(), 0, 2); break;
        case TBindRule::CompareValue: {
            bool ok = false;
            const int n = IntegerOf(s.toString(), &ok);
            if (ok) {
                v = n;
            } else {
                // An entry that is no number switches the comparison to mode 1 and puts in the
                // value 5. This overrides the mode the user chose, which was already stored by the
                // row before this one.
                model.CompareDuratioMode = 1;
                v = 5;
            }
            break;
        }
        case TBindRule::DoubleClick: v = s.toInt() >= 0 && s.toInt() <= 6 ? s.toInt() : 0; break;
        // The list goes through PrioListStored, the counterpart of PrioListShown, and the model's
        // own setter.
        case TBindRule::PrioList: model.SetFileTypePrioList(PrioListStored(s.toStringList())); continue;
        // The flag given to NormalizeRatingOwners is the one difference between the two rating
        // lists; swapping it would treat one list by the rules of the other.
        case TBindRule::RatingsIn: model.RatingsInList = NormalizeRatingOwners(s.toStringList(), true); continue;
        case TBindRule::RatingsOut: model.RatingsOutList = NormalizeRatingOwners(s.toStringList(), false); continue;
        case TBindRule::HotKey:
            if (TMkHotKey* hk = HotKeyOf(model, b.key())) {
                // Takes apart the number packed by StoredValue: 131152 gives key 80 and modifiers
                // 2. The masks keep the parts within the 16 and 8 bits they are cast to.
                hk->Key = quint16(s.toInt() & 0xFFFF);
                hk->Modifiers = quint8((s.toInt() >> 16) & 0xFF);
            }
            continue;
        case TBindRule::Colour: {
            // Starting with the current colour, since ColourNumber leaves the variable alone when
            // it cannot read the text.
            int bgr = current.toInt();
            ColourNumber(s.toString(), bgr);
            v = bgr;
            break;
        }
        // The stored form is the language code, not the index, and any index other than 0 means
        // English.
        case TBindRule::Language: v = s.toInt() == 0 ? QStringLiteral("DEU") : QStringLiteral("ENU"); break;
        // An entered folder gets forward slashes and a final one, the form in which it is then
        // stored.
        case TBindRule::LongPath: v = WithSlash(s.toString()); break;
        // Rules without a conversion of their own still get the row's type, as a control may
        // deliver text where the store holds a number or a flag.
        default: v = Typed(b, s); break;
        }
        // The model takes every value without comparing it first, because setting a field costs
        // little. What lies outside it is compared, to avoid needless writes.
        if (b.Store == TBindStore::Model) {
            SetModel(model, b, v);
            // Keys the model's own save leaves alone are written with the others.
            if (!SettingsSaveWritesKey(b.key()) && b.key() != QLatin1String("UseFading"))
                writes.append(TStoreWrite{&b, v});
        } else if (v != current || b.Store == TBindStore::Secret) {
            // Outside the model just the changed values are noted. A secret is noted even if it is
            // unchanged, so each save also runs the clearing of the library table that
            // RunStoreWrites does with it.
            writes.append(TStoreWrite{&b, v});
        }
    }
    return writes;
}

// Carries out the writes one by one. Each has its own handler, so a failure does not keep the
// later ones from being written. An exception from here therefore does not mean that nothing was
// stored.
void RunStoreWrites(const QList<TStoreWrite>& writes, TSettings* model)
{
    QString firstError;
    for (const TStoreWrite& w : writes) {
        const TSettingBinding& b = *w.Binding;
        try {
            const QString section = Section(b);
            const QString key = b.key();
            switch (b.Store) {
            case TBindStore::Model:
                // The value in the list is not used here: SaveSettingsValue takes it from the
                // model, which must have been changed beforehand, as ApplyShownValues does. With a
                // null model these entries are skipped without an error.
                if (model)
                    SaveSettingsValue(*model, key);
                break;
            case TBindStore::Secret:
                // The key is written first and the old entry deleted after it. If the writing
                // fails, the handler is reached before the deletion, and the copy in the library
                // remains.
                WriteServiceKey(TServiceKey{b.Section, b.Key}, w.Value.toString());
                // An older library may still hold the key in its own table.
                {
                    auto q = CreateQuery(TQueryMode::Editable);
                    q->SQL = QStringLiteral("delete from registry where regkey = ? and regname = ?");
                    // The section is normalised and the name is put in upper case, because the
                    // query compares both columns directly. Passing them as parameters keeps their
                    // characters out of the SQL text.
                    q->Params = {TDBRegistry::NormalizeSection(section), key.toUpper()};
                    q->ExecSQL();
                }
                break;
            case TBindStore::Library:
                // The type decides the writing function just as it decides the reading one in
                // ReadStore. Doubles and texts share the string form.
                switch (ValueTypeOf(b)) {
                case TValueType::Bool: TDBRegistry::WriteBool(section, key, w.Value.toBool()); break;
                case TValueType::Int: TDBRegistry::WriteInteger(section, key, w.Value.toInt()); break;
                default: TDBRegistry::WriteString(section, key, TextOf(w.Value)); break;
                }
                break;
            case TBindStore::Program:
                switch (ValueTypeOf(b)) {
                case TValueType::Bool: RegistryWriteBoolean(section, key, w.Value.toBool()); break;
                // Colours come this way too, as their type is Int: "#c80000" is stored as the
                // number 200. ReadStore fetches it as text, which ColourNumber passes on to
                // ParseStoredColor.
                case TValueType::Int: RegistryWriteInteger(section, key, w.Value.toInt()); break;
                default: RegistryWriteString(section, key, TextOf(w.Value)); break;
                }
                break;
            }
        } catch (const std::exception& e) {
            // Just the first message is kept; later failures are often a consequence of the same
            // cause.
            if (firstError.isEmpty())
                firstError = QString::fromUtf8(e.what());
        }
    }
    // Raised after the loop, when everything that could be written has been.
    if (!firstError.isEmpty())
        throw EMelomark(firstError);
}

// The text of a value as a control shows it, in contrast to StoredText, which gives the stored
// one.
QString ShownText(const TSettingBinding& b, const QVariant& shown)
{
    // Tested before everything else, so that no branch below can return a secret in full.
    if (b.secret())
        return MaskedSecret(shown.toString());
    // A shown hot key is the packed number, which would mean nothing as text; the shifts are those
    // of StoredValue.
    if (b.Rule == TBindRule::HotKey)
        return HotKeyText(shown.toInt() & 0xFFFF, (shown.toInt() >> 16) & 0xFF);
    // A list has to be joined here, because QVariant::toString gives an empty text for a list with
    // more than one entry.
    if (shown.typeId() == QMetaType::QStringList)
        return shown.toStringList().join(QLatin1Char(','));
    // Flags read "1" and "0" here, whereas StoredText gives "True" and "False".
    if (shown.typeId() == QMetaType::Bool)
        return shown.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return shown.toString();
}
