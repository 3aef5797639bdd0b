#pragma once

#include <QStringView>
#include <optional>

class RichTextBox;

// Web and mail addresses turn blue and underlined as soon as the word holding them is
// finished with Space or Enter. Plain character formatting: saved and printed like any other.
namespace addresscolouring {

constexpr int SpaceKey = 32;
constexpr int EnterKey = 13;

struct Span
{
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const Span &, const Span &) = default;
};

// The span to colour after the key-up of `key`, or none. `text` is document text (CR LF line
// ends) that starts at a word boundary (the start of the text, or just after a space or line
// feed) and may run on past the caret; `caret` indexes into it and stands after the character
// the key inserted. The word runs back from the character before that one to the last space or
// line feed; it is an address when it starts with "http:", "www." or "mailto:" (case matters)
// or holds an "@". The span ends before the character at caret - 1, so after Enter it holds
// the word's CR.
std::optional<Span> findAddress(QStringView text, qsizetype caret, int key);

// True when a space or line feed lies before the finished word in `text`, so that text reaching
// further back cannot change what findAddress sees.
bool wordStartsWithin(QStringView text, qsizetype caret);

// The key-up handler: colours the word finished before `box`'s caret. It reads only the words
// just before the caret, so it costs the same in a long document as in a short one.
void colourFinishedWord(RichTextBox &box, int key);

// Runs colourFinishedWord on every key-up of `box`.
void installAddressColouring(RichTextBox &box);

} // namespace addresscolouring
