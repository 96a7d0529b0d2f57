// The engine's families of the formats other than MPEG: WMA attributes, Ogg and
// FLAC comments, MP4 atoms, WAV INFO items, and the pictures of WMA, FLAC and MP4.
#include "tags/AudioGenie3Internal.h"

#include "core/Logging.h"
#include "tags/TaglibBinding.h"

#include <optional>

using namespace ag3;
using namespace TagLib;

bool LoadPictureFile(const QString& fileName, TAG3Picture& picture)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    picture.Data = f.readAll();
    if (picture.Data.isEmpty())
        return false;
    const QByteArray& b = picture.Data;
    if (b.startsWith("\x89PNG"))
        picture.Mime = QStringLiteral("image/png");
    else if (b.startsWith("GIF8"))
        picture.Mime = QStringLiteral("image/gif");
    else if (b.startsWith("BM"))
        picture.Mime = QStringLiteral("image/bmp");
    else
        picture.Mime = QStringLiteral("image/jpeg");
    return true;
}

// ---- WMA ------------------------------------------------------------------------------

namespace {

// The content-description fields of an ASF file carry these attributes.
enum class AsfField { None, Title, Author, Description, Copyright, Rating };

AsfField FieldOf(const QString& name)
{
    if (name == QLatin1String("WM/Title") || name == QLatin1String("Title"))
        return AsfField::Title;
    if (name == QLatin1String("WM/Author") || name == QLatin1String("Author"))
        return AsfField::Author;
    if (name == QLatin1String("WM/Description") || name == QLatin1String("Description"))
        return AsfField::Description;
    if (name == QLatin1String("WM/Copyright") || name == QLatin1String("Copyright"))
        return AsfField::Copyright;
    return AsfField::None;
}

QString AttributeText(const ASF::Attribute& a)
{
    switch (a.type()) {
    case ASF::Attribute::UnicodeType: return Q(a.toString());
    case ASF::Attribute::BoolType: return a.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ASF::Attribute::DWordType: return QString::number(a.toUInt());
    case ASF::Attribute::QWordType: return QString::number(a.toULongLong());
    case ASF::Attribute::WordType: return QString::number(a.toUShort());
    default: return QString();
    }
}

} // namespace

namespace {

// The attribute names of a tag that equal name without regard to case
// (other taggers write "replaygain_track_gain"); the exact name first.
QList<String> AttributeNames(ASF::Tag* tag, const QString& name)
{
    QList<String> names;
    const String exact = T(name);
    const auto& map = tag->attributeListMap();
    if (map.contains(exact))
        names << exact;
    for (const auto& e : map)
        if (e.first != exact && Q(e.first).compare(name, Qt::CaseInsensitive) == 0)
            names << e.first;
    return names;
}

std::optional<tagtext::CommonField> CommonFieldOf(AsfField field)
{
    switch (field) {
    case AsfField::Title: return tagtext::CommonField::Title;
    case AsfField::Author: return tagtext::CommonField::Artist;
    case AsfField::Description: return tagtext::CommonField::Comment;
    default: return std::nullopt;
    }
}

} // namespace

QString TAudioGenie3::WMAGetUserItemW(const QString& name)
{
    if (!Ready(2))
        return QString();
    ASF::Tag* tag = d->asf->tag();
    const AsfField field = FieldOf(name);
    if (const auto common = CommonFieldOf(field))
        return Q(tagtext::JoinValues(tagtext::CommonValues(tag, *common), tagtext::ValueSeparator(TAGLIB_TYPE_ASF)));
    if (field == AsfField::Copyright)
        return Q(tag->copyright());
    const QList<String> names = AttributeNames(tag, name);
    if (names.isEmpty())
        return QString();
    // Every value of the attribute, as two WM/Genre attributes are.
    QStringList values;
    for (const auto& a : tag->attribute(names.front()))
        values << AttributeText(a);
    return values.join(Q(tagtext::ValueSeparator(TAGLIB_TYPE_ASF)));
}

