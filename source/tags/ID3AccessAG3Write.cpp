// The second back end: Commit, the writers per tag kind, the direct MPEG
// rewrite ReSave, and the removal operations.
#include "tags/ID3AccessAG3.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "tags/AudioGenie3Internal.h"
#include "tags/Id3v1Comment.h"
#include "tags/RawTagValues.h"
#include "tags/TagSettings.h"
#include "tags/TaglibFdStream.h"

#include <QFile>

#include <functional>
#include <tuple>

using namespace ag3;

namespace {

// Writes the tag values held by TID3AccessAG3 back to the audio file and removes comments, URLs
// and pictures on request. Commit takes the lock, picks a writer by TagKind and, on success, makes
// the current values the new base for comparison. The writers compare with what reading found and
// pass changed fields to the engine, which saves them at the end; for MPEG, ReSave edits the file
// through TagLib first and the engine is the fallback. The removal methods change the engine at
// once and also set flags, because ReSave reads the frames from the file afresh and has to repeat
// the removal there.
const char* const kSender = "TID3AccessAG3";
// The popularimeter owner of the engine path of the MPEG writer.
const char* const kEngineOwner = "MeloMK";

// Lines of a comma text: a doubled quote is dropped, a single one toggles the
// quoted state and is kept, a comma outside quotes ends a line.
QStringList CommaTextToLines(const QString& text)
{
    // An empty text gives an empty list, not a list with one empty line. Otherwise the result has
    // one line more than there are separating commas: the text A, with its trailing comma gives
    // "A" and an empty line, while "X, Y",Z gives the quoted X, Y as one line and Z as the second.
    // The quotes stay in the lines, so ArtistText passes them through UnquoteString.
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QString line;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                // The extra step moves past the second quote of the pair. Without it that quote
                // would be read as a single one and toggle the quoted state, and later commas
                // would split in the wrong places.
                ++i;
                continue;
            }
            quoted = !quoted;
            line += c;
        } else if (c == QLatin1Char(',') && !quoted) {
            lines << line;
            line.clear();
        } else {
            line += c;
        }
    }
    // The last line has no comma behind it, so the loop does not store it.
    lines << line;
    return lines;
}

// The user's separator replaces the default of the format when it is switched on and not empty.
// One character is used bare and a longer one gets a blank on both sides: ";" gives "A;B", while
// "feat." gives "A feat. B".
QString GetArtistSeparator(const QString& def)
{
    const TTagSettings& s = TagSettings();
    if (!s.UseUserdefinedSeparator || s.ID3ArtistSeparator.isEmpty())
        return def;
    return s.ID3ArtistSeparator.size() == 1 ? s.ID3ArtistSeparator : QLatin1Char(' ') + s.ID3ArtistSeparator + QLatin1Char(' ');
}

// Decides whether a text can be stored as Latin-1 without loss. "128" and " -6.5 " pass, "3/12"
// and an empty text do not.
bool IsDecimalNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

// Fixed notation with six decimals, whatever the size of the gain: -6.48 becomes "-6.480000". The
// text therefore differs from the "-6.48 dB" of other programs, which is why ReSave rewrites a
// gain frame only when the gain itself changed.
QString GainText(double gain)
{
    return QString::number(gain, 'f', 6);
}

// Writes value unless both the stored item and the value are empty, so that
// an absent item is never created empty.
void Presence(const std::function<QString()>& get, const std::function<void(const QString&)>& set, const QString& value)
{
    // An empty value still goes through when the item exists, which is how a stored text gets
    // cleared.
    if (!get().isEmpty() || !value.isEmpty())
        set(value);
}

// Case is ignored, so the prefix "ACOUSTID" in KeepTechnicalUserTexts and "acoustid" in
// PrepareFramesForSave select the same descriptions.
bool StartsWithAny(const QString& s, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (s.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// Builds the artist text of a format from Artist, MoreArtists and the joining words in
// MoreArtistsAttributes. With Artist "A", MoreArtists "A,B,C" and attributes ",feat.,&" the result
// is "A feat. B&C": A is skipped as the main artist, "feat." is padded because it is longer than
// one character, and "&" is put in bare. Without attributes the separator from GetArtistSeparator
// stands between the names.
QString TID3AccessAG3::ArtistText(const QString& defaultSeparator, bool withAttributes, bool generic) const
{
    // The artist item as read, several values included, while the caller
    // left the artists as they were.
    const QString unchanged = UnchangedArtistText();
    // The test is for null, not for empty: an artist item that was read as empty and left alone is
    // returned as it is, while null means that the text has to be built from the fields.
    if (!unchanged.isNull())
        return unchanged;
    QStringList names = CommaTextToLines(MoreArtists);
    for (QString& n : names)
        n = UnquoteString(n);
    const QStringList attributes = CommaTextToLines(MoreArtistsAttributes);
    QString first = Artist;
    if (Artist.isEmpty() && !names.isEmpty())
        first = names.first();
    QString joined = Artist;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        // The main artist may be repeated in MoreArtists and must not appear twice in the joined
        // text. Its spelling in that list is kept for the caption form below. The loop index still
        // counts it, since the attributes are matched to the names by position.
        if (SameTextWide(name, Artist)) {
            first = name;
            continue;
        }
        QString sep = GetArtistSeparator(defaultSeparator);
        // The attribute list may be shorter than the list of names or have empty entries; such
        // names keep the separator chosen above.
        if (withAttributes && i < attributes.size() && !attributes[i].isEmpty()) {
            const QString a = UnquoteString(attributes[i]).trimmed();
            sep = a.size() > 1 ? QLatin1Char(' ') + a + QLatin1Char(' ') : a;
        }
        // With an empty Artist the first name starts the text, so no separator stands at the
        // front.
        joined = joined.isEmpty() ? name : joined + sep + name;
    }
    // The caption form ignores the joined text: it is the main artist followed by
    // MoreArtistsCaption. The generic writer asks for it in any case, the others get it through
    // the performer sort setting when they pass withAttributes.
    if (generic || (withAttributes && TagSettings().UsePerformerSortOrder))
        return first + MoreArtistsCaption;
    return joined;
}

// ---- Commit -----------------------------------------------------------------------------

bool TID3AccessAG3::Commit(bool force)
{
    QString ticket;
    // The lock is taken before any field is looked at. The guard declared next gives it back on
    // every way out, also when something throws past the handler below, so later returns need no
    // unlock of their own.
    lock(this, "commit", ticket);
    struct Unlock {
        TID3AccessAG3* self;
        QString& ticket;
        ~Unlock() { self->unlock(ticket, self); }
    } unlocker{this, ticket};

    // A genre known by number alone gets its name before Modified is tested and before a writer
    // runs, because the writers store the text in Genre. An existing name wins over the number.
    if (Genre.isEmpty() && GenreID >= 0 && GenreID != 255)
        SetGenre(GenreNameOf(GenreID));
    bool result = true;
    // Without force and without changes no writer runs and the result stays true, so an idle
    // commit counts as a success.
    if (force || Modified) {
        try {
            // A writer reports failure by returning false or by throwing. Exceptions derived from
            // std::exception end here and become a false result, so callers of Commit see one kind
            // of failure.
            switch (TagKind) {
            case AG3_KIND_ID3V2: result = CommitMp3(); break;
            case AG3_KIND_WMA: result = CommitWMA(); break;
            case AG3_KIND_OGG: result = CommitOgg(); break;
            case AG3_KIND_MP4: result = CommitMp4(); break;
            case AG3_KIND_FLAC: result = CommitFlac(); break;
            case AG3_KIND_AUDIO: result = CommitAudio(); break;
            default:
                // Nothing was read, so nothing can be written: no success to
                // report. The reason of the failed reading stays the error.
                result = false;
                break;
            }
        } catch (const std::exception&) {
            LogCaught(LOG_INFO);
            result = false;
        }
    }
    if (!result) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Error committing ID-Tags: ") + GetLastErrorText() + QStringLiteral(" [") + AudioFileName + QLatin1Char(']'));
        // The values were not written: they stay pending so that nothing the
        // caller set is silently lost.
        Modified = true;
        return false;
    }
    Modified = false;
    // The file holds these values now: the next commit compares with them.
    KeepValuesAsRead();
    return true;
}

// ---- MPEG ---------------------------------------------------------------------------------

bool TID3AccessAG3::CommitMp3()
{
    // Encoding 3 is accepted only together with format 3, for which SaveVersion and ReSave choose
    // the tag version. The check stands before the first access to the file, so a wrong
    // combination leaves the file as it was.
    if (ID3V2Encoding == 3 && ID3V2Format != 3)
        throw EMelomark(QStringLiteral("Invalid format for UTF8-Encoding"));
    TAudioGenie3* e = GetAudioGenie();
    try {
        const QString current = e->ID3V2GetVersionW();
        // Format 0 keeps the version the file has, 1 stands for 2.2, and the rest for 2.3 as far
        // as the engine is concerned. Format 3 differs from 2 only in the TagLib path, where
        // ReSave uses major version 4 for a file without a tag.
        const QString target = ID3V2Format == 0 ? current : ID3V2Format == 1 ? QStringLiteral("2.2") : QStringLiteral("2.3");
        // The engine saves once in its own version before ReSave opens the file, so that TagLib
        // then finds a tag the engine has already rewritten. A request for 2.2 skips this step.
        if (current != target && ID3V2Format != 1)
            e->ID3V2SaveChangesW();
        // ReSave is the normal way. False means that it could not work with the file or that its
        // save failed, and then the engine path below tries; an exception from it does not lead
        // there but goes through the handler to Commit. In both cases the engine has analysed the
        // file again by then, so LegacyMp3Write starts from the file's present state.
        if (ReSave())
            return true;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Processing file in legacy mode..."));
        LegacyMp3Write();
        const bool ok = e->ID3V2SaveChangesW();
        // With pictures in the file the TagLib path gets a second chance after the engine has
        // saved. Its result does not count: the answer is that of the engine's save.
        if (ok && e->ID3V2GetFrameCountW("APIC") > 0)
            ReSave();
        return ok;
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("CommitMp3"), &ex);
        throw;
    }
}

