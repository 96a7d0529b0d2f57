#pragma once
// The CDDB protocol over HTTP: the query for a disc's table of contents and
// the read of one database entry, and the parsing of their replies into
// album entries. The server is the setting FreeDB: "host:port" (the CGI at
// its usual path "/~cddb/cddb.cgi") or a full http(s) address of the CGI.
#include "media/CDDrive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TTrackList;

extern const QString kDefaultCddbServer;

// Reply lines decoded from UTF-8 where they are valid UTF-8, else from
// Windows-1252.
QStringList CddbReplyLines(const QByteArray& reply);
// The reply check: "200" keeps its status line as the only line; "210" and
// "211" lose the status line and the terminator ("." line); any other status,
// a list reply of fewer than two lines or an empty reply give no lines.
// Comment lines ("#…") are dropped.
QStringList CddbCheckReply(const QByteArray& reply);
// Exactly eight hexadecimal digits.
bool IsHexDiscID(const QString& text);
// "0a0b0c0d Artist / Title" -> "Artist / Title"; other texts unchanged.
QString StripLeadingDiscID(const QString& text);
// The text after the first blank ("" when there is none).
QString RemoveFirstWord(const QString& text);

// One entry of a lookup: what the query line and the read reply said.
struct TCddbEntry {
    QString Category, DiscID;
    QString Artist, Title, Genre, Year;
    std::shared_ptr<TTrackList> Tracks;
};

// The entries of a checked query reply (without their tracks).
QList<TCddbEntry> ParseCddbQuery(const QStringList& lines);
// Fills genre, year, title, artist and tracks of entry from a checked read
// reply; false (entry unchanged) when the reply holds nothing.
bool ParseCddbRead(const QStringList& lines, TCddbEntry& entry);

class TCddbClient {
public:
    // server: empty for the setting's value.
    explicit TCddbClient(const QString& server = QString());
    const QString& Server() const { return m_server; }
    // How long the server may stay silent.
    int TimeoutMs = 20000;
    // Asked while a request waits (on the requesting thread): true ends it at
    // once, and the look-up then ends as cancelled, with no error.
    std::function<bool()> ShouldStop;
    bool Cancelled() const { return m_cancelled; }
    // The raw replies; empty (and LastError set) when the server could not
    // be asked.
    QByteArray Query(const TCDToc& toc);
    QByteArray Read(const QString& category, const QString& discId);
    // Why the last query or look-up found nothing: the server could not be
    // reached (said so, naming it and the cause), did not answer in time,
    // sent no CDDB reply, reported an error, or none of its entries could be
    // read. Empty after a look-up that worked, also when the disc is unknown,
    // and after a cancel.
    const QString& LastError() const { return m_error; }
    // What is wrong with a reply; empty for a usable one and for "no match".
    QString ReplyProblem(const QByteArray& reply) const;

    // Query, then a read per entry; failed reads drop their entry (when all
    // of them fail, LastError says why). A server
    // answers with what it likes: at most MaxMatches entries are read, each
    // reply may hold at most MaxEntryBytes (the query MaxQueryBytes), and
    // the lookup takes at most MaxLookupBytes in all.
    // cancelled (when given) serves as ShouldStop.
    QList<TCddbEntry> Lookup(const TCDToc& toc, const std::function<bool()>& cancelled = {});

    static constexpr int MaxMatches = 20;
    static constexpr qint64 MaxQueryBytes = 256 * 1024;
    static constexpr qint64 MaxEntryBytes = 256 * 1024;
    static constexpr qint64 MaxLookupBytes = 4 * 1024 * 1024;

private:
    QByteArray Command(const QByteArray& command, qint64 maxBytes);
    QString m_server;
    QString m_error;
    bool m_cancelled = false;
};
