#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

// Asynchronous wave playback. A new start cuts off a sound still playing; every failure (no
// file, no sound device) is silent.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    explicit SoundPlayer(QObject *parent = nullptr);
    ~SoundPlayer() override;

    void play(const QString &wavPath);
    // How many times play() was asked to start a sound (the device may still be silent).
    int startCount() const { return m_starts; }
    QString lastSource() const { return m_lastSource; }

private:
    QSoundEffect *m_effect = nullptr;
    QString m_lastSource;
    int m_starts = 0;
};
