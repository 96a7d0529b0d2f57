/*
 * Keeps the list of all tags and the list of chosen tags in step with each other and with the tag
 * store. Names are matched without regard to letter case, both lists stay sorted, and whatever
 * changes the tags or counts in the cloud recomputes the font scale. Choosing and typing touch
 * only these lists, with id 0 marking a tag the store does not have yet, and Commit creates those.
 * Delete and rename change the store first and the lists afterwards, so an exception from the
 * store leaves the lists as they were.
 */
#include "editing/TagCloud.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "database/BoundStatements.h"
#include "database/Query.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

const TTranslator Tr("TTagSelectForm");

// Rounds to the nearest whole number: 39 * 120 / 96 is 48.75 and gives 49. A zero divisor gives
// -1.
int MulDiv(int a, int b, int c) { return c == 0 ? -1 : int(std::lround(double(a) * b / c)); }

bool NameLess(const QString& a, const QString& b)
{
    // Names that differ only in case are ordered by a second, exact comparison, so their order
    // does not depend on the input.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The id of an existing tag, 0 when there is none.
int ExistingTagId(const QString& name)
{
    try {
        return TTagSupport::GetTagID(name, false, false);
    } catch (const EMelomark&) {
        // No tag of that name.
        return 0;
    }
}

} // namespace

void TTagCloud::LoadFromLibrary(const QStringList& allowed)
{
    TTagList stats;
    TTagSupport::GetTagStats(stats);
    QList<TCloudTag> all;
    // In the statistics list the Id member carries the number of titles, not a tag id, which is
    // why it becomes the Count. Tags chosen earlier stay chosen even when the allowed names leave
    // them out.
    for (const TTagEntry& e : stats)
        if (allowed.isEmpty() || allowed.contains(e.Name))
            all.append({e.Name, e.Id});
    Setup(all, m_chosen);
}

void TTagCloud::LoadTagsAndLibraries()
{
    LoadFromLibrary();
    TTagList libraries;
    TTagSupport::GetTagsOfGroup(1, libraries);
    QList<TCloudTag> all = m_all;
    for (const TTagEntry& e : libraries) {
        // Id 1 is the main collection and is left out, as is a name already loaded. Unlike in the
        // statistics, Id is a real tag id here, so the titles are counted by query.
        if (e.Id == 1 || IndexOfAll(e.Name) >= 0)
            continue;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select count(*) from tagrel where tagid = ? and deleted = 0");
        q->Params = {e.Id};
        q->Open();
        all.append({e.Name, q->IsEmpty() ? 0 : q->Fields(0)->AsInteger()});
    }
    Setup(all, m_chosen);
}

void TTagCloud::Setup(const QList<TCloudTag>& allTags, const TTagList& chosen)
{
    // The caller may pass this cloud's own list.
    const QList<TCloudTag> all = allTags;
    m_all.clear();
    // Of names equal but for case the first one wins: "Rock" 5 followed by "rock" 2 leaves "Rock"
    // 5.
    for (const TCloudTag& t : all)
        if (IndexOfAll(t.Name) < 0)
            m_all.append(t);
    std::sort(m_all.begin(), m_all.end(), [](const TCloudTag& a, const TCloudTag& b) { return NameLess(a.Name, b.Name); });
    m_chosen = chosen;
    SortChosen();
    ComputeScale();
}

// Spreads the counts over the font range. Counts from 1 to 12 give 24 / 12 = 2 per title, so the
// smallest tag gets 12 and the largest 12 + 11 * 2 = 34. The added 1 prevents a division by zero
// when all counts are equal; every name then gets the minimum height. An empty cloud keeps the
// previous scale.
void TTagCloud::ComputeScale()
{
    if (m_all.isEmpty())
        return;
    m_smallest = m_largest = m_all.first().Count;
    for (const TCloudTag& t : m_all) {
        m_smallest = qMin(m_smallest, t.Count);
        m_largest = qMax(m_largest, t.Count);
    }
    m_scale = double(kFontRange) / double(m_largest - m_smallest + 1);
}

int TTagCloud::FontHeight(int count, int dpi) const
{
    // The height is cut to a whole number before the resolution is applied: 34 at 96 dpi becomes
    // 51 at 144 dpi.
    return MulDiv(int(std::trunc((count - m_smallest) * m_scale)) + kMinFont, dpi, 96);
}