void TAudioGenie3::WMASetUserItemW(const QString& name, const QString& value)
{
    if (!Ready(2))
        return;
    ASF::Tag* tag = d->asf->tag();
    const AsfField field = FieldOf(name);
    if (const auto common = CommonFieldOf(field)) {
        tagtext::SetCommonValue(tag, *common, T(value));
        return;
    }
    // An unchanged text leaves the attribute as it is, several values included.
    if (WMAGetUserItemW(name) == value)
        return;
    if (field == AsfField::Copyright) {
        tag->setCopyright(T(value));
        return;
    }
    // The same name written by another tagger in another case goes too.
    for (const String& n : AttributeNames(tag, name))
        tag->removeItem(n);
    // Several values read as one text go back as several attributes.
    if (!value.isEmpty())
        for (const String& v : tagtext::SplitWmaValues(T(value)))
            tag->addAttribute(T(name), ASF::Attribute(v));
}

bool TAudioGenie3::WMASaveChangesW()
{
    return Ready(2) && SaveFile(d->asf, "WMASaveChanges");
}

// ---- Ogg and FLAC comments ----------------------------------------------------------------

namespace {

// Every value of the field, joined.
QString XiphItem(Ogg::XiphComment* xc, const QString& name)
{
    if (!xc)
        return QString();
    const auto& map = xc->fieldListMap();
    const auto it = map.find(T(name.toUpper()));
    if (it == map.end() || it->second.isEmpty())
        return QString();
    return Q(tagtext::JoinValues(it->second, tagtext::ValueSeparator(TAGLIB_TYPE_VORBIS)));
}

void SetXiphItem(Ogg::XiphComment* xc, const QString& name, const QString& value)
{
    // An unchanged text leaves the field as it is, several values included.
    if (!xc || XiphItem(xc, name) == value)
        return;
    if (value.isEmpty())
        xc->removeFields(T(name.toUpper()));
    else
        xc->addField(T(name.toUpper()), T(value), true);
}

} // namespace

QString TAudioGenie3::OGGGetUserItemW(const QString& name)
{
    return Ready(6) ? XiphItem(d->ogg->tag(), name) : QString();
}

void TAudioGenie3::OGGSetUserItemW(const QString& name, const QString& value)
{
    if (Ready(6))
        SetXiphItem(d->ogg->tag(), name, value);
}

bool TAudioGenie3::OGGSaveChangesW()
{
    return Ready(6) && SaveFile(d->ogg, "OGGSaveChanges");
}

QString TAudioGenie3::FLACGetUserItemW(const QString& name)
{
    return Ready(4) ? XiphItem(d->flac->xiphComment(false), name) : QString();
}

void TAudioGenie3::FLACSetUserItemW(const QString& name, const QString& value)
{
    if (Ready(4))
        SetXiphItem(d->flac->xiphComment(true), name, value);
}

bool TAudioGenie3::FLACSaveChangesW()
{
    return Ready(4) && SaveFile(d->flac, "FLACSaveChanges");
}

// ---- MP4 ------------------------------------------------------------------------------

namespace {

String AtomName(const QString& atom)
{
    // "©" and any other character up to 0xFF are single Latin-1 bytes.
    return String(atom.toLatin1().constData(), String::Latin1);
}

// The item's value as text. TagLib keeps the value in a union, so the atom
// name decides which member holds it.
QString ItemText(const QString& atom, const MP4::Item& item)
{
    if (!item.isValid())
        return QString();
    if (atom == QLatin1String("trkn") || atom == QLatin1String("disk")) {
        const MP4::Item::IntPair p = item.toIntPair();
        return p.second ? QStringLiteral("%1/%2").arg(p.first).arg(p.second) : QString::number(p.first);
    }
    if (atom == QLatin1String("cpil") || atom == QLatin1String("pgap") || atom == QLatin1String("pcst") || atom == QLatin1String("hdvd"))
        return item.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (atom == QLatin1String("tmpo") || atom == QLatin1String("\xA9mvi") || atom == QLatin1String("\xA9mvc"))
        return QString::number(item.toInt());
    if (atom == QLatin1String("stik") || atom == QLatin1String("rtng") || atom == QLatin1String("akID") || atom == QLatin1String("shwm"))
        return QString::number(item.toByte());
    if (atom == QLatin1String("tvsn") || atom == QLatin1String("tves") || atom == QLatin1String("cnID") || atom == QLatin1String("sfID")
        || atom == QLatin1String("atID") || atom == QLatin1String("geID") || atom == QLatin1String("cmID"))
        return QString::number(item.toUInt());
    if (atom == QLatin1String("plID"))
        return QString::number(item.toLongLong());
    return Q(tagtext::JoinValues(item.toStringList(), tagtext::ValueSeparator(TAGLIB_TYPE_MP4)));
}

MP4::Item::IntPair PairOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    MP4::Item::IntPair p{0, 0};
    p.first = parts.value(0).trimmed().toInt();
    p.second = parts.value(1).trimmed().toInt();
    return p;
}

} // namespace

