// How long the symbol picker keeps the user waiting: opening builds 223 cells in the display
// font, each scroll step rebuilds them, the first drop-down lists every font of the screen.
// Run offscreen: QT_QPA_PLATFORM=offscreen symbol-picker-bench

#include "editor/rich_text_box.h"
#include "fonts/display_font.h"
#include "support/standin_font.h"
#include "tools/symbol_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>

class SymbolPickerBench : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(DisplayFont::install(), DisplayFont::Status::Installed);
        QTextCharFormat f;
        f.setFontFamilies({QString::fromLatin1(DisplayFont::Family)});
        f.setFontPointSize(15.75);
        m_box.setDefaultCharFormat(f);
    }

    void openAndShow()
    {
        QBENCHMARK
        {
            SymbolDialog dialog(&m_box);
            dialog.show();
            dialog.grab(); // the cells drawn once
        }
    }

    void scrollStep()
    {
        SymbolDialog dialog(&m_box);
        dialog.show();
        auto *scroll = dialog.findChild<QScrollBar *>(QStringLiteral("VScroll1"));
        int step = 0;
        QBENCHMARK
        {
            step = step == 0 ? 1 : 0;
            scroll->setValue(step);
            dialog.grab();
        }
    }

    void firstDropDown()
    {
        QBENCHMARK
        {
            SymbolDialog dialog(&m_box);
            auto *fonts = dialog.findChild<QComboBox *>(QStringLiteral("cboFonts"));
            fonts->showPopup();
            fonts->hidePopup();
        }
    }

private:
    RichTextBox m_box;
};

QUILLORA_STANDIN_FONT_TEST_MAIN(SymbolPickerBench, QApplication, standin::Flavour::Symbol)
#include "symbol_picker_bench.moc"
