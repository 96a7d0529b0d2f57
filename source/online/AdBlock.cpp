/*
 * Decides whether an address is blocked by testing it against a list of regular expressions. The
 * list comes from the registry table, from the built-in set if that yields nothing, or from the
 * caller. Both constructors run compile, and IsBlocked uses only its compiled result.
 */
#include "online/AdBlock.h"

#include "core/Logging.h"
#include "database/Connection.h"
#include "database/Query.h"

namespace {
constexpr const char* kSender = "TAdBlock";
} // namespace

QStringList TAdBlock::BuiltInPatterns()
{
    return {
        // By path or keyword.
        QStringLiteral(".*instream_ad.*"), QStringLiteral(".*\\/pagead\\/.*"), QStringLiteral(".*api\\/stats\\/ads.*"),
        QStringLiteral(".*\\&ex_ad=.*"), QStringLiteral(".*api\\/ads\\/.*"), QStringLiteral(".*api\\/ads\\/.*"),
        QStringLiteral(".*\\/AdServer\\/.*"), QStringLiteral(".*adServer.*"), QStringLiteral(".*annotations_invideo.*"),
        QStringLiteral(".*rtl_flashplayer_ads.*"),
        // Advertising and tracking networks by their hosts.
        QStringLiteral(".*doubleclick\\.net.*"), QStringLiteral(".*googlesyndication\\.com.*"),
        QStringLiteral(".*googleadservices\\.com.*"), QStringLiteral(".*google-analytics\\.com.*"), QStringLiteral(".*adnxs\\.com.*"),
        QStringLiteral(".*advertising\\.com.*"), QStringLiteral(".*adform\\.net.*"), QStringLiteral(".*criteo\\.com.*"),
        QStringLiteral(".*outbrain\\.com.*"), QStringLiteral(".*taboola\\.com.*"), QStringLiteral(".*scorecardresearch\\.com.*"),
        QStringLiteral(".*moatads\\.com.*"), QStringLiteral(".*rubiconproject\\.com.*"), QStringLiteral(".*pubmatic\\.com.*"),
        QStringLiteral(".*openx\\.net.*"), QStringLiteral(".*smartadserver\\.com.*")};
}

QStringList TAdBlock::StoredPatterns()
{
    QStringList list;
    if (!GlobalConnection)
        return list;
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Ordered by name so that the patterns are tested in a stable order.
        q->SQL = QStringLiteral("select valueStr from registry where regkey = ? order by regname");
        q->Params = {SectionName()};
        q->Open();
        for (; !q->Eof(); q->Next())
            list << q->Fields(0)->AsString();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Reading %1").arg(SectionName()), &e);
        // Rows read before the error are dropped, so the default constructor falls back to the
        // full built-in set instead of working with part of a list.
        list.clear();
    }
    return list;
}

TAdBlock::TAdBlock()
{
    m_patterns = StoredPatterns();
    // Stored patterns replace the built-in ones; the two are not merged.
    if (m_patterns.isEmpty())
        m_patterns = BuiltInPatterns();
    compile();
}

// Uses the list as given: an empty one blocks nothing.
TAdBlock::TAdBlock(const QStringList& patterns) : m_patterns(patterns) { compile(); }

void TAdBlock::compile()
{
    m_compiled.clear();
    for (const QString& p : m_patterns) {
        QRegularExpression re(p, QRegularExpression::CaseInsensitiveOption);
        if (!re.isValid()) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Pattern \"%1\" does not compile: %2").arg(p, re.errorString()));
            // An invalid pattern is logged and left out, and the others still apply.
            continue;
        }
        re.optimize();
        m_compiled << re;
    }
}

bool TAdBlock::IsBlocked(const QString& address) const
{
    // The first match decides. Case is ignored, so an address containing "/PageAd/" matches the
    // "pagead" pattern.
    for (const QRegularExpression& re : m_compiled)
        if (re.match(address).hasMatch())
            return true;
    return false;
}