QString TAudioGenie3::MP4GetTextFrameW(const QString& atom)
{
    if (!Ready(9))
        return QString();
    MP4::Tag* tag = d->mp4->tag();
    const String key = AtomName(atom);
    if (!tag || !tag->contains(key))
        return QString();
    return ItemText(atom, tag->item(key));
}

void TAudioGenie3::MP4SetTextFrameW(const QString& atom, const QString& value)
{
    // An unchanged text leaves the atom as it is, several values included.
    if (!Ready(9) || !d->mp4->tag() || MP4GetTextFrameW(atom) == value)
        return;
    MP4::Tag* tag = d->mp4->tag();
    const String key = AtomName(atom);
    if (value.isEmpty()) {
        tag->removeItem(key);
        return;
    }
    if (atom == QLatin1String("disk") || atom == QLatin1String("trkn"))
        tag->setItem(key, MP4::Item(PairOf(value).first, PairOf(value).second));
    else if (atom == QLatin1String("cpil"))
        tag->setItem(key, MP4::Item(value.trimmed() == QLatin1String("1")));
    else if (atom == QLatin1String("tmpo"))
        tag->setItem(key, MP4::Item(value.toInt()));
    else
        tag->setItem(key, MP4::Item(StringList(T(value))));
}

void TAudioGenie3::MP4SetTrackW(const QString& value)
{
    MP4SetTextFrameW(QStringLiteral("trkn"), value);
}

void TAudioGenie3::MP4SetGenreW(const QString& value)
{
    if (!Ready(9) || !d->mp4->tag() || MP4GetTextFrameW(QString::fromLatin1("\xA9gen")) == value)
        return;
    d->mp4->tag()->removeItem("gnre");
    MP4SetTextFrameW(QString::fromLatin1("\xA9gen"), value);
}

QString TAudioGenie3::MP4GetiTuneFrameW(const QString& name)
{
    return MP4GetTextFrameW(QStringLiteral("----:com.apple.iTunes:") + name);
}

void TAudioGenie3::MP4SetiTuneFrameW(const QString& name, const QString& value)
{
    MP4SetTextFrameW(QStringLiteral("----:com.apple.iTunes:") + name, value);
}

bool TAudioGenie3::MP4SaveChangesW()
{
    return Ready(9) && SaveFile(d->mp4, "MP4SaveChanges");
}

// ---- WAV INFO -------------------------------------------------------------------------------

QString TAudioGenie3::WAVGetTextFrameW(const QByteArray& id)
{
    if (!Ready(5) || !d->wav->InfoTag())
        return QString();
    return Q(d->wav->InfoTag()->fieldText(B(id)));
}

void TAudioGenie3::WAVSetTextFrameW(const QByteArray& id, const QString& value)
{
    if (!Ready(5) || !d->wav->InfoTag() || WAVGetTextFrameW(id) == value)
        return;
    if (value.isEmpty())
        d->wav->InfoTag()->removeField(B(id));
    else
        d->wav->InfoTag()->setFieldText(B(id), T(value));
}

bool TAudioGenie3::WAVSaveChangesW()
{
    return Ready(5) && SaveFile(d->wav, "WAVSaveChanges");
}

// ---- pictures of WMA, FLAC and MP4 -----------------------------------------------------------

