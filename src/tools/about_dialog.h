#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;

// "About Us": the version, the program's name in the display font, whom the copy is licensed
// to (the account's full name; no organisation is known on this platform), the support and
// about texts, and a button that starts the system information program.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int VersionMajor = 2;
    static constexpr int VersionMinor = 0;

    explicit AboutDialog(QWidget *parent = nullptr);

    // Shows a new About box without blocking (it deletes itself when closed).
    static AboutDialog *showModeless(QWidget *parent);

    // "Version 2.0"
    static QString versionText();

    QTabWidget *tabs() const { return m_tabs; }
    QLabel *versionLabel() const { return m_version; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *ownerLabel() const { return m_owner; }
    QLabel *organisationLabel() const { return m_organisation; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *systemInfoButton() const { return m_systemInfo; }

    // "&System Info ...": starts the system information program, or says it is not available.
    void startSystemInfo();

private:
    QTabWidget *m_tabs;
    QLabel *m_name;
    QLabel *m_version;
    QLabel *m_owner;
    QLabel *m_organisation;
    QPushButton *m_ok;
    QPushButton *m_systemInfo;
};
