#pragma once
// Lays out the settings dialog's pages: controls named as the setting table
// names them, in group boxes and rows, registered with the dialog by name.
// The settings without a designed control get theirs here from the table.
#include <QList>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;
class TMkTrackBar;
class TSettingsForm;
class TColourBox;

class TPageBuilder {
public:
    explicit TPageBuilder(TSettingsForm& form);

    // Starts the page of that key; its panel is named panelName.
    QWidget* page(const char* key, const char* panelName);
    // Controls go into a group box until endGroup.
    QGroupBox* group(const QString& caption, const char* name = nullptr);
    void endGroup();
    // Controls go side by side until endRow.
    void row();
    void endRow();
    void stretch();
    void indent(int pixels = 20);

    QCheckBox* check(const char* name, const QString& caption);
    QRadioButton* radio(const char* name, const QString& caption);
    QLabel* label(const QString& text, const char* name = nullptr);
    // A label and an edit in one row (no label when it is empty).
    QLineEdit* edit(const char* name, const QString& labelText, int width = 0);
    // An edit that takes digits only.
    QLineEdit* number(const char* name, const QString& labelText, int width = 60, const QString& unit = QString());
    QComboBox* combo(const char* name, const QString& labelText, const QStringList& items, bool editable = false, int width = 0);
    TMkTrackBar* slider(const char* name, int lo, int hi, int width = 200);
    QPushButton* button(const char* name, const QString& caption);
    QPlainTextEdit* memo(const char* name, int height = 70);
    QListWidget* list(const char* name, int height = 110);
    QKeySequenceEdit* hotKey(const char* name, const QString& labelText);
    TColourBox* colour(const char* name, const QString& labelText);
    // The generated controls of the settings of this page that have none
    // designed, in a group "Weitere Einstellungen".
    void extras(const char* pageKey);

    QWidget* current() const;
    void add(QWidget* w, const char* name);

private:
    QBoxLayout* layout() const;
    TSettingsForm& m_form;
    QWidget* m_page = nullptr;
    QList<QWidget*> m_parents;
    QList<QBoxLayout*> m_layouts;
};
