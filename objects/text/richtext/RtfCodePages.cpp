/*
 * Resolves RTF character sets to code pages and decodes RTF text bytes to Unicode. One
 * QStringDecoder is kept per code page, so a lead byte a decoder holds survives across decode
 * calls. Windows-1252 bypasses Qt's decoders and goes byte by byte through the player's own table.
 */
#include "objects/text/richtext/RtfCodePages.h"

#include "platform/CharsetCodePage.h"
#include "platform/CodePage.h"

#include <string>

namespace tomelet {
namespace {

constexpr int Windows1252 = 1252;

// The character sets RTF names beyond those fonts share with captions.
int codePageOfRtfOnlyCharset(int charset) {
    switch (charset) {
    case 77:
        return 10000; // Macintosh Roman
    case 130:
        return 1361; // Johab
    case 163:
        return 1258; // Vietnamese
    case 254:
    case 255:
        return 437; // OEM
    default:
        return 0;
    }
}

QStringDecoder decoderFor(int codePage) {
    if (codePage == 65001) return QStringDecoder(QStringDecoder::Utf8);
    if (codePage == 10000) return QStringDecoder("macintosh");
    const std::string number = std::to_string(codePage);
    // The first name Qt accepts wins; for 932 the order is "windows-932", then "cp932", then
    // "IBM932". If none is accepted, the result is an invalid decoder.
    for (const char* prefix : {"windows-", "cp", "IBM"}) {
        QStringDecoder decoder((prefix + number).c_str());
        if (decoder.isValid()) return decoder;
    }
    return {};
}

} // namespace

int codePageOfRtfCharset(int charset) {
    const int shared = codePageOfCharset(charset);
    return shared != 0 ? shared : codePageOfRtfOnlyCharset(charset);
}

void RtfTextDecoder::setCodePage(int codePage) {
    // Asking for the current page again keeps the decoder and any byte it holds.
    if (codePage == codePage_) return;
    codePage_ = codePage;
    decoder_ = nullptr;
    if (codePage == Windows1252) return;
    auto found = decoders_.find(codePage);
    if (found == decoders_.end()) {
        QStringDecoder decoder = decoderFor(codePage);
        if (!decoder.isValid()) {
            // A page that no name resolves falls back to the table path instead of caching an
            // invalid decoder.
            codePage_ = Windows1252;
            return;
        }
        // std::map never moves its entries, so decoder_ stays valid when later pages are added.
        found = decoders_.emplace(codePage, std::move(decoder)).first;
    }
    decoder_ = &found->second;
}

void RtfTextDecoder::decode(std::string_view bytes, QString& text) {
    if (decoder_ != nullptr) {
        text += decoder_->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        return;
    }
    const CodePage& windows1252 = CodePage::windows1252();
    const qsizetype start = text.size();
    // One character per byte, so the text grows by exactly the byte count before it is filled.
    text.resize(start + qsizetype(bytes.size()));
    QChar* out = text.data() + start;
    for (const char byte : bytes)
        *out++ = QChar(char16_t(windows1252.toUnicode(static_cast<unsigned char>(byte))));
}

} // namespace tomelet