// Puts the changed fields into the engine and does not save; CommitMp3 calls ID3V2SaveChangesW
// afterwards. It covers the cases in which ReSave returned false, so a field added to one of the
// two methods is normally needed in the other as well.
void TID3AccessAG3::LegacyMp3Write()
{
    // Only the fields that differ from what reading found are written.
    TAudioGenie3* e = GetAudioGenie();
    const TTagSettings& s = TagSettings();
    if (LyricsChanged()) {
        // Frame numbers start at 1 and move down when a frame is deleted. Counting backwards keeps
        // the numbers still to be visited valid. Lyrics in other languages than "XXX" stay.
        for (int i = e->ID3V2GetFrameCountW("USLT"); i >= 1; --i)
            if (e->ID3V2GetLyricLanguageW(i) == QLatin1String("XXX"))
                e->ID3V2DeleteSelectedFrameW("USLT", i);
        e->ID3V2AddLyricW(QStringLiteral("XXX"), QString(), Lyrics);
    }
    if (ArtistsChanged())
        e->ID3V2SetTextFrameW("TPE1", ArtistText(QStringLiteral("/"), true, false));
    if (OrchestraChanged())
        e->ID3V2AddUserTextW(QStringLiteral("ORCHESTRA"), Orchestra);
    if (ConductorChanged())
        e->ID3V2SetTextFrameW("TPE3", Conductor);
    if (ComposerChanged())
        e->ID3V2SetTextFrameW("TCOM", Composer);
    if (RemixArtistChanged())
        e->ID3V2SetTextFrameW("TPE4", RemixArtist);
    if (AlbumChanged())
        e->ID3V2SetTextFrameW("TALB", Album);
    if (TitleChanged())
        e->ID3V2SetTextFrameW("TIT2", Title);
    // An unchanged number and count leave TRCK alone, so the file's own way of writing them, such
    // as a leading zero, is not touched.
    if (TrackChanged())
        e->ID3V2SetTextFrameW("TRCK", QString::fromUtf8(FormatTrackNumber(TrackNumber, TrackCount)));
    if (GenreChanged())
        e->ID3V2SetGenreW(Genre);
    if (Year >= 0 && YearChanged()) {
        // The year goes to the frame of ID3v2.4 and to that of ID3v2.3, padded to four digits: 985
        // becomes "0985". Each call has its own handler, so a refusal of one frame does not keep
        // the other from being written.
        try { e->ID3V2SetTextFrameW("TDRC", IntToZeroPaddedStr(Year, 4)); } catch (const std::exception&) { LogCaught(); }
        try { e->ID3V2SetTextFrameW("TYER", IntToZeroPaddedStr(Year, 4)); } catch (const std::exception&) { LogCaught(); }
    }
    if (OrigYear > 0 && OrigYearChanged()) {
        try { e->ID3V2SetTextFrameW("TORY", IntToZeroPaddedStr(OrigYear, 4)); } catch (const std::exception&) { LogCaught(); }
    }
    if (DiscChanged())
        e->ID3V2SetTextFrameW("TPOS", QString::fromUtf8(FormatDiscNumber(DiscNumber, DiscCount)));
    if (BPMChanged())
        e->ID3V2SetTextFrameW("TBPM", BPM > 0 ? QString::number(BPM) : QString());
    if (CompilationChanged())
        e->ID3V2SetTextFrameW("TCMP", Compilation ? QStringLiteral("1") : QStringLiteral("0"));
    if (AlbumArtistChanged())
        e->ID3V2SetTextFrameW("TPE2", AlbumArtist);
    if (CommentChanged() || CommentsRemoved) {
        // Frame 1 is deleted until none is left. A failed deletion ends the loop, since the count
        // would not fall and the loop would run forever.
        while (e->ID3V2GetFrameCountW("COMM") > 0)
            if (!e->ID3V2DeleteSelectedFrameW("COMM", 1))
                break;
        if (!Comment.isEmpty())
            e->ID3V2AddCommentW(QStringLiteral("EN"), QStringLiteral("Melomark"), Comment);
    }
    if (s.ApplyMusicbrainzIDs) {
        const std::tuple<const char*, QByteArray*, bool> ids[] = {
            {"MusicBrainz Artist Id", &MBArtistID, MBArtistIDChanged()}, {"MusicBrainz Album Id", &MBAlbumID, MBAlbumIDChanged()},
            {"MusicBrainz AlbumType", &MBAlbumType, MBAlbumTypeChanged()},
            {"MusicBrainz Release Track Id", &MBReleaseTrackID, MBReleaseTrackIDChanged()}, {"Acoustid Id", &AcoustID, AcoustIDChanged()}};
        // An empty identifier is skipped even when it changed, so a stored one is not cleared by
        // this path.
        for (const auto& [desc, value, changed] : ids)
            if (changed && !value->isEmpty())
                e->ID3V2AddUserTextW(QString::fromLatin1(desc), QString::fromLocal8Bit(*value));
    }
    // The counter found while reading is passed along, because the frame holds rating and play
    // count together and writing the rating alone would lose the count.
    if (RatingChanged())
        e->ID3V2AddPopularimeterW(QString::fromLatin1(kEngineOwner), RatingToPopularimeter(Rating), ReadPlayCounter);
}

namespace {

// Cuts every ID3v1 tag off the end of the file (a file may carry several).
void RemoveId3v1Tags(const QString& path)
{
    // An ID3v1 tag is the last 128 bytes of a file and starts with "TAG". Each round opens the
    // file anew, checks the new end and cuts one tag: 1000 bytes become 872, then the bytes before
    // are tested. Ten rounds are the upper limit. A file that is too short, cannot be opened for
    // writing or has no tag ends the loop without an error.
    for (int round = 0; round < 10; ++round) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Removing ID3V1 frames for %1...").arg(path));
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite) || f.size() < 128 || !f.seek(f.size() - 128))
            break;
        if (f.read(3) != "TAG")
            break;
        if (!f.resize(f.size() - 128))
            break;
    }
}

// What the file's head allows: 0 an ID3v2 tag this writer knows, 3 a tag
// version it does not know, 9 no ID3v2 tag yet.
int ReSaveHeadCheck(const QString& path)
{
    // Reads the ten bytes of the ID3v2 header; the fourth byte is the major version, and 2 to 4
    // are accepted. A file that ends right after "ID3" counts as unknown. A file that cannot be
    // opened gives 9 like one without a tag, and the check on the TagLib file in ReSave decides
    // about it.
    QFile f(path);
    QByteArray head;
    if (f.open(QIODevice::ReadOnly))
        head = f.read(10);
    if (head.startsWith("ID3") && (head.size() < 4 || quint8(head[3]) < 2 || quint8(head[3]) > 4))
        return 3;
    return head.startsWith("ID3") ? 0 : 9;
}

