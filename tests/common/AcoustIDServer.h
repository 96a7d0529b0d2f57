#pragma once
// A local stand-in of the AcoustID lookup service on 127.0.0.1
// (tests/analysis/acoustid_server.py): it answers each lookup by the
// "duration" form value from a table of answers and logs every request.
#include "common/TestEnv.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QUrlQuery>

namespace mmktest {

class AcoustIDServer {
public:
    // answers: duration text (or "*") to {"status": code, "body": text or JSON}.
    explicit AcoustIDServer(const QJsonObject& answers)
    {
        const QString dir = FreshDir(QStringLiteral("acoustid-server"));
        m_log = dir + QStringLiteral("/requests.log");
        QFile f(dir + QStringLiteral("/answers.json"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(answers).toJson());
        f.close();
        m_process.start(QStringLiteral("/usr/bin/python3"), {mmktest::SourceDir() + QStringLiteral("/tests/analysis/acoustid_server.py"),
                                                             QStringLiteral("--answers"), f.fileName(), QStringLiteral("--log"), m_log});
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000)) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT "))
                m_port = line.mid(5).toInt();
        }
    }
    ~AcoustIDServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    AcoustIDServer(const AcoustIDServer&) = delete;
    AcoustIDServer& operator=(const AcoustIDServer&) = delete;

    // The service base, as the setting MusicDNSURL holds it.
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1/v2/").arg(m_port); }
    // 0 when the stand-in did not start.
    int Port() const { return m_port; }
    struct Request {
        double Time;
        QString Path;
        QUrlQuery Body;
    };
    QList<Request> Requests() const
    {
        QList<Request> list;
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> p = line.split('\t');
            if (p.size() >= 3)
                list << Request{p[0].toDouble(), QString::fromUtf8(p[1]), QUrlQuery(QString::fromUtf8(p[2]))};
        }
        return list;
    }

private:
    QProcess m_process;
    QString m_log;
    int m_port = 0;
};

} // namespace mmktest
