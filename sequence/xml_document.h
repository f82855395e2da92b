// A small reader of XML for the exchange files: elements, attributes and
// text, nothing fetched and no entity of a document type expanded, with the
// depth and the number of elements bounded, so that no file can make it
// recurse without end, swell or hang.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // the character data directly inside, entities replaced
  std::vector<std::unique_ptr<XmlElement>> children;

  const XmlElement* child(const char* childName) const;
  std::string childText(const char* childName) const;  // "" when absent
  std::string attribute(const char* attributeName) const;
};

constexpr int XML_DEPTH_LIMIT = 64;
// Elements kept at one time, at most.
constexpr size_t XML_ELEMENT_LIMIT = 500000;

struct XmlReading {
  std::unique_ptr<XmlElement> root;  // null when the text is not well formed
  std::string problem;
  // The document is sound as far as it was read, but holds more than the
  // reader keeps at once: too large rather than damaged.
  bool tooLarge = false;
};

// Which elements the reader wants: the others are checked but not kept, nor
// anything inside them, so that a large document costs little memory. Null
// keeps everything.
using XmlKeep = bool (*)(const std::string& name);

XmlReading parseXml(const std::string& text, XmlKeep keep = nullptr);

// Told of each kept element as its end tag is read, with its depth (the
// document's element is 0), so that a reader can take what it needs from a
// large document piece by piece: when it returns true the element is let go
// and its parent keeps nothing of it. `context` is the reader's own.
struct XmlClosed {
  bool (*closed)(XmlElement& element, int depth, void* context) = nullptr;
  void* context = nullptr;
};

XmlReading parseXml(const std::string& text, XmlKeep keep, XmlClosed closed);

// Whether the bytes begin as an XML document does (after an optional
// byte-order mark and blanks).
bool looksLikeXml(const std::string& bytes);
