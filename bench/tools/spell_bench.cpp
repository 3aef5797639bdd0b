// Spell-check speed: the hashed known-word lookup against the linear scan of the known words,
// on 100 000 document words and a 100 000-word list, as 100 000 one-word paragraphs and as one
// paragraph; and the whole check through the spelling dialog on a text control. Writes the
// document words, one a line and all on one line, for a reference checker (run.sh).
//
// Usage: spell-bench OUTDIR [RUNS]

#include "editor/rich_text_box.h"
#include "tools/spell_check_dialog.h"
#include "tools/word_list.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int ListSize = 100'000;
constexpr int DocumentWords = 100'000;
constexpr int LinearSample = 400;

double threadSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// English stems from the reference checker's dictionary where it is installed, so both
// checkers see real words; made-up words fill the list to its size.
QStringList knownWords()
{
    QStringList words;
    QSet<QString> seen;
    QFile dic(QStringLiteral("/usr/share/hunspell/en_US.dic"));
    if (dic.open(QIODevice::ReadOnly)) {
        dic.readLine(); // the count
        while (!dic.atEnd() && words.size() < ListSize) {
            QString w = QString::fromUtf8(dic.readLine()).trimmed().section(QLatin1Char('/'), 0, 0);
            if (!w.isEmpty() && !seen.contains(w)) {
                seen.insert(w);
                words.append(w);
            }
        }
    }
    QRandomGenerator rng(7);
    while (words.size() < ListSize) {
        QString w;
        const int n = 3 + rng.bounded(9);
        for (int i = 0; i < n; ++i)
            w += QChar(u'a' + rng.bounded(26));
        if (!seen.contains(w)) {
            seen.insert(w);
            words.append(w);
        }
    }
    return words;
}

// 95 in 100 words drawn from the dictionary stems (the start of the list), the others misspelt.
QStringList documentWords(const QStringList &known)
{
    QRandomGenerator rng(11);
    const int stems = std::min<int>(known.size(), 60'000);
    QStringList words;
    words.reserve(DocumentWords);
    for (int i = 0; i < DocumentWords; ++i) {
        QString w = known.at(rng.bounded(stems));
        if (rng.bounded(100) < 5)
            w += QStringLiteral("qx");
        words.append(w);
    }
    return words;
}

// The check as first designed: every word, and every word without its trailing mark, compared
// with every known word in list order.
QStringList linearUnknownWords(QStringView text, const QStringList &known)
{
    QStringList unknown;
    auto scan = [&](QStringView w) {
        bool found = false;
        for (const QString &k : known)
            if (k == w)
                found = true;
        return found;
    };
    auto check = [&](QStringView word) {
        bool found = scan(word);
        if (!word.isEmpty() && QStringView(u".!,?\"").contains(word.back()))
            word.chop(1);
        found = scan(word) || found;
        if (!found && !word.isEmpty())
            unknown.append(word.toString());
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u' ' || text[i] == u'\r' || text[i] == u'\n') {
            check(text.mid(start, i - start));
            start = i + 1;
        }
    check(text.mid(start));
    return unknown;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(stderr, "usage: spell-bench OUTDIR [RUNS]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    QDir().mkpath(out + QStringLiteral("/data/spellcheck"));
    qputenv("QUILLORA_DATA_DIR", (out + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_DATA_HOME", (out + QStringLiteral("/user")).toUtf8());
    QApplication app(argc, argv);

    const QStringList known = knownWords();
    const QStringList words = documentWords(known);
    const QString paragraphs = words.join(QStringLiteral("\r\n"));
    const QString oneParagraph = words.join(QLatin1Char(' '));
    if (!writeFile(out + QStringLiteral("/words.txt"), words.join(QLatin1Char('\n')).toUtf8() + '\n')
        || !writeFile(out + QStringLiteral("/line.txt"), oneParagraph.toUtf8() + '\n')
        || !writeFile(out + QStringLiteral("/data/spellcheck/word.lst"), WordList::serialize(known))) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 1;
    }

    WordList list;
    double t0 = threadSeconds();
    list.setWords(known);
    const double indexSeconds = threadSeconds() - t0;

    std::printf("known words %lld, document words %d, index built in %.1f ms\n", qlonglong(known.size()),
                DocumentWords, indexSeconds * 1e3);
    qsizetype reported = 0;
    for (const auto &[name, text] :
         {std::pair{"100 000 paragraphs", &paragraphs}, std::pair{"one paragraph", &oneParagraph}}) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            t0 = threadSeconds();
            reported = list.unknownWords(*text).size();
            times.push_back(threadSeconds() - t0);
        }
        const double s = median(times);
        std::printf("hashed, %-18s %8.2f ms  %6.1f million words/s  (%lld reported)\n", name, s * 1e3,
                    DocumentWords / s / 1e6, qlonglong(reported));
    }

    // The linear scan on a sample, and the same answer from both on it.
    const QString sample = words.mid(0, LinearSample).join(QLatin1Char(' '));
    t0 = threadSeconds();
    const QStringList slow = linearUnknownWords(sample, known);
    const double linear = threadSeconds() - t0;
    const bool same = slow == list.unknownWords(sample);
    std::printf("linear scan, %d words  %8.2f ms  %10.0f words/s  (same result: %s)\n", LinearSample,
                linear * 1e3, LinearSample / linear, same ? "yes" : "NO");

    // The whole check through the dialog: Text of the control, split, lookup, list filled.
    for (const auto &[name, text] :
         {std::pair{"100 000 paragraphs", &paragraphs}, std::pair{"one paragraph", &oneParagraph}}) {
        RichTextBox box;
        box.setCrlfText(*text);
        SpellCheckDialog dialog;
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer wall;
            wall.start();
            dialog.check(&box);
            times.push_back(wall.nsecsElapsed() / 1e9);
        }
        std::vector<double> textTimes;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer wall;
            wall.start();
            const QString all = box.crlfText();
            textTimes.push_back(wall.nsecsElapsed() / 1e9);
        }
        std::printf("dialog check, %-18s %8.2f ms wall, of which the control's Text %.2f ms\n", name,
                    median(times) * 1e3, median(textTimes) * 1e3);
    }
    return same ? 0 : 1;
}
