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
#include <QHash>
#include <QSettings>
#include <memory>

#include <sys/stat.h>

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

// Every key of the store by its case-folded spelling, for the reads of keys
// that are not stored as the caller spells them (most reads of a store that
// lacks the value): listing the groups and keys for each such read cost more
// than the rest of the read. Only used while no two stored groups or keys
// differ in case alone (then the listing's order of preference decides).
struct TKeyIndex {
    QHash<QString, QString> byFolded;
    bool ambiguous = false;
    bool valid = false;
    // The file the index was built from (inode, size, change times).
    QByteArray stamp;
};

struct TStoreHolder {
    std::unique_ptr<QSettings> s;
    QString file;
    TKeyIndex index;
    // The file as it was just before the object last read it (taken before
    // the read: a change after it shows as a new stamp next time).
    QByteArray readStamp;
};
thread_local TStoreHolder g_store;

QByteArray fileStamp(const QString& file);

QSettings& store()
{
    TStoreHolder& h = g_store;
    const QString file = SettingsStoreFileName();
    if (!h.s || h.file != file) {
        h.readStamp = fileStamp(file);
        h.s = std::make_unique<QSettings>(file, QSettings::IniFormat);
        h.file = file;
        h.index = TKeyIndex();
    } else if (g_batchDepth == 0) {
        h.readStamp = fileStamp(file);
        h.s->sync();
    }
    return *h.s;
}

// Whatever this thread changes in its store makes the index stale.
void keysChanged() { g_store.index.valid = false; }

QByteArray fileStamp(const QString& file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return QByteArray("missing");
    QByteArray stamp;
    for (const qint64 v : {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                           qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)})
        stamp.append(reinterpret_cast<const char*>(&v), sizeof v);
    return stamp;
}

// The index of the store as this thread sees it now; null when it cannot
// answer (two spellings of one name in the store).
const TKeyIndex* keyIndex(QSettings& s)
{
    TKeyIndex& index = g_store.index;
    const QByteArray& stamp = g_store.readStamp;
    if (!index.valid || index.stamp != stamp) {
        index = TKeyIndex();
        QHash<QString, QString> groups;
        const QStringList keys = s.allKeys();
        for (const QString& key : keys) {
            const QString folded = key.toCaseFolded();
            const auto known = index.byFolded.constFind(folded);
            if (known != index.byFolded.cend() && *known != key)
                index.ambiguous = true;
            index.byFolded.insert(folded, key);
            for (qsizetype slash = key.indexOf(QLatin1Char('/')); slash > 0; slash = key.indexOf(QLatin1Char('/'), slash + 1)) {
                const QString group = key.left(slash);
                const QString foldedGroup = group.toCaseFolded();
                const auto g = groups.constFind(foldedGroup);
                if (g == groups.cend())
                    groups.insert(foldedGroup, group);
                else if (*g != group)
                    index.ambiguous = true;
            }
        }
        index.stamp = stamp;
        index.valid = true;
    }
    return index.ambiguous ? nullptr : &index;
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

// The key a read of section/name finds: resolveKey's answer, from the index
// when it can tell (a key it does not hold is not stored in any spelling).
QString storedKey(QSettings& s, const QString& section, const QString& name)
{
    const QString spelt = groupOf(section);
    const QString exact = spelt.isEmpty() ? name : spelt + QLatin1Char('/') + name;
    if (s.contains(exact))
        return exact;
    if (const TKeyIndex* index = keyIndex(s))
        return index->byFolded.value(exact.toCaseFolded(), exact);
    return resolveKey(s, section, name);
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
    const QVariant v = s.value(storedKey(s, section, name));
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
    keysChanged();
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
    keysChanged();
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
    keysChanged();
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
    keysChanged();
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
