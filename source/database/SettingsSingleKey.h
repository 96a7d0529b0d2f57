#pragma once
// One key of the settings model on its own, for the settings dialog's table:
// some keys of SettingsKeys.h are written where they change (or only read)
// and TSettings::Save leaves them alone.
#include <QString>

class TSettings;

// False for a key of SettingsKeys.h that TSettings::Save does not write.
bool SettingsSaveWritesKey(const QString& key);
// Writes the model's value of one key of SettingsKeys.h to its store,
// whatever Save does with it; raises for an unknown key or a failed write.
void SaveSettingsValue(const TSettings& settings, const QString& key);
