#pragma once
// Exchanging a designed control for another in its place (a completing edit
// for a plain one) without disturbing the form: the tab order is recorded
// before and given back afterwards, and anchors are parked under the
// control's name so that the replacement gets them.
#include "core/ui/FormScaling.h"

#include <QHash>
#include <QString>
#include <functional>

class QLineEdit;
class TSuggestEdit;

// Records the tab position of every focusable named control inside the
// container (upper-cased names; one record for the whole program, emptied at
// each call). Errors are ignored.
void SaveTabOrders(QWidget* container);
// Puts the controls inside the container back into their recorded order; a
// control not recorded under its own name is looked up under its name
// followed by "A" (the placeholder it replaced). Errors are ignored.
void RestoreTabOrders(QWidget* container);
// The recorded position of a name (-1 when not recorded).
int RecordedTabOrder(const QString& name);

using TAnchorStore = QHash<QString, TAnchors>;
// Keeps the anchors of every named control of the form (a name ending in "A"
// also under the name without it) and sets them to left and top meanwhile.
TAnchorStore* SaveFormAnchors(QWidget* form);
// Gives every named control found in the store its anchors back, frees the
// store and clears the variable.
void RestoreFormAnchors(QWidget* form, TAnchorStore*& store);

// Puts a TSuggestEdit in the placeholder's place (same parent, layout slot,
// bounds, anchors and tab position, the parent's font, an empty text) named
// like the placeholder less its last character; the placeholder is hidden.
// chained is called after each completion, as the placeholder's change
// handler was.
TSuggestEdit* ReplaceWithSuggestEdit(QWidget* form, QLineEdit* placeholder, std::function<void()> chained = {});
