#pragma once
// "Pfadangabe in Playlisten anpassen": the path dialog over the lines of
// playlist files (the playlist manager's selection), by a leading part or by
// a regular expression. The preview shows the files' entries as the run
// would write them.
#include "player/ui/ChangeLibPathForm.h"

class QCheckBox;

class TChangePlaylistPathForm : public TChangeLibPathForm {
    Q_OBJECT
public:
    explicit TChangePlaylistPathForm(QWidget* parent = nullptr);
    ~TChangePlaylistPathForm() override;

    // The playlist files to change (before the dialog shows).
    void SetPlaylists(const QStringList& playlists);
    QStringList Playlists() const { return m_playlists; }

    QCheckBox* cRegex = nullptr;

protected:
    void ExecuteChange() override;
    bool RegexMode() const override;
    QStringList LoadPreviewPaths() override;
    QString PreviewNewPath(int row, const QString& old) const override;
    bool PreviewFileExists(int row, const QString& newPath) const override;
    // A comment line shows only where the expression changes it.
    bool PreviewRowShown(int row, const QString& old, const QString& now) const override;
    bool PreviewRowIsPath(int row) const override;

private:
    QStringList m_playlists;
    QList<TPathChange::TPlaylistEntry> m_entries;
};
