#include "import/ui/LastImportReview.h"

#include "core/ui/RootForm.h"
#include "database/Connection.h"
#include "import/ui/CleanUpForm.h"

#include <memory>

namespace {

TLastImportReviewOpener& Opener()
{
    static TLastImportReviewOpener opener;
    return opener;
}

} // namespace

void SetLastImportReviewOpener(TLastImportReviewOpener opener) { Opener() = std::move(opener); }

void ShowLastImportReview(QWidget* owner, double importTime)
{
    // A copy runs: the opener may replace itself meanwhile.
    if (const TLastImportReviewOpener open = Opener()) {
        open(owner, importTime);
        return;
    }
    std::unique_ptr<TCleanUpForm> f(CreateMmkForm<TCleanUpForm>(owner));
    f->SetImportTime(importTime);
    f->exec();
    if (f->Modified() && GlobalConnection)
        GlobalConnection->CommitTrans();
}
