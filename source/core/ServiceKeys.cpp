/*
 * Reads and writes service keys through the registry store, trimming surrounding whitespace both
 * ways, and turns any set secret into the same fixed mask.
 */
#include "core/ServiceKeys.h"

#include "core/Registry.h"

QString ReadServiceKey(const TServiceKey& key)
{
    return RegistryReadStringDefault(QString::fromLatin1(key.Section), QString::fromLatin1(key.Name), QString()).trimmed();
}

void WriteServiceKey(const TServiceKey& key, const QString& value)
{
    RegistryWriteSecret(QString::fromLatin1(key.Section), QString::fromLatin1(key.Name), value.trimmed());
}

QString MaskedSecret(const QString& value)
{
    return value.isEmpty() ? QString() : QStringLiteral("***");
}
