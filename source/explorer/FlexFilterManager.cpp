/*
 * Turns the values selected in a row of columns into one SQL condition and hands it to the
 * explorer. A selection change is only noted at first; RefilterTimer then refills the columns to
 * the right, whose lists depend on it, and ApplyFilter passes on the joined condition.
 * FillValueList and BuildColumnCondition work as a pair: the first lists a column's values under
 * the conditions of the columns before it, the second makes the next such condition from what is
 * selected. Saving and loading go through numbered settings rows. ApplyFilter marks the filter as
 * modified, so callers that want another state set it afterwards.
 */
#include "FlexFilterManager.h"

#include "ListConditions.h"
#include "MP3Explorer.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/Settings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

constexpr const char* kSender = "TFlexFilterManager";
const QString kSection = QStringLiteral("FlexFilter");

// The context has to equal the one in the QT_TRANSLATE_NOOP entries of Fields(), because
// FieldCaption translates those captions through this object.
const TTranslator Tr("TFlexFilterManager");

// The special handling of single fields hangs on this comparison, so an expression renamed in the
// field table must be renamed at each SameField call too.
bool SameField(const char* expression, const char* name) { return QString::fromLatin1(expression).compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// A number written for SQL (C locale, never a locale separator).
QString SqlNumber(double v) { return QString::number(v, 'g', 17); }

// Doubles the quotes within the text so that it stays one SQL literal: O'Neil becomes 'O''Neil'.
QString SqlText(const QString& v) { return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// The raw value as a number; false when it is none (a text in a number column).
bool RawNumber(const QVariant& raw, double& out)
{
    if (!raw.isValid() || raw.isNull())
        return false;
    const QMetaType::Type t = QMetaType::Type(raw.typeId());
    // Text is read in the C locale, so "3.5" gives the same number whatever the user's locale. The
    // isfinite test turns away infinities and NaN, which could not be written as SQL numbers.
    if (t == QMetaType::QString || t == QMetaType::QByteArray) {
        bool ok = false;
        out = QLocale::c().toDouble(raw.toString().trimmed(), &ok);
        return ok && std::isfinite(out);
    }
    bool ok = false;
    out = raw.toDouble(&ok);
    return ok && std::isfinite(out);
}

// Mask match of the search edit: without "*" or "?" a substring.
bool MaskMatches(const QString& mask, const QString& text)
{
    if (!mask.contains(QLatin1Char('*')) && !mask.contains(QLatin1Char('?')))
        return text.contains(mask, Qt::CaseInsensitive);
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask, QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption);
    // The pattern itself is not anchored, so the match is compared with the full length of the
    // text: "r?ck" accepts "Rock" but not "Rocker".
    return re.match(text).hasMatch() && re.match(text).capturedLength() == text.size();
}

// Builds the row names of a saved filter; negative numbers and a null suffix are left out.
// ("Jazz", -1, "-Count") gives "Jazz-Count", ("Jazz", 2) gives "Jazz-2" and ("Jazz", 2, "-Items-",
// 1) gives "Jazz-2-Items-1".
QString RowName(const QString& n, int k = -1, const char* suffix = nullptr, int j = -1)
{
    QString r = n;
    if (k >= 0)
        r += QLatin1Char('-') + QString::number(k);
    if (suffix)
        r += QLatin1String(suffix);
    if (j >= 0)
        r += QString::number(j);
    return r;
}

void DeleteRow(const QString& section, const QString& name) { TDBRegistry::DeleteDBValue(section, name); }

} // namespace

const QString TFlexFilterManager::AutoSaveName = QStringLiteral("**********");

int TFlexControlItem::SelectedCount() const
{
    int n = 0;
    for (const TFlexValue& v : Values)
        n += v.Selected ? 1 : 0;
    return n;
}

