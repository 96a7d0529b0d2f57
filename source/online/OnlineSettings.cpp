/*
 * Builds a snapshot of the settings the online clients use; later changes to the stored values do
 * not reach a snapshot already taken. Addresses, delay, contact and service keys are read first,
 * whichever source supplies the rest. The remaining values come from the settings model if there
 * is one, otherwise from storage with the model's defaults. Country codes are normalised the same
 * way when stored and when looked up, so the tests ignore case and outer spaces.
 */
#include "online/OnlineSettings.h"

#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/ServiceKeys.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/Settings.h"
#include "database/SettingsKeys.h"

#include <QVariant>

namespace {

const QString kSection = QStringLiteral("Settings");

// The default the settings model gives a key (SettingsKeys.h).
QVariant ModelDefault(QLatin1String wanted)
{
#define MMK_ONLINE_KEY_DEFAULT(kind, name, store, section, def, saved, lo, hi) \
    if (wanted == QLatin1String(#name))                                       \
        return QVariant(def);
    MMK_SETTINGS_KEYS(MMK_ONLINE_KEY_DEFAULT)
#undef MMK_ONLINE_KEY_DEFAULT
    return {};
}

QSet<QString> CountrySet(const QString& commaText)
{
    // The text "de, GB,,gb" gives the two entries DE and GB: empty parts are dropped and
    // duplicates fall together in the set.
    QSet<QString> set;
    for (const QString& part : commaText.split(QLatin1Char(','))) {
        const QString c = part.trimmed().toUpper();
        if (!c.isEmpty())
            set.insert(c);
    }
    return set;
}

// Values the settings model keeps in the library's registry table: read from
// there when the library is open, from the settings store otherwise.
bool StoredBool(const QString& name, bool def)
{
    return GlobalConnection ? TDBRegistry::ReadBool(kSection, name, def) : RegistryReadBoolDefault(kSection, name, def);
}

int StoredInt(const QString& name, int def)
{
    return GlobalConnection ? TDBRegistry::ReadInteger(kSection, name, def) : RegistryReadIntegerDefault(kSection, name, def);
}

QString StoredString(const QString& name, const QString& def)
{
    return GlobalConnection ? TDBRegistry::ReadString(kSection, name, def) : RegistryReadStringDefault(kSection, name, def);
}

} // namespace

TOnlineSettings TOnlineSettings::Current()
{
    TOnlineSettings s;
    // A default-constructed instance supplies the fallbacks, so the default addresses and delay
    // are written only in the struct.
    const TOnlineSettings defaults;
    auto text = [](const QString& name, const QString& def) {
        const QString v = RegistryReadStringDefault(kSection, name, def).trimmed();
        // A value that is blank after trimming counts as not set, so clearing an address in the
        // store brings back its default.
        return v.isEmpty() ? def : v;
    };
    s.MusicBrainzDelay = RegistryReadIntegerDefault(kSection, QStringLiteral("MusicBrainzDelay"), defaults.MusicBrainzDelay);
    s.CoverArtArchiveURL = text(QStringLiteral("CoverArtArchiveURL"), defaults.CoverArtArchiveURL);
    s.DiscogsURL = text(QStringLiteral("DiscogsURL"), defaults.DiscogsURL);
    s.DiscogsWebURL = text(QStringLiteral("DiscogsWebURL"), defaults.DiscogsWebURL);
    s.DiscogsConsumerKey = ReadServiceKey(ServiceKeys::DiscogsConsumerKey);
    s.DiscogsConsumerSecret = ReadServiceKey(ServiceKeys::DiscogsConsumerSecret);
    s.UserAgentContact = RegistryReadStringDefault(kSection, QStringLiteral("UserAgentContact"), QString()).trimmed();

    if (const TSettings* m = GlobalSettings()) {
        s.MusicBrainzURL = m->MusicBrainzURL.trimmed().isEmpty() ? defaults.MusicBrainzURL : m->MusicBrainzURL.trimmed();
        s.OfficialAlbumsOnly = m->OfficialAlbumsOnly;
        s.CacheEmptyResults = m->CacheEmptyResults;
        s.UseCountryBlackList = m->UseCountryBlackList;
        // The blacklist wins: with both switches on, only the blacklist stays in use.
        s.UseCountryWhiteList = m->UseCountryWhiteList && !m->UseCountryBlackList;
        s.SetCountryBlacklist(m->CountryBlacklist);
        s.SetCountryWhitelist(m->CountryWhitelist);
        // With a model present, the stored copies of these values are not consulted.
        return s;
    }
    auto def = [](const char* name) { return ModelDefault(QLatin1String(name)); };
    s.MusicBrainzURL = text(QStringLiteral("MusicBrainzURL"), def("MusicBrainzURL").toString());
    // This key and the next are read as integers, so the boolean default is passed as 1 or 0 and
    // any stored value other than 0 means true.
    s.OfficialAlbumsOnly = StoredInt(QStringLiteral("OfficialAlbumsOnly"), def("OfficialAlbumsOnly").toBool() ? 1 : 0) != 0;
    s.CacheEmptyResults = StoredInt(QStringLiteral("CacheEmptyResults"), def("CacheEmptyResults").toBool() ? 1 : 0) != 0;
    s.UseCountryBlackList = StoredBool(QStringLiteral("UseCountryBlackList"), def("UseCountryBlackList").toBool());
    // Relies on UseCountryBlackList having been set just above, and gives the blacklist the same
    // precedence as the model branch.
    s.UseCountryWhiteList =
        StoredBool(QStringLiteral("UseCountryWhiteList"), def("UseCountryWhiteList").toBool()) && !s.UseCountryBlackList;
    s.SetCountryBlacklist(StoredString(QStringLiteral("CountryBlacklist"), def("CountryBlacklist").toString()));
    s.SetCountryWhitelist(StoredString(QStringLiteral("CountryWhitelist"), def("CountryWhitelist").toString()));
    return s;
}

void TOnlineSettings::SetCountryBlacklist(const QString& commaText) { CountryBlacklist = CountrySet(commaText); }

void TOnlineSettings::SetCountryWhitelist(const QString& commaText) { CountryWhitelist = CountrySet(commaText); }

bool TOnlineSettings::CountryBlacklisted(const QString& country) const
{
    // Tests membership only; whether the blacklist is in use is a separate flag,
    // UseCountryBlackList, which the caller has to check.
    return CountryBlacklist.contains(country.trimmed().toUpper());
}

bool TOnlineSettings::CountryWhitelisted(const QString& country) const
{
    return CountryWhitelist.contains(country.trimmed().toUpper());
}

QByteArray OnlineUserAgent(const TOnlineSettings& settings)
{
    QByteArray ua = "Melomark/" + FileVersionText().toLatin1();
    // Without a contact the parentheses are left out too. The contact is encoded as UTF-8, so
    // characters outside Latin-1 survive.
    if (!settings.UserAgentContact.isEmpty())
        ua += " (" + settings.UserAgentContact.toUtf8() + ")";
    return ua;
}
