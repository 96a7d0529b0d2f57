/*
 * Moves auto-correct rules between the userdictionary table, a tab-separated text file and the
 * rule manager. Table and file number the search types from 1 to 4, the rules in memory from 0 to
 * 3, and the conversion happens on the way in and out. A restore parses the whole file first and
 * then replaces the table's content within one transaction level. The installed loader reads the
 * table through LoadAll and hands each rule that compiles to the manager as a function.
 */
#include "editing/SearchTypesDao.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "import/Merge.h"
#include "import/SearchManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// The order must match the column order in both the insert and the update statement. Assigning
// Params replaces the whole list, so UpdateRule adds its row id after this call. An unknown search
// type throws here, before the statement runs.
void BindFields(TDebugAdoQuery& q, const TSearchItem& rule)
{
    q.Params = {rule.SearchText(), rule.Replacement(), TSearchTypesDao::StoredType(rule.SearchType()),
                rule.SearchKinds() & kSearchKindMask, rule.CaseSensitive() ? 1 : 0};
}

// Takes the "-1" that RuleToLine writes, any other number but 0, and "true" in any letter case. An
// empty text or a word such as "yes" counts as false.
bool ParseBool(const QString& text)
{
    bool isNumber = false;
    const int n = text.trimmed().toInt(&isNumber);
    if (isNumber)
        return n != 0;
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Whole words, 2 in memory, is stored as 3. Values outside 0 to 3 throw, so they don't reach the
// table or the file.
int TSearchTypesDao::StoredType(int searchType)
{
    if (searchType < 0 || searchType > 3)
        throw EMelomark(QStringLiteral("Unknown searchType"));
    return searchType + 1;
}

int TSearchTypesDao::SearchTypeOf(int storedType)
{
    if (storedType < 1 || storedType > 4)
        throw EMelomark(QStringLiteral("Unknown searchTypeValue"));
    return storedType - 1;
}

void TSearchTypesDao::LoadAll(TSearchItemList& list)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The order decides the result, as each rule works on the text left by the one before: "a" to
    // "b" and then "b" to "c" turns "a" into "c", the other way round into "b".
    q->SQL = QStringLiteral("select * from userdictionary order by row_id");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const qint64 id = q->FieldByName(QStringLiteral("row_id"))->AsLargeInt();
        const int stored = q->FieldByName(QStringLiteral("SearchType"))->AsInteger();
        if (stored < 1 || stored > 4) {
            // One damaged row must not cost the user every other rule.
            WriteLog("TSearchTypesDao", LOG_WARN,
                     QStringLiteral("Auto-correct rule %1 skipped: Unknown searchTypeValue %2")
                         .arg(QString::number(id), QString::number(stored)));
            continue;
        }
        // The constructor compiles the rule. One that does not compile is still added, with its
        // error, so it stays in a backup. The list is not cleared first.
        list.emplace_back(q->FieldByName(QStringLiteral("SearchPattern"))->AsString(),
                          q->FieldByName(QStringLiteral("isCaseSensitive"))->AsInteger() != 0,
                          q->FieldByName(QStringLiteral("SearchKinds"))->AsInteger() & kSearchKindMask,
                          SearchTypeOf(stored),
                          q->FieldByName(QStringLiteral("ReplaceText"))->AsString(), id);
    }
}

qint64 TSearchTypesDao::InsertRule(TSearchItem& rule)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("insert into userdictionary (SearchPattern, ReplaceText, SearchType, SearchKinds, isCaseSensitive) "
                            "values (?, ?, ?, ?, ?)");
    BindFields(*q, rule);
    q->ExecSQL();
    // SQLite reports the latest insert of the connection, so this has to run before another
    // insert.
    const qint64 id = QueryCount(QStringLiteral("select last_insert_rowid() as anz"));
    rule.SetRowId(id);
    return id;
}

