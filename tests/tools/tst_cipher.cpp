/*
 * Tests the text cipher and the encrypt and decrypt commands built on it. cipher::keyDigits()
 * spells the key as the decimal code page codes of its characters. Each digit character's own code
 * then serves as a mask, XORed in turn, cycling, with the code of each text character. encrypt()
 * writes every result as two hex digits or eight binary digits, and decrypt() reads those groups
 * back. The command tests run textencryption::run() on a RichTextBox while KeyAnswer answers the
 * key prompt, then check the text, the count of changed() signals and the prompt texts.
 */
#include "codepage/cp1252.h"
#include "editor/rich_text_box.h"
#include "support/modal_answer.h"
#include "tools/text_cipher.h"
#include "tools/text_encryption.h"

#include <QApplication>
#include <QInputDialog>
#include <QSignalSpy>
#include <QTest>

using cipher::Form;
using textencryption::Direction;

Q_DECLARE_METATYPE(cipher::Form)

namespace {

// Gives one character for each of the 256 code page bytes, in byte order.
QString allCodes()
{
    QString text;
    for (int b = 0; b < 256; ++b)
        text += cp1252::toUnicode(static_cast<unsigned char>(b));
    return text;
}

// Answers the key prompt with `key`, or cancels when `key` is null; records what was asked.
struct KeyAnswer
{
    // title and prompt are declared before answer, so they already exist when the callback that
    // writes them is handed over.
    QString title;
    QString prompt;
    testsupport::ModalAnswer answer;
    explicit KeyAnswer(const QString &key)
        : answer([this, key](QWidget *w) {
              // Any other modal widget is left alone.
              auto *dialog = qobject_cast<QInputDialog *>(w);
              if (!dialog)
                  return;
              title = dialog->windowTitle();
              prompt = dialog->labelText();
              // A null key cancels. An empty but non-null key is accepted as an empty entry, which
              // the empty-key row relies on.
              if (key.isNull()) {
                  dialog->reject();
              } else {
                  dialog->setTextValue(key);
                  dialog->accept();
              }
          })
    {
    }
};

} // namespace

class TestCipher : public QObject
{
    Q_OBJECT
private slots:
    void keyDigits_data();
    void keyDigits();
    void encrypt_data();
    void encrypt();
    void decrypt_data();
    void decrypt();
    void bits_data();
    void bits();
    void bitsToByte_data();
    void bitsToByte();
    void roundTripAllCodes_data();
    void roundTripAllCodes();
    void wrongKey();

    void commandRoundTrip_data();
    void commandRoundTrip();
    void commandPrompts_data();
    void commandPrompts();
    void commandCancelOrEmptyKey_data();
    void commandCancelOrEmptyKey();
    void commandLongText();
    void commandKeepsNullCharacter();
};

void TestCipher::keyDigits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("digits");
    QTest::newRow("two-digit codes") << "A!"
                                     << "6533";
    QTest::newRow("three-digit code") << "\u00E9"
                                      << "233";
    QTest::newRow("one-digit code") << "\t"
                                    << "9";
    // The euro sign is byte 128 in the code page, so its code comes from the code page and not
    // from U+20AC.
    QTest::newRow("code page character above U+00FF") << "\u20AC"
                                                      << "128";
    QTest::newRow("outside the code page counts 63") << "\u03A9"
                                                     << "63";
}

void TestCipher::keyDigits()
{
    QFETCH(QString, key);
    QFETCH(QString, digits);
    QCOMPARE(cipher::keyDigits(key), digits);
}

