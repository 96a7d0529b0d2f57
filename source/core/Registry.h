#pragma once
// The program's settings store: the registry key of the Windows design kept as
// an INI file, $XDG_CONFIG_HOME/Trovane/MeloMK.ini, one group per section.
// Sections may be given with "\" or "/" between levels.
#include <QString>

QString RegistryReadStringDefault(const QString& section, const QString& name, const QString& def);
int RegistryReadIntegerDefault(const QString& section, const QString& name, int def);
bool RegistryReadBoolDefault(const QString& section, const QString& name, bool def);
// Writes raise std::runtime_error (after logging) when the store cannot be written.
void RegistryWriteString(const QString& section, const QString& name, const QString& value);
void RegistryWriteInteger(const QString& section, const QString& name, int value);
void RegistryWriteBoolean(const QString& section, const QString& name, bool value);
void RegistryDeleteKey(const QString& section);
// Deletes a single value; missing values are not an error.
void RegistryDeleteValue(const QString& section, const QString& name);
void DeleteProgramRegistryKeys();
// Full path of the INI file behind the store.
QString SettingsStoreFileName();
