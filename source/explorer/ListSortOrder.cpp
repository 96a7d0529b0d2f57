/*
 * Builds one column order in two forms: ORDER BY terms for the list statement, and a stable sort
 * of the rows already loaded. Both start from kSortKeys, which gives a column id its kind and SQL
 * expression; the kind picks the collation or cast in KeyTerm and the comparison in SortListRows.
 * The in-memory side fills one TRowKey per row through TextSourceOf or FillNumber and takes its
 * upper-cased texts from the keys kept on the row. A change to a key, a cast or a tie-break has to
 * be made on both sides, or the two orders drift apart.
 */
#include "explorer/ListSortOrder.h"

#include "core/CaseMapping.h"
#include "database/AlbumNames.h"
#include "database/NameForms.h"
#include "explorer/ListColumns.h"
#include "explorer/VirtualTree.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Name and AlbumName stand for columns that hold a prepared upper-case form and are sorted without
// coalesce or cast. KeyTerm wraps Text, Integer and Real in both. None marks a column that cannot
// be sorted by.
enum class TKeyKind { None, Text, Name, AlbumName, Integer, Real };

struct TSortKey {
    TKeyKind Kind;
    // The stored value the statement sorts by (without collation and
    // direction); names are their stored upper-case forms.
    const char* Expression;
};

// By column id (ListColumns.h). A missing number counts as 0 (the frequency
// as -2, as the list shows it), a missing text as empty, a flag as 0 or 1:
// the statement sorts by exactly what the row holds.
const TSortKey kSortKeys[ListColumnCount] = {
    {TKeyKind::Name, "title.TrackNameCI"},
    {TKeyKind::Name, "artist.ArtistNameCI"},
    {TKeyKind::AlbumName, "album.AlbumNameCI"},
    {TKeyKind::Integer, "title.tracknumber"},
    {TKeyKind::Real, "title.duration"},
    {TKeyKind::Integer, "title.rating"},
    {TKeyKind::Integer, "title.bitrate"},
    {TKeyKind::Integer, "(coalesce(title.isvbr, 0) <> 0)"},
    {TKeyKind::Integer, "title.samplerate"},
    {TKeyKind::Integer, "title.channelmode"},
    // The file name shown: the source file's when the title has one.
    {TKeyKind::Text, "(case when coalesce(title.sourcefilename, '') = '' then title.filename else title.sourcefilename end)"},
    {TKeyKind::Text, "title.genre"},
    {TKeyKind::Integer, "title.filesize"},
    {TKeyKind::Real, "title.imported"},
    {TKeyKind::Text, "title.md5sum"},
    {TKeyKind::Integer, "title.ID3Year"},
    {TKeyKind::Text, "title.filetype"},
    {TKeyKind::Text, "title.puid"},
    {TKeyKind::Text, "artist.mbid"},
    {TKeyKind::Text, "album.mbid"},
    {TKeyKind::Text, "album.asin"},
    {TKeyKind::Text, "title.orchestra"},
    {TKeyKind::Text, "title.conductor"},
    {TKeyKind::Text, "title.composer"},
    {TKeyKind::Text, "title.comment"},
    {TKeyKind::Real, "title.trackgain"},
    {TKeyKind::Real, "title.albumgain"},
    {TKeyKind::Text, "title.remixartist"},
    {TKeyKind::Text, "title.lyrics"},
    {TKeyKind::None, ""},
    {TKeyKind::Integer, "title.playcount"},
    {TKeyKind::Real, "title.lastplayed"},
    {TKeyKind::Real, "title.changed"},
    {TKeyKind::Real, "title.replaced"},
    {TKeyKind::Integer, "coalesce(title.frequency, -2)"},
    {TKeyKind::Integer, "title.estimatedbitrate"},
    {TKeyKind::Text, "album.AlbumArtist"},
    {TKeyKind::Integer, "title.piccount"},
    {TKeyKind::Integer, "(coalesce(album.sampler, 0) <> 0)"},
    {TKeyKind::Integer, "title.bpm"},
    {TKeyKind::Text, "artist.dgid"},
    {TKeyKind::Text, "album.dgid"},
    {TKeyKind::Text, "artist.artistcomment"},
    {TKeyKind::Text, "album.albumcomment"},
    {TKeyKind::Text, "title.videourl"},
    {TKeyKind::Integer, "title.ID3OrigYear"},
    {TKeyKind::Integer, "album.folderid"},
};

// An id outside 0 to ListColumnCount - 1 counts as None, so a column such as -1 gives no sort
// instead of a read outside the table.
TKeyKind KindOf(int column)
{
    return column >= 0 && column < ListColumnCount ? kSortKeys[column].Kind : TKeyKind::None;
}

