#pragma once
// The shop's product search for music CDs: a keyword search by artist and
// title that lists products, and a look-up of one product by ASIN, UPC or EAN
// that gives its discs with their track titles. Requests are signed, spaced
// (shared by all searches of the process), retried and cached in the
// recognition cache ("<domain>_<MD5 of the query>.xml"; the query holds no
// secret). Without an account (TCoverServiceSettings) nothing is requested
// and LastError says that a key is needed.
#include "online/CoverServices.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

struct TAmazonTrackItem {
    int TrackNumber = 0;
    QString Title;
};

struct TAmazonCDItem {
    int DiscNumber = 0;
    QList<TAmazonTrackItem> Tracks;
    QString ASIN;
    QString Artist;
    QString Title;
    QString DetailPageURL;
};

class TAmazonCDResult {
public:
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TAmazonCDItem* operator[](int i) const { return m_items.at(i).get(); }
    TAmazonCDItem* Add()
    {
        m_items.push_back(std::make_unique<TAmazonCDItem>());
        return m_items.back().get();
    }

private:
    std::vector<std::unique_ptr<TAmazonCDItem>> m_items;
};

class TAmazonSearch {
public:
    TAmazonSearch(const QString& proxyServer, int proxyPort);

    // Keyword search; true when at least one detail page was found.
    bool SearchAlbums(const QString& artist, const QString& album);
    // kind 0 ASIN, 1 UPC, 2 EAN; true when at least one disc was found.
    bool LookupItem(const QByteArray& code, int kind, TAmazonCDResult& result);

    // The title a search sends: without its disc part and a trailing group in
    // (), then [], then <>.
    static QString SearchTitle(const QString& album);

    QStringList Titles, DetailPages, ASINs, Artists;
    QString LastError;
    QByteArray LastAnswer;
    QByteArray DomainSuffix;
    TCoverServiceSettings Services;
    // The spacing of requests (ms); 0: by the access key (tests only shorten it).
    int GapMs = 0;
    int RetryPauseMs = 1500;
    int TimeoutMs = 10000;
    // The requests this object sent (tests and the driver).
    int RequestsSent = 0;
    // Set by Cancel (any thread): the search's wait for its turn and a
    // request under way end at once; the search then finds nothing and
    // LastError stays empty. The owner clears it before the next search.
    std::atomic<bool> Cancelled{false};
    void Cancel() { Cancelled = true; }
    // Runs the search's blocking steps (the wait for its turn, the transfer).
    // Unset: where it is called. A window sets RunKeepingEventsAlive, so that
    // it paints and its Cancel works meanwhile.
    std::function<void(const std::function<void()>& step)> RunBlocking;

    // The process-wide time of the last request (tests).
    static void ResetPacing();

private:
    bool GetURL(const QString& query, QByteArray& answer);

    QString m_proxyServer;
    int m_proxyPort = 0;
};