// The ID3v2 pictures the engine holds, in their order.
QList<TAG3Picture> EnginePictures(TAudioGenie3* e)
{
    QList<TAG3Picture> pictures;
    const int pictureCount = e->ID3V2GetFrameCountW("APIC");
    // The engine counts pictures from 1. The copies are made while the engine still has the file,
    // since ReSave closes it before it writes.
    for (int i = 1; i <= pictureCount; ++i) {
        TAG3Picture p;
        p.Data = e->ID3V2GetPictureArrayW(i);
        p.Mime = e->ID3V2GetPictureMimeW(i);
        p.Type = e->ID3V2GetPictureTypeW(i);
        p.Description = e->ID3V2GetPictureRawDescriptionW(i);
        pictures << p;
    }
    return pictures;
}

// Every picture the engine holds replaces the tag's picture frames.
void PutPictures(TagLib::ID3v2::Tag* tag, const QList<TAG3Picture>& pictures, TagLib::String::Type encoding)
{
    // The old frames go first, so an empty list leaves the tag without pictures.
    tag->removeFrames("APIC");
    int placeholder = 0;
    for (const TAG3Picture& p : pictures) {
        // The counter runs over all pictures, also those with a description. The third picture
        // without one gets "#003" even if the second has its own text, and a first picture without
        // one keeps an empty description.
        ++placeholder;
        auto* f = new TagLib::ID3v2::AttachedPictureFrame();
        f->setTextEncoding(encoding);
        f->setMimeType(T(p.Mime));
        // The type is forced into 0 to 20, the range ID3v2 defines, before the cast to the enum:
        // 25 becomes 20 and -1 becomes 0.
        f->setType(TagLib::ID3v2::AttachedPictureFrame::Type(qBound(0, p.Type, 20)));
        QString desc = p.Description;
        // ID3v2 allows one picture per description: later pictures without
        // one get a numbered placeholder.
        if (desc.isEmpty() && placeholder > 1)
            desc = QLatin1Char('#') + IntToZeroPaddedStr(placeholder, 3);
        f->setDescription(T(desc));
        f->setPicture(B(p.Data));
        // The tag owns the frame from here on and deletes it, so the new above needs no matching
        // delete.
        tag->addFrame(f);
    }
}

// The comment frames of a write. The system's own block stays; the others
// give way to the comment of the values where it changed (edited) or the
// comments were removed (removed), and stay as the file has them otherwise.
// The comment of an ID3v1 tag kept in a frame of its own is a field beside
// the comment: it stays while the title has a comment. The ID3v1 tag itself
// (its comment id3v1Comment) is dropped or filled anew from the values: its
// own comment stays in the ID3v2 tag, unless the user gave the title one.
void WriteMp3Comments(TagLib::ID3v2::Tag* tag, const QString& comment, bool edited, bool removed, bool hadId3v1,
                      const QByteArray& id3v1Comment, TagLib::String::Type encoding)
{
    // Covers a comment that reading took from the ID3v1 tag, with no COMM frame in the file.
    // ReSave has already cut that tag off, so the comment needs a frame now although nobody edited
    // it.
    const bool commentOnlyInId3v1 = hadId3v1 && !comment.isEmpty() && tag->frameListMap()["COMM"].isEmpty();
    if (edited || removed || commentOnlyInId3v1) {
        const bool keepId3v1Frame = !removed && !comment.isEmpty();
        // Frames returns a vector of its own. removeFrame changes the tag's list during the loop,
        // which would break an iteration over that list itself.
        for (auto* f : Frames(tag->frameListMap()["COMM"])) {
            auto* c = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(f);
            if (c && HasMeloMKBlock(Q(c->text())))
                continue;
            // A kept ID3v1 comment with the same text as the new comment is not spared, because
            // the frame added below would be its double.
            if (c && keepId3v1Frame && Q(c->text()) != comment
                && Q(c->description()).compare(QLatin1String(kId3v1CommentDescription), Qt::CaseInsensitive) == 0)
                continue;
            tag->removeFrame(f, true);
        }
        if (!comment.isEmpty()) {
            auto* c = new TagLib::ID3v2::CommentsFrame(encoding);
            c->setLanguage("eng");
            c->setText(T(comment));
            tag->addFrame(c);
        }
    }
    // When the comment was edited or removed, the old ID3v1 comment must not come back; otherwise
    // it is handed over so that it survives the loss of its tag.
    if (!edited && !removed)
        KeepId3v1Comment(*tag, id3v1Comment, comment, encoding);
}

} // namespace

// Brings an APE tag that exists in an MPEG file in line with the values ReSave has just written.
// Artist, year, track and disc come in as finished texts, so that both tags say the same; an empty
// text removes the item.
void TID3AccessAG3::WriteApeChanges(TagLib::APE::Tag* ape, const QString& artistText, const QString& year, const QString& track,
                                    const QString& disc)
{
    const auto item = [ape](const char* key, bool changed, const QString& value) {
        if (!changed)
            return;
        const auto& items = ape->itemListMap();
        // TagLib files the items under upper-case keys, so the search uses the upper-case form,
        // while the item itself still knows its original spelling. The name is a copy, because
        // removing the item destroys the entry it was taken from.
        const auto it = items.find(TagLib::String(key).upper());
        // The item keeps the spelling of its key that the file has.
        const TagLib::String name = it != items.end() ? it->second.key() : TagLib::String(key);
        if (value.isEmpty())
            ape->removeItem(name);
        else
            ape->addValue(name, T(value), true);
    };
    item("Title", TitleChanged(), Title);
    item("Artist", ArtistsChanged(), artistText);
    item("Album", AlbumChanged(), Album);
    item("Album Artist", AlbumArtistChanged(), AlbumArtist);
    item("Year", YearChanged(), year);
    item("Track", TrackChanged(), track);
    item("Disc", DiscChanged(), disc);
    item("Genre", GenreChanged(), Genre);
    // Removed comments count as a change here, so the APE comment goes even if the comparison of
    // the values alone would show none.
    item("Comment", CommentChanged() || CommentsRemoved, Comment);
    item("Composer", ComposerChanged(), Composer);
    item("Conductor", ConductorChanged(), Conductor);
    item("MixArtist", RemixArtistChanged(), RemixArtist);
    item("Lyrics", LyricsChanged(), Lyrics);
}