// Indexes the table without a range check: the column must have passed ListColumnHasSortKey or be
// one of the fixed tie-break columns. Column 3, for example, gives
// "cast(coalesce(title.tracknumber, 0) as integer)".
QString KeyTerm(int column)
{
    const QString e = QString::fromLatin1(kSortKeys[column].Expression);
    switch (kSortKeys[column].Kind) {
    case TKeyKind::Name: return e + QStringLiteral(" collate unicode_ci");
    case TKeyKind::AlbumName: return e + QStringLiteral(" collate unicode_ciAlb");
    // SQLite sorts stored numbers before all text and applies a collation to text only, so the
    // cast keeps values of mixed storage in one order. The coalesce puts a null among the empty
    // texts.
    case TKeyKind::Text: return QStringLiteral("cast(coalesce(%1, '') as text) collate unicode_ci").arg(e);
    case TKeyKind::Integer: return QStringLiteral("cast(coalesce(%1, 0) as integer)").arg(e);
    case TKeyKind::Real: return QStringLiteral("cast(coalesce(%1, 0) as real)").arg(e);
    case TKeyKind::None: break;
    }
    return QString();
}

// What the row holds for a column, in the form the collations compare. The
// texts point at keys the row keeps (TListRowKeys).
const QString kNoText;

// Holds pointers, not copies: they reach into the TListRowKeys owned by the row, so those keys
// must not be remade while a sort compares. Of Text, Integer and Real a sort compares just the one
// that fits the column's kind.
struct TRowKey {
    // Starts at the shared empty text, so a row whose column yields no text source compares as
    // empty and the pointer can be followed without a test.
    const QString* Text = &kNoText;
    qint64 Integer = 0;
    double Real = 0;
    // Album and Track stay null on a row without a title record; the comparison has to look at
    // HasTrack before it follows them.
    const QString* Album = nullptr;
    int TrackNumber = 0;
    const QString* Track = nullptr;
    int TrackID = 0;
    bool Preview = false;
    bool HasTrack = false;
};

// The stored upper-case form of a name, upper-cased as unicode_ci does.
QString NameKey(const QString& name) { return UpperCaseText(GetNameCI(name)); }
// The album collation key is taken from the stored form first and upper-cased last, to agree with
// the unicode_ciAlb collation that KeyTerm names for albums.
QString AlbumKey(const QString& name) { return UpperCaseText(AlbumNameCollationKey(GetNameCI(name))); }
QString TextKey(const QString& text) { return UpperCaseText(text); }
QString TextKey(const QByteArray& text) { return UpperCaseText(QString::fromLatin1(text)); }

// The text a text column sorts by: one of the two is set.
struct TTextSource {
    const QString* Text = nullptr;
    const QByteArray* Bytes = nullptr;
};

// The pointers reach into t and live no longer than it does. A column that is not a text one gives
// two nulls, and the caller then leaves the row's empty default in place.
TTextSource TextSourceOf(const TMP3Item& t, int column)
{
    switch (Col(column)) {
    case TListColumn::Title: return {&t.TrackName};
    case TListColumn::Artist: return {&t.ArtistName};
    case TListColumn::Album: return {&t.AlbumName};
    case TListColumn::FileName: return {&t.FileName};
    case TListColumn::Genre: return {&t.Genre};
    case TListColumn::MD5Sum: return {&t.MD5Sum};
    case TListColumn::FileType: return {nullptr, &t.FileType};
    case TListColumn::Fingerprint: return {nullptr, &t.PUID};
    case TListColumn::ArtistMBID: return {nullptr, &t.ArtistMBID};
    case TListColumn::AlbumMBID: return {nullptr, &t.AlbumMBID};
    case TListColumn::ASIN: return {&t.ASIN};
    case TListColumn::Orchestra: return {&t.Orchestra};
    case TListColumn::Conductor: return {&t.Conductor};
    case TListColumn::Composer: return {&t.Composer};
    case TListColumn::Comment: return {&t.Comment};
    case TListColumn::RemixArtist: return {&t.RemixArtist};
    case TListColumn::Lyrics: return {&t.Lyrics};
    case TListColumn::AlbumArtist: return {&t.AlbumArtist};
    case TListColumn::ArtistDiscogsID: return {nullptr, &t.ArtistDGID};
    case TListColumn::AlbumDiscogsID: return {nullptr, &t.AlbumDGID};
    case TListColumn::ArtistComment: return {&t.ArtistComment};
    case TListColumn::AlbumComment: return {&t.AlbumComment};
    case TListColumn::Video: return {&t.VideoURL};
    default: return {};
    }
}

