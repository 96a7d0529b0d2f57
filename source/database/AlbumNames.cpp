/*
 * Finds the disc part at the end of an album name, reads its number, count and subtitle, and
 * builds the key by which album names are compared. FindStartPrepared locates the part,
 * GetDiscSuffix cuts it out and IsDiscToken decides whether it counts. AlbumNameCollationKey joins
 * the pieces again with three-digit numbers and remembers the result in a hash guarded by
 * g_cacheLock.
 */
#include "database/AlbumNames.h"

#include "core/Logging.h"
#include "core/ProgramState.h"

#include <QHash>
#include <QMutex>

namespace {

QMutex g_cacheLock;
// Null until the first key is stored; read and changed only with g_cacheLock held.
QHash<QString, QString>* g_cache = nullptr;

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// With trimEach, blanks between brackets go too: "2) ]" becomes "2". Without it, the first blank
// ends the stripping.
QString StripTrailingBrackets(QString s, bool trimEach)
{
    while (!s.isEmpty()) {
        const QChar c = s.back();
        if (c != QLatin1Char(')') && c != QLatin1Char(']') && c != QLatin1Char('(') && c != QLatin1Char('['))
            break;
        s.chop(1);
        if (trimEach)
            s = s.trimmed();
    }
    return s;
}

// Positions found in a prepared text fit the original only if that was trimmed before; replacing
// "_" by a blank keeps the length.
QString Prepared(const QString& text, bool underscoresAsBlanks)
{
    if (!underscoresAsBlanks)
        return text;
    QString s = text.trimmed();
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    return s;
}

// Scans from the end. "Best Of (Disc 2)" stops at the bracket at index 8 and returns 9. "Live CD
// 2/3" has no bracket: the blank before the number is passed over because only digits and slashes
// were seen so far, and the blank before "CD" gives 5.
int FindStartPrepared(const QString& s)
{
    const int n = int(s.size());
    if (n == 0)
        return 0;
    int i = n - 1;
    bool inBracket = false;
    if (s[i] == QLatin1Char(')') || s[i] == QLatin1Char(']')) {
        inBracket = true;
        --i;
    }
    bool digitsOnly = true;
    for (; i >= 0; --i) {
        const QChar c = s[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            return i + 1;
        if (!inBracket && !digitsOnly && (c == QLatin1Char(' ') || c == QLatin1Char('/')))
            return i + 1;
        if (!IsDigit(c) && c != QLatin1Char('/'))
            digitsOnly = false;
    }
    return 0;
}

} // namespace

int FindDiscPartStart(const QString& text, bool underscoresAsBlanks)
{
    return FindStartPrepared(Prepared(text, underscoresAsBlanks));
}

QString GetDiscSuffix(const QString& name, bool underscoresAsBlanks)
{
    const QString s = Prepared(name, underscoresAsBlanks);
    const int pos = FindStartPrepared(s);
    // At 0 there is no disc part; at 1 nothing but a separator stands before it, so no album name
    // would be left.
    if (pos <= 1)
        return QString();
    QString part = StripTrailingBrackets(s.mid(pos).trimmed(), true);
    if (!IsDiscToken(part))
        return QString();
    return part;
}

QString GetDiscSubtitle(const QString& discPart)
{
    const int colon = int(discPart.indexOf(QLatin1Char(':')));
    if (colon < 0)
        return QString();
    QString r = discPart.mid(colon);
    if (colon > 0 && discPart[colon - 1] == QLatin1Char(' '))
        r.prepend(QLatin1Char(' '));
    return StripTrailingBrackets(r, false);
}

// Walks back over digits and slashes from the first colon, or from the end without one, then cuts
// at the colon and the first slash: "CD 2/3: Encore" gives "2/3: Encore", "2/3" and at last 2. No
// digits, or a number too large for int, gives -1.
int ParseDiscNumberText(const QString& discPart)
{
    if (discPart.isEmpty())
        return -1;
    const int colon = int(discPart.indexOf(QLatin1Char(':')));
    int i = colon >= 0 ? colon - 1 : int(discPart.size()) - 1;
    while (i >= 0 && (IsDigit(discPart[i]) || discPart[i] == QLatin1Char('/')))
        --i;
    QString t = discPart.mid(i + 1);
    int cut = int(t.indexOf(QLatin1Char(':')));
    if (cut >= 0)
        t = t.left(cut);
    t = t.trimmed();
    cut = int(t.indexOf(QLatin1Char('/')));
    if (cut >= 0)
        t = t.left(cut);
    t = t.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : -1;
}

// An unreadable number and 0 both become 1. The upper limit keeps the number within the three
// digits of the collation key.
int GetDiscNumberFromText(const QString& discPart)
{
    const int n = ParseDiscNumberText(discPart);
    if (n <= 0)
        return 1;
    if (n >= 1000)
        return 999;
    return n;
}

int GetDiscCountFromText(const QString& discPart)
{
    const int n = GetDiscNumberFromText(discPart);
    const QString num = QString::number(n);
    // Found in the text itself, never in an upper-cased copy, whose positions
    // need not fit it ("ß" upper-cases to "SS").
    struct Pattern { QString text; bool anyCase; };
    const Pattern patterns[] = {{num + QLatin1Char('/'), false}, {num + QStringLiteral(" /"), false},
                                {num + QStringLiteral(" OF "), true}, {num + QLatin1Char('\\'), true},
                                {num + QStringLiteral(" \\"), true}};
    // The first pattern found decides, even when no number follows it; then the disc number itself
    // is returned. "CD 2 of 3" matches "2 OF " and gives 3, while "Disc 2" matches nothing and
    // gives 2.
    for (const Pattern& p : patterns) {
        const int at = int(discPart.indexOf(p.text, 0, p.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive));
        if (at < 0)
            continue;
        const QString rest = discPart.mid(at + p.text.size()).trimmed();
        int k = 0;
        while (k < rest.size() && IsDigit(rest[k]))
            ++k;
        bool ok = false;
        const int count = rest.left(k).toInt(&ok);
        return ok ? count : n;
    }
    return n;
}

bool IsDiscToken(const QString& text)
{
    if (text.isEmpty())
        return false;
    // The check for an empty word is needed, as every text starts with the empty string.
    const QString q = DiscIDToken();
    const bool starts = text.startsWith(QLatin1String("CD"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("DVD"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("DISC"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("DISK"), Qt::CaseInsensitive)
        || (!q.isEmpty() && text.startsWith(q, Qt::CaseInsensitive));
    return starts && ParseDiscNumberText(text) >= 0;
}

QString GetAlbumNameWithoutDisc(const QString& name)
{
    const QString t = name.trimmed();
    const int pos = FindDiscPartStart(t, true);
    if (pos <= 1 || !IsDiscToken(GetDiscSuffix(t, true)))
        return t;
    // The character at pos - 1 is the bracket, blank or slash that opened the disc part and is
    // dropped with it. The loop then removes separators left at the end: "Live - CD 2" becomes
    // "Live -" and then "Live".
    QString r = t.left(pos - 1).trimmed();
    while (!r.isEmpty()) {
        const QChar c = r.back();
        if (c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char('/') && c != QLatin1Char(' '))
            break;
        r.chop(1);
        r = r.trimmed();
    }
    return r;
}

void ClearAlbumNameCollationCache()
{
    QMutexLocker l(&g_cacheLock);
    if (g_cache)
        g_cache->clear();
}

QString AlbumNameCollationKey(const QString& name)
{
    const QString t = name.trimmed();
    // Such names are their own key and skip both lock and cache.
    if (t.size() < 5 || (t.back() != QLatin1Char(')') && !IsDigit(t.back())))
        return t;
    {
        // The lock covers the lookup and later the insert, not the work between. Two threads may
        // build the same key at once; the second insert then just replaces the first.
        QMutexLocker l(&g_cacheLock);
        if (g_cache) {
            auto it = g_cache->constFind(t);
            if (it != g_cache->constEnd())
                return it.value();
        }
    }
    try {
        const QString disc = GetDiscSuffix(t, false);
        QString base, subtitle, tail;
        if (IsDiscToken(disc)) {
            subtitle = GetDiscSubtitle(disc);
            base = GetAlbumNameWithoutDisc(t);
            tail = QStringLiteral(" (") + DiscIDToken() + QLatin1Char(' ')
                + QStringLiteral("%1").arg(GetDiscNumberFromText(disc), 3, 10, QLatin1Char('0')) + QLatin1Char(')');
        } else {
            base = t;
        }
        QString closing;
        // The closing bracket is set aside so that the digits before it can be padded: "Best (Vol
        // 2)" becomes "Best (Vol 002)".
        if (base.endsWith(QLatin1Char(')'))) {
            base.chop(1);
            closing = QStringLiteral(")");
        }
        int k = int(base.size());
        while (k > 0 && IsDigit(base[k - 1]))
            --k;
        // A name of digits alone is left as it is, and so are numbers outside 1 to 998, such as
        // the year in "Hits 1999".
        if (k > 0 && k < base.size()) {
            bool ok = false;
            const int n = base.mid(k).toInt(&ok);
            // arg works on the "%1" literal alone, so a percent sign in the album name is never
            // taken for a placeholder.
            if (ok && n >= 1 && n <= 998)
                base = base.left(k) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        }
        const QString key = base + closing + tail + subtitle;
        // A key that cannot be stored is still good, so this failure is only logged.
        try {
            QMutexLocker l(&g_cacheLock);
            if (!g_cache) {
                g_cache = new QHash<QString, QString>();
                g_cache->reserve(25000);
            }
            g_cache->insert(t, key);
        } catch (const std::exception& e) {
            LogException("TMerge", QStringLiteral("Could not add albumname for collation"), &e);
        }
        return key;
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("Could not create albumname for collation"), &e);
        // The comparison still needs a text, so the trimmed name stands in for the key.
        return t;
    }
}
