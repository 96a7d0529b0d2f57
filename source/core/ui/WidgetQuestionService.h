#pragma once
// The question service of the interactive program: message boxes owned by
// the active window, asked on the GUI thread whichever thread asks.
#include "core/QuestionService.h"

class TWidgetQuestionService : public IQuestionService {
public:
    TQuestionAnswer Ask(const TQuestion& question) override;
    bool Input(TInputQuery& query) override;
    QStringList ChooseFiles(const TFileQuery& query) override;
};