// Writes the values into an MPEG file through TagLib and returns false when the file cannot be
// handled this way. The order matters: take what is needed from the engine, close it, cut the
// ID3v1 tags, edit the frames, save, and let the engine read the result. The frames come from the
// file, not from the engine, so a change made only in the engine has to arrive here through a
// field or a flag.
bool TID3AccessAG3::ReSave()
{
    TAudioGenie3* e = GetAudioGenie();
    const TTagSettings& s = TagSettings();
    const QString path = AudioFileName;

    // What ReSave takes from the engine: the pictures and the gains.
    const QList<TAG3Picture> pictures = EnginePictures(e);
    const double trackGain = GetTrackGain();
    const double albumGain = GetAlbumGain();
    const bool hadId3v1 = e->ID3V1ExistsW();
    const QByteArray id3v1Comment = hadId3v1 ? e->ID3V1GetCommentBytesW() : QByteArray();
    // Pictures, gains and the ID3v1 comment are taken before this line, since the engine gives up
    // the file here and the ID3v1 tag is cut off below.
    e->Close();
    // The engine always ends on the file as written.
    struct Reanalyse {
        TAudioGenie3* e;
        QString path;
        // The object stands outside the try block, while stream and TagLib file live inside it. So
        // both are closed before the engine analyses the file, on success, on an early return and
        // after an exception.
        ~Reanalyse() { e->AUDIOAnalyzeFileW(path); }
    } reanalyse{e, path};

    try {
        // The tags are cut before TagLib opens the file, because TagLib notes the positions of the
        // tags on opening and a later cut would make them wrong.
        if (hadId3v1)
            RemoveId3v1Tags(path);

        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Opening file-stream %1...").arg(path));
        int result = ReSaveHeadCheck(path);
        // The stream outlives the file that reads through it.
        std::unique_ptr<TTaglibFdStream> stream;
        std::unique_ptr<TagLib::MPEG::File> file;
        if (result != 3) {
            stream = std::make_unique<TTaglibFdStream>(QFile::encodeName(path));
            file = std::make_unique<TagLib::MPEG::File>(stream.get(), TagLib::ID3v2::FrameFactory::instance(), false);
            // A file TagLib cannot parse or may only read is treated like an unknown tag version
            // and left to the engine path.
            if (!file->isValid() || file->readOnly())
                result = 3;
            else
                KeepId3v22Dates(file.get());
        }
        if (result != 0 && result != 9) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("!!! Errorcode from Mp3FileUtils: %1").arg(result), true);
            return false;
        }
        TagLib::ID3v2::Tag* tag = file->ID3v2Tag(true);
        // The version of an existing tag is taken from its header. A new tag gets 4 for format 3
        // and otherwise 3. SaveVersion combines this number with the wished format at the end.
        const int major = file->hasID3v2Tag() && tag->header() ? int(tag->header()->majorVersion()) : (ID3V2Format == 3 ? 4 : 3);
        const TagLib::String::Type encoding = Id3Encoding(ID3V2Encoding);
        // A frame that holds its value already is left as it is, so that a
        // field the caller did not change keeps its values.
        auto setText = [&](const char* id, const QString& value) {
            if (FrameText(tag, id) == value)
                return;
            // All frames of the identifier go, not just the first, so that no second value stays
            // behind. An empty value ends here and thereby clears the field.
            tag->removeFrames(id);
            if (value.isEmpty())
                return;
            auto* f = new TagLib::ID3v2::TextIdentificationFrame(id, encoding);
            f->setText(T(value));
            tag->addFrame(f);
        };
        auto setUserText = [&](const QString& description, const QString& value) {
            if (UnchangedUserText(tag, description, value))
                return;
            // Descriptions are compared without regard to case, so "Replaygain_Track_Gain" from
            // another program is replaced and does not remain beside the new frame.
            for (auto* f : Frames(tag->frameListMap()["TXXX"])) {
                auto* u = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(f);
                if (u && Q(u->description()).compare(description, Qt::CaseInsensitive) == 0)
                    tag->removeFrame(u, true);
            }
            if (!value.isEmpty())
                tag->addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(T(description), TagLib::StringList(T(value)), encoding));
        };

        // Only the fields that differ from what reading found are written,
        // and the frames of a value that only the ID3v1 tag held (which goes
        // below): every other frame stays as the file has it.
        const auto wanted = [&](const char* id, bool changed, const QString& value) {
            // Example: the track number 5 stood only in the ID3v1 tag. TrackChanged() is false,
            // but TRCK is empty and the tag is already cut off, so the number is written. Fields
            // ID3v1 does not know, such as album artist or composer, are tested for a change
            // alone.
            return changed || (hadId3v1 && !value.isEmpty() && FrameText(tag, id).isEmpty());
        };

        // Pictures: every one the engine holds, whatever its size, so that a
        // rewrite never loses a picture; the file's own frames while nobody
        // added or deleted one.
        if (m_picturesChanged)
            PutPictures(tag, pictures, encoding);
        // Counted from the tag, not from the engine's list, because without a change the file's
        // own frames stay.
        PictureCountCache = int(tag->frameListMap()["APIC"].size());

        const QString artistText = ArtistText(QStringLiteral("/"), true, false);
        if (wanted("TPE1", ArtistsChanged(), artistText))
            setText("TPE1", artistText);
        if (AlbumArtistChanged())
            setText("TPE2", AlbumArtist);
        if (LyricsChanged()) {
            // The new lyrics go where reading found the old ones (the first
            // frame in language "XXX", else the last), so that no second copy
            // stays behind in another frame.
            TagLib::ID3v2::UnsynchronizedLyricsFrame* read = nullptr;
            for (auto* f : tag->frameListMap()["USLT"]) {
                auto* l = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(f);
                if (!l)
                    continue;
                read = l;
                if (QB(l->language()) == "XXX")
                    break;
            }
            if (read && Lyrics.isEmpty()) {
                tag->removeFrame(read, true);
            } else if (read) {
                read->setText(T(Lyrics));
            } else if (!Lyrics.isEmpty()) {
                auto* l = new TagLib::ID3v2::UnsynchronizedLyricsFrame(encoding);
                l->setLanguage("XXX");
                l->setText(T(Lyrics));
                tag->addFrame(l);
            }
        }
        const QString disc = QString::fromUtf8(FormatDiscNumber(DiscNumber, DiscCount));
        // Without a positive disc number the value given to the test is empty, so a former ID3v1
        // tag alone does not cause a disc frame. The same pattern guards TBPM below.
        if (wanted("TPOS", DiscChanged(), DiscNumber > 0 ? disc : QString()))
            setText("TPOS", disc);
        const QString track = QString::fromUtf8(FormatTrackNumber(TrackNumber, TrackCount));
        if (wanted("TRCK", TrackChanged(), track))
            setText("TRCK", track);
        if (wanted("TBPM", BPMChanged(), BPM > 0 ? QString::number(BPM) : QString()))
            setText("TBPM", BPM > 0 ? QString::number(BPM) : QString());
        if (wanted("TCON", GenreChanged(), Genre))
            setText("TCON", Genre);
        // TagLib keeps the year frames under their ID3v2.4 names and writes
        // TYER/TORY for older versions itself.
        const bool dropYear = Year < 0 || (Year == 0 && SupressZeroValues);
        if (wanted("TDRC", YearChanged(), dropYear ? QString() : QString::number(Year)))
            setText("TDRC", dropYear ? QString() : QString::number(Year));
        const bool dropOrig = OrigYear < 0 || (OrigYear == 0 && SupressZeroValues);
        if (wanted("TDOR", OrigYearChanged(), dropOrig ? QString() : QString::number(OrigYear)))
            setText("TDOR", dropOrig ? QString() : QString::number(OrigYear));
        if (wanted("TIT2", TitleChanged(), Title))
            setText("TIT2", Title);
        if (wanted("TALB", AlbumChanged(), Album))
            setText("TALB", Album);
        if (RemixArtistChanged())
            setText("TPE4", RemixArtist);
        if (OrchestraChanged())
            setUserText(QStringLiteral("ORCHESTRA"), Orchestra);
        if (CompilationChanged())
            setText("TCMP", Compilation ? QStringLiteral("1") : QStringLiteral("0"));
        if (ConductorChanged())
            setText("TPE3", Conductor);
        if (ComposerChanged())
            setText("TCOM", Composer);

        // Another player's rating is not this system's to remove while the
        // rating stays as read.
        if (RatingChanged()) {
            if (s.RatingsRemoveOther) {
                for (auto* f : Frames(tag->frameListMap()["POPM"])) {
                    auto* p = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(f);
                    bool listed = false;
                    // An entry equal to kPopmNoOwner stands for a frame with an empty e-mail field
                    // and is translated before the comparison. A frame that is no readable
                    // popularimeter matches no entry and is removed.
                    for (const QString& owner : s.RatingsOut) {
                        const QString email = owner == QLatin1String(kPopmNoOwner) ? QString() : owner;
                        listed = listed || (p && Q(p->email()) == email);
                    }
                    // Play counters of the listed owners survive; the rest goes.
                    if (!listed)
                        tag->removeFrame(f, true);
                }
            }
            const int popm = RatingToPopularimeter(Rating);
            for (const QString& owner : s.RatingsOut) {
                const QString email = owner == QLatin1String(kPopmNoOwner) ? QString() : owner;
                TagLib::ID3v2::PopularimeterFrame* existing = nullptr;
                for (auto* f : tag->frameListMap()["POPM"]) {
                    auto* p = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(f);
                    if (p && Q(p->email()) == email) {
                        existing = p;
                        break;
                    }
                }
                const int stored = existing ? existing->rating() : 0;
                // A missing frame counts as rating 0, so an unrated title gets no new frame. Where
                // the rating differs, only that value is set, and the play counter of an existing
                // frame stays.
                if (stored == popm)
                    continue;
                if (!existing) {
                    existing = new TagLib::ID3v2::PopularimeterFrame();
                    existing->setEmail(T(email));
                    tag->addFrame(existing);
                }
                existing->setRating(popm);
            }
        }

        // The gain frames keep their text (another program's "-6.48 dB")
        // while the gains are those read.
        const bool gainsRemoved = GainTagsRemoved;
        GainTagsRemoved = false;
        // The gain is narrowed to float before the comparison with the value kept from reading; a
        // double with more digits would otherwise look changed. A gain below -99 means that there
        // is none: the text is empty and setUserText removes the frame.
        if (gainsRemoved || float(trackGain) != AsRead().TrackGain)
            setUserText(QStringLiteral("REPLAYGAIN_TRACK_GAIN"), trackGain >= -99 ? GainText(trackGain) : QString());
        if (gainsRemoved || float(albumGain) != AsRead().AlbumGain)
            setUserText(QStringLiteral("REPLAYGAIN_ALBUM_GAIN"), albumGain >= -99 ? GainText(albumGain) : QString());

        if (s.ApplyMusicbrainzIDs) {
            const std::tuple<const char*, QByteArray*, bool> ids[] = {
                {"MusicBrainz Artist Id", &MBArtistID, MBArtistIDChanged()}, {"MusicBrainz Album Id", &MBAlbumID, MBAlbumIDChanged()},
                {"MusicBrainz AlbumType", &MBAlbumType, MBAlbumTypeChanged()},
                {"MusicBrainz Release Track Id", &MBReleaseTrackID, MBReleaseTrackIDChanged()}, {"Acoustid Id", &AcoustID, AcoustIDChanged()}};
            for (const auto& [desc, value, changed] : ids)
                if (changed && !value->isEmpty())
                    setUserText(QString::fromLatin1(desc), QString::fromLocal8Bit(*value));
        }

        WriteMp3Comments(tag, Comment, CommentChanged(), CommentsRemoved, hadId3v1, id3v1Comment, encoding);
        SetFramesEncoding(tag, encoding);
        // Runs after all frames are in place, since it goes over the whole tag, puts some frames
        // back to Latin-1 after the general encoding was set, and drops those that ended up
        // without a value.
        PrepareFramesForSave(tag);

        // The ID3v1 tags went above; one the user asks for is written anew
        // from the values, as far as ID3v1 holds them.
        if (s.SaveID3V1) {
            // Creates the tag in memory; the old ones were cut off above. Negative numbers become
            // 0 because the setters take unsigned values. ID3v1 has room for one genre, so
            // "Rock/Pop" is stored as "Rock".
            TagLib::ID3v1::Tag* v1 = file->ID3v1Tag(true);
            v1->setTitle(T(Title));
            v1->setArtist(T(ArtistText(QStringLiteral("/"), true, false)));
            v1->setAlbum(T(Album));
            v1->setComment(T(Comment));
            v1->setYear(unsigned(qMax(0, Year)));
            v1->setTrack(unsigned(qMax(0, TrackNumber)));
            v1->setGenre(T(Genre.section(QLatin1Char('/'), 0, 0).trimmed()));
        }

        // The APE tag kept beside the ID3v2 tag says what this write changed
        // too: a player that reads it first finds the new title, not the old.
        if (TagLib::APE::Tag* ape = file->hasAPETag() ? file->APETag() : nullptr)
            WriteApeChanges(ape, artistText, dropYear ? QString() : QString::number(Year), track, DiscNumber > 0 ? disc : QString());

        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Saving changes to file..."));
        // With StripNone a tag that is not named in the flags is left alone and not deleted.
        // DoNotDuplicate keeps TagLib from filling gaps of one tag from the other, which could
        // bring a field cleared in ID3v2 back.
        int tags = TagLib::MPEG::File::ID3v2;
        if (file->hasAPETag())
            tags |= TagLib::MPEG::File::APE;
        // hasID3v1Tag speaks of the file on disk, which has no such tag at this point, so the
        // setting has to add the flag for the tag created above.
        if (file->hasID3v1Tag() || s.SaveID3V1)
            tags |= TagLib::MPEG::File::ID3v1;
        return file->save(tags, TagLib::File::StripNone, SaveVersion(ID3V2Format, major), TagLib::File::DoNotDuplicate);
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("ReSave for ") + path, &ex);
        throw;
    }
}