void TestCipher::encrypt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("cipherText");
    // "A" is 65: masks '6' (54) and '5' (53). H 72^54 = 0x7E, i 105^53 = 0x5C.
    QTest::newRow("hex, capital letters") << "Hi"
                                          << "A" << Form::Hex << "7E5C";
    QTest::newRow("binary") << "Hi"
                            << "A" << Form::Binary << "0111111001011100";
    // "é" is 233: three masks 50 51 51, then 50 again.
    QTest::newRow("three masks cycle") << "abcd"
                                       << "\u00E9" << Form::Hex << "53515056";
    // "0" is 48: masks 52 56; line breaks are enciphered like any character.
    QTest::newRow("line break") << "a\r\nb"
                                << "0" << Form::Hex << "55353E5A";
    // Outside the code page counts as 63: 63^54 = 9, padded to two digits.
    QTest::newRow("outside the code page, padded") << "\u03A9"
                                                   << "A" << Form::Hex << "09";
    // Binary keeps eight digits per character, so 9 is written as 00001001.
    QTest::newRow("binary padded") << "\u03A9"
                                   << "A" << Form::Binary << "00001001";
    QTest::newRow("empty text") << ""
                                << "A" << Form::Hex << "";
}

void TestCipher::encrypt()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(Form, form);
    QFETCH(QString, cipherText);
    QCOMPARE(cipher::encrypt(text, key, form), cipherText);
}

void TestCipher::decrypt_data()
{
    QTest::addColumn<QString>("cipherText");
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("text");
    // Key "A" throughout: masks 54, 53.
    QTest::newRow("hex") << "7E5C" << Form::Hex << "Hi";
    QTest::newRow("small letters") << "7e5c" << Form::Hex << "Hi";
    QTest::newRow("odd length ends in one digit") << "7E5" << Form::Hex << "H0"; // 5^53 = '0'
    // Groups take two hex digits, and a space or line feed inside a group is passed over, so "7E
    // 5" ends like "7E5".
    QTest::newRow("space in a group is skipped") << "7E 5" << Form::Hex << "H0";
    QTest::newRow("line feed in a group is skipped") << "7E\n5" << Form::Hex << "H0";
    QTest::newRow("carriage return stops a group") << "7E\r5" << Form::Hex << "H5"; // 0^53
    // A non-hex character stops the reading of its two-character group, so "5Z" reads 5 and "Z5"
    // reads 0.
    QTest::newRow("digit then junk") << "7E5Z" << Form::Hex << "H0";
    QTest::newRow("junk first reads 0") << "7EZ5" << Form::Hex << "H5";
    QTest::newRow("binary") << "0111111001011100" << Form::Binary << "Hi";
    // A short last group holds the high bits: "01" is 64, 64^53 = 117.
    QTest::newRow("binary short group") << "0111111001" << Form::Binary << "Hu";
    // Anything but "1" counts 0: "0x111110" is 62, 62^54 = 8.
    QTest::newRow("binary junk counts 0") << "0x11111001011100" << Form::Binary << "\bi";
    QTest::newRow("empty") << "" << Form::Binary << "";
    // 0x36 is 54, the first mask, so the result is code 0.
    QTest::newRow("code 0") << "36" << Form::Hex << QString(QChar(0));
}

void TestCipher::decrypt()
{
    QFETCH(QString, cipherText);
    QFETCH(Form, form);
    QFETCH(QString, text);
    QCOMPARE(cipher::decrypt(cipherText, QStringLiteral("A"), form), text);
}

void TestCipher::bits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("bits");
    QTest::newRow("0") << 0 << "00000000";
    QTest::newRow("1") << 1 << "00000001";
    QTest::newRow("128") << 128 << "10000000";
    QTest::newRow("165") << 165 << "10100101";
    QTest::newRow("255") << 255 << "11111111";
}

void TestCipher::bits()
{
    QFETCH(int, value);
    QFETCH(QString, bits);
    // byteToBits() and bitsToByte() invert each other across 0..255.
    QCOMPARE(cipher::byteToBits(value), bits);
    QCOMPARE(cipher::bitsToByte(bits), value);
}

void TestCipher::bitsToByte_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << "" << 0;
    // Digits fill from the top bit: "1" is 128, "11" is 192, and any digit past the eighth is
    // ignored.
    QTest::newRow("one digit is the top bit") << "1" << 128;
    QTest::newRow("two digits") << "11" << 192;
    QTest::newRow("ninth digit ignored") << "101001011" << 165;
    QTest::newRow("other characters count 0") << "1x1" << 160;
    QTest::newRow("no digits") << "abc" << 0;
}

