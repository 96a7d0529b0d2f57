#pragma once
// The controls both excerpt dialogs share (the spectrum options and the
// cut-off window): "Gesamte Datei laden" / "Nur einen Ausschnitt der Datei
// laden", the start with its unit and the duration. Digits only; entering a
// field chooses the excerpt; "Prozent" keeps the start within 0..100; a
// field found invalid gets the info background until it changes.
#include "analysis/AnalysisOptions.h"

#include <QObject>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

class TExcerptControls : public QObject {
    Q_OBJECT
public:
    // Builds the controls on `parent` from (left, top) downwards, 96-dpi design.
    TExcerptControls(QWidget* parent, int left, int top);

    void SetFields(const TExcerptFields& fields);
    // Fields read as whole numbers from their leading digits.
    TExcerptFields Fields() const;
    // Read-only grey fields with the whole file; the unit only for an excerpt.
    void UpdateControls();
    // Checks the fields; the first failing one is focused, marked and
    // returned (nullptr when all are valid).
    QLineEdit* Validate();
    void MarkInvalid(QLineEdit* edit);
    // The lowest y used (for the controls below).
    int Bottom() const { return m_bottom; }

    // Text changes and the choice between whole file and excerpt (not the unit).
    std::function<void()> OnChanged;

    QRadioButton* cEntireFile = nullptr;
    QRadioButton* cPart = nullptr;
    QLabel* lStart = nullptr;
    QLineEdit* sStart = nullptr;
    QComboBox* cUnit = nullptr;
    QLabel* lDuration = nullptr;
    QLineEdit* sDuration = nullptr;
    QLabel* lDurationUnit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();
    void unmark(QLineEdit* edit);
    bool m_loading = false;
    int m_bottom = 0;
};

// The leading digits of a text as a number (0 without any).
int LeadingNumber(const QString& text);