// The position in this list is the field number the columns hold. Saved filters store the caption
// instead, so rows can be moved without harming them, while a changed caption makes LoadFilter
// drop the column. The last member marks text fields: their values are always quoted, even "1999",
// and an empty string counts as empty for them.
const QList<TFlexField>& TFlexFilterManager::Fields()
{
    static const QList<TFlexField> fields = {
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Genre"), "genre", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Rating"), "rating", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Jahr"), "ID3Year", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "BPM"), "bpm", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Interpret"), "artistname", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Album"), "albumname", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Albuminterpret"), "albumartist", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Titel"), "trackname", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Dateityp"), "filetype", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Orchester"), "orchestra", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Dirigent"), "conductor", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Komponist"), "composer", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Anzahl Titel"), "trackcount", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Anzahl Bilder"), "piccount", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Bitrate"), "bitrate", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Korrigierte Bitrate"), "estimatedbitrate", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Samplerate"), "SampleRate", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "TrackGain"), "trackgain", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "VBR"), "isVBR", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Kommentar"), "comment", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Kommentar (Album)"), "albumcomment", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Kommentar (Interpret)"), "artistcomment", true},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Anzahl Wiedergaben"), "playcount", false},
        {QT_TRANSLATE_NOOP("TFlexFilterManager", "Importiert am"), "Imported", false},
    };
    return fields;
}

QString TFlexFilterManager::FieldCaption(int field)
{
    return field >= 0 && field < Fields().size() ? Tr(Fields().at(field).Caption) : QString();
}

// Accepts the translated caption as well as the source text, so "Jahr" is found under any
// interface language. An empty caption, as read from an absent row, ends at -1.
int TFlexFilterManager::FieldOfCaption(const QString& caption)
{
    for (int i = 0; i < Fields().size(); ++i)
        if (FieldCaption(i) == caption || QLatin1String(Fields().at(i).Caption) == caption)
            return i;
    return -1;
}

// The leading blank keeps the mark apart from a real value that reads the same, since term()
// recognises the mark by comparing texts.
QString TFlexFilterManager::EmptyMark() { return QLatin1Char(' ') + Tr("(leer)"); }

TFlexFilterManager::TFlexFilterManager(TMP3Explorer* explorer)
    : m_explorer(explorer)
{
    Quiet = true;
    // All columns exist from the start and are only shown or hidden later, so Column(c) is valid
    // for 0 to ColumnCount - 1 throughout.
    for (int i = 0; i < ColumnCount; ++i) {
        auto it = std::make_unique<TFlexControlItem>();
        it->Index = i;
        it->Visible = i < 3;
        m_columns.Add(std::move(it));
    }
    Quiet = false;
}

TFlexFilterManager::~TFlexFilterManager() = default;

// The new state is stored before the callback runs, so a handler that asks Modified() gets the new
// value. Setting the same state again calls nothing.
void TFlexFilterManager::setModified(bool v)
{
    if (m_modified == v)
        return;
    m_modified = v;
    if (OnModifiedChange)
        RunLogged([&] { OnModifiedChange(this, v); });
}

// A column counts only when it is visible, has a field and has at least one selected value; a
// chosen field alone does not make the filter active.
void TFlexFilterManager::updateActive()
{
    bool active = false;
    for (int c = 0; c < m_columns.Count(); ++c) {
        const TFlexControlItem* it = Column(c);
        active = active || (it->Visible && it->Field >= 0 && it->SelectedCount() > 0);
    }
    if (active == m_active)
        return;
    m_active = active;
    if (OnActiveChange)
        RunLogged([&] { OnActiveChange(this, active); });
}

bool TFlexFilterManager::anyField() const
{
    for (int c = 0; c < m_columns.Count(); ++c)
        if (Column(c)->Visible && Column(c)->Field >= 0)
            return true;
    return false;
}

// Leaves Visible as it is; each caller decides that for itself.
void TFlexFilterManager::clearColumn(TFlexControlItem* it)
{
    it->Field = -1;
    it->Values.clear();
    it->Focused = -1;
    it->SearchText.clear();
    it->SearchRefused = false;
}

