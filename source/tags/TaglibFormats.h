/*
 * Maps the fields of the tag interface to the keys of each tag format. TTaglibKeyed does this once
 * over a table of key names: text fields pass straight to GetFrame and SetFrame, while gains and
 * other numbers are converted on the way. A format class supplies its table at construction and
 * overrides the fields that it stores or converts differently. TTaglibFlac goes through TTaglibOGG
 * and so shares its handling of counts. The free functions at the end convert ratings without
 * needing an open file.
 */
#pragma once
// The seven per-format classes: which key of each tag format holds which
// field, and how its text converts to the numbers of the tag interface.
#include "tags/TaglibBase.h"

#include <initializer_list>

// Names of the keys one format uses; an empty name keeps the value in memory
// only (the base behaviour).
struct TTaglibKeys {
    // The members share one type, so a table initialised by position depends on this order: a name
    // inserted in the middle would shift the later ones without a compile error. Names left off
    // the end of such a table become empty.
    QByteArray track, disc, compilation, conductor, composer, orchestra, remix, rating, lyrics, bpm, origYear,
        trackGain, albumGain, mp3GainUndo, mbAlbumID, mbArtistID, mbReleaseTrackID, mbAlbumType, acoustID;
};

// Shared behaviour of the formats whose fields are plain keys.
class TTaglibKeyed : public TTaglibBase {
public:
    // The table is kept by reference, not copied, so it must outlive the object; a temporary
    // passed here would dangle.
    TTaglibKeyed(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file, const TTaglibKeys& keys);

    // There is one key for the track and one for the disc, but none for a count, so number and
    // count share a key unless a format finds the count elsewhere, as TTaglibOGG does with
    // CountField.
    int GetTrackCount() override;
    int GetTrackNumber() override;
    QString GetConductor() override { return GetFrame(m_keys.conductor); }
    QString GetComposer() override { return GetFrame(m_keys.composer); }
    int GetDiscCount() override;
    int GetDiscNumber() override;
    bool GetCompilation() override;
    QString GetOrchestra() override { return GetFrame(m_keys.orchestra); }
    int GetRating() override;
    QString GetRemixArtist() override { return GetFrame(m_keys.remix); }
    // Gains are stored as text and parsed on each call. ParseGain must accept what GainText writes
    // in the setters, so change the two together.
    float GetAlbumGain() override { return ParseGain(GetFrame(m_keys.albumGain)); }
    float GetTrackGain() override { return ParseGain(GetFrame(m_keys.trackGain)); }
    float GetMP3GainUndo() override;
    QString GetLyrics() override { return GetFrame(m_keys.lyrics); }
    int GetBPM() override;
    int GetOrigYear() override;
    QByteArray GetMBAlbumID() override;
    QByteArray GetMBArtistID() override;
    QByteArray GetMBReleaseTrackID() override;
    QByteArray GetAcoustID() override;
    QByteArray GetMBAlbumType() override;
    void SetConductor(const QString& v) override { SetFrame(m_keys.conductor, v); }
    void SetComposer(const QString& v) override { SetFrame(m_keys.composer, v); }
    void SetDiscCount(int v) override;
    void SetDiscNumber(int v) override;
    void SetTrackNumber(int v) override;
    void SetCompilation(bool v) override;
    void SetOrchestra(const QString& v) override { SetFrame(m_keys.orchestra, v); }
    void SetRating(int v) override;
    void SetRemixArtist(const QString& v) override { SetFrame(m_keys.remix, v); }
    void SetAlbumGain(float v) override { SetFrame(m_keys.albumGain, GainText(v)); }
    void SetTrackGain(float v) override { SetFrame(m_keys.trackGain, GainText(v)); }
    void SetLyrics(const QString& v) override { SetFrame(m_keys.lyrics, v); }
    void SetBPM(int v) override;
    void SetOrigYear(int v) override;
    void SetMBAlbumID(const QByteArray& v) override;
    void SetMBAlbumType(const QByteArray& v) override;
    void SetMBArtistID(const QByteArray& v) override;
    void SetMBReleaseTrackID(const QByteArray& v) override;
    void SetAcoustID(const QByteArray& v) override;
    // The count comes first. Both arguments are ints, so swapping them compiles: track 3 of 12 is
    // SetTrack(12, 3).
    void SetDisc(int count, int number) override;
    void SetTrack(int count, int number) override;
    bool RemoveGainTags() override;

protected:
    QByteArray TextOrMemory(const QByteArray& key, const QByteArray& memory);
    // Unlike in TextOrMemory, memory is a non-const reference, so the caller's field can be
    // changed in place.
    void WriteTextOrMemory(const QByteArray& key, QByteArray& memory, const QByteArray& value);
    const TTaglibKeys& m_keys; // one static table per format
};

// Has no overrides: what is particular to this format comes from the key table that its
// constructor hands to the base.
class TTaglibAPE : public TTaglibKeyed {
public:
    TTaglibAPE(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file);
};

class TTaglibWAV : public TTaglibKeyed {
public:
    TTaglibWAV(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file);
};

