#pragma once
// Which proxy a URL goes through. The user's proxy settings decide first
// (Settings: ProxyMode 0 none, 1 automatic, 2 manual with ProxyServer and
// ProxyPort); automatic detection reads the usual proxy environment variables
// (http_proxy, https_proxy, all_proxy, no_proxy). No configuration script is
// fetched or run, so a look-up never waits on the network.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

struct TProxySettings {
    int mode = 1; // 0 none, 1 automatic, 2 manual
    QString server;
    int port = 80;
};
// The proxy settings of the settings store.
TProxySettings ReadProxySettings();

// The proxy answer for a URL as "host:port" (empty: no proxy), from the given
// settings and environment (names as keys).
QByteArray ProxyForURL(const QByteArray& url, const TProxySettings& settings, const QHash<QString, QString>& env);
// The process environment's proxy variables.
QHash<QString, QString> ProxyEnvironment();
// Splits a proxy answer at ";" into its entries: every piece before a ";" (an
// empty one too), then the rest when it is not empty.
QStringList SplitProxyAnswer(const QByteArray& answer);
// Host and port of one proxy entry ("host:port", "[::1]:3128").
QString ProxyEntryHost(const QString& entry);
int ProxyEntryPort(const QString& entry);

// Finds the proxy of a URL on a worker thread. A self-freeing thread calls its
// termination callback in the thread of the application object (dropped when
// the application terminates) and deletes itself afterwards.
class TGetProxyThread : public QThread {
public:
    using TTerminateCallback = std::function<void(TGetProxyThread* thread)>;
    // Starts at once.
    TGetProxyThread(const QByteArray& url, TTerminateCallback onTerminate, bool freeOnTerminate = true);

    QString GetFirstProxy() const;
    QString GetProxyHost() const;
    int GetProxyPort() const;
    QStringList ProxyList() const;
    QByteArray GetProxyOption(const QByteArray& url);

protected:
    void run() override;

private:
    QByteArray m_url;
    QStringList m_proxyList;
    TTerminateCallback m_onTerminate;
};

class TProxyHelp {
public:
    explicit TProxyHelp(const QString& url);
    // Runs the detection and waits for it, at most a few seconds.
    void resolve(QByteArray& proxy);
    void ThreadDone(TGetProxyThread* thread);
private:
    QByteArray m_url;
    QByteArray m_result;
};

// The first proxy for a URL as "host:port"; empty when none is to be used.
QByteArray ResolveProxy(const QString& url);
