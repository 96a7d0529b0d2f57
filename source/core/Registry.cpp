#include "core/TextUtils.h"
#include "core/Registry.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ServiceKeys.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <memory>

namespace {

QString groupOf(const QString& section)
{
    QString g = section;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = g.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

// One QSettings per thread: QSettings objects must not be shared between
// threads, and QSettings itself serialises access to the file (also between
// processes) with a lock file. sync() picks up changes of other instances.
// Open write batches of this thread (TRegistryWriteBatch).
thread_local int g_batchDepth = 0;

QSettings& store()
{
    struct Holder {
        std::unique_ptr<QSettings> s;
        QString file;
    };
    thread_local Holder h;
    const QString file = SettingsStoreFileName();
    if (!h.s || h.file != file) {
        h.s = std::make_unique<QSettings>(file, QSettings::IniFormat);
        h.file = file;
    } else if (g_batchDepth == 0) {
        h.s->sync();
    }
    return *h.s;
}

// The store holds service keys and passwords: only its owner may read it.
void restrictToOwner(const QSettings& s)
{
    QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString problemOf(QSettings& s)
{
    const QString file = s.fileName();
    QFileInfo fi(file);
    if (fi.exists() && !fi.isReadable())
        return QStringLiteral("settings store %1 cannot be read (permission denied)").arg(file);
    switch (s.status()) {
    case QSettings::NoError: return QString();
    case QSettings::AccessError: return QStringLiteral("settings store %1 cannot be accessed").arg(file);
    case QSettings::FormatError: return QStringLiteral("settings store %1 is not a valid INI file").arg(file);
    }
    return QString();
}

// Reports a store that cannot be read once per state of the file, not on
// every read, and never through a path that reads the store again for itself.
void reportProblem(const QString& problem)
{
    static QMutex lock;
    static QString reported;
    const QString file = SettingsStoreFileName();
    const QString stamp = problem + QFileInfo(file).lastModified().toString(Qt::ISODateWithMs);
    {
        QMutexLocker guard(&lock);
        if (reported == stamp)
            return;
        reported = stamp;
    }
    WriteLog("TRegistry", LOG_ERROR, problem + QStringLiteral("; defaults are used and the file is left untouched"), true);
}

// Finds the stored spelling of section/name, matching without regard to case.
// Missing levels keep the caller's spelling.
QString resolveGroup(QSettings& s, const QString& section)
{
    const QStringList parts = groupOf(section).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList resolved;
    int opened = 0;
    bool matching = true;
    for (const QString& part : parts) {
        QString use = part;
        if (matching) {
            const QStringList groups = s.childGroups();
            if (!groups.contains(part)) {
                matching = false;
                for (const QString& g : groups)
                    if (g.compare(part, Qt::CaseInsensitive) == 0) {
                        use = g;
                        matching = true;
                        break;
                    }
            }
            if (matching) {
                s.beginGroup(use);
                ++opened;
            }
        }
        resolved.append(use);
    }
    for (int i = 0; i < opened; ++i)
        s.endGroup();
    return resolved.join(QLatin1Char('/'));
}

QString resolveKey(QSettings& s, const QString& section, const QString& name)
{
    // A key stored as it is spelt resolves to itself; listing the groups and
    // keys (for a spelling in another case) is only needed for the others.
    const QString spelt = groupOf(section);
    const QString exact = spelt.isEmpty() ? name : spelt + QLatin1Char('/') + name;
    if (s.contains(exact))
        return exact;
    const QString group = resolveGroup(s, section);
    QString useName = name;
    s.beginGroup(group);
    const QStringList keys = s.childKeys();
    if (!keys.contains(name))
        for (const QString& k : keys)
            if (k.compare(name, Qt::CaseInsensitive) == 0) {
                useName = k;
                break;
            }
    s.endGroup();
    return group.isEmpty() ? useName : group + QLatin1Char('/') + useName;
}

QString variantText(const QVariant& v)
{
    // An unquoted value with commas comes back from the INI reader as a list.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

// Raw text of a value; null when missing or when the store cannot be read.
QString readRaw(const QString& section, const QString& name, bool logProblems)
{
    QSettings& s = store();
    const QString problem = problemOf(s);
    if (!problem.isEmpty()) {
        if (logProblems)
            reportProblem(problem);
        return QString();
    }
    const QVariant v = s.value(resolveKey(s, section, name));
    if (!v.isValid())
        return QString();
    QString text = variantText(v);
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

bool parseInt(const QString& text, int& value)
{
    bool ok = false;
    const QString t = text.trimmed();
    long long v = t.toLongLong(&ok);
    if (!ok && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))))
        v = t.mid(2).toLongLong(&ok, 16);
    if (!ok || v < INT_MIN || v > 0xFFFFFFFFLL)
        return false;
    value = int(quint32(v)); // DWORD values above INT_MAX read as their 32-bit pattern
    return true;
}

[[noreturn]] void failWrite(const QString& text)
{
    LogException("TRegistry", text, nullptr);
    throw EMelomark(text);
}

void writeValue(const char* op, const QString& section, const QString& name, const QString& value,
                const QString& valueForLog)
{
    const QString what = QStringLiteral("%1(%2, %3, %4): ").arg(QLatin1String(op), section, name, valueForLog);
    QSettings& s = store();
    const QString problem = problemOf(s);
    if (!problem.isEmpty())
        failWrite(what + problem);
    s.setValue(resolveKey(s, section, name), value);
    if (g_batchDepth > 0)
        return;
    s.sync();
    restrictToOwner(s);
    if (s.status() != QSettings::NoError)
        failWrite(what + QStringLiteral("cannot write %1").arg(s.fileName()));
}

} // namespace

TRegistryWriteBatch::TRegistryWriteBatch() { ++g_batchDepth; }

TRegistryWriteBatch::~TRegistryWriteBatch()
{
    if (!m_open)
        return;
    try {
        Finish();
    } catch (...) {
        // Finish has reported the failure as an error already; nothing may
        // leave a destructor.
        LogCaught(LOG_DEBUG);
    }
}

void TRegistryWriteBatch::Finish()
{
    if (!m_open)
        return;
    m_open = false;
    if (--g_batchDepth > 0)
        return;
    QSettings& s = store();
    s.sync();
    restrictToOwner(s);
    if (s.status() != QSettings::NoError)
        failWrite(QStringLiteral("Writing the settings store: cannot write %1").arg(s.fileName()));
}

QString SettingsStoreFileName()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Trovane/MeloMK.ini");
}

