#pragma once

#include <string_view>

namespace rtf {

class Output;
struct LostContent;

// Reads an RTF stream and hands the document to `out`. Never fails: whatever can be read is
// delivered, malformed or cut-short input included. Returns what the file holds that the
// document model cannot.
LostContent parse(std::string_view data, Output &out);

} // namespace rtf