// Gives the SQL test for one selected value, in parentheses because BuildColumnCondition joins the
// tests with OR. An empty result means that the value adds no test.
QString TFlexFilterManager::term(int field, const TFlexValue& v) const
{
    const TFlexField& f = Fields().at(field);
    const QString F = QString::fromLatin1(f.Expression);
    const bool empty = v.Empty || v.ValueText.isEmpty() || v.ValueText == EmptyMark();
    double n = 0;
    const bool isNumber = RawNumber(v.Raw, n);
    // Numbers below zero count as no rating here just as in FillValueList, which lists them under
    // the empty mark. A rating of 0 is a real value and is compared as such.
    if (SameField(f.Expression, "rating")) {
        if (empty)
            return QStringLiteral(" (%1 is null or rating < 0) ").arg(F);
        return isNumber ? QStringLiteral(" (%1=%2) ").arg(F, SqlNumber(std::round(n))) : QStringLiteral(" (%1=%2) ").arg(F, SqlText(v.Raw.toString()));
    }
    if (SameField(f.Expression, "Imported")) {
        // The stored day number itself, not its formatted text.
        if (empty || !isNumber)
            return QString();
        // Seventeen digits are enough to read back the same double, so the equality test finds the
        // stored value again.
        return QStringLiteral(" (%1=%2) ").arg(F, SqlNumber(n));
    }
    // Gains are compared with a tolerance because they are fractions. The parentheses around the
    // number matter for negative gains: -3.5 gives abs(trackgain-(-3.500000))<0.1, whereas without
    // them the two minus signs would start an SQL comment.
    if (SameField(f.Expression, "trackgain")) {
        if (empty)
            return QStringLiteral(" (%1 is null or trackgain = -100.0)  ").arg(F);
        return isNumber ? QStringLiteral(" (abs(%1-(%2))<0.1) ").arg(F, QString::number(n, 'f', 6)) : QStringLiteral(" (%1=%2) ").arg(F, SqlText(v.Raw.toString()));
    }
    if (empty) {
        if (SameField(f.Expression, "bpm"))
            return QStringLiteral(" (%1 is null or bpm <= 0) ").arg(F);
        if (SameField(f.Expression, "ID3Year") || SameField(f.Expression, "playcount"))
            return QStringLiteral(" (%1 is null or %1 < 0) ").arg(F);
        if (f.Text)
            return QStringLiteral(" (%1='' or %1 is null) ").arg(F);
        return QStringLiteral(" (%1 is null) ").arg(F);
    }
    // Only number fields get a bare number. A text field whose value looks like a number falls
    // through to the quoted form.
    if (!f.Text && isNumber)
        return QStringLiteral(" (%1=%2) ").arg(F, SqlNumber(n));
    // Texts (and a text found in a number column) stay literals.
    return QStringLiteral(" (%1=%2 ) ").arg(F, SqlText(v.Raw.isValid() && !v.Raw.isNull() ? v.Raw.toString() : v.ValueText));
}

// Returns the prefix and the condition, or an empty string when the column has no field or yields
// no test, so results can be strung together without checking for gaps.
QString TFlexFilterManager::BuildColumnCondition(int c, const QString& prefix) const
{
    const TFlexControlItem* it = Column(c);
    if (it->Field < 0)
        return QString();
    QStringList terms;
    int used = 0;
    for (const TFlexValue& v : it->Values) {
        if (!v.Selected)
            continue;
        // Caps the length of the OR chain: the first 149 selected values are used and the loop
        // ends at the next one.
        if (used++ >= MaxTermValues)
            break;
        const QString t = term(it->Field, v);
        if (!t.isEmpty())
            terms << t;
    }
    if (terms.isEmpty())
        return QString();
    const QString T = terms.join(QStringLiteral(" OR "));
    const char* F = Fields().at(it->Field).Expression;
    // Artist and album fields are tested in subselects that yield ids, limited to main rows that
    // are not deleted. The #alias# mark stands for the artist id's table; FillValueList replaces
    // it, while ApplyFilter passes it on unchanged.
    if (SameField(F, "artistname")) {
        // With this setting a title also matches through its further artists in moreartists. The
        // tests appear twice in the text, and the one arg call fills both places.
        if (ExplorerSettings().SearchMoreArtists)
            return prefix + QStringLiteral(" (    (#alias#.artistid in (select artistid from artist where %1 and main=1 and deleted = 0)) "
                                           " or (title.trackid in (select moreartists.trackid from moreartists where  moreartists.artistid in ("
                                           "select artistid from artist where %1 and artist.main=1 and artist.deleted = 0) and moreartists.deleted = 0)) ) ")
                                .arg(T);
        return prefix + QStringLiteral(" (#alias#.artistid in (select artistid from artist where %1 and main=1 and deleted = 0)) ").arg(T);
    }
    if (SameField(F, "albumartist") || SameField(F, "albumcomment"))
        return prefix + QStringLiteral(" (album.albumid in (select albumid from album where %1 and main=1 and deleted = 0)) ").arg(T);
    if (SameField(F, "artistcomment"))
        return prefix + QStringLiteral(" (#alias#.artistid in (select artistid from artist where %1 and main=1 and deleted = 0)) ").arg(T);
    return prefix + QStringLiteral(" (") + T + QStringLiteral(")");
}