QString SettingsStoreProblem()
{
    return problemOf(store());
}

QString RegistryReadStringDefault(const QString& section, const QString& name, const QString& def)
{
    const QString raw = readRaw(section, name, true);
    return raw.isNull() ? def : raw;
}

namespace {

// A stored number; a value that is none is logged (what, for the reading
// function's name and the kind expected) and def is answered.
int readNumber(const QString& section, const QString& name, int def, const char* reader, const char* expected)
{
    const QString raw = readRaw(section, name, true);
    if (raw.isNull())
        return def;
    int v = 0;
    if (!parseInt(raw, v)) {
        LogException("TRegistry",
                     QStringLiteral("%1(..., %2): value \"%3\" of section \"%4\" is not %5")
                         .arg(QLatin1String(reader), name, raw, section, QLatin1String(expected)),
                     nullptr);
        return def;
    }
    return v;
}

} // namespace

int RegistryReadIntegerDefault(const QString& section, const QString& name, int def)
{
    return readNumber(section, name, def, "RegistryReadIntegerDefault", "an integer");
}

bool RegistryReadBoolDefault(const QString& section, const QString& name, bool def)
{
    return readNumber(section, name, def ? 1 : 0, "RegistryReadBoolDefault", "a number") != 0;
}

bool RegistryTryReadInteger(const QString& section, const QString& name, int& value)
{
    try {
        const QString raw = readRaw(section, name, false);
        return !raw.isNull() && parseInt(raw, value);
    } catch (...) {
        // Unreadable counts as absent. The log reads its own switches through
        // here, so this failure must not be logged.
        return false;
    }
}

bool RegistryValueExists(const QString& section, const QString& name)
{
    return !readRaw(section, name, true).isNull();
}

void RegistryWriteString(const QString& section, const QString& name, const QString& value)
{
    writeValue("RegistryWriteString", section, name, value, value);
}

void RegistryWriteSecret(const QString& section, const QString& name, const QString& value)
{
    writeValue("RegistryWriteSecret", section, name, value, QStringLiteral("***"));
}

void RegistryWriteInteger(const QString& section, const QString& name, int value)
{
    writeValue("RegistryWriteInteger", section, name, QString::number(value), QString::number(value));
}

void RegistryWriteBoolean(const QString& section, const QString& name, bool value)
{
    // The log shows true as -1, as the program's Booleans are written.
    writeValue("RegistryWriteBoolean", section, name, QString::number(value ? 1 : 0), BoolToText(value));
}

