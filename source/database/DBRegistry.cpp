#include "database/DBRegistry.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "database/Query.h"

#include <QHash>

#include <memory>

namespace {

enum class Kind { Bool, Int, Str };

// The table as one read-only result, its rows by key (regkey and regname,
// unique in the table), for the reads of a TDBRegistryReadScope.
struct TRegistrySnapshot {
    std::unique_ptr<TDebugAdoQuery> rows;
    QHash<QString, int> recNo;
};

thread_local int g_readScopes = 0;
thread_local std::unique_ptr<TRegistrySnapshot> g_snapshot;
// The table could not be read in this scope: reads go their own way, as
// without a scope (and fail as they would there).
thread_local bool g_snapshotFailed = false;

QString SnapshotKey(const QString& regkey, const QString& regname) { return regkey + QLatin1Char('\n') + regname; }

TRegistrySnapshot* Snapshot()
{
    if (g_readScopes == 0 || g_snapshotFailed)
        return nullptr;
    if (!g_snapshot) {
        try {
            auto s = std::make_unique<TRegistrySnapshot>();
            s->rows = CreateQuery(TQueryMode::ReadOnly);
            s->rows->SQL = QStringLiteral("select * from registry");
            s->rows->Open();
            TField* key = s->rows->FieldByName(QStringLiteral("regkey"));
            TField* name = s->rows->FieldByName(QStringLiteral("regname"));
            for (s->rows->First(); !s->rows->Eof(); s->rows->Next())
                s->recNo.insert(SnapshotKey(key->AsString(), name->AsString()), s->rows->RecNo());
            g_snapshot = std::move(s);
        } catch (...) {
            LogCaught(LOG_DEBUG);
            g_snapshotFailed = true;
            return nullptr;
        }
    }
    return g_snapshot.get();
}

// The row of section/name as the current row of a query (the scope's
// reading, or a query of its own kept in *own); null without a row.
TDebugAdoQuery* LocateRow(const QString& section, const QString& name, std::unique_ptr<TDebugAdoQuery>& own)
{
    if (TRegistrySnapshot* s = Snapshot()) {
        const auto it = s->recNo.constFind(SnapshotKey(TDBRegistry::NormalizeSection(section), name.toUpper()));
        if (it == s->recNo.cend())
            return nullptr;
        s->rows->SetRecNo(*it);
        return s->rows.get();
    }
    own = CreateQuery(TQueryMode::Editable);
    return TDBRegistry::LocateValue(*own, section, name, false) ? own.get() : nullptr;
}

QVariant ReadValue(const QString& section, const QString& name, Kind kind, bool& found)
{
    found = false;
    std::unique_ptr<TDebugAdoQuery> own;
    TDebugAdoQuery* q = LocateRow(section, name, own);
    if (!q)
        return QVariant();
    found = true;
    switch (kind) {
    case Kind::Bool: return QVariant(q->FieldByName(QStringLiteral("ValueBool"))->AsLargeInt() != 0);
    case Kind::Int: return QVariant(q->FieldByName(QStringLiteral("ValueInt"))->AsInteger());
    case Kind::Str: return QVariant(q->FieldByName(QStringLiteral("ValueStr"))->AsString());
    }
    return QVariant();
}

void WriteValue(const QString& section, const QString& name, const char* column, const QVariant& v)
{
    g_snapshot.reset();
    auto q = CreateQuery(TQueryMode::Editable);
    TDBRegistry::LocateValue(*q, section, name, true);
    q->FieldByName(QLatin1String(column))->SetValue(v);
    q->Post();
}

} // namespace

TDBRegistryReadScope::TDBRegistryReadScope() { ++g_readScopes; }

TDBRegistryReadScope::~TDBRegistryReadScope()
{
    if (--g_readScopes == 0) {
        g_snapshot.reset();
        g_snapshotFailed = false;
    }
}