QList<TAG3Picture> TAudioGenie3::Pictures(int format)
{
    QList<TAG3Picture> out;
    if (!Ready(format))
        return out;
    if (format == 2) {
        for (const auto& a : d->asf->tag()->attribute("WM/Picture")) {
            const ASF::Picture p = a.toPicture();
            if (!p.isValid())
                continue;
            TAG3Picture pic;
            pic.Data = QB(p.picture());
            pic.Mime = Q(p.mimeType());
            pic.Description = Q(p.description());
            pic.Type = int(p.type());
            out << pic;
        }
    } else if (format == 4) {
        for (auto* p : d->flac->pictureList()) {
            TAG3Picture pic;
            pic.Data = QB(p->data());
            pic.Mime = Q(p->mimeType());
            pic.Description = Q(p->description());
            pic.Type = int(p->type());
            out << pic;
        }
    } else if (format == 9 && d->mp4->tag() && d->mp4->tag()->contains("covr")) {
        for (const auto& c : d->mp4->tag()->item("covr").toCoverArtList()) {
            TAG3Picture pic;
            pic.Data = QB(c.data());
            pic.Mime = c.format() == MP4::CoverArt::PNG ? QStringLiteral("image/png")
                : c.format() == MP4::CoverArt::BMP      ? QStringLiteral("image/bmp")
                : c.format() == MP4::CoverArt::GIF      ? QStringLiteral("image/gif")
                                                        : QStringLiteral("image/jpeg");
            pic.Type = 3;
            out << pic;
        }
    }
    return out;
}

bool TAudioGenie3::PictureAt(int format, int n, TAG3Picture& out)
{
    const QList<TAG3Picture> all = Pictures(format);
    if (n < 1 || n > all.size())
        return false;
    out = all[n - 1];
    return true;
}

int TAudioGenie3::WMAGetPictureCountW() { return int(Pictures(2).size()); }
qint64 TAudioGenie3::WMAGetPictureSizeW(int n) { TAG3Picture p; return PictureAt(2, n, p) ? p.Data.size() : 0; }
QByteArray TAudioGenie3::WMAGetPictureArrayW(int n) { TAG3Picture p; return PictureAt(2, n, p) ? p.Data : QByteArray(); }
int TAudioGenie3::WMAGetPictureTypeW(int n) { TAG3Picture p; return PictureAt(2, n, p) ? p.Type : 0; }
QString TAudioGenie3::WMAGetPictureMimeW(int n) { TAG3Picture p; return PictureAt(2, n, p) ? p.Mime : QString(); }
QString TAudioGenie3::WMAGetPictureDescriptionW(int n) { TAG3Picture p; return PictureAt(2, n, p) ? p.Description : QString(); }

bool TAudioGenie3::WMAAddPictureFileW(const QString& file, const QString& description, int type, int /*index*/)
{
    TAG3Picture pic;
    if (!Ready(2) || !LoadPictureFile(file, pic)) {
        SetError(7, QStringLiteral("Cannot add the picture"));
        return false;
    }
    ASF::Picture p;
    p.setMimeType(T(pic.Mime));
    p.setType(ASF::Picture::Type(qBound(0, type, 20)));
    p.setDescription(T(description));
    p.setPicture(B(pic.Data));
    d->asf->tag()->addAttribute("WM/Picture", ASF::Attribute(p));
    return true;
}

bool TAudioGenie3::WMADeletePictureW(int n)
{
    if (!Ready(2))
        return false;
    ASF::AttributeList list = d->asf->tag()->attribute("WM/Picture");
    if (n < 1 || n > int(list.size()))
        return false;
    ASF::AttributeList kept;
    int i = 0;
    for (const auto& a : list)
        if (++i != n)
            kept.append(a);
    d->asf->tag()->removeItem("WM/Picture");
    for (const auto& a : kept)
        d->asf->tag()->addAttribute("WM/Picture", a);
    return true;
}