void RegistryWriteStrings(const QString& section, const QList<QPair<QString, QString>>& values)
{
    if (values.isEmpty())
        return;
    const QString what = QStringLiteral("RegistryWriteStrings(%1, %2 values): ").arg(section).arg(values.size());
    QSettings& s = store();
    const QString problem = problemOf(s);
    if (!problem.isEmpty())
        failWrite(what + problem);
    for (const auto& v : values)
        s.setValue(resolveKey(s, section, v.first), v.second);
    s.sync();
    restrictToOwner(s);
    if (s.status() != QSettings::NoError)
        failWrite(what + QStringLiteral("cannot write %1").arg(s.fileName()));
}

void RegistryDeleteKey(const QString& section)
{
    QSettings& s = store();
    const QString problem = problemOf(s);
    const QString what = QStringLiteral("RegistryDeleteKey(%1): ").arg(section);
    if (!problem.isEmpty())
        failWrite(what + problem);
    const QString group = resolveGroup(s, section);
    if (group.isEmpty())
        s.clear(); // the program key itself
    else
        s.remove(group);
    s.sync();
    if (s.status() != QSettings::NoError)
        failWrite(what + QStringLiteral("cannot write %1").arg(s.fileName()));
}

void RegistryDeleteValue(const QString& section, const QString& name)
{
    QSettings& s = store();
    const QString what = QStringLiteral("RegistryDeleteValue(%1, %2): ").arg(section, name);
    const QString problem = problemOf(s);
    if (!problem.isEmpty())
        failWrite(what + problem);
    const QString key = resolveKey(s, section, name);
    if (!s.contains(key))
        return;
    s.remove(key);
    s.sync();
    if (s.status() != QSettings::NoError)
        failWrite(what + QStringLiteral("cannot write %1").arg(s.fileName()));
}

void DeleteProgramRegistryKeys()
{
    static const char* const sections[] = {"Settings", "Storage", "Tools", "ReplayFilter", "QuickFilter",
                                           "MruQuickFilter", "DetailSearch", "CsvImport", "CsvImport2"};
    for (const char* sec : sections) {
        try {
            RegistryDeleteKey(QString::fromLatin1(sec));
        } catch (...) {
            LogCaught();
        }
    }
}

QStringList RegistryValueNames(const QString& section)
{
    QSettings& s = store();
    const QString problem = problemOf(s);
    if (!problem.isEmpty()) {
        reportProblem(problem);
        return {};
    }
    s.beginGroup(resolveGroup(s, section));
    QStringList keys = s.childKeys();
    s.endGroup();
    return keys;
}

QStringList RegistrySubKeys(const QString& section)
{
    QSettings& s = store();
    const QString problem = problemOf(s);
    if (!problem.isEmpty()) {
        reportProblem(problem);
        return {};
    }
    s.beginGroup(resolveGroup(s, section));
    QStringList groups = s.childGroups();
    s.endGroup();
    return groups;
}

TRegistryKey::TRegistryKey(const QString& section)
    : m_section(section)
{
    QSettings& s = store();
    const QString problem = problemOf(s);
    if (!problem.isEmpty()) {
        reportProblem(problem);
        return;
    }
    s.beginGroup(resolveGroup(s, section));
    for (const QString& k : s.childKeys()) {
        QString text = variantText(s.value(k));
        if (text.isNull())
            text = QStringLiteral("");
        m_values.insert(k.toLower(), text);
        m_names.append(k);
    }
    s.endGroup();
}

bool TRegistryKey::HasValue(const QString& name) const
{
    return m_values.contains(name.toLower());
}

QStringList TRegistryKey::ValueNames() const
{
    return m_names;
}

QString TRegistryKey::RawValue(const QString& name) const
{
    return m_values.value(name.toLower());
}

QString RegistryReadStringDefaultFromKey(const TRegistryKey& key, const QString& name, const QString& def)
{
    return key.HasValue(name) ? key.RawValue(name) : def;
}

int RegistryReadIntegerDefaultFromKey(const TRegistryKey& key, const QString& name, int def)
{
    if (!key.HasValue(name))
        return def;
    int v = 0;
    if (!parseInt(key.RawValue(name), v)) {
        LogException("TRegistry",
                     QStringLiteral("RegistryReadIntegerDefault(..., %1): value \"%2\" of section \"%3\" is not an integer")
                         .arg(name, key.RawValue(name), key.Section()),
                     nullptr);
        return def;
    }
    return v;
}

bool RegistryReadBoolDefaultFromKey(const TRegistryKey& key, const QString& name, bool def)
{
    return RegistryReadIntegerDefaultFromKey(key, name, def ? 1 : 0) != 0;
}
