#pragma once

#include <QString>
#include <QStringDecoder>
#include <map>
#include <string_view>

namespace tomelet {

// The code page a font's "\fcharsetN" puts its text in; 0 when the character set takes the
// document's own ("\ansicpgN").
int codePageOfRtfCharset(int charset);

// Turns the bytes of RTF text ("\'hh" escapes and 8-bit characters) into Unicode through a
// code page. Double-byte code pages keep a lead byte until its trail byte comes.
class RtfTextDecoder {
public:
    RtfTextDecoder() { setCodePage(1252); }
    // An unknown code page reads as Windows-1252, the page RTF writers assume.
    void setCodePage(int codePage);
    int codePage() const { return codePage_; }

    void decode(std::string_view bytes, QString& text);

private:
    int codePage_ = 0;
    QStringDecoder* decoder_ = nullptr; // null: Windows-1252 through the player's own table
    std::map<int, QStringDecoder> decoders_;
};

} // namespace tomelet
