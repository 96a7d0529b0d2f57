#pragma once
// The tag facade: the one way the rest of the program reaches tags. Each user
// makes its own TID3Access; it owns one object of each tag back end, picks one
// per file by the choice table (extension, the ID3v2 format mode and what the
// back ends detect) and hands it out as a TID3AccessBase. It also takes and
// releases the process-wide tag lock for its user.
#include <memory>

#include "tags/ID3AccessBase.h"
#include "tags/ID3AccessTaglib.h"

class TID3Access {
public:
    // The back ends read the tag settings.
    TID3Access();
    // Fixed format and encoding; no settings read.
    TID3Access(int format, int encoding);
    ~TID3Access();
    TID3Access(const TID3Access&) = delete;
    TID3Access& operator=(const TID3Access&) = delete;

    int LockCount = 0;
    QString FileName;
    bool UseTaglib = false;
    // The second engine's back end; null while this build has none, and the
    // files it would serve then go to the TagLib back end.
    std::unique_ptr<TID3AccessBase> AG3Access;
    std::unique_ptr<TID3AccessTaglib> TaglibAccess;
    int ID3V2Format = 0;
    int ID3V2Encoding = 1;
    bool Active = false;

    TID3AccessBase* GetAccess() const;
    bool IsLocked() const { return LockCount > 0; }
    void lock(const QString& ownerClass, const QByteArray& name, QString& ticket);
    void unlock(const QString& ticket, const QString& ownerClass);
    template <class T>
    void lock(const T* owner, const QByteArray& name, QString& ticket)
    {
        lock(owner && !TagLockHeldByCurrentThread() ? TagOwnerClassName(typeid(*owner)) : QString(), name, ticket);
    }
    template <class T>
    void unlock(const QString& ticket, const T* owner)
    {
        unlock(ticket, owner && !IsNestedTagTicket(ticket) ? TagOwnerClassName(typeid(*owner)) : QString());
    }
    void Setactive(bool value);
    // A missing file changes nothing; too little memory raises before the lock.
    void SetFileName(const QString& fileName);
    void SetID3V2Encoding(int encoding);
    void SetID3V2Format(int format);
    static bool IsValidGain(float gain);

private:
    void ServeBySecondEngine(const QString& fileName, bool taglibOpenedIt);
    bool ServeId3v24ByTaglib(const QString& fileName, int fd);
    // A file handed to TagLib without the second back end reading it first;
    // that back end reads it when a format change hands it out.
    QString m_secondEngineUnread;
};

// "Sonstiges", "Cover Vorderseite", … for ID3v2 picture types 0..20.
QString GetPictureTypeName(int pictureType);

// The second tag engine's back end, made by its own file; null while there is
// none. readSettings chooses between the two constructors.
TID3AccessBase* CreateSecondTagBackend(bool readSettings, int format, int encoding);