void TestCipher::bitsToByte()
{
    QFETCH(QString, bits);
    QFETCH(int, value);
    QCOMPARE(cipher::bitsToByte(bits), value);
}

void TestCipher::roundTripAllCodes_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("key");
    // "\xe9\xff" read as Latin-1 gives é and ÿ, whose codes spell 233255, so that key has six
    // masks.
    for (const char *key : {"A", "key!", "\xe9\xff", "Z"}) {
        QTest::addRow("hex %s", key) << Form::Hex << QString::fromLatin1(key);
        QTest::addRow("binary %s", key) << Form::Binary << QString::fromLatin1(key);
    }
}

void TestCipher::roundTripAllCodes()
{
    QFETCH(Form, form);
    QFETCH(QString, key);
    const QString text = allCodes() + allCodes();
    const QString c = cipher::encrypt(text, key, form);
    // Each character becomes two hex digits or eight binary digits, and hex uses upper-case
    // letters only.
    QCOMPARE(c.size(), text.size() * (form == Form::Hex ? 2 : 8));
    const QString digits = form == Form::Hex ? QStringLiteral("0123456789ABCDEF") : QStringLiteral("01");
    for (QChar ch : c)
        QVERIFY2(digits.contains(ch), qPrintable(QString(ch)));
    QCOMPARE(cipher::decrypt(c, key, form), text);
}

void TestCipher::wrongKey()
{
    const QString text = QStringLiteral("Some text\r\nwith two lines");
    for (Form form : {Form::Hex, Form::Binary}) {
        const QString c = cipher::encrypt(text, QStringLiteral("right"), form);
        const QString other = cipher::decrypt(c, QStringLiteral("wrong"), form);
        // Each character still makes one group, so a wrong key keeps the length but changes the
        // text.
        QCOMPARE(other.size(), text.size());
        QVERIFY(other != text);
    }
    // The other form reads the ciphertext as something else, without complaint.
    const QString hex = cipher::encrypt(text, QStringLiteral("key"), Form::Hex);
    // Binary reads every hex digit other than '1' as a 0 bit, so the wrong form gives different
    // text with no error.
    QVERIFY(cipher::decrypt(hex, QStringLiteral("key"), Form::Binary) != text);
}

void TestCipher::commandRoundTrip_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("cipherText");
    // Key "A", masks 54 53 54 ...: H 0x7E, i 0x5C, CR 0x3B, LF 0x3F, y 0x4F, o 0x5A.
    QTest::newRow("hex") << Form::Hex << "7E5C3B3F4F5A";
    QTest::newRow("binary") << Form::Binary << "011111100101110000111011001111110100111101011010";
}

void TestCipher::commandRoundTrip()
{
    QFETCH(Form, form);
    QFETCH(QString, cipherText);
    RichTextBox box;
    box.setCrlfText(QStringLiteral("Hi\r\nyo"));
    box.select(0, 2);
    box.setSelectionBold(true);
    box.select(1, 1); // a selection makes no difference
    QSignalSpy changes(&box, &RichTextBox::changed);
    {
        KeyAnswer key(QStringLiteral("A"));
        QVERIFY(textencryption::run(&box, form, Direction::Encrypt, &box));
        // Each KeyAnswer is scoped, so its handler is gone before the next prompt gets a handler
        // of its own.
        QVERIFY(key.answer.answered());
    }
    QCOMPARE(box.crlfText(), cipherText);
    // Replacing the text fires changed() exactly once.
    QCOMPARE(changes.count(), 1);
    box.select(0, box.textLength());
    // std::optional<bool>(false) means the whole text has one formatting, and it is not bold, so
    // the bold set on "Hi" is lost.
    QCOMPARE(box.selectionBold(), std::optional<bool>(false)); // one uniform formatting
    {
        KeyAnswer key(QStringLiteral("A"));
        QVERIFY(textencryption::run(&box, form, Direction::Decrypt, &box));
    }
    QCOMPARE(box.crlfText(), QStringLiteral("Hi\r\nyo"));
    QCOMPARE(changes.count(), 2);
}

