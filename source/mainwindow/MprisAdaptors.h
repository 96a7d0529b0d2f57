/*
 * Exposes the player on D-Bus through two Qt adaptors, one for its identity and one for transport
 * control. Qt's meta-object system maps the declared properties and public slots to the bus, so
 * their names form the interface and must not be changed. Transport calls and the status query go
 * on to the owning TMprisPlayer; the adaptors keep no playback state.
 */
#pragma once
// The two MPRIS interfaces of TMprisPlayer's bus object.
#include "mainwindow/MediaBus.h"

#include <QDBusAbstractAdaptor>
#include <QString>

// org.mpris.MediaPlayer2: the player's identity; raising and quitting are
// not offered.
class TMprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
public:
    // The parent is the object the adaptor is attached to, and as a QObject parent it also deletes
    // it.
    explicit TMprisRootAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    bool CanQuit() const { return false; }
    bool CanRaise() const { return false; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Melomark"); }
public slots:
    // Clients may call these two whatever CanRaise and CanQuit say, so the slots exist and do
    // nothing.
    void Raise() {}
    void Quit() {}
};

// org.mpris.MediaPlayer2.Player: the transport calls.
class TMprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(bool CanPlay READ Yes)
    Q_PROPERTY(bool CanPause READ Yes)
    Q_PROPERTY(bool CanGoNext READ Yes)
    Q_PROPERTY(bool CanGoPrevious READ Yes)
    Q_PROPERTY(bool CanControl READ Yes)
    Q_PROPERTY(bool CanSeek READ No)
public:
    // The owner is not owned here and is used without a null check, so it must be valid for as
    // long as calls can arrive.
    TMprisPlayerAdaptor(TMprisPlayer* owner, QObject* parent) : QDBusAbstractAdaptor(parent), m_owner(owner) {}
    QString PlaybackStatus() const { return m_owner->Status(); }
    // One getter serves several capability properties, which therefore stay true whatever the
    // player is doing.
    bool Yes() const { return true; }
    bool No() const { return false; }
public slots:
    void PlayPause() { m_owner->Command(mcPlayPause); }
    void Play() { m_owner->Command(mcPlay); }
    void Pause() { m_owner->Command(mcPause); }
    void Stop() { m_owner->Command(mcStop); }
    void Next() { m_owner->Command(mcNextTrack); }
    void Previous() { m_owner->Command(mcPreviousTrack); }

private:
    TMprisPlayer* m_owner;
};

