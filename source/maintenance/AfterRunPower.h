#pragma once
// What the computer does once a backup run has ended: nothing, sleep, or
// switch off. The system is reached through a small interface; the
// implementation asks logind on the system bus (QtDBus), tests install a
// fake. An action never goes past another program's block inhibitor (a
// burner, an update, a second backup): it is then not requested at all and
// the reason is reported.
#include <QString>
#include <QStringList>

#include <memory>

enum class TAfterRunAction { None, Suspend, PowerOff };

class IAfterRunPower {
public:
    virtual ~IAfterRunPower() = default;
    virtual bool CanHibernate() = 0;
    virtual bool CanSuspend() = 0;
    virtual bool CanPowerOff() = 0;
    // The block inhibitors active for "sleep" (suspend, hibernate) or
    // "shutdown" (power off), as "who: why" lines. ok is false when the
    // list could not be read (then nothing may be requested).
    virtual QStringList BlockingInhibitors(TAfterRunAction action, bool& ok) = 0;
    // Each asks the system to act, never interactively, and answers whether
    // the request was accepted.
    virtual bool Hibernate() = 0;
    virtual bool Suspend() = 0;
    virtual bool PowerOff() = 0;
};

// logind (org.freedesktop.login1) on the system bus.
std::shared_ptr<IAfterRunPower> CreateLogindAfterRunPower();
// The same on a bus of the caller's choice (by connection name, see
// QDBusConnection); for tests against a private bus.
std::shared_ptr<IAfterRunPower> CreateLogindAfterRunPower(const QString& connectionName);

// The implementation in use: logind unless another was installed.
std::shared_ptr<IAfterRunPower> AfterRunPower();
void SetAfterRunPower(std::shared_ptr<IAfterRunPower> power);

struct TAfterRunOutcome {
    bool Requested = false; // the system was asked and accepted
    QString Message;        // why nothing happened (empty when requested or no action)
};

// Carries the action out: Suspend hibernates when allowed, else suspends;
// nothing is asked when the action is not possible, the inhibitor list
// cannot be read or a block inhibitor is active.
TAfterRunOutcome RunAfterRunAction(TAfterRunAction action, IAfterRunPower& power);

// The caption of the suspend option ("..." plus "Ruhezustand aktivieren"
// when hibernation is allowed, else "Energiesparmodus aktivieren") and
// whether it is offered at all.
void AfterRunSuspendOption(IAfterRunPower& power, QString& caption, bool& enabled);
