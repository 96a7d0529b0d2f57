/*
 * Counts an import's answers by hooking into the engine's events and, when a list is set, keeps
 * each answer there as well. Every event ends in Add, which raises one count and appends one
 * entry, so counts and list stay in step; the functions that correct or take back answers change
 * both together. A snapshot taken when a transaction begins is put back on rollback. The scope
 * class copies the engine's events before the hooks go in and restores them at its end.
 */
#include "import/ImportAnswers.h"

#include "import/Merge.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <memory>
#include <utility>

namespace {

// The event e of m runs count first, then what was there before.
template <typename... A, typename F>
void Chain(std::function<void(A...)>& e, F count)
{
    // The old handler is copied into the new one before the event is overwritten, so attaching
    // twice builds a chain of two and each file would count twice.
    e = [count = std::move(count), before = e](A... a) {
        count(a...);
        if (before)
            before(a...);
    };
}

// Add and TakeBackSince both find their counter here, so what one adds the other removes from the
// same place. Skipped leaves the switch by break and shares the final return.
int& CountOf(TImportAnswerCounts& c, TImportAnswer::TKind kind)
{
    using K = TImportAnswer::TKind;
    switch (kind) {
    case K::Imported: return c.Imported;
    case K::Replaced: return c.Replaced;
    case K::Twin: return c.Twins;
    case K::Refused: return c.Refused;
    case K::Untagged: return c.Untagged;
    case K::SideFile: return c.Other;
    case K::Skipped: break;
    }
    return c.Skipped;
}

} // namespace

void TImportAnswerCounts::Add(TImportAnswer::TKind kind, const QString& file, const QString& detail, bool byType)
{
    ++CountOf(*this, kind);
    if (Answers)
        Answers->append({kind, file, detail, byType});
}

bool TImportAnswerCounts::SideFileDropped(const QString& file, const QString& reason)
{
    if (Answers) {
        // Searched from the end, because a file can have been answered more than once and the
        // latest answer is the one to correct.
        qsizetype i = Answers->size() - 1;
        while (i >= 0 && Answers->at(i).File != file)
            --i;
        if (i < 0 || Answers->at(i).Kind != TImportAnswer::TKind::SideFile)
            return false;
        TImportAnswer& a = (*Answers)[i];
        a.Kind = TImportAnswer::TKind::Skipped;
        a.Detail = reason;
        a.ByType = false;
    }
    // One count moves from side files to skipped, so the sum of Answered stays the same. Without a
    // list there is nothing to check against, and the caller's word is taken.
    --Other;
    ++Skipped;
    return true;
}

