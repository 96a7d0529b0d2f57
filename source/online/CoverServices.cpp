/*
 * Takes a snapshot of the cover search settings and turns it into request text for the shop.
 * Current reads the values on each call; the two Amazon helpers work on that snapshot and read no
 * settings themselves.
 */
#include "online/CoverServices.h"

#include "core/Registry.h"
#include "core/ServiceKeys.h"
#include "core/TextUtils.h"
#include "core/WebEncoding.h"

#include <QCoreApplication>

namespace {

const QString kSection = QStringLiteral("Settings");

// An entry that is empty or holds only spaces counts as unset, so clearing it brings back the
// default.
QString Address(const QString& name, const QString& def)
{
    const QString v = RegistryReadStringDefault(kSection, name, def).trimmed();
    return v.isEmpty() ? def : v;
}

} // namespace

TCoverServiceSettings TCoverServiceSettings::Current()
{
    TCoverServiceSettings s;
    const TCoverServiceSettings defaults;
    s.AmazonURL = Address(QStringLiteral("AmazonURL"), defaults.AmazonURL);
    s.ImageSearchURL = Address(QStringLiteral("ImageSearchURL"), defaults.ImageSearchURL);
    s.AccessKey = ReadServiceKey(ServiceKeys::AmazonAccessKey).toLatin1();
    if (s.AccessKey.isEmpty()) {
        // The older name of the same key.
        const QByteArray old = GetAmazonAccessKeyId();
        // "_" counts as no key: AccessKey then stays empty and HasAmazonAccount answers false.
        if (old != "_")
            s.AccessKey = old;
    }
    s.SecretKey = ReadServiceKey(ServiceKeys::AmazonSecretKey).toLatin1();
    s.AssociateTag = ReadServiceKey(ServiceKeys::AmazonAssociateTag).toLatin1();
    return s;
}

QString TCoverServiceSettings::AmazonAddress(const QString& domainSuffix, const QString& signedQuery) const
{
    QString base = AmazonURL;
    base.replace(QStringLiteral("%s"), domainSuffix);
    // An address that already has a query is continued, not given a second "?": "xml?a=1" becomes
    // "xml?a=1&" plus the signed query, plain "xml" becomes "xml?" plus it.
    return base + (base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + signedQuery;
}

QString TCoverServiceSettings::AmazonAccountParameters() const
{
    return QStringLiteral("AWSAccessKeyId=") + QString::fromLatin1(URLEncode(AccessKey)) + QStringLiteral("&AssociateTag=") +
           QString::fromLatin1(URLEncode(AssociateTag));
}

QString AmazonKeyMissingText()
{
    return QCoreApplication::translate("TAmazonSearch",
                                       "Für die Suche bei Amazon wird ein eigener Zugangsschlüssel benötigt (Einstellungen: "
                                       "AmazonAccessKey, AmazonSecretKey, AmazonAssociateTag).");
}