// Hidden columns are skipped. Cutting four characters removes the first " AND" and keeps the blank
// after it; without any selection the result is empty, which is also handed over and so lifts the
// filter.
QString TFlexFilterManager::FilterSQL() const
{
    QString r;
    for (int c = 0; c < m_columns.Count(); ++c)
        if (Column(c)->Visible)
            r += BuildColumnCondition(c, QStringLiteral(" AND "));
    if (r.startsWith(QLatin1String(" AND ")))
        r.remove(0, 4);
    return r;
}

void TFlexFilterManager::ApplyFilter()
{
    const QString sql = FilterSQL();
    if (m_explorer)
        m_explorer->SetFlexFilterSQL(sql);
    setModified(true);
    updateActive();
    // Quiet holds back only the tree refresh. The explorer has its new condition by now, and the
    // modified and active callbacks run regardless.
    if (!Quiet && OnRefreshTree)
        OnRefreshTree();
}

// Reads the column's values and counts anew. Positions shift when the list is rebuilt, so
// selection and focus are remembered by value text; a selected value that the new list lacks loses
// its selection. Without a field the column just ends up empty.
void TFlexFilterManager::FillValueList(int c, bool keepSelection)
{
    TFlexControlItem* it = Column(c);
    QSet<QString> selected;
    QString focused;
    if (keepSelection) {
        for (const TFlexValue& v : it->Values)
            if (v.Selected)
                selected.insert(v.ValueText);
        if (it->Focused >= 0 && it->Focused < it->Values.size())
            focused = it->Values.at(it->Focused).ValueText;
    }
    it->Values.clear();
    it->Focused = -1;
    if (it->Field < 0)
        return;
    const TFlexField& f = Fields().at(it->Field);
    const QString F = QString::fromLatin1(f.Expression);
    QString C;
    // Only the columns to the left narrow the list. The column's own selection is left out, as it
    // would otherwise hide the values that could still be added to it.
    for (int i = 0; i < c; ++i)
        if (Column(i)->Visible)
            C += BuildColumnCondition(i, QStringLiteral(" AND "));
    // This query names the artist table directly, so the mark becomes "artist" here.
    C.replace(QStringLiteral("#alias#"), QStringLiteral("artist"));
    // The join then links a title to its further artists as well, so it is counted once under each
    // of them, in line with the condition BuildColumnCondition makes.
    const bool more = SameField(f.Expression, "artistname") && ExplorerSettings().SearchMoreArtists;
    const QString J = more ? QStringLiteral("  (artist.artistid = title.artistid or artist.artistid in (select artistid from moreartists where "
                                            "moreartists.trackid = title.trackid and moreartists.deleted = 0  )) ")
                           : QStringLiteral("  artist.artistid = title.artistid ");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // Counts take main rows only.
    q->SQL = QStringLiteral("select %1 as qfn, count(*) as cnt from artist,album,title  where %2  and artist.main=1   and artist.deleted = 0 "
                            "  and album.albumid = title.albumid   and album.main=1   and album.deleted = 0   and title.main=1 "
                            "  and title.deleted = 0 %3 group by qfn")
                 .arg(F, J, C);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Performing FlexFilter for field %1, cond=%2, keep=%3").arg(F, C, keepSelection ? QStringLiteral("True") : QStringLiteral("False")));
    q->Open();
    const QLocale locale;
    for (; !q->Eof(); q->Next()) {
        TFlexValue v;
        v.Raw = q->Fields(0)->Value();
        v.Count = q->Fields(1)->AsLargeInt();
        double n = 0;
        const bool isNumber = RawNumber(v.Raw, n);
        QString text;
        // From here the raw value becomes the listed text, and numbers that mean "nothing" become
        // an empty one. A rating of 90 shows as 4.5 (90 / 20), a gain of 2.34 as +2.3 with the
        // locale's decimal sign, and a gain below -90 as empty.
        if (SameField(f.Expression, "rating"))
            text = isNumber && n >= 0 ? locale.toString(n / 20.0, 'f', 1) : QString();
        else if (SameField(f.Expression, "trackgain"))
            text = !isNumber || n < -90 ? QString() : (n >= 0 ? QStringLiteral("+") : QString()) + locale.toString(n, 'f', 1);
        else if (SameField(f.Expression, "ID3Year"))
            text = isNumber && n < 0 ? QString() : v.Raw.toString();
        else if (SameField(f.Expression, "bpm"))
            text = isNumber && n > 0 ? v.Raw.toString() : QString();
        else if (SameField(f.Expression, "Imported"))
            text = isNumber ? DayNumberToDateTime(n).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : v.Raw.toString();
        else
            text = v.Raw.toString();
        v.Empty = text.isEmpty();
        v.ValueText = text.isEmpty() ? EmptyMark() : text;
        // LoadFilter cuts the count off again at the last blank and parenthesis, so this format
        // and that code must change together.
        v.DisplayText = v.ValueText + QStringLiteral(" (") + locale.toString(v.Count) + QLatin1Char(')');
        if (keepSelection) {
            v.Selected = selected.contains(v.ValueText);
            if (!focused.isEmpty() && v.ValueText == focused)
                it->Focused = int(it->Values.size());
        }
        it->Values.append(v);
    }
}

