#pragma once
// Named values kept in the library's table registry, mirrored into the
// settings store so that a library without a value still sees an older one.
#include <QString>

class TDebugAdoQuery;

class TDBRegistry {
public:
    // Reads never raise; without a row the settings store answers.
    static bool ReadBool(const QString& section, const QString& name, bool def);
    static int ReadInteger(const QString& section, const QString& name, int def);
    static QString ReadString(const QString& section, const QString& name, const QString& def);
    // Reads of the database alone.
    static bool ReadDBBool(const QString& section, const QString& name, bool def);
    static int ReadDBInteger(const QString& section, const QString& name, int def);
    static QString ReadDBString(const QString& section, const QString& name, const QString& def);
    // Writes go to the settings store (its failure ignored), then the database.
    static void WriteBool(const QString& section, const QString& name, bool value);
    static void WriteInteger(const QString& section, const QString& name, int value);
    static void WriteString(const QString& section, const QString& name, const QString& value);
    static void WriteDBBool(const QString& section, const QString& name, bool value);
    static void WriteDBInteger(const QString& section, const QString& name, int value);
    // A failed text write is cancelled silently.
    static void WriteDBString(const QString& section, const QString& name, const QString& value);
    // Removals from the database alone, by exact names bound as values ("%"
    // or "_" in a name touch no other row): one value, and every value whose
    // name starts with prefix.
    static void DeleteDBValue(const QString& section, const QString& name);
    static void DeleteDBValuesStartingWith(const QString& section, const QString& prefix);
    static bool LocateValue(TDebugAdoQuery& query, const QString& section, const QString& name, bool forWriting);
    // "Settings\LastFM" -> "SETTINGS/LASTFM".
    static QString NormalizeSection(const QString& section);
};

// While one lives on a thread, that thread's reads of the library's table
// registry are answered from one reading of the whole table instead of a
// query each (a bulk load, such as the settings', reads hundreds of values).
// A write through TDBRegistry on the thread drops that reading; values other
// threads or programs write meanwhile are not seen until the scope ends.
class TDBRegistryReadScope {
public:
    TDBRegistryReadScope();
    ~TDBRegistryReadScope();
    TDBRegistryReadScope(const TDBRegistryReadScope&) = delete;
    TDBRegistryReadScope& operator=(const TDBRegistryReadScope&) = delete;
};