QList<TCloudLabel> TTagCloud::Layout(int panelWidth, int dpi, const std::function<int(const QString&, int)>& textWidth,
                                     const std::function<int(int)>& textHeight, int& height) const
{
    QList<TCloudLabel> labels;
    const int line = MulDiv(kMaxFont + kLineGap, dpi, 96);
    const int half = MulDiv(kMaxFont, dpi, 96) / 2;
    int x = 0, y = 0;
    for (const TCloudTag& t : m_all) {
        TCloudLabel l;
        l.Name = t.Name;
        l.FontHeight = FontHeight(t.Count, dpi);
        l.Chosen = IsChosen(t.Name);
        const int w = textWidth(t.Name, l.FontHeight);
        const int h = textHeight(l.FontHeight);
        // A name that would reach the panel's right edge moves to the next line: at x 60 a width
        // of 40 wraps in a panel of 100. The first name of a line is never moved, so a name wider
        // than the panel leaves no blank line before it.
        if (x > 0 && x + w >= panelWidth) {
            y += line;
            x = 0;
        }
        // Names of different heights share one middle line: at 96 dpi the middle is 18 below the
        // line's top, so a text 20 high starts at 8.
        l.Rect = QRect(x, y + half - h / 2, w, h);
        x += w + MulDiv(kNameGap, dpi, 96);
        labels << l;
    }
    // Includes the last line, so an empty cloud still has the height of one line.
    height = y + line;
    return labels;
}