// The handlers hold plain pointers to this object and to the engine, so both must outlive the
// events or the events must be put back first, as TImportAnswerScope does.
void TImportAnswerCounts::Attach(TMerge& m)
{
    using K = TImportAnswer::TKind;
    TImportAnswerCounts* c = this;
    // Shared by the begin and the rollback handler, and kept alive by them after Attach has
    // returned.
    auto snapshot = std::make_shared<TImportAnswerCounts>();
    auto kept = std::make_shared<qsizetype>(0);
    Chain(m.OnBeginTrans, [c, snapshot, kept](TMerge*) {
        *snapshot = *c;
        *kept = c->Answers ? c->Answers->size() : 0;
    });
    Chain(m.OnRollbackTrans, [c, snapshot, kept](TMerge*) {
        // The snapshot also holds the list pointer of the moment it was taken; the current one is
        // kept across the copy. With 12 answers at the start and 5 given since, a rollback cuts
        // the list back to 12.
        QList<TImportAnswer>* answers = c->Answers;
        *c = *snapshot;
        c->Answers = answers;
        if (answers && answers->size() > *kept)
            answers->resize(*kept);
    });
    Chain(m.OnTitleImported, [c](const QString&, const QString&, const QString&, const QString& file) { c->Add(K::Imported, file); });
    // This event names the existing title's file first, while OnDuplicateReplaced names it second;
    // both must reach Add as file, then existing.
    Chain(m.OnDuplicateFile, [c](const QString& existing, const QString& file, bool) { c->Add(K::Replaced, file, existing); });
    Chain(m.OnDuplicateReplaced, [c](const QString& file, const QString& existing) { c->Add(K::Replaced, file, existing); });
    // Despite its name, this event counts as a twin: the file is there already as another title.
    Chain(m.OnFileImported, [c](const QString& file, const QString& existing) { c->Add(K::Twin, file, existing); });
    Chain(m.OnNotImported, [c](const QString& file, const QString& reason) { c->Add(K::Refused, file, reason); });
    // simplified() folds line breaks and runs of blanks, so that the reason fits on one line of
    // NotImportedLines.
    Chain(m.OnImportError, [c](const QString& file, const QString& reason) { c->Add(K::Refused, file, reason.simplified()); });
    // A music file the tag layer refused is reported as of an unknown
    // format, with the refusal flag set.
    Chain(m.OnUnknownFormat, [c, &m](const QString& file) {
        // The flag and the error text are read from the engine when the event fires, so they must
        // be set before it.
        if (m.LastImportRefused)
            c->Add(K::Refused, file, m.LastImportError.simplified());
        else
            c->Add(K::SideFile, file);
    });
    Chain(m.OnNoTagInfo, [c](const QString& file) { c->Add(K::Untagged, file); });
    Chain(m.OnSkippedFile, [c](const QString& file, const QString& type) { c->Add(K::Skipped, file, type, true); });
    // Counted as a side file when it was found, it is one that was not taken.
    Chain(m.OnSideFileDropped, [c](const QString& file) {
        c->SideFileDropped(file, QCoreApplication::translate("TImportAnswers", "Weder einem Album noch einem Interpreten zuzuordnen"));
    });
}

// The names differ from the enum in places: a twin is "present", a side file "other". CountsText
// spells the same names itself, so a change belongs in both.
QString TImportAnswerCounts::KindName(TImportAnswer::TKind kind)
{
    using K = TImportAnswer::TKind;
    switch (kind) {
    case K::Imported: return QStringLiteral("imported");
    case K::Replaced: return QStringLiteral("replaced");
    case K::Twin: return QStringLiteral("present");
    case K::Refused: return QStringLiteral("refused");
    case K::Untagged: return QStringLiteral("untagged");
    case K::SideFile: return QStringLiteral("other");
    case K::Skipped: break;
    }
    return QStringLiteral("skipped");
}

// Three imported and one refused give "imported=3|refused=1". The imported part is there even at
// 0, so the text is never empty.
QString TImportAnswerCounts::CountsText() const
{
    QStringList parts{QStringLiteral("imported=%1").arg(Imported)};
    const std::pair<const char*, int> kinds[] = {{"replaced", Replaced}, {"present", Twins},  {"refused", Refused},
                                                 {"untagged", Untagged}, {"other", Other},    {"skipped", Skipped}};
    for (const auto& [name, n] : kinds)
        if (n > 0)
            parts << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(n);
    return parts.join(QLatin1Char('|'));
}

void TImportAnswerCounts::TakeBackSince(qsizetype count)
{
    // The list is the only record of which kind came when, so without it the counts stay as they
    // are.
    if (!Answers)
        return;
    while (Answers->size() > count) {
        // The entry's present kind is used: a side file dropped later is taken from the skipped
        // count, where SideFileDropped moved it.
        --CountOf(*this, Answers->last().Kind);
        Answers->removeLast();
    }
}

