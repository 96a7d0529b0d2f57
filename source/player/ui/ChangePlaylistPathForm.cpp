/*
 * The path dialog applied to playlist files, with a check box that makes the source text a regular
 * expression. It reuses the base dialog's layout, questions and run handling, and overrides where
 * the preview rows come from and what the run does. LoadPreviewPaths keeps the entries in
 * m_entries in the order of the paths it returns, and the row hooks look up comment flag and
 * playlist there by index.
 */
#include "player/ui/ChangePlaylistPathForm.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "player/PlaylistTool.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

const TTranslator Tr("TChangePlaylistPathForm");

const char* const kRegexSetting = "ChangePlaylistRegex";

} // namespace

TChangePlaylistPathForm::TChangePlaylistPathForm(QWidget* parent) : TChangeLibPathForm(parent, QStringLiteral("ChangePlaylistPathForm"))
{
    setWindowTitle(Tr("Pfadangabe in Playlisten anpassen"));
    lblDialog->setText(Tr("Pfadangabe in Playlisten anpassen"));
    lblDialogDescription->setText(Tr("Ersetzen Sie den vorderen Teil der Pfade in den gewählten Playlisten, oder ändern Sie die "
                                     "Pfade mit einem regulären Ausdruck. Die Musikdateien bleiben unverändert."));
    lblSource->setText(Tr("Zu ändernder Teil des Pfades (von links beginnend, Wildcards nur bei Regulären Ausdrücken)"));
    cRegex = new QCheckBox(Tr("Regulärer Ausdruck"), this);
    cRegex->setObjectName(QStringLiteral("cRegex"));
    // Below the two texts, which it says how to read; the preview moves down.
    cRegex->setGeometry(16, 180, 300, 19);
    const QRect preview = Preview->geometry();
    // The top moves to 206 while the bottom edge stays. QRect::bottom() is top + height - 1, hence
    // the + 1: from top 182 and height 200, bottom is 381 and the new height 176.
    Preview->setGeometry(preview.left(), 206, preview.width(), preview.bottom() - 206 + 1);
    SetAnchors(Preview, akLeft | akTop | akRight | akBottom);
    // Set before the connect below, so restoring the saved state does not start the preview timer.
    cRegex->setChecked(RegistryReadBoolDefault(QStringLiteral("Settings"), QLatin1String(kRegexSetting), false));
    connect(cRegex, &QCheckBox::toggled, this, [this] { restartPreviewTimer(); });
    m_runInputs << cRegex;
}

TChangePlaylistPathForm::~TChangePlaylistPathForm()
{
    // Saved however the dialog was closed. An exception leaving a destructor would end the
    // program, so it is caught here.
    try {
        RegistryWriteBoolean(QStringLiteral("Settings"), QLatin1String(kRegexSetting), cRegex->isChecked());
    } catch (...) {
        LogCaught();
    }
}

// Call this before the first show, because the preview entries are read only then. An empty list
// keeps the texts already in the edits.
void TChangePlaylistPathForm::SetPlaylists(const QStringList& playlists)
{
    m_playlists = playlists;
    if (playlists.isEmpty())
        return;
    // The lists' own drive or top folder, not the library's folder that the
    // base dialog proposes.
    const QString start = TPathChange::PlaylistStartText(playlists.first());
    sSource->setText(start);
    sTarget->setText(start);
}

bool TChangePlaylistPathForm::RegexMode() const { return cRegex && cRegex->isChecked(); }

void TChangePlaylistPathForm::ExecuteChange()
{
    // The count is of changed lines; the progress stays as the run left it.
    RunChange([this] { m_change.ExecutePlaylistChange(m_playlists); }, false);
}

QStringList TChangePlaylistPathForm::LoadPreviewPaths()
{
    m_entries = TPathChange::LoadPlaylistEntries(m_playlists);
    QStringList paths;
    for (const TPathChange::TPlaylistEntry& e : std::as_const(m_entries))
        paths << e.Entry;
    return paths;
}

QString TChangePlaylistPathForm::PreviewNewPath(int, const QString& old) const
{
    bool changed = false;
    return m_change.ChangeEntry(old, changed);
}

bool TChangePlaylistPathForm::PreviewRowShown(int row, const QString& old, const QString& now) const
{
    // A comment line is listed only if the change would alter it.
    return PreviewRowIsPath(row) || old != now;
}

bool TChangePlaylistPathForm::PreviewRowIsPath(int row) const { return !m_entries.value(row).Comment; }

bool TChangePlaylistPathForm::PreviewFileExists(int row, const QString& newPath) const
{
    // An entry names a file relative to its playlist's folder; a stream
    // address is no file to look for.
    const QString entry = newPath.trimmed();
    // Returning true gives a stream address the icon of a found file and keeps the missing-file
    // hint away.
    if (TPlaylistTool::IsUrl(entry))
        return true;
    const QString folder = QFileInfo(m_entries.value(row).Playlist).absolutePath();
    return SafeFileExists(TPlaylistTool::ExpandPlaylistEntry(folder, entry));
}
