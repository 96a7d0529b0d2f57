#include "editing/UserPathMask.h"

#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WideStringHashMap.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>

namespace {
const TTranslator Tr("TUserdefinedPathSettingsForm");
}

TUserPathMask::TUserPathMask() : m_merge(std::make_unique<TMerge>()) {}
TUserPathMask::~TUserPathMask() = default;

const QStringList& TUserPathMask::BuiltInMasks()
{
    static const QStringList masks = {QStringLiteral("%Artist%/%Album%"), QStringLiteral("$LEFT(Artist, 1)/%Artist%/%Album%"),
                                      QStringLiteral("%Genre%/%year%/%Album%"), QStringLiteral("%Genre%/%year%"),
                                      QStringLiteral("%Artist%/$NNVLI(%year%, \"%year% - \")%Album%"),
                                      QStringLiteral("$RIGHT(%year%, 2)/$LEFT(%artist%, 1)/%artist%/%Album%")};
    return masks;
}

QString TUserPathMask::CleanMask(const QString& text)
{
    QString m = text;
    m.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (m.contains(QStringLiteral("//")))
        m.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (m.startsWith(QLatin1Char('/')))
        m.remove(0, 1);
    while (m.endsWith(QLatin1Char('/')))
        m.chop(1);
    return m;
}

void TUserPathMask::LoadSamples(int folderId)
{
    Samples.clear();
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select title.*, artist.artistname, album.albumname  from artist, album, title  where album.folderid = %1"
                                         "  and album.main=1 and album.deleted = 0   and title.albumid = album.albumid "
                                         "  and title.main=1 and title.deleted = 0   and artist.artistid = title.artistid "
                                         "  and artist.main=1 and artist.deleted = 0 LIMIT 500")
                              .arg(folderId));
    auto s = [&](const char* c) { return q->FieldByName(QLatin1String(c))->AsString(); };
    for (q->First(); !q->Eof(); q->Next())
        Samples.append({s("trackid"), s("Artistname"), s("Albumname"), s("Genre"), s("ID3Year"), s("conductor"), s("composer"),
                        s("orchestra"), s("comment"), s("remixartist")});
    QRandomGenerator rng(Seed ? Seed : quint32(QDateTime::currentMSecsSinceEpoch()));
    auto n = [&](int from, int to) { return QString::number(rng.bounded(from, to + 1)); };
    while (Samples.size() < 100)
        Samples.append({QStringLiteral("-1"), Tr("Interpret") + QLatin1Char(' ') + n(1, 10), Tr("Album") + n(1, 3),
                        Tr("Genre") + n(1, 2), QString::number(2000 + rng.bounded(0, 10)), Tr("Dirigent") + QLatin1Char(' ') + n(1, 3),
                        Tr("Komponist") + QLatin1Char(' ') + n(1, 3), Tr("Orchester") + QLatin1Char(' ') + n(1, 3),
                        Tr("Kommentar") + QLatin1Char(' ') + n(1, 3), Tr("Remix von") + QLatin1Char(' ') + n(1, 3)});
}

void TUserPathMask::Insert(TMaskNode& node, const QStringList& names, int i)
{
    if (i >= names.size())
        return;
    const QString& name = names.at(i);
    for (int c = 0; c < node.Children.size(); ++c) {
        const int cmp = node.Children[c].Name.compare(name, Qt::CaseInsensitive);
        if (cmp == 0) {
            Insert(node.Children[c], names, i + 1);
            return;
        }
        if (cmp > 0) {
            node.Children.insert(c, TMaskNode{name, {}});
            Insert(node.Children[c], names, i + 1);
            return;
        }
    }
    node.Children.append(TMaskNode{name, {}});
    Insert(node.Children.last(), names, i + 1);
}

bool TUserPathMask::UpdatePreview(const QString& maskText)
{
    Root = TMaskNode{};
    Error.clear();
    const QString mask = CleanMask(maskText);
    for (const QString& part : mask.split(QLatin1Char('/')))
        if (part.trimmed() == QLatin1String("..") || part.trimmed() == QLatin1String(".")) {
            Error = Tr("Die Maske darf keine Verweise auf übergeordnete Verzeichnisse (\"..\") enthalten.");
            return false;
        }
    TSettings* s = TMerge::EngineSettings();
    const QString albumMask = s ? s->MaskAlbum : QString(), artistMask = s ? s->MaskArtist : QString();
    TCaseInsensitiveWideStringHashMap cache(5000);
    for (const TMaskSample& t : Samples) {
        QString album = t.Album;
        const QString disc = TMerge::GetDiscSuffix(album, true);
        if (!disc.isEmpty() && TMerge::IsDiscToken(disc))
            album = TMerge::GetAlbumNameWithoutDisc(album) + TMerge::GetDiscSubtitle(disc);
        const QString artist = CutAtDoubleColon(t.Artist);
        // The sample identifiers and switches of the preview; names stay as
        // the commit writes them.
        const auto p = TMerge::FillTitlePathParams(t.TrackID.toInt(), artist, album, QString(), t.Genre, t.Year, t.Conductor, t.Composer,
                                                   t.Orchestra, t.Comment, t.RemixArtist, albumMask, artistMask, 2, 3, true, true, false,
                                                   false, false, true, s ? s->UseSubfolderForMultiDiscAlbum : 0, QString(), mask, true, true,
                                                   QByteArrayLiteral("012"), QByteArrayLiteral("789"), QByteArrayLiteral("456"),
                                                   QByteArrayLiteral("123"));
        const QString path = m_merge->ExpandNamingMask(p, true, &cache);
        const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString& n : names)
            if (n == QLatin1String("..")) {
                Error = Tr("Die Maske darf keine Verweise auf übergeordnete Verzeichnisse (\"..\") enthalten.");
                Root = TMaskNode{};
                return false;
            }
        Insert(Root, names, 0);
    }
    return true;
}

QStringList TUserPathMask::Lines() const
{
    QStringList out;
    std::function<void(const TMaskNode&, int)> walk = [&](const TMaskNode& n, int depth) {
        for (const TMaskNode& c : n.Children) {
            out << QString(depth * 2, QLatin1Char(' ')) + c.Name;
            walk(c, depth + 1);
        }
    };
    walk(Root, 0);
    return out;
}
