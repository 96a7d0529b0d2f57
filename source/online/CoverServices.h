#pragma once
// Where the cover and shop searches send their requests, and with which
// account. Every address is a setting (section "Settings") whose default is
// the public service over https:
//   AmazonURL       the product-advertising address; "%s" stands for the
//                   domain suffix ("de", "co.uk", "com")
//   ImageSearchURL  the web image search; the query is appended
// The shop account (AmazonAccessKey, AmazonSecretKey, AmazonAssociateTag)
// lives in the settings store only and is empty by default: the shop is then
// not asked at all. The secret never reaches a log line or a cache key.
#include <QByteArray>
#include <QString>

struct TCoverServiceSettings {
    QString AmazonURL = QStringLiteral("https://webservices.amazon.%s/onca/xml");
    QString ImageSearchURL = QStringLiteral("https://www.google.com/images");
    QByteArray AccessKey;
    QByteArray SecretKey;
    QByteArray AssociateTag;

    static TCoverServiceSettings Current();
    // Access key and secret are both set.
    bool HasAmazonAccount() const { return !AccessKey.isEmpty() && !SecretKey.isEmpty(); }
    // The request address for a domain suffix: AmazonURL with "%s" replaced,
    // "?" and the signed query.
    QString AmazonAddress(const QString& domainSuffix, const QString& signedQuery) const;
    // The query parameters every shop request starts with: "AWSAccessKeyId=…&AssociateTag=…".
    QString AmazonAccountParameters() const;
};

// What the dialogs and the status line say when the shop has no account.
QString AmazonKeyMissingText();
