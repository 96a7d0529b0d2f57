#pragma once
// What a long job may do to the computer when it ends: hibernate, suspend or
// switch it off. The system is reached through a power backend (logind over
// D-Bus by default); tests and the driver install another so nothing real
// happens.
//
// No action ever goes past another program's block inhibitor (a burner, an
// update, a second backup): when logind lists one for the action ("sleep" for
// hibernate and suspend, "shutdown" for power off), nothing is requested and
// the reason is logged and handed to the caller. The same holds when the list
// of inhibitors cannot be read.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One inhibitor as logind lists it.
struct TPowerInhibitor {
    QString What; // colon-separated: "sleep", "shutdown", "idle", "handle-lid-switch", ...
    QString Who;
    QString Why;
    QString Mode; // "block" or "delay"
    uint Uid = 0;
    uint Pid = 0;
};

class IPowerBackend {
public:
    virtual ~IPowerBackend() = default;
    virtual bool CanHibernate() = 0;
    virtual bool CanSuspend() = 0;
    // A backend that cannot tell answers true: the system decides when asked.
    virtual bool CanPowerOff() { return true; }
    // The inhibitors taken at the moment; false when they could not be read
    // (then no action is requested). A backend that knows of none answers an
    // empty list.
    virtual bool ListInhibitors(QList<TPowerInhibitor>& inhibitors)
    {
        inhibitors.clear();
        return true;
    }
    // Each asks the system to act, never interactively, and answers whether
    // it accepted.
    virtual bool Hibernate() = 0;
    virtual bool Suspend() = 0;
    virtual bool PowerOff() = 0;
};

// logind (org.freedesktop.login1) on the system bus.
std::shared_ptr<IPowerBackend> CreateLogindPowerBackend();
// The same on a bus of the caller's choice (by connection name, see
// QDBusConnection); for tests against a private bus.
std::shared_ptr<IPowerBackend> CreateLogindPowerBackend(const QString& connectionName);
// A backend that only logs what it would do. Its capabilities come from a text
// such as "hibernate=0,suspend=1" (missing entries are 0, except "poweroff",
// which is 1 unless given as 0). "block=WHAT[/WHO[/WHY]]" (repeatable) adds
// a block inhibitor of another program for WHAT ("sleep", "shutdown", or
// several joined by ':'), held by WHO for WHY ("burner", "writing a disc"
// unless given); "inhibitors=unreadable" makes the list unreadable.
std::shared_ptr<IPowerBackend> CreateSimulatedPowerBackend(const QString& capabilities);

// The backend in use. Without one installed: the simulated backend when the
// environment variable MMK_POWER_SIMULATE is set (its value gives the
// capabilities), else logind.
std::shared_ptr<IPowerBackend> PowerBackend();
void SetPowerBackend(std::shared_ptr<IPowerBackend> backend);

// What a run's end asks of the computer. Suspend hibernates when allowed.
enum class TAfterRunAction { None, Suspend, PowerOff };

struct TAfterRunOutcome {
    bool Requested = false; // the system was asked and accepted
    QString Message;        // why nothing happened (translated; empty when requested or no action)
};

class TPowerSave {
public:
    // "Ruhezustand aktivieren", else "Energiesparmodus aktivieren", else
    // "Computer herunterfahren" (translated).
    static QString GetActionCaption();
    // Caption and state for the option that offers the action: "..." plus the
    // action; disabled (and to be unchecked) when the computer can only be
    // switched off.
    static void GetRadioButtonSetup(QString& caption, bool& enabled);
    static bool IsHibernateAllowed();
    static bool IsSuspendAllowed();
    // The block inhibitors of other programs that stop the action, as
    // "who: why" lines. ok is false when they could not be read.
    static QStringList BlockingInhibitors(TAfterRunAction action, bool& ok);
    // Carries the action out unless it is not possible, the inhibitors cannot
    // be read or another program blocks it; the outcome says why not (and the
    // reason is logged).
    static TAfterRunOutcome Run(TAfterRunAction action);
    // Run(Suspend): hibernates when allowed, else suspends; false when neither
    // is allowed, another program blocks it or the system refused.
    static bool Suspend();
    // Run(PowerOff).
    static bool PowerOff();
    // Suspend when hibernation or standby is allowed, else PowerOff. A sleep
    // blocked by another program is not replaced by a switch-off.
    static bool PowerDown();
};
