/*
 * Encodes text for web use, computes SHA-256 and HMAC digests, and combines both to sign Amazon
 * requests. Hashing goes through THashDescriptor tables whose functions work on a THashState in
 * the order init, update, final; THMAC and HashBuffer rely on nothing else, so a registered
 * algorithm can take the place of SHA-256. Signing stamps and sorts the query, runs it through
 * HMACSHA256 and appends the Base64 result. Two pieces of state are shared between threads: the
 * descriptor table with its atomic slots, and the cached Amazon key id guarded by g_keyMutex.
 */
#include "core/WebEncoding.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "core/ServiceKeys.h"

#include <QLocale>
#include <QMutex>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

const char kHexUpper[] = "0123456789ABCDEF";

// c is unsigned, so both nibbles index within the table: 0xE4 gives 14 and 4, hence "%E4".
void AppendPercent(QByteArray& out, unsigned char c)
{
    out.append('%');
    out.append(kHexUpper[c >> 4]);
    out.append(kHexUpper[c & 15]);
}

bool IsAsciiAlnum(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// ---- SHA-256 (FIPS 180-2) ----

const uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31, since a shift by 32 is undefined; the callers here pass constants
// from 2 to 25.
inline uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes exactly 64 bytes at p into the chaining state h; padding and buffering are left to the
// callers.
void Sha256Block(uint32_t h[8], const uint8_t* p)
{
    uint32_t w[64];
    // Assembling big-endian words byte by byte makes the result independent of the host's byte
    // order and of p's alignment.
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t(p[4 * i]) << 24) | (uint32_t(p[4 * i + 1]) << 16) | (uint32_t(p[4 * i + 2]) << 8) | uint32_t(p[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t S1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
        const uint32_t ch = (e & f) ^ (~e & g);
        const uint32_t t1 = hh + S1 + ch + kK[i] + w[i];
        const uint32_t S0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
        const uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = S0 + maj;
        // The order matters: each variable takes its neighbour's old value before that neighbour
        // is overwritten.
        hh = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
}

void Sha256Init(THashState& st)
{
    static const uint32_t iv[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(st.h, iv, sizeof iv);
    st.length = 0;
    st.bufLen = 0;
}

// Between calls bufLen stays below 64, and buf holds the bytes that do not yet fill a block.
// Adding 70 bytes to a fresh state hashes 64 and keeps 6; adding 60 more takes 58 to complete that
// block and keeps 2. Whole blocks are hashed straight from the caller's memory.
void Sha256Update(THashState& st, const uint8_t* data, size_t len)
{
    st.length += len;
    if (st.bufLen) {
        const size_t take = std::min(len, size_t(64) - st.bufLen);
        std::memcpy(st.buf + st.bufLen, data, take);
        st.bufLen += take;
        data += take;
        len -= take;
        if (st.bufLen < 64)
            return;
        Sha256Block(st.h, st.buf);
        st.bufLen = 0;
    }
    while (len >= 64) {
        Sha256Block(st.h, data);
        data += 64;
        len -= 64;
    }
    if (len) {
        std::memcpy(st.buf, data, len);
        st.bufLen = len;
    }
}

void Sha256Final(THashState& st, uint8_t* digest)
{
    // Taken before padding, because the updates below count the padding bytes into st.length too.
    const uint64_t bits = st.length * 8;
    uint8_t pad[72] = {0x80};
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. With 3 bytes buffered, 53
    // are added and one block results (3 + 53 + 8 = 64); with 60 buffered, 60 are added and two
    // blocks result (128).
    const size_t padLen = (st.bufLen < 56) ? 56 - st.bufLen : 120 - st.bufLen;
    uint8_t lenBytes[8];
    for (int i = 0; i < 8; ++i)
        lenBytes[i] = uint8_t(bits >> (56 - 8 * i));
    const uint64_t keep = st.length;
    Sha256Update(st, pad, padLen);
    Sha256Update(st, lenBytes, 8);
    st.length = keep;
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = uint8_t(st.h[i] >> 24);
        digest[4 * i + 1] = uint8_t(st.h[i] >> 16);
        digest[4 * i + 2] = uint8_t(st.h[i] >> 8);
        digest[4 * i + 3] = uint8_t(st.h[i]);
    }
}

const THashDescriptor kSha256 = {"SHA256", 64, 32, Sha256Init, Sha256Update, Sha256Final};

// Slots other than SHA-256 start out null. Being atomic, they can be looked up while another
// thread registers a descriptor.
struct HashRegistry {
    std::atomic<const THashDescriptor*> table[9] = {};
    HashRegistry() { table[HASH_INDEX_SHA256] = &kSha256; }
};
// A function-local static is built on first use, thread-safely, so registration also works from
// other static initialisers.
HashRegistry& Registry()
{
    static HashRegistry r;
    return r;
}

// ---- Amazon key cache ----
QMutex g_keyMutex;
// Empty means not looked up yet; "_" means looked up and no key found.
QByteArray g_amazonKeyId;

const char kSettings[] = "Settings";

} // namespace

// Keeps only the unreserved characters of RFC 3986. A space becomes "%20", and a zero byte is
// encoded as "%00" rather than ending the text as it does in URLEncodeForm.
QByteArray URLEncode(const QByteArray& s)
{
    QByteArray out;
    out.reserve(s.size() * 3);
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out.append(ch);
        else
            AppendPercent(out, c);
    }
    return out;
}