void TSearchTypesDao::UpdateRule(const TSearchItem& rule)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("update userdictionary set SearchPattern = ?, ReplaceText = ?, SearchType = ?, SearchKinds = ?, "
                            "isCaseSensitive = ? where row_id = ?");
    BindFields(*q, rule);
    q->Params << rule.RowId();
    // No row touched means that the id is unknown, as for a rule that was not inserted and still
    // has -1.
    if (q->ExecSQL() == 0)
        throw EMelomark(QStringLiteral("Dictionary with ID %1 not found for update.").arg(rule.RowId()));
}

void TSearchTypesDao::DeleteRows(const QList<qint64>& rowIds)
{
    if (rowIds.isEmpty())
        return;
    QStringList ids;
    // The ids are numbers, so the joined text holds nothing but digits, signs and commas: 3 and 7
    // give "in(3,7)".
    for (qint64 id : rowIds)
        ids << QString::number(id);
    GlobalConnection->Execute(QStringLiteral("Delete from userdictionary where row_id in(") + ids.join(QLatin1Char(',')) +
                              QLatin1Char(')'));
}

void TSearchTypesDao::DeleteAll()
{
    GlobalConnection->Execute(QStringLiteral("delete from userdictionary"));
}

// Keeps tabs and line breaks out of a field, since ParseLine splits at tabs and LoadFromFile at
// line breaks. The backslash is doubled so that a search text of backslash and "t" does not come
// back as a tab.
QString TSearchTypesDao::Escape(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': r += QLatin1String("\\\\"); break;
        case '\r': r += QLatin1String("\\r"); break;
        case '\n': r += QLatin1String("\\n"); break;
        case '\t': r += QLatin1String("\\t"); break;
        default: r += c;
        }
    }
    return r;
}

// Reads pairs from left to right in one pass: two backslashes and a "t" give one backslash and a
// "t", where separate replacements could make a tab of them. An unknown pair such as "\d" and a
// lone backslash at the end stay as they are.
QString TSearchTypesDao::Unescape(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            const QChar mapped = n == QLatin1Char('\\') ? QChar(u'\\')
                                 : n == QLatin1Char('r') ? QChar(u'\r')
                                 : n == QLatin1Char('n') ? QChar(u'\n')
                                 : n == QLatin1Char('t') ? QChar(u'\t')
                                                         : QChar();
            if (!mapped.isNull()) {
                r += mapped;
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

QString TSearchTypesDao::RuleToLine(const TSearchItem& rule)
{
    // A case-insensitive whole-words rule for every field ends in the fields 3, 1 and 0. The
    // closing tab adds an empty sixth field, which ParseLine ignores.
    const QChar tab(u'\t');
    return Escape(rule.SearchText()) + tab + Escape(rule.Replacement()) + tab + QString::number(StoredType(rule.SearchType())) +
           tab + QString::number(rule.SearchKinds() & kSearchKindMask) + tab +
           (rule.CaseSensitive() ? QStringLiteral("-1") : QStringLiteral("0")) + tab;
}

bool TSearchTypesDao::ParseLine(const QString& line, TSearchItem& rule)
{
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() < 5)
        return false;
    bool ok = false;
    const int stored = f.at(2).trimmed().toInt(&ok);
    if (!ok || stored < 1 || stored > 4)
        return false;
    const int kinds = f.at(3).trimmed().toInt(&ok);
    if (!ok)
        return false;
    // All checks lie before this line, so a refused line leaves the caller's rule as it was. The
    // new rule has row id -1.
    rule = TSearchItem();
    rule.SetSearchText(Unescape(f.at(0)));
    rule.SetReplacement(Unescape(f.at(1)));
    rule.SetSearchType(stored - 1);
    rule.SetSearchKinds(kinds);
    rule.SetCaseSensitive(ParseBool(f.at(4)));
    // The setters just store, so the expression is built here, after the letter case is set. The
    // result is not checked: a rule that does not compile is kept with its error.
    rule.Compile();
    return true;
}

QString TSearchTypesDao::DefaultBackupFile()
{
    // The name is appended directly, so the folder has to end with a separator.
    return GetApplicationDataFolder() + QStringLiteral("dictionary.txt");
}

void TSearchTypesDao::BackupToFile(const QString& fileName)
{
    TSearchItemList rules;
    LoadAll(rules);
    QString text;
    for (const TSearchItem& r : rules)
        text += RuleToLine(r) + QStringLiteral("\r\n");
    // The two bytes are the mark of little-endian UTF-16, by which LoadFromFile recognises the
    // encoding.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // QSaveFile replaces the target on commit, so a failed write leaves an earlier backup in
    // place.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EMelomark(QStringLiteral("Could not write the auto-correct backup %1: %2").arg(fileName, f.errorString()));
}

bool TSearchTypesDao::LoadFromFile(const QString& fileName, TSearchItemList& list)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        WriteLog("TSearchTypesDao", LOG_WARN, QStringLiteral("Could not read %1: %2").arg(fileName, f.errorString()));
        return false;
    }
    const QByteArray bytes = f.readAll();
    // The byte-order mark decides; without one the text is UTF-8, or
    // Windows-1252 where it is no valid UTF-8.
    QString text;
    if (auto enc = QStringConverter::encodingForData(bytes)) {
        QStringDecoder dec(*enc);
        text = dec(bytes);
    } else {
        // Stateless makes a character cut off at the end of the data count as an error too.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
    }
    // A mark left in the text would become part of the first rule's search text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The two-character break comes first, so "\r\n" counts as one. The empty piece after the last
    // break has a single field and is refused by ParseLine.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& line : lines) {
        TSearchItem rule;
        if (ParseLine(line, rule))
            list.push_back(rule);
    }
    // True means that the file could be opened, even if no line held a rule.
    return true;
}