// Must set the member that the column's kind in kSortKeys compares, Integer or Real. Setting the
// other one would leave 0 in the compared member of every row and turn the sort into one by the
// tie-breaks alone.
void FillNumber(TRowKey& k, const TMP3Item& t, int column)
{
    switch (Col(column)) {
    case TListColumn::TrackNumber: k.Integer = t.TrackNumber; break;
    case TListColumn::Duration: k.Real = t.Duration; break;
    case TListColumn::Rating: k.Integer = t.Rating; break;
    case TListColumn::Bitrate: k.Integer = t.Bitrate; break;
    case TListColumn::VBR: k.Integer = t.IsVBR ? 1 : 0; break;
    case TListColumn::SampleRate: k.Integer = t.SampleRate; break;
    case TListColumn::ChannelMode: k.Integer = t.ChannelMode; break;
    case TListColumn::FileSize: k.Integer = t.FileSize; break;
    case TListColumn::Imported: k.Real = t.Imported; break;
    case TListColumn::Year: k.Integer = t.Year; break;
    case TListColumn::TrackGain: k.Real = t.TrackGain; break;
    case TListColumn::AlbumGain: k.Real = t.AlbumGain; break;
    case TListColumn::PlayCount: k.Integer = t.PlayCount; break;
    case TListColumn::LastPlayed: k.Real = t.LastPlayed; break;
    case TListColumn::Changed: k.Real = t.Changed; break;
    case TListColumn::Replaced: k.Real = t.Replaced; break;
    case TListColumn::MaxFrequency: k.Integer = t.Frequency; break;
    case TListColumn::EstimatedBitrate: k.Integer = t.EstimatedBitrate; break;
    case TListColumn::PictureCount: k.Integer = t.PicCount; break;
    case TListColumn::Compilation: k.Integer = t.Sampler ? 1 : 0; break;
    case TListColumn::BPM: k.Integer = t.BPM; break;
    case TListColumn::OriginalYear: k.Integer = t.OrigYear; break;
    case TListColumn::Folder: k.Integer = t.FolderID; break;
    default: break;
    }
}

// The key kept for a value, made again when the value is not its source.
// Keys made during one sort are shared by equal values (album names repeat
// over their titles).
class TKeyMaker {
public:
    using TMake = QString (*)(const QString&);
    // share: equal values are expected in several rows.
    TKeyMaker(TMake make, bool share) : m_make(make), m_share(share) {}

    // With sharing on, twelve titles of one album run the make function once and the other eleven
    // take the key from the map. The map lives as long as this maker, which is one sort; the key
    // kept on the row outlives it.
    const QString& Key(TListRowKeys::TKey& k, const QString& source)
    {
        if (!k.Made || k.Source != source) {
            if (m_share) {
                auto it = m_made.constFind(source);
                if (it == m_made.constEnd())
                    it = m_made.insert(source, m_make(source));
                k.Key = it.value();
            } else {
                k.Key = m_make(source);
            }
            // Stored after the key, so if making the key throws, the slot still pairs the old
            // source with the old key.
            k.Source = source;
            k.Made = true;
        }
        return k.Key;
    }

    // Compares SourceBytes alone, as the text overload compares Source alone. A slot therefore
    // must not pass from a text column to a byte column without being reset.
    static const QString& Key(TListRowKeys::TKey& k, const QByteArray& source)
    {
        if (!k.Made || k.SourceBytes != source) {
            k.Key = TextKey(source);
            k.SourceBytes = source;
            k.Made = true;
        }
        return k.Key;
    }

private:
    TMake m_make;
    bool m_share;
    QHash<QString, QString> m_made;
};

