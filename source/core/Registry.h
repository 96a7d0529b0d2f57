#pragma once
// The program's settings store: the program's key of settings kept as an INI
// file, $XDG_CONFIG_HOME/Trovane/MeloMK.ini, one group per section.
// Sections may be given with "\" or "/" between levels; the empty section is
// the program key itself. Section and value names match without regard to
// case, as registry names do; a value is written back under the spelling it
// already has in the file.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Reads never raise: a missing section or value answers the default; a value
// that cannot be read as the kind asked for, or a store that cannot be read,
// is logged and answers the default.
QString RegistryReadStringDefault(const QString& section, const QString& name, const QString& def);
int RegistryReadIntegerDefault(const QString& section, const QString& name, int def);
// Any non-zero number is true.
bool RegistryReadBoolDefault(const QString& section, const QString& name, bool def);
// Writes log the failure with the operation and its arguments, then raise
// EMelomark (core/Errors.h). A store that cannot be read (unreadable or not an
// INI file) is never overwritten: the write fails instead, so nothing is lost.
void RegistryWriteString(const QString& section, const QString& name, const QString& value);
void RegistryWriteInteger(const QString& section, const QString& name, int value);
// Stores 1 or 0.
void RegistryWriteBoolean(const QString& section, const QString& name, bool value);
// Several values of one section written at once, the store saved once (a list
// of hundreds of values in one go). Fails as the single writes do.
void RegistryWriteStrings(const QString& section, const QList<QPair<QString, QString>>& values);
// Deletes the section with everything below it; logs and raises on failure.
void RegistryDeleteKey(const QString& section);
// Holds back the file writes of the settings store on this thread while it
// lives: written values are there for reads at once, and the file is written
// once, by Finish (which raises when that fails) or else by the destructor
// (which logs a failure). Batches may nest; the outermost writes.
class TRegistryWriteBatch {
public:
    TRegistryWriteBatch();
    ~TRegistryWriteBatch();
    TRegistryWriteBatch(const TRegistryWriteBatch&) = delete;
    TRegistryWriteBatch& operator=(const TRegistryWriteBatch&) = delete;
    void Finish();

private:
    bool m_open = true;
};
// Deletes a single value; missing values are not an error. Logs and raises
// when the store cannot be written.
void RegistryDeleteValue(const QString& section, const QString& name);
// The reset of all settings kept in the store: deletes "Settings", "Storage",
// "Tools", "ReplayFilter", "QuickFilter", "MruQuickFilter", "DetailSearch",
// "CsvImport" and "CsvImport2", each on its own, ignoring failures.
void DeleteProgramRegistryKeys();
bool RegistryValueExists(const QString& section, const QString& name);
// Names of the values directly in a section, and of its sub-sections.
QStringList RegistryValueNames(const QString& section);
QStringList RegistrySubKeys(const QString& section);
// Reads an integer without logging anything (for the log's own switches, so a
// failing store cannot make logging call itself). False when missing or not
// an integer.
bool RegistryTryReadInteger(const QString& section, const QString& name, int& value);
// Full path of the INI file behind the store.
QString SettingsStoreFileName();
// Empty when the store can be read; else a one-line description of the fault.
QString SettingsStoreProblem();

// One section read at once, for callers that read many values of one section
// (the settings loader, icon sets). A snapshot: later writes are not seen.
class TRegistryKey {
public:
    explicit TRegistryKey(const QString& section);
    const QString& Section() const { return m_section; }
    bool HasValue(const QString& name) const;
    QStringList ValueNames() const;
    // The raw text of a value; isNull() when missing.
    QString RawValue(const QString& name) const;
private:
    QString m_section;
    QHash<QString, QString> m_values; // key: lower-case name
    QStringList m_names;
};

QString RegistryReadStringDefaultFromKey(const TRegistryKey& key, const QString& name, const QString& def);
int RegistryReadIntegerDefaultFromKey(const TRegistryKey& key, const QString& name, int def);
bool RegistryReadBoolDefaultFromKey(const TRegistryKey& key, const QString& name, bool def);
