#pragma once

#include <QString>
#include <map>

namespace tomelet {

struct RtfFont {
    QString name;
    // 0: the document's code page.
    int codePage = 0;
};

// The fonts of "{\fonttbl ...}", by number, filled as the table is read: "\fN" opens an
// entry, "\fcharsetN" or "\cpgN" set its code page, and its text up to ";" is its name.
class RtfFontTable {
public:
    void beginFont(int number);
    void setCharset(int charset);
    void setCodePage(int codePage);
    void addNameText(const QString& text);

    // The code page the entry being read is written in (0: the document's).
    int codePageBeingRead() const;
    const RtfFont* find(int number) const;

private:
    RtfFont* current();

    std::map<int, RtfFont> fonts_;
    int currentNumber_ = -1;
    bool nameComplete_ = false;
};

} // namespace tomelet