int TAudioGenie3::FLACGetPictureCountW() { return Ready(4) ? int(d->flac->pictureList().size()) : 0; }
qint64 TAudioGenie3::FLACGetPictureSizeW(int n) { TAG3Picture p; return PictureAt(4, n, p) ? p.Data.size() : 0; }
QByteArray TAudioGenie3::FLACGetPictureArrayW(int n) { TAG3Picture p; return PictureAt(4, n, p) ? p.Data : QByteArray(); }
int TAudioGenie3::FLACGetPictureTypeW(int n) { TAG3Picture p; return PictureAt(4, n, p) ? p.Type : 0; }
QString TAudioGenie3::FLACGetPictureMimeW(int n) { TAG3Picture p; return PictureAt(4, n, p) ? p.Mime : QString(); }
QString TAudioGenie3::FLACGetPictureDescriptionW(int n) { TAG3Picture p; return PictureAt(4, n, p) ? p.Description : QString(); }

bool TAudioGenie3::FLACAddPictureFileW(const QString& file, const QString& description, int type, int /*index*/)
{
    TAG3Picture pic;
    if (!Ready(4) || !LoadPictureFile(file, pic)) {
        SetError(7, QStringLiteral("Cannot add the picture"));
        return false;
    }
    auto* p = new FLAC::Picture();
    p->setMimeType(T(pic.Mime));
    p->setType(FLAC::Picture::Type(qBound(0, type, 20)));
    p->setDescription(T(description));
    p->setData(B(pic.Data));
    d->flac->addPicture(p);
    return true;
}

bool TAudioGenie3::FLACDeletePictureW(int n)
{
    if (!Ready(4))
        return false;
    const List<FLAC::Picture*> list = d->flac->pictureList();
    if (n < 1 || n > int(list.size()))
        return false;
    d->flac->removePicture(list[n - 1], true);
    return true;
}

bool TAudioGenie3::FLACDeletePicturesW()
{
    if (!Ready(4))
        return false;
    d->flac->removePictures();
    return true;
}

int TAudioGenie3::MP4GetPictureCountW() { return int(Pictures(9).size()); }
qint64 TAudioGenie3::MP4GetPictureSizeW(int n) { TAG3Picture p; return PictureAt(9, n, p) ? p.Data.size() : 0; }
QByteArray TAudioGenie3::MP4GetPictureArrayW(int n) { TAG3Picture p; return PictureAt(9, n, p) ? p.Data : QByteArray(); }
QString TAudioGenie3::MP4GetPictureMimeW(int n) { TAG3Picture p; return PictureAt(9, n, p) ? p.Mime : QString(); }

bool TAudioGenie3::MP4AddPictureFileW(const QString& file)
{
    TAG3Picture pic;
    if (!Ready(9) || !d->mp4->tag() || !LoadPictureFile(file, pic)) {
        SetError(7, QStringLiteral("Cannot add the picture"));
        return false;
    }
    MP4::CoverArtList list;
    if (d->mp4->tag()->contains("covr"))
        list = d->mp4->tag()->item("covr").toCoverArtList();
    const MP4::CoverArt::Format fmt = pic.Mime == QLatin1String("image/png") ? MP4::CoverArt::PNG
        : pic.Mime == QLatin1String("image/bmp")                              ? MP4::CoverArt::BMP
        : pic.Mime == QLatin1String("image/gif")                              ? MP4::CoverArt::GIF
                                                                              : MP4::CoverArt::JPEG;
    list.append(MP4::CoverArt(fmt, B(pic.Data)));
    d->mp4->tag()->setItem("covr", MP4::Item(list));
    return true;
}

bool TAudioGenie3::MP4DeletePictureW(int n)
{
    if (!Ready(9) || !d->mp4->tag() || !d->mp4->tag()->contains("covr"))
        return false;
    MP4::CoverArtList list = d->mp4->tag()->item("covr").toCoverArtList();
    if (n < 1 || n > int(list.size()))
        return false;
    MP4::CoverArtList kept;
    int i = 0;
    for (const auto& c : list)
        if (++i != n)
            kept.append(c);
    if (kept.isEmpty())
        d->mp4->tag()->removeItem("covr");
    else
        d->mp4->tag()->setItem("covr", MP4::Item(kept));
    return true;
}

bool TAudioGenie3::MP4DeletePicturesW()
{
    if (!Ready(9) || !d->mp4->tag())
        return false;
    d->mp4->tag()->removeItem("covr");
    return true;
}
