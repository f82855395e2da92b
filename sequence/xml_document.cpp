#include "sequence/xml_document.h"

#include <algorithm>
#include <cstring>

namespace {

// The farthest a reference's semicolon may stand from its ampersand: a name
// or a character number of up to eleven characters.
constexpr size_t ENTITY_REACH = 12;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Any byte of 0x80 or more counts, so names in UTF-8 pass whole without being decoded. The cast is
// needed where char is signed.
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '.' || (static_cast<unsigned char>(c) >= 0x80);
}

// Zero and codes past Unicode's end add nothing, so "&#0;" simply vanishes from the text.
// Otherwise the lead byte takes the top bits and each later byte six more: 0x20AC becomes E2 82
// AC.
void appendUtf8(std::string& out, unsigned long code) {
  if (code == 0 || code > 0x10FFFF) return;
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// The parser walks the text once, keeping the open elements on its own
// stack rather than the machine's.
class Parser {
 public:
  Parser(const std::string& text, XmlKeep keep, XmlClosed closed) : s(text), keep(keep), closed(closed) {}

  XmlReading run() {
    if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
    while (at < s.size()) {
      if (const char* problem = s[at] == '<' ? readMarkup() : readText()) return fail(problem);
    }
    if (!root) return fail("no document element");
    if (!open.empty()) return fail("the document ends inside an element");
    XmlReading result;
    result.root = std::move(root);
    return result;
  }

 private:
  const std::string& s;
  XmlKeep keep;
  XmlClosed closed;
  size_t at = 0;
  // The document holds more than is kept at once.
  bool tooLarge = false;
  size_t elements = 0;
  bool done = false;
  std::unique_ptr<XmlElement> root;
  // The open elements, by name; those not kept have no element.
  struct Open {
    std::string name;
    XmlElement* element;
  };
  std::vector<Open> open;

  // Each step reads one piece of the text from `at` on and gives the
  // problem that ends the reading, or null to go on.

  // Text up to the next markup: the open element's, when it is kept.
  const char* readText() {
    const size_t next = s.find('<', at);
    const size_t end = next == std::string::npos ? s.size() : next;
    if (!open.empty()) {
      if (open.back().element) decodeInto(open.back().element->text, at, end);
    } else if (!blank(at, end)) {
      return "text outside the document's element";
    }
    at = end;
    return nullptr;
  }

  const char* readMarkup() {
    if (startsWith("<?")) return skipPast("?>") ? nullptr : "an unfinished processing instruction";
    if (startsWith("<!--")) return skipPast("-->") ? nullptr : "an unfinished comment";
    if (startsWith("<![CDATA[")) return readCdata();
    if (startsWith("<!")) return readDeclaration();
    if (startsWith("</")) return readEndTag();
    return readElement();
  }

  const char* readCdata() {
    const size_t begin = at + 9;
    if (!skipPast("]]>")) return "an unfinished CDATA section";
    if (open.empty()) return "CDATA outside the document's element";
    if (open.back().element) open.back().element->text.append(s, begin, at - 3 - begin);
    return nullptr;
  }

  const char* readDeclaration() {
    if (!open.empty() || root) return "a declaration inside the document";
    return skipDeclaration() ? nullptr : "an unfinished document type";
  }

  const char* readEndTag() {
    at += 2;
    const std::string name = readName();
    skipSpaces();
    if (at >= s.size() || s[at] != '>') return "a damaged end tag";
    ++at;
    if (open.empty() || open.back().name != name) return "an end tag that closes nothing open";
    XmlElement* ended = open.back().element;
    open.pop_back();
    if (ended && !open.empty()) tellClosed(*ended, open.back().element, int(open.size()));
    if (open.empty()) done = true;
    return nullptr;
  }

  const char* readElement() {
    if (done) return "a second document element";
    auto element = std::make_unique<XmlElement>();
    bool empty = false;
    if (!readStartTag(*element, empty)) return "a damaged start tag";
    // Kept when its parent was and the reader wants it; the document's
    // element always is.
    const bool kept = open.empty() || (open.back().element && (!keep || keep(element->name)));
    XmlElement* made = kept ? element.get() : nullptr;
    if (kept && ++elements > XML_ELEMENT_LIMIT) {
      tooLarge = true;
      return "too many elements";
    }
    if (open.empty()) {
      if (root) return "a second document element";
      root = std::move(element);
    } else if (kept) {
      open.back().element->children.push_back(std::move(element));
    }
    if (!empty) {
      if (open.size() >= size_t(XML_DEPTH_LIMIT)) return "elements nested too deeply";
      open.push_back({made ? made->name : element->name, made});
    } else if (open.empty()) {
      done = true;
    } else if (made) {
      tellClosed(*made, open.back().element, int(open.size()));
    }
    return nullptr;
  }

  static size_t countOf(const XmlElement& element) {
    size_t n = 1;
    for (const auto& c : element.children) n += countOf(*c);
    return n;
  }

  // `element`, the last child of `parent`, has ended: let go when the
  // reader has taken what it needs of it. Each element is let go at most
  // once, so counting it again costs no more than reading it did.
  void tellClosed(XmlElement& element, XmlElement* parent, int depth) {
    if (!closed.closed || !parent) return;
    if (!closed.closed(element, depth, closed.context)) return;
    elements -= countOf(element);
    parent->children.pop_back();
  }


  XmlReading fail(const char* why) {
    XmlReading result;
    result.problem = why;
    result.tooLarge = tooLarge;
    return result;
  }

  bool startsWith(const char* prefix) const { return s.compare(at, std::strlen(prefix), prefix) == 0; }

  bool skipPast(const char* terminator) {
    const size_t found = s.find(terminator, at);
    if (found == std::string::npos) return false;
    at = found + std::strlen(terminator);
    return true;
  }

  // A document type, with an internal subset in brackets that is skipped,
  // never read for entities.
  bool skipDeclaration() {
    char quote = 0;
    bool inSubset = false;
    for (at += 2; at < s.size(); ++at) {
      const char c = s[at];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        inSubset = true;
      } else if (c == ']') {
        inSubset = false;
      } else if (c == '>' && !inSubset) {
        ++at;
        return true;
      }
    }
    return false;
  }

  // The semicolon that ends the reference at `ampersand`, or npos when none
  // does within the longest name read and before `end`.
  size_t referenceEnd(size_t ampersand, size_t end) const {
    const size_t last = std::min(end, ampersand + ENTITY_REACH + 1);
    for (size_t i = ampersand + 1; i < last; ++i)
      if (s[i] == ';') return i;
    return std::string::npos;
  }

  bool blank(size_t begin, size_t end) const {
    for (size_t i = begin; i < end; ++i)
      if (!isSpace(s[i])) return false;
    return true;
  }

  void skipSpaces() {
    while (at < s.size() && isSpace(s[at])) ++at;
  }

  // Gives an empty name when no name character stands at `at`. A start tag fails on that, and an
  // end tag then matches nothing open.
  std::string readName() {
    const size_t begin = at;
    while (at < s.size() && isNameChar(s[at])) ++at;
    return s.substr(begin, at - begin);
  }

  // Expects `at` on the '<'. `empty` is only ever set to true, so the caller must pass it in as
  // false.
  bool readStartTag(XmlElement& element, bool& empty) {
    ++at;
    element.name = readName();
    if (element.name.empty()) return false;
    for (;;) {
      skipSpaces();
      if (at >= s.size()) return false;
      if (s[at] == '>') {
        ++at;
        return true;
      }
      if (startsWith("/>")) {
        at += 2;
        empty = true;
        return true;
      }
      std::string name = readName();
      if (name.empty()) return false;
      skipSpaces();
      if (at >= s.size() || s[at] != '=') return false;
      ++at;
      skipSpaces();
      if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) return false;
      const char quote = s[at++];
      // Only the same quote ends the value, so it may hold a '>' or the other kind of quote.
      const size_t end = s.find(quote, at);
      if (end == std::string::npos) return false;
      std::string value;
      decodeInto(value, at, end);
      at = end + 1;
      element.attributes.emplace_back(std::move(name), std::move(value));
    }
  }

  // Character data with the five predefined entities and character
  // references replaced; any other entity is kept as written. A reference
  // is looked for only as far as the longest one read can reach, so that a
  // text of nothing but ampersands costs no more than any other.
  void decodeInto(std::string& out, size_t begin, size_t end) const {
    out.reserve(out.size() + (end - begin));
    for (size_t i = begin; i < end; ++i) {
      if (s[i] != '&') {
        out += s[i];
        continue;
      }
      const size_t semicolon = referenceEnd(i, end);
      if (semicolon == std::string::npos) {
        out += '&';
        continue;
      }
      const std::string name = s.substr(i + 1, semicolon - i - 1);
      if (name == "lt") out += '<';
      else if (name == "gt") out += '>';
      else if (name == "amp") out += '&';
      else if (name == "quot") out += '"';
      else if (name == "apos") out += '\'';
      else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        appendUtf8(out, std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
      } else {
        out.append(s, i, semicolon - i + 1);
      }
      i = semicolon;
    }
  }
};

}  // namespace

// Looks at direct children only and gives the first of that name, or null. The pointer is good
// only as long as the tree.
const XmlElement* XmlElement::child(const char* childName) const {
  for (const auto& c : children)
    if (c->name == childName) return c.get();
  return nullptr;
}

std::string XmlElement::childText(const char* childName) const {
  const XmlElement* c = child(childName);
  return c ? c->text : std::string();
}

// An absent attribute and an empty one look the same to the caller. Of two with one name, the
// first counts.
std::string XmlElement::attribute(const char* attributeName) const {
  for (const auto& [name, value] : attributes)
    if (name == attributeName) return value;
  return {};
}

XmlReading parseXml(const std::string& text, XmlKeep keep) { return Parser(text, keep, {}).run(); }

XmlReading parseXml(const std::string& text, XmlKeep keep, XmlClosed closed) {
  return Parser(text, keep, closed).run();
}

// Judges by the first byte that is not blank; whether the rest is well formed is for parseXml to
// find.
bool looksLikeXml(const std::string& bytes) {
  size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (i < bytes.size() && isSpace(bytes[i])) ++i;
  return i < bytes.size() && bytes[i] == '<';
}
