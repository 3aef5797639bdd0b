#include "platform/sound_player.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(QObject *parent) : QObject(parent) { }

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(const QString &wavPath)
{
    ++m_starts;
    m_lastSource = wavPath;
    if (!QFileInfo::exists(wavPath))
        return;
    // Created on first use: most sessions never switch the typing sound on.
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    const QUrl url = QUrl::fromLocalFile(wavPath);
    if (m_effect->source() != url)
        m_effect->setSource(url);
    m_effect->stop();
    m_effect->play();
}
