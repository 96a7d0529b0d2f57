#include "core/ui/SettingsEntry.h"

namespace {

TSettingsDialogOpener& Opener()
{
    static TSettingsDialogOpener opener;
    return opener;
}

} // namespace

void SetSettingsDialogOpener(TSettingsDialogOpener opener) { Opener() = std::move(opener); }

bool HasSettingsDialog() { return bool(Opener()); }

bool OpenSettingsDialog(QWidget* parent, const QString& page, const QString& focus)
{
    // A copy: the opener may install another while it runs.
    const TSettingsDialogOpener opener = Opener();
    return opener ? opener(parent, page, focus) : false;
}
