#pragma once
// TTranscoder converts one audio file into another format with a command-line
// encoder: the source is decoded to a 16-bit PCM WAV file (a WAV source is
// read as it is), the encoder writes a temporary file beside the target, the
// tags (from the source, or for WAV sources from the library) and the embedded
// pictures are written onto it, and it replaces the target by a rename. It can
// also stop after decoding and deliver the WAV file itself.
//
// One transcoder is used by one thread at a time; several may run at once.
#include "media/EncoderCommand.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TID3Access;
class TProgramGroup;
class TID3AccessBase;

// The tag values carried from the source to the new file.
struct TTranscodeTags {
    QString Artist, AlbumArtist, MoreArtists, Album, Title, Genre, MoreArtistsStorage;
    QString Composer, Orchestra, Conductor, Comment, RemixArtist, Lyrics;
    int GenreID = 0;
    int TrackNumber = 0;
    int Rating = -1;
    int DiscNumber = 0;
    int DiscCount = 0;
    int Year = 0;
    int TrackCount = 0;
    bool Compilation = false;

    void ReadFrom(const TID3AccessBase& tags);
    void WriteTo(TID3AccessBase& tags) const;
    // These are the library's values of a title whose file holds file: a
    // text the library keeps in a narrower form of the file's (a name cut
    // to 255 characters, blanks trimmed) becomes the file's again.
    void KeepFileForms(const TTranscodeTags& file);
};

class TTranscoder {
public:
    TTranscoder();

    // Raises EMelomark "Missing token for targetfilename" or "Missing token
    // for sourcefilename" (see TEncoderCommand); the old command stays then.
    void SetCommandLine(const QString& commandLine);
    QString CommandLine() const { return m_command.CommandLine(); }
    void SetWriteWav(bool on);
    bool WriteWav() const { return m_writeWav; }
    const QString& TargetExtension() const { return m_targetExtension; }
    void SetTargetExtension(const QString& extension) { m_targetExtension = extension; }
    void SetReencodeSameFormat(bool on) { m_reencode = on; }
    void SetTagAccess(TID3Access* access) { m_tagAccess = access; }
    // The last user-facing message of Transcode.
    const QString& Message() const { return m_message; }
    // How long the encoder may run for one file; an encoder still running
    // then is ended, with whatever it started itself.
    quint32 EncoderTimeoutMs = 300000;
    // The job the encoder works for: its end (or Cancel) ends the encoder,
    // and no encoder starts for it after that. None: the encoder is this
    // transcoder's alone.
    std::shared_ptr<TProgramGroup> Programs;
    // Asked about every 50 ms while the encoder runs; true ends it. A job
    // that runs the transcoder on the thread of its window keeps the
    // window's events going here, so that its Cancel is heard.
    std::function<bool()> ShouldStop;

    // True when done (also when there was nothing to do); false when decoding
    // or encoding failed (Message says why). Raises EMelomark for the other
    // failures, after setting Message where there is one for the user. The
    // source is never changed; the target is either the complete new file or
    // left as it was.
    bool Transcode(const QString& source, const QString& target, const QString& lookupName, bool deleteSource);

    // Trimmed, without leading dots: " .mp3" -> "mp3", "." -> "".
    static QString NormalizeExtension(const QString& text);
    // The tag values the library holds for a title by its file name (or,
    // failing that, its source file name). On a worker thread the look-up
    // runs on the main thread, whose connection sees pending edits.
    static void GetTrackInfoFromDatabase(const QString& lookupName, TTranscodeTags& tags);
    // The default command line: the LAME path, "-V 2" and both tokens.
    static QString DefaultCommandLine();
    // Without a command line of the caller's, the encoder follows the
    // target's extension ("mp3" LAME, "ogg"/"oga" oggenc, "opus" opusenc,
    // "flac" flac); empty for an extension no encoder is known for.
    static QString DefaultCommandLineFor(const QString& extension);

private:
    int RunEncoder(const QString& wav, const QString& tempTarget, QString& shown);
    // The source's tag values, and its pictures into pictureDir when
    // pictures is given; false (logged) when they cannot be read.
    bool ReadSourceTags(const QString& source, TTranscodeTags& tags, const QString& pictureDir, QList<struct TPictureFile>* pictures);
    void ApplyTags(const QString& file, const QString& target, const TTranscodeTags& tags,
                   const QList<struct TPictureFile>& pictures);

    TEncoderCommand m_command;
    // The caller gave the command line (else it follows the target).
    bool m_commandGiven = false;
    TID3Access* m_tagAccess = nullptr;
    QString m_targetExtension = QStringLiteral(".mp3");
    QString m_message;
    bool m_reencode = false;
    bool m_writeWav = false;
};