// Last pass over the frames before a save. It sets Latin-1 where the content allows it, removes
// empty comments, lyrics and user texts, and carries out the removals remembered in
// CommentsRemoved and UrlsRemoved on the frames read from the file.
void TID3AccessAG3::PrepareFramesForSave(TagLib::ID3v2::Tag* tag)
{
    using namespace TagLib::ID3v2;
    static const char* const latin1Ids[] = {"TCMP", "TPOS", "TLEN", "TBPM", "TORY", "TDLY", "TRCK", "UFID", "TYER", "TDRC", "TDOR"};
    // The loop works on a copy of the list, as frames are deleted on the way. After removeFrame
    // with true the pointer is dead, hence the continue after the removals; code added at the end
    // of the loop must not touch a removed frame.
    const std::vector<Frame*> all = Frames(tag->frameList());
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Frame* frame = *it;
        if (dynamic_cast<UnknownFrame*>(frame)) // compressed or encrypted beyond reading
            continue;
        const QByteArray id = QB(frame->frameID());
        auto* text = dynamic_cast<TextIdentificationFrame*>(frame);
        for (const char* l : latin1Ids)
            if (id == l && text)
                text->setTextEncoding(TagLib::String::Latin1);
        if (id == "COMM" || id == "USLT") {
            QString value;
            // A frame that is of neither class leaves the text empty and is removed like an empty
            // one.
            if (auto* c = dynamic_cast<CommentsFrame*>(frame))
                value = Q(c->text());
            else if (auto* u = dynamic_cast<UnsynchronizedLyricsFrame*>(frame))
                value = Q(u->text());
            if ((CommentsRemoved && !HasMeloMKBlock(value)) || value.isEmpty()) {
                tag->removeFrame(frame, true);
                continue;
            }
        } else if (auto* user = dynamic_cast<UserTextIdentificationFrame*>(frame)) {
            const QString desc = Q(user->description());
            const TagLib::StringList fields = user->fieldList();
            // TagLib lists the description as the first field and the value as the second. A frame
            // with just a description therefore has an empty value and is dropped below.
            const QString value = fields.size() > 1 ? Q(fields[1]) : QString();
            bool drop = false;
            if (StartsWithAny(desc, {"replaygain_", "mp3gain_", "acoustid", "musicbrainz"})) {
                user->setTextEncoding(TagLib::String::Latin1);
                bool whole = false;
                // Only a whole number counts: a value of "-100" removes the frame, while "-100.5"
                // or an identifier with letters fails the conversion and stays.
                const int n = value.trimmed().toInt(&whole);
                drop = GainTagsRemoved || (whole && n < -99);
            } else {
                // User texts outside the technical prefixes count as comments and go with them,
                // the same division KeepTechnicalUserTexts makes in the engine.
                drop = CommentsRemoved;
                if (IsDecimalNumber(value))
                    user->setTextEncoding(TagLib::String::Latin1);
            }
            if (drop || value.isEmpty()) {
                tag->removeFrame(frame, true);
                continue;
            }
        } else if (text && id != "TXXX") {
            if (IsDecimalNumber(Q(text->toString())))
                text->setTextEncoding(TagLib::String::Latin1);
        }
        if (CommentsRemoved && (id == "TENC" || id == "TSSE" || id == "TDEN" || id == "TCOP" || id == "UFID" || id == "TOWN")) {
            tag->removeFrame(frame, true);
            continue;
        }
        // Frames beginning with W hold links. Of these only the user link frame has a text
        // encoding, for its description; the others have nothing to set.
        if (id.startsWith('W')) {
            if (UrlsRemoved)
                tag->removeFrame(frame, true);
            else if (auto* w = dynamic_cast<UserUrlLinkFrame*>(frame))
                w->setTextEncoding(TagLib::String::Latin1);
        }
    }
}

// ---- the other formats ------------------------------------------------------------------

