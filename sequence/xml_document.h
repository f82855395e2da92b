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
// Elements kept, at most.
constexpr size_t XML_ELEMENT_LIMIT = 500000;

struct XmlReading {
  std::unique_ptr<XmlElement> root;  // null when the text is not well formed
  std::string problem;
};

// Which elements the reader wants: the others are checked but not kept, nor
// anything inside them, so that a large document costs little memory. Null
// keeps everything.
using XmlKeep = bool (*)(const std::string& name);

XmlReading parseXml(const std::string& text, XmlKeep keep = nullptr);

// Whether the bytes begin as an XML document does (after an optional
// byte-order mark and blanks).
bool looksLikeXml(const std::string& bytes);
