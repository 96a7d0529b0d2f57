/*
 * Keeps two registered callbacks and passes a request for the review to the main one, or to the
 * fallback when no main one is set; with neither, an error is logged and nothing opens. Setting an
 * empty function unregisters a callback.
 */
#include "import/ui/LastImportReview.h"

#include "core/Logging.h"

namespace {

TLastImportReviewOpener& Opener()
{
    // Created on first use, so registering works during static initialisation too.
    static TLastImportReviewOpener opener;
    return opener;
}

TLastImportReviewOpener& Fallback()
{
    static TLastImportReviewOpener opener;
    return opener;
}

} // namespace

void SetLastImportReviewOpener(TLastImportReviewOpener opener) { Opener() = std::move(opener); }
void SetLastImportReviewFallback(TLastImportReviewOpener opener) { Fallback() = std::move(opener); }

void ShowLastImportReview(QWidget* owner, double importTime)
{
    // A copy runs: the opener may replace itself meanwhile.
    if (const TLastImportReviewOpener open = Opener()) {
        open(owner, importTime);
        return;
    }
    if (const TLastImportReviewOpener open = Fallback()) {
        open(owner, importTime);
        return;
    }
    WriteLog("LastImportReview", LOG_ERROR, QStringLiteral("No review window is installed; the review of the import is not shown"));
}