bool TID3AccessAG3::CommitWMA()
{
    // Only the fields that differ from what reading found are written.
    TAudioGenie3* e = GetAudioGenie();
    auto set = [e](const char* name, const QString& v) { e->WMASetUserItemW(QString::fromLatin1(name), v); };
    auto get = [e](const char* name) { return e->WMAGetUserItemW(QString::fromLatin1(name)); };
    // The default separator is two backslashes without blanks, and the joining words of the
    // attributes are not used in this format.
    if (ArtistsChanged())
        set("WM/Author", ArtistText(QStringLiteral("\\\\"), false, false));
    if (AlbumArtistChanged())
        set("WM/AlbumArtist", AlbumArtist);
    if (AlbumChanged())
        set("WM/AlbumTitle", Album);
    if (TitleChanged())
        set("WM/Title", Title);
    // Zero clears the year, a negative one leaves the stored item alone.
    if (Year >= 0 && YearChanged())
        set("WM/Year", Year > 0 ? QString::number(Year) : QString());
    if (TrackChanged())
        set("WM/TrackNumber", QString::fromUtf8(FormatTrackNumber(TrackNumber, TrackCount)));
    if (GenreChanged())
        set("WM/Genre", Genre);
    if (LyricsChanged())
        set("WM/Lyrics", Lyrics);
    if (DiscChanged())
        set("WM/PartOfSet", QString::fromUtf8(FormatDiscNumber(DiscNumber, DiscCount)));
    if (OrchestraChanged())
        set("WM/ORCHESTRA", Orchestra);
    if (ConductorChanged())
        set("WM/Conductor", Conductor);
    if (ComposerChanged())
        set("WM/Composer", Composer);
    if (RemixArtistChanged())
        set("WM/MIXARTIST", RemixArtist);
    // A WMA comment is never cleared by a commit.
    if (CommentChanged() && !Comment.trimmed().isEmpty())
        set("WM/Description", Comment);
    // A BPM of 0 is written as "0" where the file has the item and passed as an empty text where
    // it does not.
    if (BPMChanged())
        set("WM/BEATSPERMINUTE", BPM > 0 || !get("WM/BEATSPERMINUTE").isEmpty() ? QString::number(BPM) : QString());
    if (CompilationChanged())
        set("ITUNESCOMPILATION", Compilation ? QStringLiteral("1") : QStringLiteral("0"));
    if (RatingChanged()) {
        const int r = qMax(0, Rating);
        // The rating goes to three items on different scales. Each has its own handler, so one
        // that fails stops neither the other two nor the save.
        try { set("SDB/Rating", QString::number(r)); } catch (const std::exception&) { LogCaught(); }
        try { set("WM/SharedUserRating", RatingToWmaSharedRating(r)); } catch (const std::exception& ex) { LogException(kSender, QStringLiteral("CommitWMA"), &ex); }
        try { set("WM/ProviderRating", QString::number(r)); } catch (const std::exception&) { LogCaught(); }
    }
    return e->WMASaveChangesW();
}

namespace {

// Shared by the Ogg and FLAC writers, which pass their own setter. Empty identifiers are skipped,
// so a stored one is not cleared.
void WriteIds(TID3AccessAG3* self, const std::function<void(const QString&, const QString&)>& set,
              const std::function<bool(int)>& changed)
{
    if (!TagSettings().ApplyMusicbrainzIDs)
        return;
    const std::pair<const char*, QByteArray*> ids[] = {
        {"MUSICBRAINZ_ARTISTID", &self->MBArtistID}, {"MUSICBRAINZ_ALBUMID", &self->MBAlbumID},
        {"MUSICBRAINZ_ALBUMTYPE", &self->MBAlbumType}, {"MUSICBRAINZ_RELEASETRACKID", &self->MBReleaseTrackID},
        {"ACOUSTID_ID", &self->AcoustID}};
    // The position in the table is the index given to changed. It has to match the cases of
    // IdChanged: swapping two rows here alone would test one identifier and write another.
    for (int i = 0; i < 5; ++i)
        if (changed(i) && !ids[i].second->isEmpty())
            set(QString::fromLatin1(ids[i].first), QString::fromLocal8Bit(*ids[i].second));
}

} // namespace

// Maps the row numbers of WriteIds to the comparisons; index 4 reaches the last one through the
// default case.
bool TID3AccessAG3::IdChanged(int index) const
{
    switch (index) {
    case 0: return MBArtistIDChanged();
    case 1: return MBAlbumIDChanged();
    case 2: return MBAlbumTypeChanged();
    case 3: return MBReleaseTrackIDChanged();
    default: return AcoustIDChanged();
    }
}

bool TID3AccessAG3::CommitOgg()
{
    // Only the fields that differ from what reading found are written.
    TAudioGenie3* e = GetAudioGenie();
    auto get = [e](const QString& n) { return e->OGGGetUserItemW(n); };
    auto set = [e](const QString& n, const QString& v) { e->OGGSetUserItemW(n, v); };
    if (ArtistsChanged())
        e->OGGSetArtistW(ArtistText(QStringLiteral(";"), false, false));
    if (AlbumChanged())
        e->OGGSetAlbumW(Album);
    if (TitleChanged())
        e->OGGSetTitleW(Title);
    // Track and disc go through helpers shared with FLAC, since the place of the total differs
    // from file to file.
    if (TrackChanged())
        WriteVorbisTrack(e, false);
    if (AlbumArtistChanged())
        set(QStringLiteral("ALBUMARTIST"), AlbumArtist);
    if (LyricsChanged())
        set(QStringLiteral("LYRICS"), Lyrics);
    if (DiscChanged())
        WriteVorbisDisc(e, false);
    if (Year >= 0 && YearChanged())
        e->OGGSetDateW(Year > 0 ? QString::number(Year) : QString());
    if (GenreChanged())
        e->OGGSetGenreW(Genre);
    if (CommentChanged())
        e->OGGSetCommentW(Comment);
    if (CompilationChanged())
        set(QStringLiteral("ITUNESCOMPILATION"), Compilation ? QStringLiteral("1") : QStringLiteral("0"));
    // The credits have the same field names in Ogg and FLAC, so one method writes them through the
    // two functions passed in.
    WriteVorbisCredits(get, set);
    if (OrigYear > 0 && OrigYearChanged())
        set(QStringLiteral("ORIGINALDATE"), QString::number(OrigYear));
    WriteIds(this, set, [this](int i) { return IdChanged(i); });
    if (RatingChanged()) {
        try { set(QStringLiteral("RATING"), QString::number(qMax(0, Rating))); } catch (const std::exception&) { LogCaught(); }
    }
    return e->OGGSaveChangesW();
}

void TID3AccessAG3::WriteVorbisCredits(const std::function<QString(const QString&)>& get,
                                       const std::function<void(const QString&, const QString&)>& set)
{
    if (ComposerChanged())
        set(QStringLiteral("COMPOSER"), Composer);
    if (ConductorChanged())
        set(QStringLiteral("CONDUCTOR"), Conductor);
    if (OrchestraChanged())
        set(QStringLiteral("ORCHESTRA"), Orchestra);
    if (RemixArtistChanged())
        set(QStringLiteral("MIXARTIST"), RemixArtist);
    // The stored value is looked up only for a BPM of 0 or less: an existing item gets the number,
    // an absent one an empty text.
    if (BPMChanged())
        set(QStringLiteral("BPM"), BPM > 0 || !get(QStringLiteral("BPM")).isEmpty() ? QString::number(BPM) : QString());
}

bool TID3AccessAG3::CommitFlac()
{
    // Only the fields that differ from what reading found are written.
    TAudioGenie3* e = GetAudioGenie();
    auto get = [e](const QString& n) { return e->FLACGetUserItemW(n); };
    auto set = [e](const QString& n, const QString& v) { e->FLACSetUserItemW(n, v); };
    if (ArtistsChanged())
        set(QStringLiteral("ARTIST"), ArtistText(QStringLiteral(";"), false, false));
    if (LyricsChanged())
        set(QStringLiteral("LYRICS"), Lyrics);
    if (AlbumArtistChanged())
        set(QStringLiteral("ALBUMARTIST"), AlbumArtist);
    if (AlbumChanged())
        set(QStringLiteral("ALBUM"), Album);
    if (TitleChanged())
        set(QStringLiteral("TITLE"), Title);
    if (TrackChanged())
        WriteVorbisTrack(e, true);
    if (DiscChanged())
        WriteVorbisDisc(e, true);
    // Unlike in the Ogg writer, a negative year also reaches this line and clears the date.
    if (YearChanged())
        set(QStringLiteral("DATE"), Year > 0 ? QString::number(Year) : QString());
    if (GenreChanged())
        set(QStringLiteral("GENRE"), Genre);
    if (CommentChanged())
        set(QStringLiteral("COMMENT"), Comment);
    if (OrigYear > 0 && OrigYearChanged())
        set(QStringLiteral("ORIGINALDATE"), QString::number(OrigYear));
    WriteVorbisCredits(get, set);
    WriteIds(this, set, [this](int i) { return IdChanged(i); });
    if (RatingChanged()) {
        const int r = qMax(0, Rating);
        // Half stars as stars with one decimal, whole stars on the 0..100 scale.
        set(QStringLiteral("RATING"), (r % 20) != 0 ? QString::number(r / 20.0, 'f', 1) : QString::number(r));
    }
    return e->FLACSaveChangesW();
}

