#pragma once
// The small rules of the settings dialog's pages, without a window: scales
// of the sliders, clamps of the number fields, the read-outs, the rating
// owners, the ID3 version and encoding coupling, the database cache step and
// the fuzzy-matching indicator.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Slider of the row height (0..100) and the model's factor.
int NodeHeightToPosition(double factor);
double PositionToNodeHeight(int position);
// Slider of the fuzzy matching (0..20, 10 = standard) and the factor −1..1.
int SoundexToPosition(double factor);
double PositionToSoundex(int position);

// The text as an integer (the leading and trailing blanks ignored); ok false
// when it is none.
int IntegerOf(const QString& text, bool* ok);
// The text as an integer, def when it is none, clamped into lo..hi.
int ClampText(const QString& text, int lo, int hi, int def);
// The list-size field: 5000 when no number, then at least 2000.
int ListSizeFromText(const QString& text);
// The typed-character filter of the number fields: digits and control
// characters pass.
bool NumberFieldAccepts(QChar c);
// A fading field while typing: marked when no integer or outside 0..60000;
// valid for saving: 0..59999.
bool FadingValueMarked(const QString& text);
bool FadingValueValid(const QString& text);
// The picture-size fields: an integer from PictureSizeMin to PictureSizeMax.
bool PictureSizeValid(const QString& text);
// The album-metadata subfolder name: trimmed, and valid when making it a
// file name leaves it unchanged.
bool SubfolderNameValid(const QString& trimmedName);

// The rating owners one per line: each trimmed and cut before its first "(",
// "?" or "*" lines become "*" (dropped without wildcards), empty lines
// dropped; an empty result becomes the default owner.
QStringList NormalizeRatingOwners(const QStringList& lines, bool allowWildcard);
// The identifiers the buttons of the rating page put into the lists.
QString MediaMonkeyRatingOwner();
QString WindowsMediaPlayerRatingOwner();
QString TraktorRatingOwner();

// ID3v2: encodings 0 Latin-1, 1 UTF-16, 2 UTF-16 BE, 3 UTF-8, 4 UTF-16 LE;
// versions 0 keep, 1 2.2, 2 2.3, 3 2.4. Encodings above 1 exist only in 2.4.
int VersionForEncoding(int encoding, int version);
int EncodingForVersion(int version, int encoding);
// Which of the two dependent boxes are visible.
bool ID3V1BoxVisible(int version);
bool UTF8BoxVisible(int version, int encoding);

// Pre-amplification read-out of a slider position (−100..100, tenths of dB):
// "+0.0 db", "-2.5 db"; red from 1 on.
QString PreAmpText(int position);
bool PreAmpRed(int position);
// The bitrate factor read-out ("+33.0 %") and the calculator: the CBR that a
// VBR average equals at a factor position (empty when the VBR is no number),
// and the position a CBR gives (false when none can be worked out).
QString VBRReadoutText(int position);
QString CBRForVBR(const QString& vbrText, int position);
bool PositionForCBR(const QString& cbrText, const QString& vbrText, int& position);

// The database cache: the text as MB clamped to 50..1500; changed when it
// differs from the current size by more than 2 MB. False when the text is no
// number (nothing changes).
bool DatabaseCacheStep(const QString& text, qint64 currentBytes, double& megabytes, bool& changed);
// Pages of 4096 bytes for a size in MB ("PRAGMA cache_size").
qint64 CachePagesForMegabytes(double megabytes);

// The fuzzy-matching indicator: the pair matches at the slider position.
bool FuzzyPairMatches(const QString& first, const QString& second, int sliderPosition);

// A file type for the priority list: no ".", "\", "/", "*", "?" or '"'.
bool FileTypeAcceptable(const QString& text);
// The model's list (lowest priority first) as the list box shows it, and back.
QStringList PrioListShown(const QStringList& modelList);
QString PrioListStored(const QStringList& shown);
QStringList DefaultPrioList();

// The menu styles offered: number and German text, sorted by text.
QList<QPair<int, QString>> MenuStyleItems();

// A hot key as text ("Ctrl+Shift+F5", "MediaPlay"; empty for none) and back.
// Modifier bits: 1 Shift, 2 Ctrl, 4 Alt, 8 Meta.
QString HotKeyText(int virtualKey, int modifiers);
bool ParseHotKeyText(const QString& text, int& virtualKey, int& modifiers);