void TFlexFilterManager::SetColumnField(int c, int field)
{
    TFlexControlItem* it = Column(c);
    // Taken before the list is refilled, because the refill can drop the selection. The condition
    // can only change if values were selected before or are selected now; otherwise no refilter is
    // requested.
    const bool had = it->SelectedCount() > 0;
    it->Field = field;
    it->Visible = true;
    FillValueList(c, true);
    setModified(true);
    if (had || it->SelectedCount() > 0)
        SelectionChanged(c);
}

// An index outside the list or an unchanged state is ignored and so causes no new query. The first
// value selected takes the focus if none has it.
void TFlexFilterManager::SetSelected(int c, int value, bool on)
{
    TFlexControlItem* it = Column(c);
    if (value < 0 || value >= it->Values.size() || it->Values.at(value).Selected == on)
        return;
    it->Values[value].Selected = on;
    if (on && it->Focused < 0)
        it->Focused = value;
    SelectionChanged(c);
}

// Only notes the change. The queries run in RefilterTimer, so several quick clicks cost one round
// of them.
void TFlexFilterManager::SelectionChanged(int c)
{
    m_refilterPending = true;
    m_lastChanged = c;
}

// Goes from left to right because each list depends on the selections before it: a change in
// column 1 refills 2, then 3 and so on, while column 1 and those to its left keep their lists. The
// filter is applied last, since a refill may drop selected values.
void TFlexFilterManager::RefilterTimer()
{
    m_refilterPending = false;
    for (int c = std::max(0, m_lastChanged + 1); c < m_columns.Count(); ++c)
        if (Column(c)->Visible && Column(c)->Field >= 0)
            FillValueList(c, true);
    ApplyFilter();
    updateActive();
}

void TFlexFilterManager::SetSearchText(int c, const QString& text)
{
    Column(c)->SearchText = text;
    m_searchColumn = c;
}

void TFlexFilterManager::SearchTimer()
{
    const int c = m_searchColumn;
    // Cleared before the work starts, so SearchPending() is false again and a second call does
    // nothing.
    m_searchColumn = -1;
    if (c < 0)
        return;
    TFlexControlItem* it = Column(c);
    const QString mask = it->SearchText.trimmed();
    // An emptied search edit takes back the whole selection of the column, including values picked
    // by hand.
    if (mask.isEmpty()) {
        it->SearchRefused = false;
        if (it->SelectedCount() > 0) {
            for (TFlexValue& v : it->Values)
                v.Selected = false;
            SelectionChanged(c);
        }
        return;
    }
    // The hits are counted before any selection is touched, because a refused mask must not leave
    // part of them selected.
    QList<bool> next;
    int count = 0;
    for (const TFlexValue& v : it->Values) {
        next << MaskMatches(mask, v.ValueText);
        count += next.last() ? 1 : 0;
    }
    // 199 hits are selected, 200 are refused; a refused mask clears the selection and sets the
    // flag.
    it->SearchRefused = count >= MaxMaskSelection;
    bool changed = false;
    for (int i = 0; i < it->Values.size(); ++i) {
        const bool on = it->SearchRefused ? false : next.at(i);
        changed = changed || it->Values.at(i).Selected != on;
        it->Values[i].Selected = on;
    }
    if (changed)
        SelectionChanged(c);
}

