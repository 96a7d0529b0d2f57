#include "core/Registry.h"
#include "core/Logging.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>

namespace {

QString groupOf(const QString& section)
{
    QString g = section;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (g.startsWith(QLatin1Char('/')))
        g.remove(0, 1);
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    return g;
}

QString keyOf(const QString& section, const QString& name)
{
    const QString g = groupOf(section);
    return g.isEmpty() ? name : g + QLatin1Char('/') + name;
}

QSettings& store()
{
    thread_local QSettings* s = nullptr;
    thread_local QString forFile;
    const QString file = SettingsStoreFileName();
    if (!s || forFile != file) {
        delete s;
        s = new QSettings(file, QSettings::IniFormat);
        forFile = file;
    }
    s->sync();
    return *s;
}

} // namespace

QString SettingsStoreFileName()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Trovane/MeloMK.ini");
}

QString RegistryReadStringDefault(const QString& section, const QString& name, const QString& def)
{
    const QVariant v = store().value(keyOf(section, name));
    return v.isValid() ? v.toString() : def;
}

int RegistryReadIntegerDefault(const QString& section, const QString& name, int def)
{
    const QVariant v = store().value(keyOf(section, name));
    if (!v.isValid())
        return def;
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    if (!ok) {
        WriteLog(nullptr, LOG_ERROR,
                 QStringLiteral("RegistryReadIntegerDefault(..., %1): not an integer").arg(name));
        return def;
    }
    return i;
}

bool RegistryReadBoolDefault(const QString& section, const QString& name, bool def)
{
    return RegistryReadIntegerDefault(section, name, def ? 1 : 0) != 0;
}

static void writeValue(const char* op, const QString& section, const QString& name, const QVariant& value)
{
    QSettings& s = store();
    s.setValue(keyOf(section, name), value);
    s.sync();
    if (s.status() != QSettings::NoError) {
        const QString text = QStringLiteral("%1(%2, %3, %4): cannot write %5")
                                 .arg(QLatin1String(op), section, name, value.toString(), SettingsStoreFileName());
        LogException(nullptr, text, nullptr);
        throw std::runtime_error(text.toStdString());
    }
}

void RegistryWriteString(const QString& section, const QString& name, const QString& value)
{
    writeValue("RegistryWriteString", section, name, value);
}

void RegistryWriteInteger(const QString& section, const QString& name, int value)
{
    writeValue("RegistryWriteInteger", section, name, QString::number(value));
}

void RegistryWriteBoolean(const QString& section, const QString& name, bool value)
{
    writeValue("RegistryWriteBoolean", section, name, QString::number(value ? 1 : 0));
}

void RegistryDeleteKey(const QString& section)
{
    QSettings& s = store();
    s.remove(groupOf(section));
    s.sync();
}

void RegistryDeleteValue(const QString& section, const QString& name)
{
    QSettings& s = store();
    s.remove(keyOf(section, name));
    s.sync();
}

void DeleteProgramRegistryKeys()
{
    static const char* const sections[] = {"Settings", "Storage", "Tools", "ReplayFilter", "QuickFilter",
                                           "MruQuickFilter", "DetailSearch", "CsvImport", "CsvImport2"};
    for (const char* sec : sections) {
        try {
            RegistryDeleteKey(QString::fromLatin1(sec));
        } catch (...) {
        }
    }
}
