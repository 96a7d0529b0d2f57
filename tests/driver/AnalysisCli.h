#pragma once
// Shared by the analysis commands of the driver.

// Loads the stored language's catalog and makes numbers follow it, as the
// program does at start-up.
void UseStoredLanguage();