void TSearchTypesDao::RestoreFromFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    // Read before anything is deleted, so a file that cannot be opened throws while the table is
    // still complete.
    TSearchItemList rules;
    if (!LoadFromFile(fileName, rules))
        throw EMelomark(QStringLiteral("Could not read the auto-correct backup %1").arg(fileName));
    // Deletion and inserts belong together: Commit is reached after every insert has gone through.
    TTransactionLevel level;
    DeleteAll();
    for (TSearchItem& r : rules)
        InsertRule(r);
    level.Commit();
}

void InstallSearchRulesLoader()
{
    TSearchManager::SetLoader([](TSearchManager& manager) {
        if (!GlobalConnection || !GlobalConnection->Connected())
            return;
        TSearchItemList rules;
        TSearchTypesDao::LoadAll(rules);
        for (const TSearchItem& rule : rules) {
            if (!rule.IsValid()) {
                WriteLog("TSearchManager", LOG_WARN,
                         QStringLiteral("Auto-correct rule %1 (\"%2\") skipped: %3")
                             .arg(QString::number(rule.RowId()), rule.SearchText(), rule.CompileError()));
                continue;
            }
            // The function holds its own copy of the rule, because the list ends with this call.
            // Copies share the compiled expression, so nothing is compiled again.
            manager.AddRule(rule.SearchKinds(), [rule](const QString& text) { return rule.Apply(text); });
        }
    });
}

// Expects the type as held in memory, 0 to 3, not the stored number. An unknown type gives an
// empty caption instead of an exception.
QString SearchTypeCaption(int searchType)
{
    switch (searchType) {
    case stAnyOccurrence: return QCoreApplication::translate("TSearchItem", "Jedes Vorkommen");
    case stWholeValue: return QCoreApplication::translate("TSearchItem", "Vollständige Übereinstimmung");
    case stWholeWords: return QCoreApplication::translate("TSearchItem", "Nur ganze Wörter");
    case stRegularExpression: return QCoreApplication::translate("TSearchItem", "Regulärer Ausdruck");
    default: return QString();
    }
}
