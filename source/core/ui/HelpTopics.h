#pragma once
// The program's help: a topic is a page named by its keyword ("main.htm") in
// the folder "help" beside the program ("help/en" for English), opened in
// the user's browser through the desktop's opener (ShellOpen). Tests and
// embedding programs install their own handler.
#include <QString>
#include <functional>

using THelpHandler = std::function<bool(const QString& keyword)>;
// nullptr puts the browser back.
void SetHelpHandler(THelpHandler handler);
// The page file of a keyword for the language in use ("" for an empty
// keyword).
QString HelpTopicFile(const QString& keyword);
// Opens the topic; false (and a logged warning) when there is no keyword or
// no such page, or the browser could not be started.
bool ShowHelpTopic(const QString& keyword);