int TTagCloud::IndexOfAll(const QString& name) const
{
    for (int i = 0; i < m_all.size(); ++i)
        if (m_all.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TTagCloud::IndexOfChosen(const QString& name) const
{
    for (int i = 0; i < m_chosen.size(); ++i)
        if (m_chosen.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TTagCloud::IsChosen(const QString& name) const { return IndexOfChosen(name) >= 0; }

void TTagCloud::SortChosen()
{
    std::sort(m_chosen.begin(), m_chosen.end(), [](const TTagEntry& a, const TTagEntry& b) { return NameLess(a.Name, b.Name); });
}

void TTagCloud::AddToAll(const QString& name)
{
    if (IndexOfAll(name) >= 0)
        return;
    // The new count of 0 can become the smallest, which changes the heights of the other names as
    // well.
    m_all.append({name, 0});
    std::sort(m_all.begin(), m_all.end(), [](const TCloudTag& a, const TCloudTag& b) { return NameLess(a.Name, b.Name); });
    ComputeScale();
}

bool TTagCloud::Toggle(const QString& name)
{
    const int i = IndexOfChosen(name);
    if (i >= 0) {
        m_chosen.removeAt(i);
        return false;
    }
    m_chosen.append({name, ExistingTagId(name)});
    SortChosen();
    return true;
}

bool TTagCloud::ApplyText(const QString& text)
{
    m_error.clear();
    TTagList names;
    // Every name is checked before either list is touched, so one invalid name rejects the whole
    // text.
    TTagSupport::ParseTagNames(text, names);
    for (const TTagEntry& e : names)
        if (!TTagSupport::IsValidTagName(e.Name) || e.Name.size() > 255) {
            m_error = TTagSupport::InvalidTagMessage();
            return false;
        }
    TTagList chosen;
    for (const TTagEntry& e : names) {
        // Typing "Rock rock" chooses one tag, spelled as typed first.
        bool dup = false;
        for (const TTagEntry& c : chosen)
            dup = dup || c.Name.compare(e.Name, Qt::CaseInsensitive) == 0;
        if (dup)
            continue;
        chosen.append({e.Name, ExistingTagId(e.Name)});
        AddToAll(e.Name);
    }
    m_chosen = chosen;
    SortChosen();
    return true;
}

bool TTagCloud::AddNew(const QString& text)
{
    m_error.clear();
    // Only blanks separate here; a comma or plus sign stays in the name and is left to the
    // validity check. Unlike ApplyText, this adds to the chosen tags instead of replacing them.
    const QStringList names = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& n : names)
        if (!TTagSupport::IsValidTagName(n) || n.size() > 255) {
            m_error = TTagSupport::InvalidTagMessage();
            return false;
        }
    for (const QString& n : names) {
        AddToAll(n);
        if (!IsChosen(n))
            m_chosen.append({n, ExistingTagId(n)});
    }
    SortChosen();
    return true;
}

QString TTagCloud::ChosenText() const
{
    QStringList n;
    for (const TTagEntry& e : m_chosen)
        n << e.Name;
    return n.join(QLatin1Char(' '));
}

QString TTagCloud::SearchText(bool andOperator) const
{
    QStringList n;
    for (const TTagEntry& e : m_chosen)
        n << e.Name;
    return n.join(andOperator ? QLatin1Char('+') : QLatin1Char(','));
}

void TTagCloud::Commit()
{
    // Entries that already have an id are skipped, so a repeated call after a failure goes on with
    // the tags still waiting.
    for (TTagEntry& e : m_chosen)
        if (e.Id == 0)
            e.Id = TTagSupport::GetTagID(e.Name, true, false);
}

QString TTagCloud::DeleteQuestion(const QString& name, int count)
{
    if (count == 0)
        return Tr("Möchten Sie das Schlagwort \"%1\" wirklich löschen?").arg(name);
    if (count == 1)
        return Tr("Möchten Sie das Schlagwort \"%1\" und seine vorhandene Zuordnung wirklich löschen?").arg(name);
    return Tr("Möchten Sie das Schlagwort \"%1\" und seine %2 vorhandenen Zuordnungen wirklich löschen?").arg(name, QString::number(count));
}

// The result speaks of the store alone: removing a tag that exists only in the cloud also returns
// false.
bool TTagCloud::DeleteTag(const QString& name)
{
    const int id = ExistingTagId(name);
    if (id <= 0) {
        // A tag made in this dialog exists only here.
        const int i = IndexOfAll(name);
        if (i < 0)
            return false;
        m_all.removeAt(i);
        if (IndexOfChosen(name) >= 0)
            m_chosen.removeAt(IndexOfChosen(name));
        ComputeScale();
        return false;
    }
    // Counted afresh, because the cloud's own count may be out of date by now.
    const int count = QueryCountBound(QStringLiteral("Select count(*) as anz from tagrel where tagid = ? and deleted = 0"), {id});
    if (!AskYesNo(DeleteQuestion(name, count), false))
        return false;
    TTagSupport::DeleteTag(id);
    const int c = IndexOfChosen(name);
    if (c >= 0)
        m_chosen.removeAt(c);
    const int a = IndexOfAll(name);
    if (a >= 0)
        m_all.removeAt(a);
    ComputeScale();
    return true;
}

bool TTagCloud::RenameTag(const QString& name, const QString& newName)
{
    m_error.clear();
    const QString target = newName.trimmed();
    if (target.isEmpty()) {
        // A tag without a name could never be chosen or typed again.
        m_error = Tr("Die Bezeichnung eines Schlagworts darf nicht leer sein.");
        return false;
    }
    // The comparison is exact, so a change of letter case alone still goes to the store.
    if (target == name)
        return false;
    const int id = ExistingTagId(name);
    if (id <= 0)
        return false;
    int result = 0;
    try {
        // The result is 0 when nothing was renamed, the same id after a plain rename, and another
        // id when the tag was merged into an existing one.
        result = TTagSupport::RenameTag(id, target, true);
    } catch (const EMelomark& e) {
        m_error = e.message();
        return false;
    }
    if (result == 0)
        return false;
    const int a = IndexOfAll(name);
    const bool wasChosen = IsChosen(name);
    if (result == id) {
        if (a >= 0)
            m_all[a].Name = target;
        for (TTagEntry& e : m_chosen)
            if (e.Id == id)
                e.Name = target;
    } else {
        // Merged into the tag that already carried the name.
        const int count = a >= 0 ? m_all.at(a).Count : 0;
        if (a >= 0)
            m_all.removeAt(a);
        // Looked up only after the old entry is removed, since the removal shifts the positions.
        // Merging "Pop" with 3 titles into "Rock" with 5 shows "Rock" with 8.
        const int t = IndexOfAll(target);
        if (t >= 0) {
            // The merged tag takes the name as typed, letter case included.
            m_all[t].Count += count;
            m_all[t].Name = target;
        }
        else
            m_all.append({target, count});
        m_chosen.erase(std::remove_if(m_chosen.begin(), m_chosen.end(), [&](const TTagEntry& e) { return e.Id == id; }),
                       m_chosen.end());
        // The choice passes on to the merged tag, but only once if both were chosen. It relies on
        // wasChosen, read before the old entry was erased.
        if (wasChosen && !IsChosen(target))
            m_chosen.append({target, result});
    }
    std::sort(m_all.begin(), m_all.end(), [](const TCloudTag& x, const TCloudTag& y) { return NameLess(x.Name, y.Name); });
    SortChosen();
    ComputeScale();
    return true;
}
