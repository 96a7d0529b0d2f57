#pragma once
// Encodings, hashes and request signing shared by the web-service clients,
// the exports and the reports. 8-bit texts are QByteArray, wide texts QString.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>

class QLocale;

// RFC 3986 percent-encoding: unreserved bytes stay, all others become %XX.
QByteArray URLEncode(const QByteArray& s);
// Form encoding of web searches: reads up to the first zero byte; keeps
// "*-.@_", digits and letters; every other byte (the blank too) becomes %XX.
QByteArray URLEncodeForm(const QByteArray& s);
// RFC 4648 Base64 with "=" padding, no line breaks.
QByteArray Base64Encode(const QByteArray& s);
// HTML text escape for reports: CR becomes "<br>", LF is dropped, other
// control bytes become "&middot;", and " & < > become entities.
QByteArray HTMLEncodeText(const QByteArray& s);
QString EscapeAngleBrackets(const QString& s);
// Cuts a trailing bracketed group ("Title (Deluxe)" -> "Title").
QString StripTrailingGroup(const QString& s, QChar openChar, QChar closeChar);

// Hash descriptors: a small registry indexed 0..8. SHA-256 sits at index 5.
struct THashState {
    uint32_t h[8];
    uint64_t length; // bytes hashed so far
    uint8_t buf[64];
    size_t bufLen;
};
struct THashDescriptor {
    const char* name;
    size_t blockLength;
    size_t digestLength;
    void (*init)(THashState& st);
    void (*update)(THashState& st, const uint8_t* data, size_t len);
    void (*final)(THashState& st, uint8_t* digest);
};
constexpr int HASH_INDEX_SHA256 = 5;
// Registers a descriptor at its index; false for an index outside 0..8 or an
// incomplete descriptor.
bool RegisterHashDescriptor(int index, const THashDescriptor* d);
// The descriptor at an index, or nullptr for an empty slot or a bad index.
const THashDescriptor* FindHashDescriptor(int index);
const THashDescriptor* SHA256Descriptor();

// Digest of a whole buffer (init, one update, final).
QByteArray HashBuffer(const THashDescriptor* d, const QByteArray& data);
QByteArray SHA256(const QByteArray& data);

// RFC 2104 HMAC over a registered hash. Keys and data of any length.
class THMAC {
public:
    THMAC(const THashDescriptor* d, const QByteArray& key);
    void Update(const QByteArray& data);
    void Update(const uint8_t* data, size_t len);
    QByteArray Final();
private:
    const THashDescriptor* m_d;
    THashState m_state;
    QByteArray m_key; // zero-padded to the block length
};
QByteArray HMACSHA256(const QByteArray& key, const QByteArray& data);

// Upper-case hex HMAC-SHA-256 with an empty key of the text's UTF-8 bytes.
// Trailing zero bytes of the digest are dropped (stored keys depend on it).
QByteArray HashStringHex(const QString& s);

// Amazon product-advertising request signing and its settings.
QByteArray GetAmazonAccessKeyId();
void SetAmazonAccessKeyId(const QByteArray& id);
// Forgets the cached access key id (start and end of the program, tests).
void ResetAmazonAccessKeyCache();
int GetAmazonRequestDelay();
QByteArray GetAmazonLocaleDomain();
// Locale domain for a given locale ("de", "co.uk", "com"…).
QByteArray AmazonLocaleDomainFor(const QLocale& locale);
QByteArray GetAmazonSecretKey();
// Service host that a domain suffix stands for.
QString AmazonServiceHost(const QString& domainSuffix);
QString SignAmazonRequest(const QString& urlStart, const QString& query, const QString& domainSuffix);
// The same with a given UTC time and secret key (the clock and key of the
// version above), so signatures can be checked.
QString SignAmazonRequestAt(const QString& urlStart, const QString& query, const QString& domainSuffix,
                            const QDateTime& utc, const QByteArray& secretKey);

QDateTime LocalToUTC(const QDateTime& local);
QDateTime GetUTCNow();
