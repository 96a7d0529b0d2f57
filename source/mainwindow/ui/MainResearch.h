#pragma once
// The main window's research window: one instance, opened by the library and
// online commands, and the services it borrows from the main window (its
// player, the tag chooser, the CD comment question).
#include "online/ui/ResearchPlayer.h"

#include <QString>

class QWidget;
class TMainForm;
class TMBResearchForm;

enum class TResearchOpening {
    Library,       // "In Datenbank suchen..."
    OnlineCommand, // "Online-Recherche...": library mode off first
    Online,        // MBResearch1: the stored catalogue
};

// Creates the window (or takes the open one), gives it the explorer, the
// proxy, the mode, the playlist editor and the player, and shows it.
TMBResearchForm* OpenResearchForm(TMainForm& form, TResearchOpening how);
// The open research window, or nullptr.
TMBResearchForm* ResearchForm();
// The window's close handler: stores the catalogue of an online window
// (UseDiscogsOnlineResearch) and forgets the window, which frees itself.
void OnCloseResearchForm(TMBResearchForm* form);
// The main window's player as the research window uses it.
TResearchPlayer MainResearchPlayer(TMainForm& form);
// The tag chooser and the CD comment question for a research window.
void ConnectResearchServices(TMBResearchForm* form, QWidget* owner);
// "Schlagworte auswählen" over a tag text; true with the chosen tags in it.
bool SelectResearchTags(QWidget* owner, QString& tagText);
// The CD comment of an album import (empty when the dialog is switched off);
// false when the user cancelled.
bool AskBarcodeComment(QWidget* owner, QString& comment);
