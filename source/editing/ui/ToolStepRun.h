#pragma once
// Runs a field tool's step under its dialog's progress bar: OK is disabled
// while it runs; a failure is shown, OK enabled again, and false returned.
#include "core/QuestionService.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QWidget>

#include <exception>

template <class Step>
bool RunToolStep(Step& step, QProgressBar* bar, QWidget* okButton)
{
    step.OnProgress = [bar](int pos, int max) {
        bar->setMaximum(max);
        bar->setValue(pos);
    };
    step.ProcessEvents = [] { QCoreApplication::processEvents(); };
    bar->setVisible(true);
    okButton->setEnabled(false);
    try {
        step.Execute();
    } catch (const std::exception& e) {
        bar->setVisible(false);
        okButton->setEnabled(true);
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    bar->setVisible(false);
    return true;
}