// Runs the search at once instead of waiting for the window's timer. The empty text makes it
// deselect the column's values.
void TFlexFilterManager::ResetColumnSearch(int c)
{
    SetSearchText(c, QString());
    SearchTimer();
}

// Shows the first hidden column and does nothing when all are visible. Taking the first one keeps
// the visible columns in an unbroken row, which RemoveFilterControl needs when it moves them up.
void TFlexFilterManager::AddFilterControl()
{
    for (int c = 0; c < m_columns.Count(); ++c)
        if (!Column(c)->Visible) {
            Column(c)->Visible = true;
            return;
        }
}

void TFlexFilterManager::RemoveFilterControl(int i)
{
    const bool hadField = Column(i)->Field >= 0;
    int last = i;
    // Moves the columns on the right up by one and stops at the first hidden one. With 0 to 3
    // visible, removing 1 copies 2 to 1 and 3 to 2, then clears and hides 3.
    for (int c = i + 1; c < m_columns.Count() && Column(c)->Visible; ++c) {
        TFlexControlItem* to = Column(c - 1);
        const TFlexControlItem* from = Column(c);
        to->Field = from->Field;
        to->Values = from->Values;
        to->Focused = from->Focused;
        to->SearchText = from->SearchText;
        last = c;
    }
    clearColumn(Column(last));
    // The first column is only cleared, so at least one stays on screen.
    if (last != 0)
        Column(last)->Visible = false;
    // From the removed position on, the lists were narrowed by a condition that may now be gone,
    // so they are read again. A column without a field had no condition and needs none of this.
    if (hadField) {
        for (int c = i; c < m_columns.Count(); ++c)
            if (Column(c)->Visible && Column(c)->Field >= 0)
                FillValueList(c, true);
        ApplyFilter();
    }
    // Has to follow ApplyFilter, which sets the modified state.
    if (!anyField())
        setModified(false);
    updateActive();
}

// Takes back the selections but keeps the chosen fields. The explorer gets a new condition only if
// asked for and if something had been selected.
void TFlexFilterManager::ResetFilter(bool apply)
{
    bool cleared = false;
    for (int c = 0; c < m_columns.Count(); ++c) {
        TFlexControlItem* it = Column(c);
        if (it->Field < 0)
            continue;
        for (TFlexValue& v : it->Values) {
            cleared = cleared || v.Selected;
            v.Selected = false;
        }
    }
    if (apply && cleared)
        ApplyFilter();
    setModified(false);
    updateActive();
}

void TFlexFilterManager::Refresh()
{
    // Kept because ApplyFilter marks the filter as modified, though reading the values again is no
    // change by the user.
    const bool modified = m_modified;
    for (int c = 0; c < m_columns.Count(); ++c)
        if (Column(c)->Field >= 0)
            FillValueList(c, true);
    ApplyFilter();
    setModified(modified);
}

void TFlexFilterManager::NewFilter()
{
    if (m_modified) {
        const int answer = MessageBoxQuestion(Tr("Möchten Sie den geänderten Filter speichern?"), TQuestionKind::Confirmation,
                                              {qbYes, qbNo, qbCancel});
        // Cancelling, or a save that did not take place, leaves the current filter as it is.
        if (answer == qbCancel)
            return;
        if (answer == qbYes && !SaveFilterPrompt())
            return;
    }
    bool cleared = false;
    for (int c = 0; c < m_columns.Count(); ++c) {
        TFlexControlItem* it = Column(c);
        cleared = cleared || it->SelectedCount() > 0;
        clearColumn(it);
        it->Visible = c < 3;
    }
    m_currentName.clear();
    // Without a selection there was no condition to lift, so the tree is spared a refresh.
    if (cleared)
        ApplyFilter();
    setModified(false);
    updateActive();
}

