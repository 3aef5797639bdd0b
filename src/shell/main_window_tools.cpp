// The writing tools the main window keeps for the whole program: the one spelling dialog, the
// calculator and the go-to dialog.
#include "shell/main_window.h"

#include "document/document_window.h"
#include "tools/calculator_dialog.h"
#include "tools/go_to_dialog.h"
#include "tools/spell_check_dialog.h"

void MainWindow::checkSpelling(DocumentWindow *window)
{
    if (!window)
        return;
    if (!m_spelling)
        m_spelling = std::make_unique<SpellCheckDialog>();
    m_spelling->check(window->textBox());
}

void MainWindow::showCalculator()
{
    CalculatorDialog calculator(this);
    calculator.exec();
}

GoToDialog *MainWindow::goToDialog() const
{
    return m_goTo.data();
}

void MainWindow::showGoTo()
{
    if (!m_goTo) {
        // The current document, also while the dialog itself is the active window.
        m_goTo = new GoToDialog([this] { return currentTextBox(); }, this);
    }
    m_goTo->show();
    m_goTo->raise();
    m_goTo->activateWindow();
}