// Differs from URLEncode in keeping "*" and "@" and encoding "~". A space becomes "%20" here too,
// not "+".
QByteArray URLEncodeForm(const QByteArray& s)
{
    QByteArray out;
    out.reserve(s.size() * 3);
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // The text ends at the first zero byte, as a C string would.
        if (c == 0)
            break;
        if (IsAsciiAlnum(c) || c == '*' || c == '-' || c == '.' || c == '@' || c == '_')
            out.append(ch);
        else
            AppendPercent(out, c);
    }
    return out;
}

QByteArray Base64Encode(const QByteArray& s)
{
    return s.toBase64();
}

QByteArray HTMLEncodeText(const QByteArray& s)
{
    QByteArray out;
    out.reserve(s.size() + s.size() / 4);
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        // The carriage return alone makes the break and the line feed is dropped, so a CR LF pair
        // yields one "<br>", not two.
        case '\r': out.append("<br>"); break;
        case '\n': break;
        case '"': out.append("&quot;"); break;
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        default:
            // Tabs and other control characters become a visible dot. Bytes from 128 on pass
            // through, which keeps UTF-8 sequences whole.
            if (c < 32)
                out.append("&middot;");
            else
                out.append(ch);
        }
    }
    return out;
}

// Ampersands are left alone, so entities already in the text are not escaped a second time.
QString EscapeAngleBrackets(const QString& s)
{
    QString r = s;
    r.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    r.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return r;
}

// Cuts a closing bracketed part: "Song (Live)" becomes "Song". Only the last opening character
// counts, so "A (B (C))" becomes "A (B". Text without such a part comes back untrimmed.
QString StripTrailingGroup(const QString& s, QChar openChar, QChar closeChar)
{
    if (s.isEmpty() || s.back() != closeChar)
        return s;
    const qsizetype p = s.lastIndexOf(openChar);
    if (p < 0)
        return s;
    // Trim blanks and control characters, as the title may end in either.
    QString r = s.left(p);
    qsizetype b = 0, e = r.size();
    while (b < e && r.at(b).unicode() <= 32)
        ++b;
    while (e > b && r.at(e - 1).unicode() <= 32)
        --e;
    return r.mid(b, e - b);
}

// Stores the pointer, not a copy, so the descriptor must outlive its use. Replacing the SHA-256
// slot affects only lookups through FindHashDescriptor; SHA256 and HMACSHA256 refer to kSha256
// directly.
bool RegisterHashDescriptor(int index, const THashDescriptor* d)
{
    if (index < 0 || index > 8 || !d || !d->init || !d->update || !d->final || d->blockLength == 0 ||
        d->digestLength == 0 || d->blockLength > 128 || d->digestLength > 64)
        return false;
    Registry().table[index] = d;
    return true;
}

const THashDescriptor* FindHashDescriptor(int index)
{
    // A valid index whose slot is unfilled also yields null, which HashBuffer answers with an
    // empty digest.
    if (index < 0 || index > 8)
        return nullptr;
    return Registry().table[index].load();
}

const THashDescriptor* SHA256Descriptor()
{
    return &kSha256;
}

