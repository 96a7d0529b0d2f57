/*
 * Sets up the inherited playlist dialog for the way back: playlist files from a folder become
 * playlists in iTunes. The base class loads and saves the choices and owns most of the controls;
 * this class changes texts, hides options and proposes a source folder. Execute saves the options,
 * puts the exporter into playlist-file mode and starts it with the chosen folder.
 */
#include "sync/ui/ITunesRestorePlaylistsForm.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "database/MRUList.h"
#include "sync/ITunesPlaylistExporter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

namespace {

const TTranslator Tr("TITunesRestorePlaylistsForm");
} // namespace

TITunesRestorePlaylistsForm::TITunesRestorePlaylistsForm(QWidget* parent, const QString& name) : TITunesCreatePlaylistsForm(parent, name)
{
    setWindowTitle(Tr("Playlisten nach iTunes zurücksichern"));
    lblDialog->setText(Tr("Playlisten nach iTunes zurücksichern"));
    lblDialogDescription->setText(Tr("Melomark legt für jede Playlist-Datei (M3U, M3U8, PLS) des Quellverzeichnisses eine Playliste in "
                                     "iTunes an. Eine bestehende Playliste gleichen Namens wird ersetzt."));
    setProperty("HelpKeyword", QStringLiteral("iTunes_playlistrestore.htm"));
    ckCreateFolder->setText(Tr("Ordnerstruktur in iTunes anlegen"));
    // Restoring keeps what the files name; these choices do not apply.
    for (QCheckBox* c : {ckRemoveFolder, ckRemoveFiles, cVideofiles})
        c->hide();
}

QString TITunesRestorePlaylistsForm::DefaultBackupFolder()
{
    // The slash is added only if it is missing, so "/home/u/Music" gives "/home/u/Music/iTunes
    // Playlist Backup/". The folder name is translated in the context of another form; with this
    // form's own context the two names could differ by language.
    QString music = GetMyMusicFolder();
    if (!music.endsWith(QLatin1Char('/')))
        music += QLatin1Char('/');
    return music + QCoreApplication::translate("TITunesImportPlaylistForm", "iTunes Playlist Backup") + QLatin1Char('/');
}

void TITunesRestorePlaylistsForm::FormCreate()
{
    TITunesCreatePlaylistsForm::FormCreate();
    SetDialogImage(131);
}

QString TITunesRestorePlaylistsForm::GetSettingsSection() const { return QStringLiteral("Settings\\PlaylistRestore"); }

// The proposal comes after the base has filled the combo, so a folder that is already there is
// kept.
bool TITunesRestorePlaylistsForm::Initialise()
{
    if (!TITunesCreatePlaylistsForm::Initialise())
        return false;
    if (sSourceFolder->currentText().isEmpty())
        sSourceFolder->setEditText(DefaultBackupFolder());
    return true;
}

void TITunesRestorePlaylistsForm::SaveOptions() { TITunesCreatePlaylistsForm::SaveOptions(); }

void TITunesRestorePlaylistsForm::Execute()
{
    SaveOptions();
    const QString source = sSourceFolder->currentText().trimmed();
    WriteLog("ITunesRestorePlaylistsForm", LOG_DEBUG,
             QStringLiteral("Restoring from \"%1\" to \"%2\"").arg(source, m_iTunesMRU->Items().value(0)));
    // Export reads nothing from this dialog itself, so the exporter's switches have to be set
    // before the call.
    m_exporter->PlaylistFileMode = true;
    m_exporter->RemoveMissingFiles = false;
    m_exporter->CreateFolders = ckCreateFolder->isChecked();
    m_exporter->Export(source, TargetPath());
}
