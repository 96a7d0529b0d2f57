#pragma once
// A small C-style binding over TagLib, the only place that knows TagLib's
// classes. The TagLib back end and its per-format classes reach tags solely
// through these calls: opaque handles, UTF-8 texts, keys in each format's own
// naming (ID3v2 frame ids, Vorbis comment fields, MP4 atoms, ASF attributes,
// APE items, RIFF INFO chunks). Failures never throw: they answer 0, null or
// an empty text.
#include <QByteArray>
#include <QString>

struct TaglibFileImpl;
struct stat;
struct TaglibTagImpl;
struct TaglibPropertiesImpl;
using TaglibFileHandle = TaglibFileImpl*;
using TaglibTagHandle = TaglibTagImpl*;
using TaglibPropertiesHandle = TaglibPropertiesImpl*;

// File type codes of taglib_get_file_type.
enum : int {
    TAGLIB_TYPE_APE = 0,
    TAGLIB_TYPE_ASF = 1,
    TAGLIB_TYPE_FLAC = 2,
    TAGLIB_TYPE_MP4 = 3,
    TAGLIB_TYPE_MPC = 4,
    TAGLIB_TYPE_MPEG = 5,
    TAGLIB_TYPE_OGGFLAC = 6,
    TAGLIB_TYPE_SPEEX = 7,
    TAGLIB_TYPE_VORBIS = 8,
    TAGLIB_TYPE_AIFF = 9,
    TAGLIB_TYPE_WAV = 10,
    TAGLIB_TYPE_TTA = 11,
    TAGLIB_TYPE_WAVPACK = 12,
    TAGLIB_TYPE_OPUS = 13,
};

// Tag selection of taglib_file_save_ex.
enum : int { TAGLIB_SAVE_ID3V1 = 1, TAGLIB_SAVE_ID3V2 = 2 };

// One embedded picture. Arrays of these handed out by taglib_file_picture_new
// belong to the binding and go back through taglib_file_picture_free.
struct TaglibPicture {
    int format = 0;            // 1 PNG, else 0
    unsigned size = 0;         // bytes at data
    unsigned char* data = nullptr;
    int pictureType = 0;       // ID3v2 picture type 0..20
    char* mimeType = nullptr;  // may be null
    char* description = nullptr; // UTF-8, may be null
};

// Opens a file for reading its tags by its native path: read-write where
// allowed (as TagLib's own file stream does), else read-only, and never
// waiting on a FIFO. The descriptor of a regular file, with what fstat found
// in *st; -1 when it cannot be opened or is no regular file.
int OpenTagFile(const QByteArray& native, bool& writable, struct stat* st);
// Why a path cannot be opened for its tags ("File does not exist", "Not a
// regular file: a FIFO", the system's text); empty when it can.
QString TagFileRefusal(const QString& path);
// Whether the file is of a kind the tag layer reads, by its extension or,
// for a name that names no kind (".oggflac", ".m4v"), by its first bytes.
// Says nothing of whether its tags can be read.
bool TagLayerReadsFile(const QString& path);

// Published calls.
TaglibFileHandle taglib_file_new_w(const QString& path);
// The same over a descriptor the caller opened on path (read-write where it
// could); the handle takes it over and closes it, also when it answers null.
// writable: 1 opened read-write, 0 read-only, -1 ask the descriptor.
TaglibFileHandle taglib_file_new_fd(int fd, const QString& path, int writable = -1);
// Size and last-write time the caller found for the descriptor just before
// it handed it over; taglib_file_stat answers them until the file is saved.
void taglib_file_set_known_stat(TaglibFileHandle file, qint64 size, qint64 modifiedMs);
void taglib_file_free(TaglibFileHandle file);
// A file of a known kind that holds audio.
bool taglib_file_is_valid(TaglibFileHandle file);
// Why taglib_file_is_valid refuses a file TagLib could parse (no audio in
// it); empty otherwise.
QString taglib_file_invalid_reason(TaglibFileHandle file);
// Why the last save failed, where the binding knows it (a damaged block
// that the save would lose); empty otherwise.
QString taglib_file_save_error(TaglibFileHandle file);
TaglibTagHandle taglib_file_tag(TaglibFileHandle file);
TaglibPropertiesHandle taglib_file_audioproperties(TaglibFileHandle file);
int taglib_file_save(TaglibFileHandle file);
// Texts come back as owned copies, so string management has nothing to do;
// both calls remain for callers written against the published binding.
void taglib_set_string_management_enabled(int enabled);
void taglib_tag_free_strings();
// 0 ISO-8859-1, 1 UTF-16, 2 UTF-16 BE, 3 UTF-8, 4 UTF-16 LE; process-wide.
void taglib_id3v2_set_default_text_encoding(int encoding);

QByteArray taglib_tag_title(TaglibTagHandle tag);
QByteArray taglib_tag_artist(TaglibTagHandle tag);
QByteArray taglib_tag_album(TaglibTagHandle tag);
QByteArray taglib_tag_comment(TaglibTagHandle tag);
QByteArray taglib_tag_genre(TaglibTagHandle tag);
unsigned taglib_tag_year(TaglibTagHandle tag);
unsigned taglib_tag_track(TaglibTagHandle tag);
// The same texts as QString, without the UTF-8 copy in between.
QString taglib_tag_title_w(TaglibTagHandle tag);
QString taglib_tag_artist_w(TaglibTagHandle tag);
QString taglib_tag_album_w(TaglibTagHandle tag);
QString taglib_tag_comment_w(TaglibTagHandle tag);
QString taglib_tag_genre_w(TaglibTagHandle tag);
QString taglib_tag_album_artist_w(TaglibTagHandle tag);
QString taglib_tag_composer_w(TaglibTagHandle tag);
QString taglib_tag_frame_get_w(TaglibTagHandle tag, const QByteArray& key);
void taglib_tag_set_title(TaglibTagHandle tag, const QByteArray& text);
void taglib_tag_set_artist(TaglibTagHandle tag, const QByteArray& text);
void taglib_tag_set_album(TaglibTagHandle tag, const QByteArray& text);
void taglib_tag_set_comment(TaglibTagHandle tag, const QByteArray& text);
void taglib_tag_set_genre(TaglibTagHandle tag, const QByteArray& text);
void taglib_tag_set_year(TaglibTagHandle tag, unsigned year);
void taglib_tag_set_track(TaglibTagHandle tag, unsigned track);

