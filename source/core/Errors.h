#pragma once
// Base of the program's own exceptions. Operations raise these and catch them at
// their boundary, where they are logged with LogException.
#include <QString>
#include <stdexcept>

class EMelomark : public std::runtime_error {
public:
    explicit EMelomark(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }
private:
    QString m_message;
};
