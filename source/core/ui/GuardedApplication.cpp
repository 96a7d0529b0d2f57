#include "core/ui/GuardedApplication.h"

#include "core/Logging.h"
#include "core/QuestionService.h"

#include <QCoreApplication>
#include <exception>

namespace {

const char* const kSender = "TApplication";

QString receiverName(QObject* receiver)
{
    if (!receiver)
        return QStringLiteral("?");
    const QString name = receiver->objectName();
    const QString cls = QString::fromLatin1(receiver->metaObject()->className());
    return name.isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(cls, name);
}

} // namespace

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // ReportHandlerException logs it with its reason and the receiver.
        ReportHandlerException(receiver);
        return false;
    }
}

void ReportHandlerException(QObject* receiver)
{
    QString reason;
    try {
        const QString where = QStringLiteral("Exception in an event handler of %1").arg(receiverName(receiver));
        try {
            throw;
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
            LogException(kSender, where, &e);
        } catch (...) {
            reason = QCoreApplication::translate("TApplication", "Unbekannter Fehler");
            LogUnknownException(kSender, where, "unknown");
        }
        ShowError(QCoreApplication::translate("TApplication", "Ein unerwarteter Fehler ist aufgetreten:\n%1")
                      .arg(reason));
    } catch (...) {
        // The error box itself failed: keep at least the log line.
        LogCaught(LOG_ERROR);
    }
}
