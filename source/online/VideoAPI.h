#pragma once
// The video services whose pages the program opens for a title. A title's
// video reference is the service's name, ":" and the video id ("Vimeo:123").
// The service web sites' host names are settings (section Settings:
// YoutubeURL, VimeoURL, VimeoPlayerURL, DailymotionURL); paths and query keys
// are fixed. A page opens in the user's browser, never inside the program:
// the search page of a title, or the service's own page of a video.
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <memory>

class QObject;

struct TVideoAPIItem {
    // A regular expression whose first group is the video id of a link.
    QString LinkPattern;
    QRegularExpression Link;
    QString Name;
    int ImageIndex = -1;
    // "${artist}", "${album}" and "${title}" are replaced.
    QString SearchTemplate;
    // "${videoid}" is replaced.
    QString EmbedTemplate;
    QString EmbedAutoStartTemplate;
    // The service's own page of a video ("${videoid}" replaced): the address
    // a user's browser shows and a user copies.
    QString WatchTemplate;
    // The service's tool button, set by the main window.
    QObject* Button = nullptr;

    // The video id in a link to the service; empty when it is none.
    QString VideoIdOfLink(const QString& link) const;
    QString EmbedAddress(const QString& videoId, bool autoStart) const;
    QString WatchAddress(const QString& videoId) const;
    // The search page of a title, its names encoded by VideoSearchEncode.
    QString SearchAddress(const QString& artist, const QString& album, const QString& title) const;
};

// A name as the services' search pages take it: its UTF-8 bytes, ASCII
// letters, digits and "@*-._" as they are, every other byte as "%" and two
// lower-case hex digits (a blank "%20", "/" "%2f").
QString VideoSearchEncode(const QString& text);

struct TVideoHosts {
    QString Youtube = QStringLiteral("https://www.youtube.com");
    QString Vimeo = QStringLiteral("https://vimeo.com");
    QString VimeoPlayer = QStringLiteral("https://player.vimeo.com");
    QString Dailymotion = QStringLiteral("https://www.dailymotion.com");
    // The stored values (section Settings), the defaults for empty ones.
    static TVideoHosts Current();
};

class TVideoAPI {
public:
    // The built-in services, with the stored host names.
    TVideoAPI();
    explicit TVideoAPI(const TVideoHosts& hosts);

    const QList<std::shared_ptr<TVideoAPIItem>>& Items() const { return m_items; }
    // Ignoring case; nullptr when none has that name.
    TVideoAPIItem* FindByName(const QString& name) const;

    // The text before the first ":"; empty without one.
    static QString GetVideoService(const QString& reference);
    // The text after the first ":"; the whole reference without one.
    static QString GetVideoId(const QString& reference);
    // No browser plug-in is ever loaded: always false.
    static bool IsFlashPlayerInstalled() { return false; }

    // The service a reference plays on: the named one, else the chosen one
    // (the first service when that is unknown too).
    TVideoAPIItem* ServiceOf(const QString& reference, const QString& chosenService) const;
    // The embed address of a reference ("${videoid}" replaced); empty
    // without an id.
    QString EmbedAddressOf(const QString& reference, const QString& chosenService, bool autoStart) const;
    // The service's page of the referenced video; empty without an id.
    QString WatchAddressOf(const QString& reference, const QString& chosenService) const;
    // The reference ("Vimeo:123") of a link to a video of one of the
    // services, the first service whose pattern matches; empty when it
    // names no video of theirs.
    QString ReferenceOfLink(const QString& link) const;

private:
    QList<std::shared_ptr<TVideoAPIItem>> m_items;
};
