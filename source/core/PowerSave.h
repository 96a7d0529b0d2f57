#pragma once
// What a long job may do to the computer when it ends: hibernate, suspend or
// switch it off. The system is reached through a power backend (logind by
// default); tests and the driver install another so nothing real happens.
#include <QString>
#include <memory>

class IPowerBackend {
public:
    virtual ~IPowerBackend() = default;
    virtual bool CanHibernate() = 0;
    virtual bool CanSuspend() = 0;
    // Each asks the system to act and answers whether it accepted.
    virtual bool Hibernate() = 0;
    virtual bool Suspend() = 0;
    virtual bool PowerOff() = 0;
};

// logind on the system bus.
std::shared_ptr<IPowerBackend> CreateLogindPowerBackend();
// A backend that only logs what it would do. Its capabilities come from a text
// such as "hibernate=0,suspend=1" (missing entries are 0).
std::shared_ptr<IPowerBackend> CreateSimulatedPowerBackend(const QString& capabilities);

// The backend in use. Without one installed: the simulated backend when the
// environment variable MMK_POWER_SIMULATE is set (its value gives the
// capabilities), else logind.
std::shared_ptr<IPowerBackend> PowerBackend();
void SetPowerBackend(std::shared_ptr<IPowerBackend> backend);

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
    // Hibernates when allowed, else suspends; false when neither is allowed
    // or the system refused.
    static bool Suspend();
    static bool PowerOff();
    // Suspend when hibernation or standby is allowed, else PowerOff.
    static bool PowerDown();
};