// Needs nothing but operator<, so it serves bool as well: false comes before true, which puts a
// preview after the retired copy with the same id.
template <typename T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares by code unit, as case is already folded into the keys. The result is cut down to -1, 0
// or 1, so the caller can negate it for a descending sort.
int CompareTexts(const QString& a, const QString& b)
{
    const int c = QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

bool ListColumnHasSortKey(int column)
{
    return KindOf(column) != TKeyKind::None;
}

// The chosen column leads and is left out of the tie-breaks. Column 3 descending gives the track
// number with "desc", then album name, title name, title id and the preview flag, none of these
// with a direction.
QString ListSortOrderSQL(int column, bool descending)
{
    // Without this return a column of kind None would put a bare " asc" or " desc" at the head of
    // the terms, which is no valid SQL.
    if (!ListColumnHasSortKey(column))
        return QString();
    QStringList terms;
    terms << KeyTerm(column) + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
    // The tie-breaks run ascending in either direction.
    if (column != ColAlbum)
        terms << KeyTerm(ColAlbum);
    if (column != 3)
        terms << KeyTerm(3);
    if (column != ColTitle)
        terms << KeyTerm(ColTitle);
    // A changed title's retired copy and its preview share the id.
    terms << QStringLiteral("title.trackid") << QStringLiteral("(coalesce(title.preview, 0) <> 0)");
    return terms.join(QStringLiteral(", "));
}

// Works in three passes: fill a key per row, sort the positions, let the tree move the rows.
// Upper-casing is done in the first pass, because the comparison runs many times per row.
void SortListRows(TVirtualTree& list, int column, bool descending)
{
    const TKeyKind kind = KindOf(column);
    if (kind == TKeyKind::None)
        return;
    TExplorerNode* root = list.Root();
    const QList<TExplorerNode*>& rows = root->Children;
    if (rows.size() < 2)
        return;
    // The keys are made once per row and kept with it for the next sort
    // while the row's values stay; the sort compares them only.
    TKeyMaker albumKeys(AlbumKey, true), titleKeys(NameKey, false), nameKeys(NameKey, true), textKeys(TextKey, true);
    std::vector<TRowKey> keys(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TExplorerNode* row = rows[i];
        const TMP3Item* t = row->Track.get();
        TRowKey& k = keys[size_t(i)];
        // Such a row keeps its default key with HasTrack false, which the comparison sends to the
        // end.
        if (!t)
            continue;
        if (!row->SortKeys)
            row->SortKeys = std::make_unique<TListRowKeys>();
        TListRowKeys& kept = *row->SortKeys;
        k.HasTrack = true;
        // Album and title keys are made whatever column leads, since both serve as tie-breaks.
        k.Album = &albumKeys.Key(kept.Album, t->AlbumName);
        k.TrackNumber = t->TrackNumber;
        k.Track = &titleKeys.Key(kept.Title, t->TrackName);
        k.TrackID = t->TrackID;
        k.Preview = t->Preview;
        switch (kind) {
        case TKeyKind::Integer:
        case TKeyKind::Real: FillNumber(k, *t, column); break;
        default:
            if (column == ColAlbum) {
                k.Text = k.Album;
            } else if (column == ColTitle) {
                k.Text = k.Track;
            } else {
                // The slot serves one column at a time. Without the reset, an empty byte value
                // would equal the empty SourceBytes left by a text column, and the row would sort
                // by that other column's key.
                if (kept.ColumnId != column) {
                    kept.Column = TListRowKeys::TKey();
                    kept.ColumnId = column;
                }
                const TTextSource source = TextSourceOf(*t, column);
                if (source.Bytes)
                    k.Text = &TKeyMaker::Key(kept.Column, *source.Bytes);
                else if (source.Text)
                    k.Text = &(kind == TKeyKind::Name ? nameKeys : textKeys).Key(kept.Column, *source.Text);
            }
            break;
        }
    }
    const auto compare = [&](const TRowKey& a, const TRowKey& b) {
        // Decided before the direction comes in, so rows without a title stay last in a descending
        // sort too.
        if (a.HasTrack != b.HasTrack)
            return a.HasTrack ? -1 : 1;
        if (!a.HasTrack)
            return 0;
        int c = 0;
        switch (kind) {
        case TKeyKind::Integer: c = Order(a.Integer, b.Integer); break;
        case TKeyKind::Real: c = Order(a.Real, b.Real); break;
        default: c = CompareTexts(*a.Text, *b.Text); break;
        }
        // Only the leading column is turned round; the comparisons below run ascending in both
        // directions, as in the SQL.
        if (c)
            return descending ? -c : c;
        if (column != ColAlbum && (c = CompareTexts(*a.Album, *b.Album)))
            return c;
        if (column != 3 && (c = Order(a.TrackNumber, b.TrackNumber)))
            return c;
        if (column != ColTitle && (c = CompareTexts(*a.Track, *b.Track)))
            return c;
        if ((c = Order(a.TrackID, b.TrackID)))
            return c;
        return Order(a.Preview, b.Preview);
    };
    // The rows' positions sorted (stable, so equal rows keep their order),
    // then the rows put in that order.
    std::vector<int> order(keys.size());
    // Holds old positions in their new order: rows with keys C, A, B end as 1, 2, 0. Sorting these
    // small numbers leaves the keys where they are.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(keys[size_t(a)], keys[size_t(b)]) < 0; });
    list.ReorderChildren(root, order);
}