void TID3AccessAG3::WriteVorbisTrack(TAudioGenie3* e, bool flac)
{
    // A count kept in a field of its own (TRACKTOTAL, as other taggers
    // write it) stays there; the number keeps the form the file had.
    const auto get = [e, flac](const QString& n) { return flac ? e->FLACGetUserItemW(n) : e->OGGGetUserItemW(n); };
    const auto set = [e, flac](const QString& n, const QString& v) { flac ? e->FLACSetUserItemW(n, v) : e->OGGSetUserItemW(n, v); };
    const auto setNumber = [&](const QString& v) { flac ? set(QStringLiteral("TRACKNUMBER"), v) : e->OGGSetTrackW(v); };
    const QString number = flac ? get(QStringLiteral("TRACKNUMBER")) : e->OGGGetTrackW();
    QString countName;
    for (const char* name : {"TRACKTOTAL", "TOTALTRACKS"})
        if (countName.isEmpty() && !get(QLatin1String(name)).isEmpty())
            countName = QLatin1String(name);
    // The combined form is used when the file has no total field, when its number already contains
    // a slash, or when the user set a format. Otherwise a file with "3" and a total of "12" gets
    // two plain numbers again, and a total of 0 empties its field.
    if (countName.isEmpty() || number.contains(QLatin1Char('/')) || UserTrackFormatOn) {
        setNumber(QString::fromUtf8(FormatTrackNumber(TrackNumber, TrackCount)));
        return;
    }
    setNumber(TrackNumber > 0 || !SupressZeroValues ? QString::number(TrackNumber) : QString());
    set(countName, TrackCount > 0 ? QString::number(TrackCount) : QString());
}

void TID3AccessAG3::WriteVorbisDisc(TAudioGenie3* e, bool flac)
{
    // The disc count goes where the file keeps it: in DISCCOUNT, in
    // DISCTOTAL (or TOTALDISCS) as other taggers write it, or in the "N/M"
    // form; never into a second field beside the one the file has.
    const auto get = [e, flac](const QString& n) { return flac ? e->FLACGetUserItemW(n) : e->OGGGetUserItemW(n); };
    const auto set = [e, flac](const QString& n, const QString& v) { flac ? e->FLACSetUserItemW(n, v) : e->OGGSetUserItemW(n, v); };
    const QString disc = QStringLiteral("DISCNUMBER");
    const QString formatted = QString::fromUtf8(FormatDiscNumber(DiscNumber, DiscCount));
    // Has to be read before DISCNUMBER is written below, or the test would see the new text
    // instead of the file's.
    const bool slashForm = get(disc).contains(QLatin1Char('/'));
    QString countName;
    for (const char* name : {"DISCCOUNT", "DISCTOTAL", "TOTALDISCS"})
        if (countName.isEmpty() && !get(QLatin1String(name)).isEmpty())
            countName = QLatin1String(name);
    // The number itself: FLAC always in the "N/M" form, Ogg in it while
    // there is more than one disc (or the file has it so).
    set(disc, flac || slashForm || DiscCount > 1 ? formatted : QString::number(DiscNumber));
    if (!countName.isEmpty())
        set(countName, QString::number(DiscCount));
    else if (!flac && !slashForm)
        set(QStringLiteral("DISCCOUNT"), QString::number(DiscCount));
}

bool TID3AccessAG3::CommitMp4()
{
    // Only the fields that differ from what reading found are written.
    TAudioGenie3* e = GetAudioGenie();
    // The sign at the start of many atom names is kept in a string of its own. Written directly in
    // front of "alb" or "cmt", the escape would swallow the following letters that are hexadecimal
    // digits.
    const QString c = QString::fromLatin1("\xA9");
    auto set = [e](const QString& atom, const QString& v) { e->MP4SetTextFrameW(atom, v); };
    if (ArtistsChanged())
        set(c + QStringLiteral("ART"), ArtistText(QStringLiteral("/"), false, false));
    if (LyricsChanged())
        set(c + QStringLiteral("lyr"), Lyrics);
    if (AlbumArtistChanged())
        set(QStringLiteral("aART"), AlbumArtist);
    if (YearChanged())
        set(c + QStringLiteral("day"), QString::number(Year));
    if (CompilationChanged())
        set(QStringLiteral("cpil"), Compilation ? QStringLiteral("1") : QStringLiteral("0"));
    if (AlbumChanged())
        set(c + QStringLiteral("alb"), Album);
    if (TitleChanged())
        set(c + QStringLiteral("nam"), Title);
    if (GenreChanged())
        e->MP4SetGenreW(Genre);
    if (TrackChanged())
        e->MP4SetTrackW(QString::fromUtf8(FormatTrackNumber(TrackNumber, TrackCount)));
    if (CommentChanged())
        set(c + QStringLiteral("cmt"), Comment);
    if (RatingChanged()) {
        try { set(QStringLiteral("rate"), QString::number(qMax(0, Rating))); } catch (const std::exception&) { LogCaught(); }
    }
    if (DiscChanged())
        set(QStringLiteral("disk"), QString::fromUtf8(FormatDiscNumber(DiscNumber, DiscCount)));
    if (BPMChanged())
        set(QStringLiteral("tmpo"), BPM > 0 ? QString::number(BPM) : QString());
    if (OrchestraChanged())
        set(c + QStringLiteral("orc"), Orchestra);
    if (ComposerChanged())
        set(c + QStringLiteral("wrt"), Composer);
    if (ConductorChanged())
        set(c + QStringLiteral("dir"), Conductor);
    // There is no standard atom for this field, so it goes into a named iTunes item.
    if (RemixArtistChanged())
        e->MP4SetiTuneFrameW(QStringLiteral("MIXARTIST"), RemixArtist);
    return e->MP4SaveChangesW();
}

bool TID3AccessAG3::CommitAudio()
{
    QString ticket;
    // A second entry into the tag lock, made with a ticket of its own. The guard below leaves it
    // with the same ticket and names, also when a call into the engine throws.
    EnterTagLock(LockCount, QStringLiteral("CommitAudio"), ClassNameOf(typeid(*this)), ticket);
    struct Leave {
        TID3AccessAG3* self;
        QString& ticket;
        ~Leave() { LeaveTagLock(self->LockCount, ticket, QStringLiteral("CommitAudio"), ClassNameOf(typeid(*self))); }
    } leave{this, ticket};
    // Only the fields that differ from what reading found are written: a
    // WAV file keeps a text in each of its two chunks, and they need not
    // agree.
    TAudioGenie3* e = GetAudioGenie();
    // The generic form gives the main artist with the caption, or the text as read when nothing
    // changed. The separator plays no part in that result, so it is left empty.
    if (ArtistsChanged())
        e->AUDIOSetArtistW(ArtistText(QString(), false, true));
    if (AlbumChanged())
        e->AUDIOSetAlbumW(Album);
    if (TitleChanged())
        e->AUDIOSetTitleW(Title);
    if (Year >= 0 && YearChanged())
        e->AUDIOSetYearW(Year > 0 ? QString::number(Year) : QString());
    if (TrackChanged()) {
        const QString track = TrackNumber > 0 ? QString::number(TrackNumber) : QString();
        // The total is added only if it is known, wanted and there is a number to go with it: 3 of
        // 12 gives "3/12", without IncludeTrackCount "3", and without a number an empty text.
        e->AUDIOSetTrackW(TrackCount > 0 && IncludeTrackCount && TrackNumber > 0 ? track + QLatin1Char('/') + QString::number(TrackCount) : track);
    }
    if (GenreChanged())
        e->AUDIOSetGenreW(Genre);
    if (CommentChanged() || CommentsRemoved)
        e->AUDIOSetCommentW(Comment);
    bool answer = e->AUDIOSaveChangesW();
    // Rating and credits have no call in the general interface. They follow in a second save for
    // WAV files, after the first has succeeded, and then decide the result.
    if (answer && FileFormat == TAG_FORMAT_WAV && (RatingChanged() || ConductorChanged() || ComposerChanged() || OrchestraChanged()))
        answer = CommitWavInfo();
    return answer;
}

