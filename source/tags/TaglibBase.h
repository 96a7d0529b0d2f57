#pragma once
// Per-format access to the fields that TagLib's common tag calls do not carry
// (disc and track pairs, compilation, rating, gains, lyrics, BPM, MusicBrainz
// ids …). TTaglibBase holds the handles of the open file and the shared
// helpers; one subclass per tag format knows that format's keys, and
// TTaglibFactory maps the binding's file type code to the subclass.
#include <QByteArray>
#include <QList>
#include <QString>

#include "tags/TaglibBinding.h"

class TTaglibBase {
public:
    TTaglibBase(int taglibFileType, const QString& fileName, TaglibTagHandle tagHandle, TaglibFileHandle fileHandle);
    virtual ~TTaglibBase() = default;
    TTaglibBase(const TTaglibBase&) = delete;
    TTaglibBase& operator=(const TTaglibBase&) = delete;

    bool UserTrackFormatOn = false;
    QByteArray UserTrackFormat = "%track#%";
    bool SupressZeroValues = true;
    bool IncludeDiscCount = true;
    bool IncludeTrackCount = true;
    QString ArtistSeparator = QStringLiteral(";");
    int TaglibFileType = -1;
    QString FileName;
    TaglibTagHandle TagHandle = nullptr;
    TaglibFileHandle FileHandle = nullptr;
    QByteArray MBArtistID, MBAlbumID, MBAlbumType, MBReleaseTrackID, AcoustID;
    int BPM = 0;
    int OrigYear = -1;

    virtual float ParseGain(const QString& text);
    virtual QByteArray GetMBAlbumID() { return MBAlbumID; }
    virtual QByteArray GetMBArtistID() { return MBArtistID; }
    virtual QByteArray GetMBReleaseTrackID() { return MBReleaseTrackID; }
    virtual QByteArray GetAcoustID() { return AcoustID; }
    virtual QByteArray GetMBAlbumType() { return MBAlbumType; }
    virtual int GetBPM() { return BPM; }
    virtual int GetOrigYear() { return OrigYear; }
    virtual void SetOrigYear(int v) { OrigYear = v; }
    virtual void SetMBAlbumID(const QByteArray& v) { MBAlbumID = v; }
    virtual void SetMBAlbumType(const QByteArray& v) { MBAlbumType = v; }
    virtual void SetMBArtistID(const QByteArray& v) { MBArtistID = v; }
    virtual void SetMBReleaseTrackID(const QByteArray& v) { MBReleaseTrackID = v; }
    virtual void SetAcoustID(const QByteArray& v) { AcoustID = v; }
    virtual int GetTrackCount() = 0;
    virtual int GetTrackNumber() = 0;
    virtual int ReservedInteger() { return 2; }
    virtual QString GetConductor() = 0;
    virtual QString GetComposer() = 0;
    virtual int GetDiscCount() = 0;
    virtual int GetDiscNumber() = 0;
    virtual bool GetCompilation() = 0;
    virtual bool ReservedFlag() { return true; }
    virtual QString GetOrchestra() = 0;
    virtual int GetRating() = 0;
    virtual QString GetRemixArtist() = 0;
    virtual float GetAlbumGain() = 0;
    virtual float GetTrackGain() = 0;
    virtual float GetMP3GainUndo() { return -100; }
    virtual QString GetComment() { return QString(); }
    virtual QString GetLyrics() = 0;
    virtual void SetConductor(const QString& v) = 0;
    virtual void SetComposer(const QString& v) = 0;
    virtual void SetDiscCount(int v) = 0;
    virtual void SetDiscNumber(int v) = 0;
    // Counts are written with their number through SetTrack.
    virtual void SetTrackCount(int v);
    virtual void SetTrackNumber(int v) = 0;
    virtual void SetCompilation(bool v) = 0;
    virtual void SetOrchestra(const QString& v) = 0;
    virtual void SetRating(int v) = 0;
    virtual void SetRemixArtist(const QString& v) = 0;
    virtual void SetAlbumGain(float v) = 0;
    virtual void SetTrackGain(float v) = 0;
    virtual void SetComment(const QString&) {}
    virtual void SetLyrics(const QString& v) = 0;
    virtual void SetBPM(int v) = 0;
    virtual void SetDisc(int count, int number);
    virtual void SetTrack(int count, int number) = 0;
    virtual bool RemoveGainTags() { return false; }
    virtual bool RemoveComments();
    virtual bool RemoveUrls() { return false; }
    QString BuildArtistText(const QString& artist, const QString& additional, const QString& attributes,
                            const QString& caption);

    // ---- helpers -----------------------------------------------------------------
    QString GetFrame(const QByteArray& key);
    void SetFrame(const QByteArray& key, const QString& value);
    void DeleteFrame(const QByteArray& key);
    int GetIntFrame(const QByteArray& key);
    void SetIntFrame(const QByteArray& key, int value);
    static int StrToIntSafe(const QString& text);
    // "3/12" → 3 and 12; see the tests for the separators and failures.
    static void ParseNumberPair(const QString& text, int& number, int& count);
    static int ParseNumberPart(const QString& text);
    static int ParseCountPart(const QString& text);
    QByteArray FormatDiscNumber(int number, int count) const;
    QByteArray FormatTrackNumber(int number, int count) const;
    QString DefaultArtistSeparator() const;
    void SetArtistSeparator(const QString& text) { ArtistSeparator = text; }
    void SetUserTrackFormatOn(bool on) { UserTrackFormatOn = on; }

protected:
    // Writes a pair key under the zero rule: empty and removed for number 0
    // while SupressZeroValues is on.
    void WriteZeroRuled(const QByteArray& key, int number, const QByteArray& text);
    // Gain text "-7.250000": six decimals, "." as separator.
    static QString GainText(float gain);
};

// Comma text to lines: a comma outside double quotes ends an item.
QStringList SplitQuotedCommaText(const QString& text);

using TTaglibClassFactory = TTaglibBase* (*)(int taglibFileType, const QString& fileName, TaglibTagHandle tagHandle,
                                             TaglibFileHandle fileHandle);

class TTaglibFactory {
public:
    static TTaglibFactory& Instance();
    // Replaces the class of an existing code, else appends the pair.
    void RegisterClass(TTaglibClassFactory factory, int code);
    // Null when no class is registered for the code.
    TTaglibClassFactory FindClass(int code) const;

private:
    TTaglibFactory();
    QList<QPair<int, TTaglibClassFactory>> m_classes;
};

// Registers the seven format classes (called once by the factory).
void RegisterTaglibFormatClasses(TTaglibFactory& factory);