QByteArray HashBuffer(const THashDescriptor* d, const QByteArray& data)
{
    if (!d)
        return {};
    THashState st;
    d->init(st);
    d->update(st, reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    QByteArray digest(qsizetype(d->digestLength), '\0');
    d->final(st, reinterpret_cast<uint8_t*>(digest.data()));
    return digest;
}

QByteArray SHA256(const QByteArray& data)
{
    return HashBuffer(&kSha256, data);
}

THMAC::THMAC(const THashDescriptor* d, const QByteArray& key)
    : m_d(d ? d : &kSha256)
{
    QByteArray k = key;
    // HMAC needs a key of exactly one block. With SHA-256 a 100-byte key is first hashed to 32
    // bytes and then filled up with 32 zeros; a 64-byte key is used as it is.
    if (size_t(k.size()) > m_d->blockLength)
        k = HashBuffer(m_d, k);
    k.append(QByteArray(qsizetype(m_d->blockLength) - k.size(), '\0'));
    // Final needs the padded key again for the outer hash.
    m_key = k;
    QByteArray ipad = k;
    for (char& c : ipad)
        c = char(c ^ 0x36);
    m_d->init(m_state);
    m_d->update(m_state, reinterpret_cast<const uint8_t*>(ipad.constData()), size_t(ipad.size()));
}

void THMAC::Update(const QByteArray& data)
{
    Update(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
}

void THMAC::Update(const uint8_t* data, size_t len)
{
    m_d->update(m_state, data, len);
}

// Hashes the outer pad followed by the inner digest. This finishes m_state without starting it
// again, so one object serves one message.
QByteArray THMAC::Final()
{
    QByteArray inner(qsizetype(m_d->digestLength), '\0');
    m_d->final(m_state, reinterpret_cast<uint8_t*>(inner.data()));
    QByteArray opad = m_key;
    for (char& c : opad)
        c = char(c ^ 0x5C);
    THashState outer;
    m_d->init(outer);
    m_d->update(outer, reinterpret_cast<const uint8_t*>(opad.constData()), size_t(opad.size()));
    m_d->update(outer, reinterpret_cast<const uint8_t*>(inner.constData()), size_t(inner.size()));
    QByteArray digest(qsizetype(m_d->digestLength), '\0');
    m_d->final(outer, reinterpret_cast<uint8_t*>(digest.data()));
    return digest;
}

QByteArray HMACSHA256(const QByteArray& key, const QByteArray& data)
{
    THMAC h(&kSha256, key);
    h.Update(data);
    return h.Final();
}

// Takes the same two nested hashes as THMAC, but starts from the prepared states and returns
// upper-case hex.
QByteArray HashStringHex(const QString& s)
{
    if (s.isEmpty())
        return {};
    // The key is always empty, so both padded key blocks are constant: their
    // hash states are worked out once (an import hashes every file's path).
    struct Pads {
        THashState inner;
        THashState outer;
        Pads()
        {
            // One full block, so after the update nothing is buffered and the state can be copied
            // as a starting point.
            uint8_t block[64];
            std::memset(block, 0x36, sizeof block);
            Sha256Init(inner);
            Sha256Update(inner, block, sizeof block);
            std::memset(block, 0x5C, sizeof block);
            Sha256Init(outer);
            Sha256Update(outer, block, sizeof block);
        }
    };
    static const Pads pads;
    const QByteArray text = s.toUtf8();
    // Works on a copy, since the prepared states are shared by all calls.
    THashState inner = pads.inner;
    Sha256Update(inner, reinterpret_cast<const uint8_t*>(text.constData()), size_t(text.size()));
    uint8_t innerDigest[32];
    Sha256Final(inner, innerDigest);
    THashState outer = pads.outer;
    Sha256Update(outer, innerDigest, sizeof innerDigest);
    QByteArray digest(32, '\0');
    Sha256Final(outer, reinterpret_cast<uint8_t*>(digest.data()));
    qsizetype len = digest.size();
    // Trailing zero bytes are dropped, so the result can be shorter than 64 digits: a digest
    // ending in a single 00 byte gives 62. Callers must not assume a fixed length.
    while (len > 1 && digest.at(len - 1) == '\0')
        --len;
    return digest.left(len).toHex().toUpper();
}

QByteArray GetAmazonAccessKeyId()
{
    QMutexLocker lock(&g_keyMutex);
    if (g_amazonKeyId.isEmpty()) {
        const QString shared = RegistryReadStringDefault(kSettings, QStringLiteral("AmazonDefaultKey"), QString());
        // The user's own key wins; the shared one is passed as its default.
        const QByteArray id = RegistryReadStringDefault(kSettings, QStringLiteral("AmazonKey"), shared).trimmed().toLatin1();
        // The placeholder is not empty, so a missing key is cached too and the settings are not
        // read on each call.
        g_amazonKeyId = id.isEmpty() ? QByteArray("_") : id;
    }
    return g_amazonKeyId;
}

// The inner scope releases the mutex before the key is written to the store. An empty id makes the
// next GetAmazonAccessKeyId read the settings again.
void SetAmazonAccessKeyId(const QByteArray& id)
{
    {
        QMutexLocker lock(&g_keyMutex);
        g_amazonKeyId = id;
    }
    WriteServiceKey(ServiceKeys::AmazonKey, QString::fromLatin1(id));
}

void ResetAmazonAccessKeyCache()
{
    QMutexLocker lock(&g_keyMutex);
    g_amazonKeyId.clear();
}

int GetAmazonRequestDelay()
{
    // The program's shared key (and no key at all) must go slowly: many users
    // share its request quota.
    const QByteArray id = GetAmazonAccessKeyId();
    const QString shared = RegistryReadStringDefault(kSettings, QStringLiteral("AmazonDefaultKey"), QString());
    if (id == "_" || (!shared.isEmpty() && QString::fromLatin1(id).compare(shared, Qt::CaseInsensitive) == 0))
        return 3500;
    return 1020;
}

// Only English looks at the territory; for the other languages listed the language alone decides,
// so Austrian German gives "de". Unlisted languages and other English territories get "com".
QByteArray AmazonLocaleDomainFor(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Chinese: return "cn";
    case QLocale::German: return "de";
    case QLocale::English:
        if (locale.territory() == QLocale::UnitedKingdom)
            return "co.uk";
        if (locale.territory() == QLocale::Canada)
            return "ca";
        return "com";
    case QLocale::Spanish: return "es";
    case QLocale::French: return "fr";
    case QLocale::Italian: return "it";
    case QLocale::Japanese: return "co.jp";
    default: return "com";
    }
}

QByteArray GetAmazonLocaleDomain()
{
    return AmazonLocaleDomainFor(QLocale::system());
}

QByteArray GetAmazonSecretKey()
{
    // Kept in the user's settings store, never in the program.
    return ReadServiceKey(ServiceKeys::AmazonSecretKey).toLatin1();
}

QString AmazonServiceHost(const QString& domainSuffix)
{
    return QStringLiteral("webservices.amazon.") + (domainSuffix.isEmpty() ? QStringLiteral("com") : domainSuffix);
}

// The query must already be percent-encoded, as it is sorted and signed as it stands. urlStart is
// merely put in front of the result: the signature covers the host built from domainSuffix and the
// path /onca/xml, so urlStart has to name the same ones.
QString SignAmazonRequestAt(const QString& urlStart, const QString& query, const QString& domainSuffix,
                            const QDateTime& utc, const QByteArray& secretKey)
{
    const QDateTime t = utc.toUTC();
    // The colons are written pre-encoded because nothing encodes the query later: 14:05:09 becomes
    // "14%3A05%3A09Z".
    const QString stamp = QStringLiteral("&Timestamp=") + t.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
                          t.toString(QStringLiteral("HH")) + QStringLiteral("%3A") + t.toString(QStringLiteral("mm")) +
                          QStringLiteral("%3A") + t.toString(QStringLiteral("ss")) + QLatin1Char('Z');
    QString q = query;
    q.remove(QStringLiteral("\r\n"));
    q += stamp;
    QList<QByteArray> params = q.toLatin1().split('&');
    // The signature depends on parameters being in byte order. Upper case sorts before lower case,
    // so "Timestamp" precedes "a=1"; the unsigned comparison keeps bytes from 0x80 on last,
    // whatever the signedness of char.
    std::sort(params.begin(), params.end(), [](const QByteArray& a, const QByteArray& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return uchar(x) < uchar(y); });
    });
    QByteArray newQuery = params.join('&');
    while (newQuery.endsWith('&'))
        newQuery.chop(1);
    const QByteArray toSign = "GET\n" + AmazonServiceHost(domainSuffix).toLatin1() + "\n/onca/xml\n" + newQuery;
    QByteArray sig = Base64Encode(HMACSHA256(secretKey, toSign));
    // A bare "+" in a query can be read as a space, and "=" separates names from values; both
    // occur in Base64.
    sig.replace("+", "%2B");
    sig.replace("=", "%3D");
    return urlStart + QString::fromLatin1(newQuery) + QStringLiteral("&Signature=") + QString::fromLatin1(sig);
}

// The clock and the secret key are supplied here, so SignAmazonRequestAt itself gives the same
// result for the same arguments.
QString SignAmazonRequest(const QString& urlStart, const QString& query, const QString& domainSuffix)
{
    return SignAmazonRequestAt(urlStart, query, domainSuffix, GetUTCNow(), GetAmazonSecretKey());
}

// An invalid time is handed back as it is.
QDateTime LocalToUTC(const QDateTime& local)
{
    // The time-zone database knows the daylight rules of every year, the
    // southern hemisphere's included.
    return local.isValid() ? local.toUTC() : local;
}

QDateTime GetUTCNow()
{
    return QDateTime::currentDateTimeUtc();
}
