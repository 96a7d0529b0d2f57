/*
 * Looks up an audio disc on a CDDB server over HTTP and turns the text replies into album entries
 * with tracks. A lookup sends one query built from the table of contents, then one read per listed
 * match, which completes that match's entry. Raw replies are split and decoded into lines, then
 * stripped of the protocol's framing by the status check; the parsers expect such checked lines.
 * Requests share one error text, cleared when a command starts, and one cancel flag, which lasts
 * until the next lookup.
 */
#include "media/CDDB.h"

#include "core/Logging.h"
#include "core/Translator.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "core/WebRequest.h"
#include "media/DiscID.h"
#include "online/OnlineResults.h"

#include <QStringDecoder>
#include <QUrl>

namespace {

const char* const kSender = "CDDB";
const TTranslator Tr("TCddbClient");

// The encoding is decided line by line, so one Windows-1252 title does not spoil the UTF-8 lines
// around it. A lone byte E9 is an error in UTF-8 and becomes "é" in the fallback.
QString DecodeLine(const QByteArray& line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(line);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    return cp1252.isValid() ? QString(cp1252(line)) : QString::fromLatin1(line);
}

// "Artist / Title" at its first " / ": artist before, title after; without
// it the artist is empty.
void SplitArtistTitle(const QString& text, QString& artist, QString& title)
{
    const int at = text.indexOf(QLatin1String(" / "));
    if (at < 0) {
        artist.clear();
        title = text.trimmed();
        return;
    }
    // Only the first separator counts: "A / B / C" gives artist "A" and title "B / C". A slash
    // without blanks splits nothing.
    artist = text.left(at).trimmed();
    title = text.mid(at + 3).trimmed();
}

} // namespace

const QString kDefaultCddbServer = QStringLiteral("gnudb.gnudb.org:80");

