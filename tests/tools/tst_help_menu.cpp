// The Help menu of a real document window in a real main window: help contents (F1), the tip
// of the day from the menu and at start-up, the About box; and the help pages cover every item
// of every menu the window has.

#include "platform/app_paths.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"
#include "tools/about_dialog.h"
#include "tools/help_window.h"
#include "tools/tip_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace testsupport;

namespace {

QString showTip(SettingsStore &s)
{
    return s.get(QStringLiteral("StartUp"), QStringLiteral("ShowTip"), QStringLiteral("<missing>"));
}

// What a menu shows of an action's text: "&Time && Date ...\tCtrl+T" is "Time & Date ...".
QString shownText(const QAction *a)
{
    QString t = a->text().section(QLatin1Char('\t'), 0, 0);
    if (t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char('*')))
        t.remove(0, 1); // check and radio marks are drawn, not shown
    t.replace(QLatin1String("&&"), QLatin1String("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

QString pageText(const QString &page)
{
    QFile f(HelpWindow::defaultFolder() + page);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(f.readAll())).toPlainText().simplified();
}

} // namespace

class HelpMenuTest : public QObject
{
    Q_OBJECT

private slots:
    // Each menu has its page, and every item of the menu, submenus included, is named there.
    void helpCoversEveryMenuItem()
    {
        MainWindowFixture f;
        for (QMenu *menu : f.active()->menus()) {
            QString title = menu->title();
            title.remove(QLatin1Char('&'));
            const QString page = QStringLiteral("menu-%1.html").arg(title.toLower());
            const QString text = pageText(page);
            QVERIFY2(!text.isEmpty(), qPrintable(QStringLiteral("no help page ") + page));
            QList<QAction *> actions = menu->actions();
            for (int i = 0; i < actions.size(); ++i) {
                QAction *a = actions.at(i);
                if (a->menu())
                    actions += a->menu()->actions();
                if (a->isSeparator())
                    continue;
                QVERIFY2(text.contains(shownText(a)),
                         qPrintable(page + QStringLiteral(" lacks ") + shownText(a)));
            }
        }
    }

    void f1ShowsTheHelp()
    {
        MainWindowFixture f;
        QTest::keyClick(f.active()->textBox(), Qt::Key_F1);
        HelpWindow *help = f.main->findChild<HelpWindow *>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentPage(), QStringLiteral("index.html"));
        QVERIFY(help->browser()->toPlainText().contains(QLatin1String("Quillora Help")));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(help->contentsList()->count() > 10);

        // Help > Contents brings back the same window.
        help->showPage(QStringLiteral("keyboard.html"));
        f.active()->action(QStringLiteral("mnucontents"))->trigger();
        QCOMPARE(f.main->findChildren<HelpWindow *>().size(), 1);
    }

    // From the menu the tips come on again: the dialog opens ticked, with "1" stored.
    void tipFromTheMenu()
    {
        MainWindowFixture f;
        f.settings->set(QStringLiteral("StartUp"), QStringLiteral("ShowTip"), QStringLiteral("0"));
        bool ticked = false;
        QString tip;
        ModalAnswer answer([&](QWidget *w) {
            if (auto *d = qobject_cast<TipOfTheDayDialog *>(w)) {
                ticked = d->showAtStartupBox()->isChecked();
                tip = d->tipText();
            }
            qobject_cast<QDialog *>(w)->reject();
        });
        f.active()->action(QStringLiteral("mnutip"))->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().title, QStringLiteral("Tip of the Day"));
        QVERIFY(ticked);
        QCOMPARE(showTip(*f.settings), QStringLiteral("1"));
        // A tip of the shipped file, not the text for a missing one.
        QVERIFY(!tip.isEmpty());
        QVERIFY2(!tip.contains(QLatin1String("TIPOFDAY.TXT")), qPrintable(tip));
    }

    void aboutFromTheMenu()
    {
        MainWindowFixture f;
        bool modal = false;
        ModalAnswer answer([&](QWidget *w) {
            modal = w->isModal();
            qobject_cast<QDialog *>(w)->reject();
        });
        f.active()->action(QStringLiteral("mnuabout"))->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().className, QStringLiteral("AboutDialog"));
        QCOMPARE(answer.seen().title, QStringLiteral("About Us"));
        QVERIFY(modal);
    }

    // A missing switch means tips at start-up; unticking the box and closing with Esc stores
    // "0", and the next start shows none.
    void tipAtStartUp()
    {
        MainWindowFixture f;
        {
            ModalAnswer answer([](QWidget *w) {
                auto *d = qobject_cast<TipOfTheDayDialog *>(w);
                QVERIFY(d);
                QVERIFY(d->showAtStartupBox()->isChecked());
                QTest::mouseClick(d->showAtStartupBox(), Qt::LeftButton);
                QTest::keyClick(d, Qt::Key_Escape);
            });
            f.main->showStartUpTip();
            QVERIFY(answer.answered());
        }
        QCOMPARE(showTip(*f.settings), QStringLiteral("0"));
        f.settings->sync();

        MainWindowFixture next(false);
        next.settings = std::make_unique<SettingsStore>(f.settings->fileName());
        next.start();
        // A tip would be answered before showStartUpTip() returns.
        ModalAnswer none(QMessageBox::Ok, 300);
        next.main->showStartUpTip();
        QVERIFY(!none.answered());
    }
};

QTEST_MAIN(HelpMenuTest)
#include "tst_help_menu.moc"
