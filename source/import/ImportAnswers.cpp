#include "import/ImportAnswers.h"

#include "import/Merge.h"

#include <memory>
#include <utility>

namespace {

// The event e of m runs count first, then what was there before.
template <typename... A, typename F>
void Chain(std::function<void(A...)>& e, F count)
{
    e = [count = std::move(count), before = e](A... a) {
        count(a...);
        if (before)
            before(a...);
    };
}

} // namespace

void TImportAnswerCounts::Attach(TMerge& m)
{
    TImportAnswerCounts* c = this;
    auto snapshot = std::make_shared<TImportAnswerCounts>();
    Chain(m.OnBeginTrans, [c, snapshot](TMerge*) { *snapshot = *c; });
    Chain(m.OnRollbackTrans, [c, snapshot](TMerge*) { *c = *snapshot; });
    Chain(m.OnTitleImported, [c](const QString&, const QString&, const QString&, const QString&) { ++c->Imported; });
    Chain(m.OnDuplicateFile, [c](const QString&, const QString&, bool) { ++c->Replaced; });
    Chain(m.OnDuplicateReplaced, [c](const QString&, const QString&) { ++c->Replaced; });
    Chain(m.OnFileImported, [c](const QString&, const QString&) { ++c->Twins; });
    Chain(m.OnNotImported, [c](const QString&, const QString&) { ++c->Refused; });
    Chain(m.OnImportError, [c](const QString&, const QString&) { ++c->Refused; });
    // A music file the tag layer refused is reported as of an unknown
    // format, with the refusal flag set.
    Chain(m.OnUnknownFormat, [c, &m](const QString&) { ++(m.LastImportRefused ? c->Refused : c->Other); });
    Chain(m.OnNoTagInfo, [c](const QString&) { ++c->Untagged; });
    Chain(m.OnSkippedFile, [c](const QString&, const QString&) { ++c->Skipped; });
    // Counted as a side file when it was found, it is one that was not taken.
    Chain(m.OnSideFileDropped, [c](const QString&) {
        --c->Other;
        ++c->Skipped;
    });
}
