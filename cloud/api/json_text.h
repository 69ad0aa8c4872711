// Writes JSON text straight into a string, for answers too large to build as a document first
// (the full product list of a big store).
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cloud::api {

// Appends JSON to a string the caller owns, which must outlive the writer. One flag, first_,
// decides the commas: it is true where the next item needs none, at the very start, after an
// opening bracket and after a key. So begin_object, key("a"), integer(1), key("b"), null,
// end_object gives {"a":1,"b":null}. Nesting is not tracked, so the caller must pair each begin
// with its end and follow each key with one value.
class JsonText {
public:
  explicit JsonText(std::string &out) : out_(out) {}

  void begin_object() { separate(), out_ += '{', first_ = true; }
  void end_object() { out_ += '}', first_ = false; }
  void begin_array() { separate(), out_ += '[', first_ = true; }
  void end_array() { out_ += ']', first_ = false; }
  void key(std::string_view name) {
    separate();
    quoted(name);
    out_ += ':';
    first_ = true;
  }
  void string(std::string_view value) { separate(), quoted(value); }
  void integer(int64_t value) {
    separate();
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out_.append(buf, end);
  }
  void number(double value) {
    separate();
    // to_chars writes the shortest text that reads back as the same double and adds no terminator,
    // hence the append by pointer range.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out_.append(buf, end);
  }
  void null() { separate(), out_ += "null"; }
  // A value already written as JSON text.
  void raw(std::string_view json) { separate(), out_ += json; }

private:
  void separate() {
    if (!first_)
      out_ += ',';
    first_ = false;
  }
  void quoted(std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out_ += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up are not taken for control characters and pass through
    // unchanged.
    for (unsigned char c : s) {
      switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += hex[c >> 4];
          out_ += hex[c & 15];
        } else {
          out_ += static_cast<char>(c);
        }
      }
    }
    out_ += '"';
  }

  std::string &out_;
  bool first_ = true;
};

} // namespace vesk::cloud::api