class TTaglibOGG : public TTaglibKeyed {
public:
    TTaglibOGG(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file);
    int GetTrackCount() override;
    int GetDiscNumber() override;
    int GetDiscCount() override;
    // The count goes where the file keeps it: a TRACKTOTAL or DISCTOTAL of
    // another tagger stays the field it is in, with a plain number beside it.
    void SetDisc(int count, int number) override;
    void SetTrack(int count, int number) override;
    void SetDiscNumber(int v) override;
    void SetDiscCount(int v) override;
    bool RemoveGainTags() override;

protected:
    // The first of the count fields that the file holds; empty for none.
    QByteArray CountField(std::initializer_list<const char*> names);
    // Lets a derived format reuse the count handling with its own key table, which must live as
    // long as the object.
    TTaglibOGG(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file, const TTaglibKeys& keys);
};

// GetTrackCount, GetDiscCount, SetTrack and SetDisc stay those of TTaglibOGG, so a change to them
// there also affects FLAC.
class TTaglibFlac : public TTaglibOGG {
public:
    TTaglibFlac(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file);
    int GetTrackNumber() override;
    int GetDiscNumber() override;
    int GetRating() override;
    void SetRating(int v) override;
    void SetDiscNumber(int v) override;
    void SetDiscCount(int v) override;
    bool RemoveGainTags() override;
};

// Disc reads and track writes are overridden, but track reads and disc writes are inherited. A
// change to number handling in TTaglibKeyed therefore reaches only half of each pair here.
class TTaglibMP4 : public TTaglibKeyed {
public:
    TTaglibMP4(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file);
    int GetDiscNumber() override;
    int GetDiscCount() override;
    bool GetCompilation() override;
    void SetCompilation(bool v) override;
    // Setting a gain does nothing: the value is neither written nor kept in memory, and the
    // inherited getters go on reading the key table.
    void SetAlbumGain(float) override {}
    void SetTrackGain(float) override {}
    void SetTrack(int count, int number) override;
    void SetTrackNumber(int v) override;
    bool RemoveGainTags() override;
};

class TTaglibASF : public TTaglibKeyed {
public:
    TTaglibASF(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file);
    int GetRating() override;
    void SetRating(int v) override;
};

// Many fields here are user texts found by description and bypass m_keys. Editing the table's
// orchestra entry, for example, does not change what GetOrchestra reads.
class TTaglibID3V2 : public TTaglibKeyed {
public:
    TTaglibID3V2(int type, const QString& fileName, TaglibTagHandle tag, TaglibFileHandle file);
    QString GetOrchestra() override { return GetUserText(QByteArrayLiteral("ORCHESTRA")); }
    void SetOrchestra(const QString& v) override;
    int GetRating() override;
    void SetRating(int v) override;
    float GetAlbumGain() override { return ParseGain(GetUserText(QByteArrayLiteral("REPLAYGAIN_ALBUM_GAIN"))); }
    float GetTrackGain() override { return ParseGain(GetUserText(QByteArrayLiteral("REPLAYGAIN_TRACK_GAIN"))); }
    float GetMP3GainUndo() override { return ParseGain(GetUserText(QByteArrayLiteral("MP3GAIN_UNDO"))); }
    // The description must match the getter's literal, or a written gain would not be read back.
    void SetAlbumGain(float v) override { SetUserText("REPLAYGAIN_ALBUM_GAIN", GainText(v)); }
    void SetTrackGain(float v) override { SetUserText("REPLAYGAIN_TRACK_GAIN", GainText(v)); }
    QString GetLyrics() override;
    void SetLyrics(const QString& v) override;
    int GetOrigYear() override;
    QByteArray GetMBAlbumID() override { return GetUserText(QByteArrayLiteral("MusicBrainz Album Id")).toUtf8(); }
    QByteArray GetMBArtistID() override { return GetUserText(QByteArrayLiteral("MusicBrainz Artist Id")).toUtf8(); }
    QByteArray GetMBReleaseTrackID() override { return GetUserText(QByteArrayLiteral("MusicBrainz Release Track Id")).toUtf8(); }
    QByteArray GetMBAlbumType() override { return GetUserText(QByteArrayLiteral("MusicBrainz AlbumType")).toUtf8(); }
    QByteArray GetAcoustID() override { return GetUserText(QByteArrayLiteral("Acoustid Id")).toUtf8(); }
    void SetMBAlbumID(const QByteArray& v) override;
    void SetMBArtistID(const QByteArray& v) override;
    void SetMBReleaseTrackID(const QByteArray& v) override;
    void SetMBAlbumType(const QByteArray& v) override;
    void SetAcoustID(const QByteArray& v) override;
    // Gains share the TXXX frame id with the orchestra, MusicBrainz and AcoustID texts, so
    // deleting by that id would remove those too.
    bool RemoveGainTags() override;
    bool RemoveComments() override;
    bool RemoveUrls() override;

    // The POPM rating byte for a rating of 0..100, and back.
    static int RatingToPopmByte(int rating);
    // A byte has 256 values and a rating 101, so several bytes share a rating and a byte converted
    // to a rating and back may differ.
    static int PopmByteToRating(int b);

    QString GetUserText(const QByteArray& description);
    void SetUserText(const QByteArray& description, const QString& value);

private:
    // Deletes every frame of the id; true when there was one.
    bool DeleteAllFrames(const QByteArray& id);
};

// The ASF rating conversions.
int AsfRatingFromValues(int sharedUserRating, int sdbRating);
// Reading takes two stored values, but only the shared one has a conversion back.
int AsfRatingToShared(int rating);
// The FLAC rating text for a rating of 0..100 ("3.5" for 70), and back.
QString FlacRatingText(int rating);
// "3.5" gives 70, so at that ratio half a unit of text is 10 rating points.
int FlacRatingFromText(const QString& text);