// Returns false when there is nothing to save or no name yet; SaveFilterPrompt is the way to ask
// for one.
bool TFlexFilterManager::SaveFilter()
{
    if (!anyField()) {
        setModified(false);
        return false;
    }
    if (m_currentName.isEmpty())
        return false;
    return SaveFilterAs(m_currentName);
}

bool TFlexFilterManager::SaveFilterAs(const QString& name)
{
    const QString n = name.left(MaxNameLength);
    if (n.trimmed().isEmpty())
        return false;
    // A filter saved again under its name replaces its old rows.
    DeleteFilter(n);
    TDBRegistry::WriteDBString(kSection, RowName(n, -1, "-00"), n);
    int k = 0;
    // Used columns are numbered from 1 without gaps: if only columns 0 and 2 have a field, they
    // become "Jazz-1" and "Jazz-2" and "Jazz-Count" holds 2. The item counts are stored too, as
    // loading and deleting loop up to them.
    for (int c = 0; c < m_columns.Count(); ++c) {
        const TFlexControlItem* it = Column(c);
        if (!it->Visible || it->Field < 0)
            continue;
        ++k;
        TDBRegistry::WriteDBString(kSection, RowName(n, k), FieldCaption(it->Field));
        int j = 0;
        for (const TFlexValue& v : it->Values)
            if (v.Selected)
                TDBRegistry::WriteDBString(kSection, RowName(n, k, "-Items-", ++j), v.DisplayText);
        TDBRegistry::WriteDBInteger(kSection, RowName(n, k, "-Items"), j);
    }
    TDBRegistry::WriteDBInteger(kSection, RowName(n, -1, "-Count"), k);
    m_currentName = n;
    setModified(false);
    return true;
}

bool TFlexFilterManager::SaveFilterPrompt()
{
    if (!anyField()) {
        setModified(false);
        return false;
    }
    QString name = m_currentName;
    if (!InputQuery(Tr("Filter speichern"), Tr("Bitte geben Sie einen Namen für den Filter ein:"), name))
        return false;
    return SaveFilterAs(name);
}

// A name without stored columns returns early and leaves the present filter untouched. Otherwise
// all columns are replaced.
int TFlexFilterManager::LoadFilter(const QString& name, bool selectValues)
{
    const QString n = name.left(MaxNameLength);
    const int count = TDBRegistry::ReadDBInteger(kSection, RowName(n, -1, "-Count"), 0);
    if (count <= 0)
        return 0;
    const bool quiet = Quiet;
    Quiet = true;
    int i = 0;
    // k runs over the stored columns and i over those on screen; i advances only for a known
    // field. If the second of three stored fields is unknown, stored column 3 lands in column 1.
    for (int k = 1; k <= count && i < m_columns.Count(); ++k) {
        TFlexControlItem* it = Column(i);
        const int field = FieldOfCaption(TDBRegistry::ReadDBString(kSection, RowName(n, k), QString()));
        clearColumn(it);
        if (field < 0) {
            // A field that no longer exists: the stored column is left out.
            it->Visible = false;
            continue;
        }
        it->Visible = true;
        it->Field = field;
        // Reads the list under the selections already restored to the left, so each column must be
        // finished before the next begins.
        FillValueList(i, false);
        // The items are read under the stored column's own number.
        const int items = TDBRegistry::ReadDBInteger(kSection, RowName(n, k, "-Items"), 0);
        for (int j = 1; j <= items; ++j) {
            QString stored = TDBRegistry::ReadDBString(kSection, RowName(n, k, "-Items-", j), QString());
            // The last parenthesis is the count, earlier ones belong to the value: "Live (Remix)
            // (12)" is looked up as "Live (Remix)". The count may have changed since saving and
            // plays no part in the match.
            const qsizetype open = stored.lastIndexOf(QStringLiteral(" ("));
            if (open >= 0 && stored.endsWith(QLatin1Char(')')))
                stored = stored.left(open);
            for (int x = 0; x < it->Values.size(); ++x)
                if (it->Values.at(x).ValueText == stored) {
                    if (selectValues)
                        it->Values[x].Selected = true;
                    if (it->Focused < 0)
                        it->Focused = x;
                    break;
                }
        }
        ++i;
    }
    for (int c = i; c < m_columns.Count(); ++c) {
        clearColumn(Column(c));
        // Unused columns are hidden, except the first when no stored column could be loaded.
        Column(c)->Visible = c == 0 && i == 0;
    }
    // The automatically saved filter keeps the name and applies quietly.
    if (n != AutoSaveName)
        m_currentName = n;
    Quiet = n == AutoSaveName ? true : quiet;
    ApplyFilter();
    Quiet = quiet;
    setModified(false);
    updateActive();
    // Drops requests still waiting from before the load, since they refer to columns that now hold
    // something else.
    m_refilterPending = false;
    m_searchColumn = -1;
    return 0;
}

