/*
 * Builds and runs the options dialog that the genre, tempo and frequency dialogs derive from. The
 * constructor creates the controls, then FormCreate fills them through the virtual LoadOptions, so
 * an override finds its own controls in place if its constructor made them. On OK, done() calls
 * CheckOptions and then SaveOptions, both virtual; a cancelled dialog stores nothing.
 * TSearchYearOptions carries the choices from one call to the next.
 */
#include "analysis/ui/SearchYearOptionsForm.h"
#include "analysis/SearchYearOptions.h"

#include "core/ui/FormScaling.h"
#include "core/Language.h"
#include "core/PowerSave.h"
#include "core/ui/IconSets.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

TSearchYearOptionsForm::TSearchYearOptionsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(MmkTr("Jahr suchen"));
    lblDialog->setText(MmkTr("Jahr suchen"));
    lblDialogDescription->setText(MmkTr("Mit dieser Funktion sucht Melomark bei MusicBrainz oder Discogs nach dem ersten "
                                        "Erscheinungsjahr der markierten Alben und setzt diese Informationen bei den "
                                        "zugeordneten Titeln."));
    ResizeDesignedDialog(this, 495, 430);
    setMinimumWidth(495);
    pnlInfo = new QFrame(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->setGeometry(16, 80, 463, 34);
    // Without the filled background the frame would not paint the tooltip colour set below.
    pnlInfo->setAutoFillBackground(true);
    QPalette pal = pnlInfo->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pnlInfo->setPalette(pal);
    SetAnchors(pnlInfo, akLeft | akTop | akRight);
    imgInfo = new QLabel(pnlInfo);
    imgInfo->setObjectName(QStringLiteral("imgInfo"));
    imgInfo->setGeometry(6, 5, 24, 24);
    lInfo = new QLabel(pnlInfo);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setGeometry(38, 9, 415, 17);
    lHint = new QLabel(MmkTr("Hinweis:"), this);
    lHint->setObjectName(QStringLiteral("lHint"));
    lHint->setGeometry(16, 124, 60, 15);
    QFont bold = lHint->font();
    bold.setBold(true);
    lHint->setFont(bold);
    lWarning = new QLabel(this);
    lWarning->setObjectName(QStringLiteral("lWarning"));
    lWarning->setWordWrap(true);
    lWarning->setGeometry(80, 124, 399, 44);
    lSettingsHint = new QLabel(MmkTr("Sie können diese Option auch in den Einstellungen(Menü \"Extras > Einstellungen\" auf "
                                     "dem Reiter \"Verschiedenes\" ändern)"),
                               this);
    lSettingsHint->setObjectName(QStringLiteral("lSettingsHint"));
    lSettingsHint->setWordWrap(true);
    lSettingsHint->setGeometry(16, 172, 463, 30);
    // Radio buttons exclude each other within one parent, so this panel groups the two services; a
    // derived dialog also hides both by hiding it.
    pnlService = new QWidget(this);
    pnlService->setObjectName(QStringLiteral("pnlService"));
    pnlService->setGeometry(16, 206, 463, 44);
    cUseMusicBrainz = new QRadioButton(MmkTr("Suche bei MusicBrainz"), pnlService);
    cUseMusicBrainz->setObjectName(QStringLiteral("cUseMusicBrainz"));
    cUseMusicBrainz->setGeometry(0, 0, 300, 19);
    cUseMusicBrainz->setChecked(true);
    cUseDiscoGs = new QRadioButton(MmkTr("Suche bei Discogs"), pnlService);
    cUseDiscoGs->setObjectName(QStringLiteral("cUseDiscoGs"));
    cUseDiscoGs->setGeometry(0, 22, 300, 19);
    cProcessAll = new QCheckBox(MmkTr("Alle Titel auf den gleichen Wert setzen (bestehende Informationen überschreiben)"), this);
    cProcessAll->setObjectName(QStringLiteral("cProcessAll"));
    cProcessAll->setGeometry(16, 256, 463, 19);
    cSuspend = new QCheckBox(this);
    cSuspend->setObjectName(QStringLiteral("cSuspend"));
    cSuspend->setGeometry(16, 280, 463, 19);
    cHideDialog = new QCheckBox(MmkTr("Diesen Dialog künftig nicht mehr anzeigen"), this);
    cHideDialog->setObjectName(QStringLiteral("cHideDialog"));
    cHideDialog->setGeometry(16, 304, 463, 19);
    m_ownTop = 330;
}

// Only a count of exactly 1 takes the singular, so 0 reads as plural. The number follows the
// user's locale: 1500 becomes "1.500" in a German one.
QString TSearchYearOptionsForm::InfoText(int count, bool albums)
{
    const QString n = QLocale().toString(count);
    if (albums)
        return count == 1 ? MmkTr("Es wird 1 Album verarbeitet.") : MmkTr("Es werden %1 Alben verarbeitet.").arg(n);
    return count == 1 ? MmkTr("Es wird 1 Titel verarbeitet.") : MmkTr("Es werden %1 Titel verarbeitet.").arg(n);
}

void TSearchYearOptionsForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(151);
    lWarning->setText(MmkTr("Der Suchlauf wird im Hintergrund ausgeführt. Beachten Sie hierbei, dass die "
                            "Rückgängig-Funktion auch die Ergebnisse des Suchlaufs beeinflusst."));
    LoadOptions();
    // The caption is asked for when the form is created, so it names the action that applies at
    // that time.
    cSuspend->setText(MmkTr("Nach Beendigung: ") + TPowerSave::GetActionCaption());
}

void TSearchYearOptionsForm::FormShow()
{
    TDialogBaseForm::FormShow();
    imgInfo->setPixmap(LoadProgramIconPixmap(104, 24));
}

void TSearchYearOptionsForm::LoadOptions()
{
    // The choice to suspend starts unchecked each time, although SaveOptions stores it, so it has
    // to be made anew for every run.
    cSuspend->setChecked(false);
    const TSearchYearOptions o = TSearchYearOptions::Load();
    cUseMusicBrainz->setChecked(o.UseMusicBrainz);
    // Both buttons need setting: Qt refuses to uncheck the checked button of an exclusive group.
    // With UseMusicBrainz false the line above has no effect while that button is checked, and
    // checking this one releases it.
    cUseDiscoGs->setChecked(!o.UseMusicBrainz);
    cProcessAll->setChecked(o.UpdateAllYears);
    cHideDialog->setChecked(false);
}

void TSearchYearOptionsForm::SaveOptions()
{
    TSearchYearOptions o;
    o.SuspendAfterSearch = cSuspend->isChecked();
    o.UpdateAllYears = cProcessAll->isChecked();
    o.UseMusicBrainz = cUseMusicBrainz->isChecked();
    o.Save();
}

// Every way of ending the dialog comes through here. If a check fails, the return skips the base
// class, so the dialog stays open and nothing is saved.
void TSearchYearOptionsForm::done(int result)
{
    if (result == QDialog::Accepted) {
        if (!CheckOptions())
            return;
        SaveOptions();
    }
    TDialogBaseForm::done(result);
}
