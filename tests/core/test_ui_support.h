/*
 * Lets a test run the Qt event loop for a set time or until a condition holds, and reads the
 * program's log back as text.
 */
#pragma once
// Helpers of the window framework tests.
#include "core/Logging.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTimer>
#include <functional>

namespace uitest {

inline void RunEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        RunEvents(10);
    // Asks once more, so a condition met during the last wait still counts although the time is
    // up.
    return done();
}

inline QString LogText()
{
    QFile f(LogFileName());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray raw = f.readAll();
    // The log holds two bytes per UTF-16 unit, so the byte count is halved.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
}

} // namespace uitest
