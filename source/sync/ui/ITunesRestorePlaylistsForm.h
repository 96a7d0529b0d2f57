#pragma once
// "Playlisten nach iTunes zurücksichern": every playlist file of a folder
// tree (the playlist backup, for instance) becomes an iTunes playlist below
// the chosen iTunes folder, in folders that mirror the tree.
#include "sync/ui/ITunesCreatePlaylistsForm.h"

class TITunesRestorePlaylistsForm : public TITunesCreatePlaylistsForm {
    Q_OBJECT
public:
    explicit TITunesRestorePlaylistsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ITunesRestorePlaylistsForm"));

    // The folder the playlist backup writes to by default.
    static QString DefaultBackupFolder();

protected:
    void FormCreate() override;
    bool Initialise() override;
    void SaveOptions() override;
    QString GetSettingsSection() const override;
    void Execute() override;
};