QStringList TImportAnswerCounts::NotImportedLines(int limit, bool fullPaths) const
{
    QStringList lines;
    int more = 0;
    if (!Answers)
        return lines;
    for (const TImportAnswer& a : *Answers) {
        if (a.Kind != TImportAnswer::TKind::Refused && a.Kind != TImportAnswer::TKind::Skipped)
            continue;
        // The loop runs on past the limit to count the rest: five such files with a limit of 2
        // give two lines and a last one for 3 more.
        if (lines.size() >= limit) {
            ++more;
            continue;
        }
        QString why = a.Detail;
        // For a skip by type the detail holds the type, not a reason, so the sentence is built
        // around it here.
        if (a.ByType)
            why = why.isEmpty() ? QCoreApplication::translate("TImportAnswers", "Dateien ohne Endung werden nicht importiert")
                                : QCoreApplication::translate("TImportAnswers", "Dateien vom Typ \"%1\" werden nicht importiert").arg(why);
        else if (why.isEmpty())
            why = a.Kind == TImportAnswer::TKind::Refused ? QCoreApplication::translate("TImportAnswers", "Nicht importiert")
                                                          : QCoreApplication::translate("TImportAnswers", "Übersprungen");
        lines << (fullPaths ? a.File : QFileInfo(a.File).fileName()) + QStringLiteral(": ") + why;
    }
    if (more > 0)
        lines << QCoreApplication::translate("TImportAnswers", "(+ %1 weitere)").arg(QLocale().toString(more));
    return lines;
}

// Holds one copy for each event that Attach wraps. The constructor fills it by position, so the
// order here and there must agree: two events of the same signature could be swapped without a
// compile error. An event added to Attach needs a member here and a line in the destructor.
struct TImportAnswerScope::TSaved {
    TMerge& m;
    decltype(TMerge::OnBeginTrans) BeginTrans;
    decltype(TMerge::OnRollbackTrans) RollbackTrans;
    decltype(TMerge::OnTitleImported) TitleImported;
    decltype(TMerge::OnDuplicateFile) DuplicateFile;
    decltype(TMerge::OnDuplicateReplaced) DuplicateReplaced;
    decltype(TMerge::OnFileImported) FileImported;
    decltype(TMerge::OnNotImported) NotImported;
    decltype(TMerge::OnImportError) ImportError;
    decltype(TMerge::OnUnknownFormat) UnknownFormat;
    decltype(TMerge::OnNoTagInfo) NoTagInfo;
    decltype(TMerge::OnSkippedFile) SkippedFile;
    decltype(TMerge::OnSideFileDropped) SideFileDropped;
};

TImportAnswerScope::TImportAnswerScope(TImportAnswerCounts& counts, TMerge& m)
    : m_saved(new TSaved{m, m.OnBeginTrans, m.OnRollbackTrans, m.OnTitleImported, m.OnDuplicateFile, m.OnDuplicateReplaced,
                         m.OnFileImported, m.OnNotImported, m.OnImportError, m.OnUnknownFormat, m.OnNoTagInfo, m.OnSkippedFile,
                         m.OnSideFileDropped})
{
    // Only after the copies are taken; otherwise the wrapped events would be saved and restored.
    counts.Attach(m);
}

// Handlers set on the engine during the scope are lost here, and nested scopes must end in reverse
// order. The destructor stands in this file because unique_ptr needs the complete TSaved to delete
// it.
TImportAnswerScope::~TImportAnswerScope()
{
    TSaved& s = *m_saved;
    TMerge& m = s.m;
    m.OnBeginTrans = s.BeginTrans;
    m.OnRollbackTrans = s.RollbackTrans;
    m.OnTitleImported = s.TitleImported;
    m.OnDuplicateFile = s.DuplicateFile;
    m.OnDuplicateReplaced = s.DuplicateReplaced;
    m.OnFileImported = s.FileImported;
    m.OnNotImported = s.NotImported;
    m.OnImportError = s.ImportError;
    m.OnUnknownFormat = s.UnknownFormat;
    m.OnNoTagInfo = s.NoTagInfo;
    m.OnSkippedFile = s.SkippedFile;
    m.OnSideFileDropped = s.SideFileDropped;
}
