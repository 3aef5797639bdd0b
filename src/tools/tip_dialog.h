#pragma once

#include "tools/tip_list.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class SettingsStore;

// The tip of the day: a random line of the tips file, and whether tips appear at start-up
// ("StartUp" / "ShowTip", "1" or "0"). The check box writes the setting on every change.
class TipOfTheDayDialog : public QDialog
{
    Q_OBJECT
public:
    TipOfTheDayDialog(const QString &tipsFile, SettingsStore &settings, QWidget *parent = nullptr);

    // The tips file beside the program: Others/TIPOFDAY.TXT in the data folder.
    static QString defaultTipsFile();
    // The start-up switch read as a number (missing means 1); tips show at start-up when it is 1.
    static bool showAtStartup(const SettingsStore &settings);
    // Help > Tip of the Day: turns the start-up switch on, then shows the dialog modally.
    static void showFromMenu(SettingsStore &settings, QWidget *parent);
    // What stands in the tip label when the tips file is missing.
    static QString missingFileText();

    QString tipText() const;
    const TipList &tips() const { return m_tips; }
    QCheckBox *showAtStartupBox() const { return m_showAtStartup; }
    QPushButton *nextTipButton() const { return m_next; }
    QPushButton *okButton() const { return m_ok; }

private:
    void showCurrentTip();
    void storeSwitch();

    SettingsStore &m_settings;
    TipList m_tips;
    QLabel *m_tipText;
    QCheckBox *m_showAtStartup;
    QPushButton *m_next;
    QPushButton *m_ok;
};