void TFlexFilterManager::DeleteFilter(const QString& name)
{
    const QString n = name.left(MaxNameLength).toUpper();
    const int count = TDBRegistry::ReadDBInteger(kSection, RowName(n, -1, "-Count"), 0);
    if (count == 0)
        return;
    DeleteRow(kSection, RowName(n, -1, "-Count"));
    DeleteRow(kSection, RowName(n, -1, "-00"));
    for (int k = 1; k <= count; ++k) {
        // Read before its row is deleted, because it bounds the loop over the items.
        const int items = TDBRegistry::ReadDBInteger(kSection, RowName(n, k, "-ITEMS"), 0);
        for (int j = 1; j <= items; ++j)
            DeleteRow(kSection, RowName(n, k, "-ITEMS-", j));
        DeleteRow(kSection, RowName(n, k, "-ITEMS"));
        DeleteRow(kSection, RowName(n, k));
    }
}

// Each entry has one row ending in "-00" that holds its display name. Cutting these three
// characters gives the stored name, so "Jazz-00" yields "Jazz". The section is normalised by hand
// because the query goes to the table directly.
QList<TFilterEntry> LoadFilterEntries(const QString& keyPrefix)
{
    QList<TFilterEntry> r;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select regname, valuestr from registry where regkey = ? and regname like '%-00' order by valuestr");
    q->Params = {TDBRegistry::NormalizeSection(keyPrefix)};
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const QString value = q->Fields(1)->AsString();
        const QString row = q->Fields(0)->AsString();
        if (value != TFlexFilterManager::AutoSaveName && row.endsWith(QLatin1String("-00")))
            r.append({row.left(row.size() - 3), value});
    }
    return r;
}

// Collects the stored names, strikes out those on the recent list and deletes what remains. An
// empty recent list therefore removes every entry of the section. Names are compared in upper
// case, and a recent name without a stored row adds nothing to the result.
QList<TFilterEntry> LoadFilterEntriesByMRU(const QString& keyPrefix, const QStringList& recent)
{
    const QString section = TDBRegistry::NormalizeSection(keyPrefix);
    QStringList stored;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select regname from registry where regkey = ? and regname like '%-00'");
        q->Params = {section};
        q->Open();
        for (; !q->Eof(); q->Next()) {
            const QString row = q->Fields(0)->AsString();
            if (row.endsWith(QLatin1String("-00")))
                stored << row.left(row.size() - 3).toUpper();
        }
    }
    stored.removeDuplicates();
    stored.sort();
    QList<TFilterEntry> r;
    for (const QString& entry : recent) {
        stored.removeAll(entry.toUpper());
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select regname, valuestr from registry where regkey = ? and regname = ? order by valuestr");
        q->Params = {section, entry.toUpper() + QStringLiteral("-00")};
        q->Open();
        for (; !q->Eof(); q->Next())
            r.append({q->Fields(0)->AsString().chopped(3), q->Fields(1)->AsString()});
    }
    for (const QString& name : stored)
        DeleteFilterEntry(keyPrefix, name);
    return r;
}

// Works by name prefix and, unlike DeleteFilter, reads no count rows first.
void DeleteFilterEntry(const QString& keyPrefix, const QString& name)
{
    // Every row "NAME-…" of exactly this entry.
    TDBRegistry::DeleteDBValuesStartingWith(keyPrefix, name + QLatin1Char('-'));
}