bool TID3AccessAG3::CommitWavInfo()
{
    TAudioGenie3* e = GetAudioGenie();
    if (RatingChanged()) {
        try { e->WAVSetTextFrameW("IRTD", QString::number(qMax(0, Rating))); } catch (const std::exception&) { LogCaught(); }
    }
    // The values are copied into the tuples together with the result of their comparison. Lambdas
    // in C++17 cannot capture a structured binding by name, hence the copy i = id.
    for (const auto& [id, value, changed] : {std::tuple<QByteArray, QString, bool>{"IDIR", Conductor, ConductorChanged()},
                                             {"IWRT", Composer, ComposerChanged()}, {"IORC", Orchestra, OrchestraChanged()}}) {
        if (!changed)
            continue;
        try {
            Presence([e, i = id] { return e->WAVGetTextFrameW(i); }, [e, i = id](const QString& v) { e->WAVSetTextFrameW(i, v); }, value);
        } catch (const std::exception&) {
            LogCaught();
        }
    }
    return e->WAVSaveChangesW();
}

// ---- removal operations ---------------------------------------------------------------------

void TID3AccessAG3::DeleteAllFrames(const QByteArray& id)
{
    TAudioGenie3* e = GetAudioGenie();
    // Modified is raised only if there was something to delete, so a removal without effect does
    // not cause a write at the next commit.
    if (e->ID3V2GetFrameCountW(id) > 0)
        Modified = true;
    e->ID3V2DeleteAllFramesW(id);
}

// Removes the user texts except gain, AcoustID and MusicBrainz entries, which programs rely on and
// which are not comments. The ones to keep are collected, all are deleted, and the kept ones are
// added again; this turns their order round, since they are collected from the last to the first.
void TID3AccessAG3::KeepTechnicalUserTexts()
{
    TAudioGenie3* e = GetAudioGenie();
    const int n = e->ID3V2GetFrameCountW("TXXX");
    QList<std::pair<QString, QString>> kept;
    for (int i = n; i >= 1; --i) {
        const QString desc = e->ID3V2GetUserTextDescriptionW(i);
        if (StartsWithAny(desc, {"replaygain_", "mp3gain_", "ACOUSTID", "musicbrainz"}))
            kept << std::pair{desc, e->ID3V2GetUserTextW(i)};
    }
    // Nothing would be lost, so the frames stay as they are and Modified is not raised. This also
    // covers a file without user texts.
    if (kept.size() == n)
        return;
    Modified = true;
    e->ID3V2DeleteAllFramesW("TXXX");
    for (const auto& [desc, text] : kept)
        e->ID3V2AddUserTextW(desc, text);
}

// Clears the comment in the fields and in the engine but keeps the system's own block. The flag is
// set even if nothing was found, because ReSave reads the frames from the file again and
// PrepareFramesForSave removes them there by this flag.
void TID3AccessAG3::RemoveComments()
{
    TAudioGenie3* e = GetAudioGenie();
    CommentsRemoved = true;
    Comment.clear();
    // Used for formats with a single comment item: what remains is the block or an empty text. If
    // the item consists of the block alone, nothing is set and Modified stays as it was.
    auto stripItem = [this](const QString& stored, const std::function<void(const QString&)>& set) {
        const QString kept = ExtractMeloMKBlock(stored);
        if (kept != stored) {
            Modified = true;
            set(kept);
        }
    };
    switch (FileFormat) {
    case TAG_FORMAT_MPEG:
    case TAG_FORMAT_OTHER: {
        const int n = e->ID3V2GetFrameCountW("COMM");
        if (n > 0)
            Modified = true;
        QString kept, keptFlag;
        // Everything to be kept has to be collected before the frames are deleted below. With
        // several blocks the last one wins; the comment that carries the compilation mark is
        // remembered with its full text.
        for (int i = 1; i <= n; ++i) {
            const QString block = ExtractMeloMKBlock(e->ID3V2GetCommentW(i));
            if (!block.isEmpty())
                kept = block;
            if (e->ID3V2GetCommentDescriptionW(i).compare(QLatin1String("ITUNESCOMPILATION"), Qt::CaseInsensitive) == 0)
                keptFlag = e->ID3V2GetCommentW(i);
        }
        DeleteAllFrames("COMM");
        DeleteAllFrames("TEXT");
        KeepTechnicalUserTexts();
        for (const char* id : {"TENC", "TCOP", "TSSE", "TOWN"})
            DeleteAllFrames(id);
        if (!kept.isEmpty())
            e->ID3V2AddCommentW(QStringLiteral("EN"), QStringLiteral("MeloMK"), kept);
        if (!keptFlag.isEmpty())
            e->ID3V2AddCommentW(QStringLiteral("EN"), QStringLiteral("ITUNESCOMPILATION"), keptFlag);
        break;
    }
    case TAG_FORMAT_WMA:
        stripItem(e->WMAGetUserItemW(QStringLiteral("WM/Description")), [e](const QString& v) { e->WMASetUserItemW(QStringLiteral("WM/Description"), v); });
        break;
    case TAG_FORMAT_FLAC:
        stripItem(e->FLACGetUserItemW(QStringLiteral("COMMENT")), [e](const QString& v) { e->FLACSetUserItemW(QStringLiteral("COMMENT"), v); });
        break;
    case TAG_FORMAT_OGG:
        stripItem(e->OGGGetCommentW(), [e](const QString& v) { e->OGGSetCommentW(v); });
        break;
    case TAG_FORMAT_MP4:
        stripItem(e->MP4GetTextFrameW(QString::fromLatin1("\xA9") + QStringLiteral("cmt")),
                  [e](const QString& v) { e->MP4SetTextFrameW(QString::fromLatin1("\xA9") + QStringLiteral("cmt"), v); });
        break;
    default: break;
    }
}

// Clears the link fields the engine knows for the format. For MPEG the flag makes
// PrepareFramesForSave drop the link frames, by their first letter, from the tag that ReSave
// reads.
void TID3AccessAG3::RemoveUrls()
{
    TAudioGenie3* e = GetAudioGenie();
    UrlsRemoved = true;
    switch (FileFormat) {
    case TAG_FORMAT_MPEG:
    case TAG_FORMAT_OTHER:
        for (const char* id : {"WCOM", "WCOP", "WOAR", "WOAF", "WOAS", "WORS", "WPAY", "WPUB", "WXXX"})
            DeleteAllFrames(id);
        break;
    case TAG_FORMAT_WMA:
        for (const char* name : {"WM/PromotionURL", "WM/UserWebURL", "WM/AuthorURL"}) {
            if (!e->WMAGetUserItemW(QString::fromLatin1(name)).isEmpty())
                Modified = true;
            e->WMASetUserItemW(QString::fromLatin1(name), QString());
        }
        break;
    case TAG_FORMAT_MP4: {
        const QString url = QString::fromLatin1("\xA9") + QStringLiteral("url");
        if (!e->MP4GetTextFrameW(url).isEmpty()) {
            Modified = true;
            e->MP4SetTextFrameW(url, QString());
        }
        break;
    }
    default: break;
    }
}

void TID3AccessAG3::RemovePictures()
{
    TAudioGenie3* e = GetAudioGenie();
    PictureCountCache = -1;
    // ReSave keeps the file's own picture frames unless this is set. With it the engine's list,
    // empty after a deletion, replaces them.
    m_picturesChanged = true;
    switch (FileFormat) {
    case TAG_FORMAT_MPEG:
        if (e->ID3V2GetFrameCountW("APIC") > 0)
            Modified = true;
        e->ID3V2DeleteAllFramesW("APIC");
        break;
    case TAG_FORMAT_WMA:
        // Counting down keeps the remaining numbers valid while pictures are deleted.
        for (int i = e->WMAGetPictureCountW(); i >= 1; --i) {
            Modified = true;
            e->WMADeletePictureW(i);
        }
        break;
    case TAG_FORMAT_FLAC:
        if (e->FLACGetPictureCountW() >= 1) {
            e->FLACDeletePicturesW();
            Modified = true;
        }
        break;
    case TAG_FORMAT_OTHER:
    case TAG_FORMAT_MP4:
        if (e->MP4GetPictureCountW() >= 1) {
            Modified = true;
            e->MP4DeletePicturesW();
        }
        break;
    default: break;
    }
}