QStringList CddbReplyLines(const QByteArray& reply)
{
    QStringList lines;
    QByteArray text = reply;
    // The pairs go first: replacing a lone CR before them would turn each CR LF into two breaks
    // and add empty lines.
    text.replace("\r\n", "\n").replace('\r', '\n');
    const QList<QByteArray> parts = text.split('\n');
    for (const QByteArray& part : parts)
        lines << DecodeLine(part);
    // The reply's final line break leaves no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// No match (202) and a server error both give no lines here, so the result cannot tell them apart;
// Lookup asks ReplyProblem first for that reason.
QStringList CddbCheckReply(const QByteArray& reply)
{
    QStringList lines = CddbReplyLines(reply);
    if (lines.isEmpty())
        return {};
    const QString status = lines.first().left(3);
    if (status == QLatin1String("210") || status == QLatin1String("211")) {
        if (lines.size() < 2)
            return {};
        lines.removeFirst();
        // The last line goes without a look at its text, so a list reply of just two lines ends up
        // empty.
        lines.removeLast();
    } else if (status != QLatin1String("200")) {
        return {};
    }
    // Runs backwards so that removing a line does not shift those still to be checked.
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (!lines[i].isEmpty() && lines[i].startsWith(QLatin1Char('#')))
            lines.removeAt(i);
    return lines;
}

bool IsHexDiscID(const QString& text)
{
    if (text.size() != 8)
        return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

QString StripLeadingDiscID(const QString& text)
{
    if (text.size() <= 9)
        return text;
    const int blank = text.indexOf(QLatin1Char(' '));
    if ((blank == 8 || blank < 0) && IsHexDiscID(text.left(8)))
        return text.mid(9).trimmed();
    return text;
}

QString RemoveFirstWord(const QString& text)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : text.mid(blank + 1);
}

QList<TCddbEntry> ParseCddbQuery(const QStringList& lines)
{
    QList<TCddbEntry> entries;
    for (const QString& raw : lines) {
        if (raw.trimmed().isEmpty())
            continue;
        TCddbEntry e;
        // A "200" line starts with its status: category and id follow it.
        QString rest = raw;
        if (raw.startsWith(QLatin1String("200 ")))
            rest = RemoveFirstWord(rest);
        const QStringList words = rest.split(QLatin1Char(' '));
        // A word the line lacks comes back as an empty string; Read later refuses such an entry.
        e.Category = words.value(0);
        e.DiscID = words.value(1);
        // Two words are cut from the raw line, not from rest: "rock 0a0b0c0d A / T" leaves "A / T"
        // at once, while "200 rock 0a0b0c0d A / T" leaves "0a0b0c0d A / T", whose ID is then
        // stripped.
        const QString text = StripLeadingDiscID(RemoveFirstWord(RemoveFirstWord(raw)).trimmed());
        SplitArtistTitle(text, e.Artist, e.Title);
        e.Artist = StripLeadingDiscID(e.Artist);
        entries << e;
    }
    return entries;
}

bool ParseCddbRead(const QStringList& lines, TCddbEntry& entry)
{
    if (lines.isEmpty())
        return false;
    QHash<QString, QString> values;
    for (const QString& line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        // Long values continue on further lines of the same key.
        values[line.left(eq).trimmed().toUpper()] += line.mid(eq + 1);
    }
    entry.Genre = values.value(QStringLiteral("DGENRE")).trimmed();
    entry.Year = values.value(QStringLiteral("DYEAR")).trimmed();
    // The artist from the query line stays when DTITLE names none, but the title is replaced
    // whenever the key is present.
    if (values.contains(QStringLiteral("DTITLE"))) {
        QString artist, title;
        SplitArtistTitle(values.value(QStringLiteral("DTITLE")), artist, title);
        if (!artist.isEmpty())
            entry.Artist = StripLeadingDiscID(artist);
        entry.Title = title;
    }
    entry.Tracks = std::make_shared<TTrackList>();
    // The line count bounds the numbers tried, whatever keys the server sent. A missing title is
    // skipped without ending the loop, so later tracks keep their numbers: in a reply of ten
    // lines, TTITLE0 and TTITLE2 alone give tracks 1 and 3.
    for (int n = 0; n + 1 < lines.size(); ++n) {
        const QString text = values.value(QStringLiteral("TTITLE%1").arg(n)).trimmed();
        if (text.isEmpty())
            continue;
        auto* item = new TTrackItem(QString());
        item->TrackNumber = n + 1;
        QString artist, title;
        SplitArtistTitle(text, artist, title);
        // A separator marks a track with its own artist. Otherwise the album's artist applies,
        // which is why DTITLE must be evaluated before the tracks.
        if (text.contains(QLatin1String(" / "))) {
            item->ArtistName = StripLeadingDiscID(artist);
            item->Title = title;
        } else {
            item->ArtistName = entry.Artist;
            item->Title = text;
        }
        item->AlbumTitle = entry.Title;
        item->Genre = entry.Genre;
        entry.Tracks->Add(item);
    }
    return true;
}

TCddbClient::TCddbClient(const QString& server)
    : m_server(server)
{
    // The argument wins over the setting, and the setting over the built-in server.
    if (m_server.trimmed().isEmpty())
        if (TSettings* s = TMerge::EngineSettings())
            m_server = s->FreeDB;
    if (m_server.trimmed().isEmpty())
        m_server = kDefaultCddbServer;
}

// Sends one command and waits for its reply. An empty result means a failure or an empty reply,
// both described in m_error, or a cancel, which leaves m_error empty and sets m_cancelled.
QByteArray TCddbClient::Command(const QByteArray& command, qint64 maxBytes)
{
    m_error.clear();
    QByteArray protocol, host, path, query;
    QByteArray address = m_server.trimmed().toUtf8();
    if (!address.contains("://"))
        address.prepend("http://");
    SplitURL(address, protocol, host, path, query);
    // "host:port" alone names the usual place of the CGI.
    if (path.isEmpty() || path == "/")
        path = "/~cddb/cddb.cgi";
    const int port = TakePortOfHost(host);
    TWebRequest r;
    r.SetProtocol(protocol.toLower() == "https" ? TWebProtocol::https : TWebProtocol::http);
    r.SetServerName(host);
    if (port > 0)
        r.SetServerPort(port);
    // Every value travels percent-encoded: nothing from a reply or the disc
    // can add parameters of its own.
    QByteArray request = path.isEmpty() ? QByteArray("/") : path;
    // Blanks are spared from the encoding and then become "+"; a plus sign in the command is
    // already "%2B" by then. "cddb read rock 0a0b0c0d" is sent as "cddb+read+rock+0a0b0c0d".
    request += "?cmd=" + QUrl::toPercentEncoding(QString::fromUtf8(command), " ").replace(' ', '+');
    request += "&hello=user+localhost+Melomark+1.0&proto=6";
    r.SetServerFilename(request);
    r.ConnectTimeoutMs = TimeoutMs;
    r.ReceiveTimeoutMs = TimeoutMs;
    r.TotalTimeoutMs = TimeoutMs * 3;
    r.MaxResponseSize = maxBytes;
    r.CancelCheck = ShouldStop;
    if (!r.Execute() || r.ErrorCode() != OKAY) {
        if (r.Cancelled()) {
            m_cancelled = true;
            WriteLog(kSender, LOG_INFO, QStringLiteral("CDDB request to %1 cancelled").arg(m_server));
            return QByteArray();
        }
        // A server that was not reached is said as such, with the cause in
        // the user's words; one that answered wrongly names what it sent.
        const QString reason = r.TimedOut() ? Tr("keine Antwort in der erwarteten Zeit") : r.UserErrorText();
        const QString server = QString::fromUtf8(host) + (port > 0 ? QLatin1Char(':') + QString::number(port) : QString());
        m_error = r.ConnectionFailed() ? r.UnreachableText(QStringLiteral("CDDB (%1)").arg(server))
                                       : Tr("Der CDDB-Server %1 hat nicht geantwortet: %2").arg(m_server, reason);
        WriteLog(kSender, LOG_WARN, QStringLiteral("CDDB server %1 did not answer: %2 %3")
                                        .arg(m_server, WebErrorName(r.ErrorCode()), QString::fromUtf8(r.ErrorMessage())));
        return QByteArray();
    }
    if (r.ResponseString().isEmpty()) {
        m_error = Tr("Der CDDB-Server %1 hat eine leere Antwort gesendet.").arg(m_server);
        WriteLog(kSender, LOG_WARN, QStringLiteral("CDDB server %1 sent an empty reply").arg(m_server));
    }
    return r.ResponseString();
}

// Judges the first line, plus the line count of a list reply. 202 counts as usable, so an unknown
// disc gives no error.
QString TCddbClient::ReplyProblem(const QByteArray& reply) const
{
    const QStringList lines = CddbReplyLines(reply);
    const QString first = lines.value(0).simplified();
    bool isCode = first.size() >= 3;
    // isDigit() also accepts digits of other scripts, hence the ASCII limit. "200 rock" passes as
    // a status line; "2001" fails the check of the fourth character below.
    for (int i = 0; isCode && i < 3; ++i)
        isCode = first.at(i).isDigit() && first.at(i).unicode() < 0x80;
    if (!isCode || (first.size() > 3 && first.at(3) != QLatin1Char(' ')))
        return Tr("Der CDDB-Server %1 hat keine CDDB-Antwort gesendet: \"%2\"").arg(m_server, first.left(80));
    const QString status = first.left(3);
    if (status == QLatin1String("200") || status == QLatin1String("202"))
        return {};
    if (status == QLatin1String("210") || status == QLatin1String("211"))
        return lines.size() >= 2 ? QString() : Tr("Der CDDB-Server %1 hat eine unvollständige Antwort gesendet: \"%2\"").arg(m_server, first.left(80));
    return Tr("Der CDDB-Server %1 meldet einen Fehler: %2").arg(m_server, first.left(80));
}

QByteArray TCddbClient::Query(const TCDToc& toc)
{
    return Command("cddb query " + CddbQueryArguments(toc), MaxQueryBytes);
}

QByteArray TCddbClient::Read(const QString& category, const QString& discId)
{
    // Both words come from the server's own reply: only plain words pass.
    auto plain = [](const QString& w) {
        // A blank inside either word would add an argument to the command.
        if (w.isEmpty() || w.size() > 40)
            return false;
        for (QChar c : w)
            if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
                return false;
        return true;
    };
    if (!plain(category) || !plain(discId)) {
        m_error = QStringLiteral("CDDB entry %1 %2 has an unusable name").arg(category, discId);
        WriteLog(kSender, LOG_WARN, m_error);
        return QByteArray();
    }
    return Command("cddb read " + category.toUtf8() + ' ' + discId.toUtf8(), MaxEntryBytes);
}

QList<TCddbEntry> TCddbClient::Lookup(const TCDToc& toc, const std::function<bool()>& cancelled)
{
    m_cancelled = false;
    // Must be in place before the query, since Command hands ShouldStop to each request.
    if (cancelled)
        ShouldStop = cancelled;
    const QByteArray query = Query(toc);
    if (query.isEmpty() || m_cancelled)
        return {};
    // A reply that is no CDDB reply, or a server's error, is said as such:
    // it is not the same as a disc the database does not know.
    if (const QString problem = ReplyProblem(query); !problem.isEmpty()) {
        m_error = problem;
        WriteLog(kSender, LOG_WARN, QStringLiteral("CDDB server %1 sent an unusable query reply: %2")
                                        .arg(m_server, CddbReplyLines(query).value(0).left(200)));
        return {};
    }
    qint64 taken = query.size();
    QList<TCddbEntry> entries = ParseCddbQuery(CddbCheckReply(query));
    if (entries.size() > MaxMatches) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("CDDB server %1 listed %2 entries for one disc; the first %3 are read")
                                        .arg(m_server).arg(entries.size()).arg(MaxMatches));
        entries.erase(entries.begin() + MaxMatches, entries.end());
    }
    QList<TCddbEntry> kept;
    QString readProblem;
    for (TCddbEntry& e : entries) {
        if (m_cancelled || (ShouldStop && ShouldStop())) {
            m_cancelled = true;
            break;
        }
        // Checked before each read, so the last reply may still pass the limit. Twenty entries of
        // 256 KiB would come to 5 MiB, above the 4 MiB set for one lookup.
        if (taken >= MaxLookupBytes) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("CDDB server %1 sent more than %2 bytes for one disc; no further entries are read")
                                            .arg(m_server).arg(MaxLookupBytes));
            break;
        }
        const QByteArray reply = Read(e.Category, e.DiscID);
        // A cancelled read says nothing about the entry, so it is not logged as unreadable.
        if (m_cancelled)
            break;
        taken += reply.size();
        // An empty reply gives no lines and fails here too. Without a DTITLE, the title from the
        // query line is enough to keep the entry.
        if (ParseCddbRead(CddbCheckReply(reply), e) && !e.Title.isEmpty()) {
            kept << e;
            continue;
        }
        WriteLog(kSender, LOG_INFO, QStringLiteral("CDDB entry %1 %2 could not be read").arg(e.Category, e.DiscID));
        // Only the first problem is kept. m_error comes first, as it is set when no reply was
        // obtained; then the reply's status; last, a usable reply without an album.
        if (readProblem.isEmpty())
            readProblem = !m_error.isEmpty() ? m_error : !ReplyProblem(reply).isEmpty() ? ReplyProblem(reply)
                : Tr("Der Eintrag %1 %2 enthält kein Album.").arg(e.Category, e.DiscID);
    }
    // Entries the server listed but none of which could be read: that is a
    // failure to report, not an unknown disc.
    m_error = kept.isEmpty() && !readProblem.isEmpty() && !m_cancelled
        ? Tr("Die Einträge des CDDB-Servers %1 konnten nicht gelesen werden: %2").arg(m_server, readProblem)
        : QString();
    // After a cancel this holds the entries read so far; Cancelled() tells such a partial result
    // from a full one.
    return kept;
}
