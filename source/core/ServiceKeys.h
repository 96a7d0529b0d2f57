#pragma once
// The access keys of the web services the user registered with (the
// fingerprint service, Discogs, Last.fm, Amazon). They live only in the
// settings store, a file only its owner may read; never in the library's
// registry table (a library is copied and shared), never in the log, and
// windows show them masked.
#include <QString>

struct TServiceKey {
    const char* Section;
    const char* Name;
};

namespace ServiceKeys {
inline constexpr TServiceKey AcoustIDClientKey{"Settings", "AcoustIDClientKey"};
inline constexpr TServiceKey DiscogsConsumerKey{"Settings", "DiscogsConsumerKey"};
inline constexpr TServiceKey DiscogsConsumerSecret{"Settings", "DiscogsConsumerSecret"};
inline constexpr TServiceKey LastFMAPIKey{"Settings\\LastFM", "APIKey"};
inline constexpr TServiceKey LastFMSharedSecret{"Settings\\LastFM", "SharedSecret"};
inline constexpr TServiceKey LastFMSession{"Settings\\LastFM", "Session"};
inline constexpr TServiceKey AmazonKey{"Settings", "AmazonKey"};
inline constexpr TServiceKey AmazonSecretKey{"Settings", "AmazonSecretKey"};
inline constexpr TServiceKey AmazonAccessKey{"Settings", "AmazonAccessKey"};
inline constexpr TServiceKey AmazonAssociateTag{"Settings", "AmazonAssociateTag"};
} // namespace ServiceKeys

// The stored key, trimmed; empty when none is stored.
QString ReadServiceKey(const TServiceKey& key);
// Raises (without the value in the message or the log) when the store
// cannot be written.
void WriteServiceKey(const TServiceKey& key, const QString& value);
// The settings store's writer for secrets (core/Registry.cpp): written as a
// string, but a failure is logged without the value.
void RegistryWriteSecret(const QString& section, const QString& name, const QString& value);
// What a window or a list shows for a secret: "***" when one is set, else
// nothing.
QString MaskedSecret(const QString& value);