QString TDBRegistry::NormalizeSection(const QString& section)
{
    QString s = section.toUpper();
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (s.startsWith(QLatin1Char('/')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

bool TDBRegistry::LocateValue(TDebugAdoQuery& query, const QString& section, const QString& name, bool forWriting)
{
    const QString key = NormalizeSection(section);
    const QString value = name.toUpper();
    query.Close();
    query.SQL = QStringLiteral("select * from registry where regkey = ? and regname = ?");
    query.Params = {key, value};
    query.Open();
    const bool exists = !query.IsEmpty();
    if (forWriting) {
        if (exists) {
            query.Edit();
        } else {
            query.Append();
            query.FieldByName(QStringLiteral("regkey"))->SetAsString(key);
            query.FieldByName(QStringLiteral("regname"))->SetAsString(value);
        }
    }
    return exists;
}

bool TDBRegistry::ReadBool(const QString& section, const QString& name, bool def)
{
    try {
        bool found;
        const QVariant v = ReadValue(section, name, Kind::Bool, found);
        return found ? v.toBool() : RegistryReadBoolDefault(section, name, def);
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return def;
    }
}

int TDBRegistry::ReadInteger(const QString& section, const QString& name, int def)
{
    try {
        bool found;
        const QVariant v = ReadValue(section, name, Kind::Int, found);
        return found ? v.toInt() : RegistryReadIntegerDefault(section, name, def);
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return def;
    }
}

QString TDBRegistry::ReadString(const QString& section, const QString& name, const QString& def)
{
    try {
        bool found;
        const QVariant v = ReadValue(section, name, Kind::Str, found);
        return found ? v.toString() : RegistryReadStringDefault(section, name, def);
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return def;
    }
}

bool TDBRegistry::ReadDBBool(const QString& section, const QString& name, bool def)
{
    try {
        bool found;
        const QVariant v = ReadValue(section, name, Kind::Bool, found);
        return found ? v.toBool() : def;
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return def;
    }
}

int TDBRegistry::ReadDBInteger(const QString& section, const QString& name, int def)
{
    try {
        bool found;
        const QVariant v = ReadValue(section, name, Kind::Int, found);
        return found ? v.toInt() : def;
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return def;
    }
}

QString TDBRegistry::ReadDBString(const QString& section, const QString& name, const QString& def)
{
    try {
        bool found;
        const QVariant v = ReadValue(section, name, Kind::Str, found);
        return found ? v.toString() : def;
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return def;
    }
}

void TDBRegistry::WriteBool(const QString& section, const QString& name, bool value)
{
    try {
        RegistryWriteBoolean(section, name, value);
    } catch (...) {
        LogCaught();
    }
    WriteDBBool(section, name, value);
}

void TDBRegistry::WriteInteger(const QString& section, const QString& name, int value)
{
    try {
        RegistryWriteInteger(section, name, value);
    } catch (...) {
        LogCaught();
    }
    WriteDBInteger(section, name, value);
}

void TDBRegistry::WriteString(const QString& section, const QString& name, const QString& value)
{
    try {
        RegistryWriteString(section, name, value);
    } catch (...) {
        LogCaught();
    }
    WriteDBString(section, name, value);
}

void TDBRegistry::WriteDBBool(const QString& section, const QString& name, bool value)
{
    WriteValue(section, name, "ValueBool", qint64(value ? 1 : 0));
}

void TDBRegistry::WriteDBInteger(const QString& section, const QString& name, int value)
{
    WriteValue(section, name, "ValueInt", qint64(value));
}

void TDBRegistry::WriteDBString(const QString& section, const QString& name, const QString& value)
{
    try {
        WriteValue(section, name, "ValueStr", value);
    } catch (const std::exception& e) {
        // Callers go on without the value; the log keeps the loss visible.
        LogException("TDBRegistry", QStringLiteral("WriteDBString(%1, %2) failed").arg(section, name), &e);
    }
}

void TDBRegistry::DeleteDBValue(const QString& section, const QString& name)
{
    g_snapshot.reset();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("delete from registry where regkey = ? and regname = ?");
    q->Params = {NormalizeSection(section), name.toUpper()};
    q->ExecSQL();
}

void TDBRegistry::DeleteDBValuesStartingWith(const QString& section, const QString& prefix)
{
    g_snapshot.reset();
    const QString start = prefix.toUpper();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("delete from registry where regkey = ? and substr(regname, 1, ?) = ?");
    q->Params = {NormalizeSection(section), int(start.size()), start};
    q->ExecSQL();
}
