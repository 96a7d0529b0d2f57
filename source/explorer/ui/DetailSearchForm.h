#pragma once
// The dialog that asks for artist, album, title and file name masks to
// search a result list; the four texts are kept in the database settings
// store under the caller's prefix.
#include <QDialog>

class QLineEdit;

class TDetailSearchForm : public QDialog {
    Q_OBJECT
public:
    explicit TDetailSearchForm(QWidget* parent = nullptr);
    // Sets the settings prefix and loads the four texts again.
    void SetSettingsPrefix(const QString& prefix);
    void SetSearchText(const QString& prefix) { SetSettingsPrefix(prefix); }
    QString Section() const { return m_prefix + QStringLiteral("DetailSearch"); }
    QLineEdit* EdArtist = nullptr;
    QLineEdit* EdAlbum = nullptr;
    QLineEdit* EdTitle = nullptr;
    QLineEdit* EdFilename = nullptr;
    // Stores the four texts and closes with OK.
    void OkClick();

private:
    void load();
    QString m_prefix;
};
