/*
 * Supplies the out-of-line parts of the result model: copying candidates, adding them to a file,
 * freeing them in order, and turning a result state into text and an image index.
 */
#include "analysis/FingerprintData.h"

#include <QCoreApplication>

namespace fpdata {

// The caller owns the copy. Its Index is still that of the source until AddMatch sets it.
TMatchItem* CopyMatchItem(const TMatchItem& source) { return new TMatchItem(source); }

TFileItem::~TFileItem()
{
    // The album entries point into Matches: they go first.
    Tracks.Clear();
    Matches.Clear();
}

// The index is taken before the append, so the first candidate gets 0. The file owns the candidate
// afterwards.
TMatchItem* TFileItem::AddMatch(TMatchItem* match)
{
    match->Index = Matches.Count();
    return Matches.Add(match);
}

// The texts are only marked in the switch and translated at the end, so they follow the current
// language. An unlisted state shows its number.
QString StateText(int state)
{
    const char* text = nullptr;
    switch (state) {
    case 0: text = QT_TRANSLATE_NOOP("TFingerprintResultForm", "Nicht gefunden"); break;
    case 1: text = QT_TRANSLATE_NOOP("TFingerprintResultForm", "Genau ein Treffer"); break;
    case 2: text = QT_TRANSLATE_NOOP("TFingerprintResultForm", "Übereinstimmung mit vorhandenem Titel"); break;
    case 3: text = QT_TRANSLATE_NOOP("TFingerprintResultForm", "Mehr als ein Album"); break;
    case 4: text = QT_TRANSLATE_NOOP("TFingerprintResultForm", "Mehr als ein Interpret"); break;
    case 5: text = QT_TRANSLATE_NOOP("TFingerprintResultForm", "Mehr als ein Titel (gleicher Interpret)"); break;
    case 6: text = QT_TRANSLATE_NOOP("TFingerprintResultForm", "Mehr als ein Titel (unterschiedliche Interpreten)"); break;
    case 7: text = QT_TRANSLATE_NOOP("TFingerprintResultForm", "Unvollständiger Treffer"); break;
    case StateNotChecked: text = QT_TRANSLATE_NOOP("TFingerprintResultForm", "Nicht geprüft"); break;
    default: return QString::number(state);
    }
    return QCoreApplication::translate("TFingerprintResultForm", text);
}

// State 3 depends on the mode; 7 and StateNotChecked take the default image.
int StateImage(int state, bool expertMode)
{
    switch (state) {
    case 0: return 69;
    case 1:
    case 2: return 67;
    case 3: return expertMode ? 70 : 67;
    case 4:
    case 5:
    case 6: return 70;
    default: return 65;
    }
}

} // namespace fpdata
