/*
 * Asks for four search texts and keeps them in a settings section, so that the dialog opens with
 * what was entered last. Section() joins the prefix and a fixed name; load reads from it and
 * OkClick writes to it. SetSettingsPrefix has to come before the user types, because it loads
 * again and replaces the contents of all four fields. Cancel stores nothing.
 */
#include "DetailSearchForm.h"

#include "core/Logging.h"
#include "explorer/DetailSearchOptions.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDetailSearchForm::TDetailSearchForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDetailSearchForm"));
    setWindowTitle(tr("Ergebnisse durchsuchen"));
    auto* lay = new QVBoxLayout(this);
    auto* header = new QLabel(tr("Durchsuchen Sie die Ergebnisliste nach den angebotenen Kriterien. Wildcards * und ? sind möglich."), this);
    header->setWordWrap(true);
    lay->addWidget(header);
    auto* form = new QFormLayout;
    // Creates a field and appends its row to the form, so the order of the calls below is the
    // order on screen.
    auto edit = [this, form](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(label, e);
        return e;
    };
    EdArtist = edit("edArtist", tr("Interpret"));
    EdAlbum = edit("edAlbum", tr("Album"));
    EdTitle = edit("edTitle", tr("Titel"));
    EdFilename = edit("edFilename", tr("Dateiname"));
    lay->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TDetailSearchForm::OkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
    // Fills the fields from the section without a caller's prefix; a later SetSettingsPrefix("X")
    // switches to "XDetailSearch" and loads again.
    load();
}

void TDetailSearchForm::SetSettingsPrefix(const QString& prefix)
{
    m_prefix = prefix;
    load();
}

void TDetailSearchForm::load()
{
    RunLogged([this] {
        const TDetailSearchOptions o = TDetailSearchOptions::Load(Section());
        EdFilename->setText(o.Filename);
        EdArtist->setText(o.Artist);
        EdAlbum->setText(o.Album);
        EdTitle->setText(o.Title);
    });
}

void TDetailSearchForm::OkClick()
{
    // The texts are stored as typed, with no trimming and no check of the wildcards.
    RunLogged([this] {
        TDetailSearchOptions o;
        o.Filename = EdFilename->text();
        o.Artist = EdArtist->text();
        o.Album = EdAlbum->text();
        o.Title = EdTitle->text();
        o.Save(Section());
    });
    // The dialog closes with OK after the store step without asking for its result.
    accept();
}