int taglib_audioproperties_length(TaglibPropertiesHandle props);   // seconds
int taglib_audioproperties_length_ms(TaglibPropertiesHandle props);
// The length the file's headers promise: more than the one above in a file
// cut short.
int taglib_audioproperties_stated_length_ms(TaglibPropertiesHandle props);
int taglib_audioproperties_bitrate(TaglibPropertiesHandle props);  // kbit/s
int taglib_audioproperties_samplerate(TaglibPropertiesHandle props);
int taglib_audioproperties_channels(TaglibPropertiesHandle props);

// Extensions.
int taglib_get_file_type(TaglibFileHandle file);
// Gathers the keys of the file's tag in one pass (true) so that the reads
// that follow find them without a look-up each, or forgets them (false).
// Any call that changes the tag forgets them too.
void taglib_tag_read_index(TaglibTagHandle tag, bool build);
// Size of the open file in bytes; -1 without one.
qint64 taglib_file_length(TaglibFileHandle file);
// Size and last-write time (ms since the epoch, UTC) of the open file, from
// the descriptor it was opened on; false without one.
bool taglib_file_stat(TaglibFileHandle file, qint64* size, qint64* modifiedMs);
int taglib_audioproperties_mpeg_isHeaderValid(TaglibPropertiesHandle props);
// MPEG audio details: 1 when the stream has a Xing/VBRI header or changing
// bit rates; channel mode 0 stereo, 1 joint stereo, 2 dual channel, 3 mono.
int taglib_audioproperties_mpeg_isVBR(TaglibPropertiesHandle props);
int taglib_audioproperties_mpeg_channelmode(TaglibPropertiesHandle props);
// Byte range of the audio frames (after leading and before trailing tags);
// false when the file is not MPEG or has no frame.
bool taglib_mpeg_audio_range(TaglibFileHandle file, qint64* offset, qint64* length);
QByteArray taglib_tag_album_artist(TaglibTagHandle tag);
QByteArray taglib_tag_composer(TaglibTagHandle tag);
void taglib_tag_set_album_artist(TaglibTagHandle tag, const QByteArray& text);
void taglib_tag_set_composer(TaglibTagHandle tag, const QByteArray& text);
// tags: TAGLIB_SAVE_ID3V1 | TAGLIB_SAVE_ID3V2; stripOthers 1 removes the
// other tag kinds of an MPEG file. Other file kinds save normally. 1 = success.
int taglib_file_save_ex(TaglibFileHandle file, int tags, int stripOthers);
QByteArray taglib_tag_frame_get(TaglibTagHandle tag, const QByteArray& key);
void taglib_tag_frame_set(TaglibTagHandle tag, const QByteArray& key, const QByteArray& text);
void taglib_tag_frame_delete(TaglibTagHandle tag, const QByteArray& key);
int taglib_tag_intframe_get(TaglibTagHandle tag, const QByteArray& key);
void taglib_tag_intframe_set(TaglibTagHandle tag, const QByteArray& key, int value);
TaglibPicture* taglib_file_picture_new(TaglibFileHandle file, int* count);
void taglib_file_picture_free(TaglibPicture* pictures, int count);
// Replaces every embedded picture by copies of the given ones; (null, 0)
// removes them all. 1 = done.
int taglib_file_set_pictures(TaglibFileHandle file, const TaglibPicture* pictures, int count);
int taglib_id3v2_framecount(TaglibFileHandle file, const QByteArray& frameId);
QByteArray taglib_id3v2_getUserText(TaglibFileHandle file, int index);
QByteArray taglib_id3v2_getUserTextDescription(TaglibFileHandle file, int index);
void taglib_id3v2_deleteUserText(TaglibFileHandle file, int index);
// Sets the value of the TXXX frame with that description (compared without
// case), adding one when none exists; an empty value removes it.
void taglib_id3v2_setUserText(TaglibFileHandle file, const QByteArray& description, const QByteArray& value);
QByteArray taglib_id3v2_getLyrics(TaglibFileHandle file, const QByteArray& language);
void taglib_id3v2_setLyrics(TaglibFileHandle file, const QByteArray& language, const QByteArray& text);
QByteArray taglib_id3v2_getPopularimeterEmails(TaglibFileHandle file);
int taglib_id3v2_getPopularimeterRating(TaglibFileHandle file, const QByteArray& owner);
void taglib_id3v2_setPopularimeterRating(TaglibFileHandle file, const QByteArray& owner, int rating);
void taglib_id3v2_deleteAllPopularimeterRatings(TaglibFileHandle file);
// Version of the file's ID3v2 tag as read (3 or 4), 0 without one.
int taglib_id3v2_version(TaglibFileHandle file);
// An MPEG file whose ID3v1 tag the save drops: its comment goes into the
// ID3v2 tag unless comment (the file's comment after the save) or a comment
// frame holds it already (KeepId3v1Comment). True when the tag changed.
bool taglib_mpeg_keep_id3v1_comment(TaglibFileHandle file, const QString& comment);
// Name of an ID3v1 genre (0..191 as TagLib knows them); empty beyond.
QByteArray taglib_id3v1_genre_name(int index);