void TestCipher::commandPrompts_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("encrypt")
        << Direction::Encrypt << "Encrypt"
        << "Enter the encryption key.  This key will be vital for decrypting this text later.";
    QTest::newRow("decrypt") << Direction::Decrypt << "Decrypt"
                             << "Enter the decryption key.  This is the key that was typed for encryption.";
}

void TestCipher::commandPrompts()
{
    QFETCH(Direction, direction);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    RichTextBox box;
    box.setCrlfText(QStringLiteral("x"));
    // A null key cancels after the prompt texts have been recorded, so run()'s result is not
    // needed here.
    KeyAnswer key(QString{});
    textencryption::run(&box, Form::Hex, direction, &box);
    QVERIFY(key.answer.answered());
    QCOMPARE(key.title, title);
    QCOMPARE(key.prompt, prompt);
}

void TestCipher::commandCancelOrEmptyKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("cancel") << QString();
    QTest::newRow("empty key") << QString(u""_qs);
}

void TestCipher::commandCancelOrEmptyKey()
{
    QFETCH(QString, key);
    RichTextBox box;
    box.setCrlfText(QStringLiteral("keep me\r\nas I am"));
    QSignalSpy changes(&box, &RichTextBox::changed);
    for (Form form : {Form::Hex, Form::Binary}) {
        for (Direction direction : {Direction::Encrypt, Direction::Decrypt}) {
            KeyAnswer answer(key);
            // Cancel and an empty key both make run() return false for each form and direction,
            // and both the text and the changed() count stay untouched.
            QVERIFY(!textencryption::run(&box, form, direction, &box));
            QVERIFY(answer.answer.answered());
        }
    }
    QCOMPARE(box.crlfText(), QStringLiteral("keep me\r\nas I am"));
    QCOMPARE(changes.count(), 0);
}

void TestCipher::commandLongText()
{
    // No 32767-character limit: 33 000 characters in 330 paragraphs, and a ciphertext twice that.
    QString text;
    // 330 lines of 98 characters plus 329 CRLF pairs give 32 998 characters. The codes cycle over
    // 0x21..0xFE, so this loop never produces a CR or LF byte.
    for (int p = 0; p < 330; ++p) {
        if (p)
            text += QLatin1String("\r\n");
        for (int i = 0; i < 98; ++i)
            text += cp1252::toUnicode(static_cast<unsigned char>(0x21 + (p * 7 + i) % 0xDE));
    }
    QVERIFY(text.size() > 32767);
    RichTextBox box;
    box.setCrlfText(text);
    {
        KeyAnswer key(QStringLiteral("long key"));
        QVERIFY(textencryption::run(&box, Form::Hex, Direction::Encrypt, &box));
    }
    // Hex doubles the count, and line breaks are enciphered like any other character, so the box
    // holds 65 996 hex digits.
    QCOMPARE(box.textLength(), text.size() * 2);
    {
        KeyAnswer key(QStringLiteral("long key"));
        QVERIFY(textencryption::run(&box, Form::Hex, Direction::Decrypt, &box));
    }
    QCOMPARE(box.crlfText(), text);
}

void TestCipher::commandKeepsNullCharacter()
{
    // A wrong key can give code 0; the text keeps it, so encrypting again with the same wrong
    // key gives back the ciphertext that the right key decrypts.
    RichTextBox box;
    box.setCrlfText(QStringLiteral("36"));
    {
        KeyAnswer key(QStringLiteral("A"));
        // 0x36 XOR 54 gives code 0, which the box keeps. Encrypting it again gives 0 XOR 54 =
        // 0x36, which reads back as "36".
        QVERIFY(textencryption::run(&box, Form::Hex, Direction::Decrypt, &box));
    }
    QCOMPARE(box.crlfText(), QString(QChar(0)));
    {
        KeyAnswer key(QStringLiteral("A"));
        QVERIFY(textencryption::run(&box, Form::Hex, Direction::Encrypt, &box));
    }
    QCOMPARE(box.crlfText(), QStringLiteral("36"));
}

QTEST_MAIN(TestCipher)
#include "tst_cipher.moc"
