/*
 * Turns a QTextDocument into RTF text in one pass over its frames, blocks and fragments. Writer
 * fills `body_` first and gathers the fonts and colours it meets along the way, so header() can be
 * built only after the body; write() then joins the two and closes the outer group. The word that
 * ends each paragraph is held back in `pendingEnd_` and written only when the next paragraph or
 * table begins. Links and merge fields are gathered across all the fragments that share them, and
 * images and hidden-text objects are written one for each character of their fragment.
 */
#include "objects/text/richtext/RtfWriter.h"

#include "objects/text/richtext/RichTextFormat.h"
#include "objects/text/richtext/RtfFieldInstruction.h"
#include "objects/text/richtext/RtfUnits.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <map>
#include <vector>

namespace tomelet {
namespace {

// Cells without a width of their own share the width of a page with one-inch margins.
constexpr int DefaultTableTwips = 9360;

// Appends a control word and its decimal value with no delimiter; the next backslash or an added
// space ends it, e.g. ("\\fs", 24) gives "\fs24".
void appendNumber(std::string& out, const char* word, long long value) {
    out += word;
    out += std::to_string(value);
}

// Text with RTF's own characters escaped, in Windows-1252 or as "\uN".
void appendEscaped(std::string& out, const QString& text) {
    const CodePage& windows1252 = CodePage::windows1252();
    static constexpr char Hex[] = "0123456789abcdef";
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        switch (code) {
        case u'\\':
        case u'{':
        case u'}':
            out += '\\';
            out += char(code);
            continue;
        case u'\t':
            out += "\\tab ";
            continue;
        case QChar::LineSeparator:
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        case QChar::ObjectReplacementCharacter:
            continue;
        default:
            break;
        }
        // Other control characters have no RTF text form and are left out.
        if (code < 0x20) continue;
        if (code < 0x80) {
            out += char(code);
        } else if (const auto byte = windows1252.fromUnicode(code); byte && *byte >= 0x80) {
            out += "\\'";
            out += Hex[*byte >> 4];
            out += Hex[*byte & 0xF];
        } else {
            // A signed 16-bit number, then the stand-in for readers without Unicode.
            appendNumber(out, "\\u", code > 0x7FFF ? int(code) - 0x10000 : int(code));
            out += '?';
        }
    }
}

class Writer {
public:
    explicit Writer(const QTextDocument& document) : document_(document) {}

    std::string write();

private:
    void writeFrame(const QTextFrame& frame);
    void writeTable(const QTextTable& table);
    void writeParagraph(const QTextBlock& block, bool inTable);
    void writeParagraphFormat(const QTextBlockFormat& format);
    void writeCharacterFormat(const QTextCharFormat& format);
    void writeRun(const QTextCharFormat& format, const QString& text, bool hidden = false);
    void writeFragments(const std::vector<QTextFragment>& fragments, std::size_t first,
                        std::size_t end);
    void writeObjects(const QTextFragment& fragment);
    void writeImage(const QTextImageFormat& format);
    void writeField(const QString& instruction, const std::vector<QTextFragment>& fragments,
                    std::size_t first, std::size_t end);
    void closeParagraph(const char* word);

    int fontIndex(const QString& family);
    int colourIndex(const QColor& colour);
    std::string header() const;

    const QTextDocument& document_;
    std::string body_;
    // The font and colour tables, in order of first use; an entry's place in its vector gives its
    // number in the RTF.
    std::vector<QString> fonts_;
    std::vector<QRgb> colours_;
    // Whether the last paragraph written still waits for the word that ends it.
    const char* pendingEnd_ = nullptr;
};

std::string Writer::write() {
    writeFrame(*document_.rootFrame());
    // The last paragraph's end word is dropped here and never written, because the closing brace
    // ends that paragraph.
    pendingEnd_ = nullptr;
    std::string rtf = header();
    rtf += body_;
    rtf += "}\n";
    return rtf;
}

std::string Writer::header() const {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1";
    if (!fonts_.empty()) {
        out += "{\\fonttbl";
        for (std::size_t index = 0; index < fonts_.size(); ++index) {
            appendNumber(out, "{\\f", long(index));
            out += "\\fnil\\fcharset0 ";
            appendEscaped(out, fonts_[index]);
            out += ";}";
        }
        out += '}';
    }
    if (!colours_.empty()) {
        // The bare ';' is entry 0, an entry that colourIndex never returns.
        out += "{\\colortbl;";
        for (const QRgb colour : colours_) {
            appendNumber(out, "\\red", qRed(colour));
            appendNumber(out, "\\green", qGreen(colour));
            appendNumber(out, "\\blue", qBlue(colour));
            out += ';';
        }
        out += '}';
    }
    out += '\n';
    return out;
}

int Writer::fontIndex(const QString& family) {
    // A linear search: a family seen before keeps its number, so two runs in the same family share
    // "\f0".
    for (std::size_t index = 0; index < fonts_.size(); ++index)
        if (fonts_[index] == family) return int(index);
    fonts_.push_back(family);
    return int(fonts_.size() - 1);
}

// Colour table indexes start at 1: entry 0 is the automatic colour.
int Writer::colourIndex(const QColor& colour) {
    // Alpha is forced to opaque, so colours that differ only in transparency share one entry; the
    // first colour met gets 1, and a repeat of it gets 1 again.
    const QRgb rgb = colour.rgb() | 0xFF000000u;
    for (std::size_t index = 0; index < colours_.size(); ++index)
        if (colours_[index] == rgb) return int(index + 1);
    colours_.push_back(rgb);
    return int(colours_.size());
}

// A paragraph ends when the next one starts, so the last one of the document needs no "\par".
void Writer::closeParagraph(const char* word) {
    // Writes the end word owed by the paragraph before, if any, and then makes `word` the one that
    // waits; a null `word` owes nothing, as after a table that "\row" has closed.
    if (pendingEnd_ != nullptr) {
        body_ += pendingEnd_;
        body_ += '\n';
    }
    pendingEnd_ = word;
}

void Writer::writeFrame(const QTextFrame& frame) {
    // Frames other than tables are flattened, so their paragraphs are written inline as part of
    // this frame.
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                writeTable(*table);
            } else {
                writeFrame(*child);
            }
        } else {
            closeParagraph("\\par");
            writeParagraph(it.currentBlock(), false);
        }
    }
}

void Writer::writeTable(const QTextTable& table) {
    // Ends the paragraph before the table with "\par"; nothing is owed after the table, because
    // "\row" closes it.
    closeParagraph(nullptr);
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    const int columns = table.columns();
    for (int row = 0; row < table.rows(); ++row) {
        // Every row repeats the full cell definition; the edges come from the table's format
        // alone, so all rows get the same edges and RtfTableBuilder keeps them in one table.
        body_ += "\\trowd\\trgaph30";
        int edge = 0;
        for (int column = 0; column < columns; ++column) {
            const bool fixed =
                column < widths.size() && widths[column].type() == QTextLength::FixedLength;
            // Edges add up from the left: a fixed width in pixels is turned into twips, and any
            // other column takes an equal share of DefaultTableTwips, so three such columns give
            // edges 3120, 6240 and 9360.
            edge +=
                fixed ? twipsFromPixels(widths[column].rawValue()) : DefaultTableTwips / columns;
            const QBrush fill = table.cellAt(row, column).format().background();
            // Cell shading goes before the "\cellx" of its cell, since a cell's properties precede
            // the edge that closes its definition.
            if (fill.style() != Qt::NoBrush)
                appendNumber(body_, "\\clcbpat", colourIndex(fill.color()));
            appendNumber(body_, "\\cellx", edge);
        }
        body_ += '\n';
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            // A cell spanning several places is written once, at its first.
            const bool first = cell.row() == row && cell.column() == column;
            bool any = false;
            for (auto it = cell.begin(); first && !it.atEnd(); ++it) {
                // Frames nested inside a cell are passed over; only the cell's own paragraphs are
                // written.
                if (it.currentFrame() != nullptr) continue;
                if (any) body_ += "\\par\n";
                writeParagraph(it.currentBlock(), true);
                any = true;
            }
            // Each place still gets a "\cell", empty when it is spanned or has no paragraphs, so
            // the count of cells matches the count of "\cellx" words.
            if (!any) body_ += "\\pard\\intbl ";
            body_ += "\\cell\n";
        }
        body_ += "\\row\n";
    }
}

void Writer::writeParagraph(const QTextBlock& block, bool inTable) {
    // "\pard" resets the paragraph formats, so nothing carries over from the paragraph before.
    body_ += "\\pard";
    if (inTable) body_ += "\\intbl";
    writeParagraphFormat(block.blockFormat());
    body_ += ' ';
    std::vector<QTextFragment> fragments;
    // The fragments are gathered first so that writeFragments can look ahead and find where a link
    // or field ends.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid()) fragments.push_back(it.fragment());
    writeFragments(fragments, 0, fragments.size());
}

void Writer::writeParagraphFormat(const QTextBlockFormat& format) {
    switch (format.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter:
        body_ += "\\qc";
        break;
    case Qt::AlignRight:
        body_ += "\\qr";
        break;
    case Qt::AlignJustify:
        body_ += "\\qj";
        break;
    default:
        body_ += "\\ql";
        break;
    }
    // Margins and indents are written only when set, in twips: 20 px becomes 300.
    if (format.leftMargin() != 0) appendNumber(body_, "\\li", twipsFromPixels(format.leftMargin()));
    if (format.rightMargin() != 0)
        appendNumber(body_, "\\ri", twipsFromPixels(format.rightMargin()));
    if (format.textIndent() != 0) appendNumber(body_, "\\fi", twipsFromPixels(format.textIndent()));
    if (format.topMargin() != 0) appendNumber(body_, "\\sb", twipsFromPixels(format.topMargin()));
    if (format.bottomMargin() != 0)
        appendNumber(body_, "\\sa", twipsFromPixels(format.bottomMargin()));
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Proportional heights are percentages and 240 means single spacing, so a height of 150
        // gives "\sl360".
        appendNumber(body_, "\\sl", std::lround(format.lineHeight() * 240.0 / 100.0));
        body_ += "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        // A minimum height is a positive "\sl" and an exact height is the same number negated: a
        // fixed 20 px line gives "\sl-300".
        appendNumber(body_, "\\sl", twipsFromPixels(format.lineHeight()));
        body_ += "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        appendNumber(body_, "\\sl", -twipsFromPixels(format.lineHeight()));
        body_ += "\\slmult0";
        break;
    default:
        break;
    }
    if (format.layoutDirection() == Qt::RightToLeft) body_ += "\\rtlpar";
    // A tab's kind word comes before its "\tx" position; left tabs need no kind word.
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        if (tab.type == QTextOption::RightTab) body_ += "\\tqr";
        if (tab.type == QTextOption::CenterTab) body_ += "\\tqc";
        if (tab.type == QTextOption::DelimiterTab) body_ += "\\tqdec";
        appendNumber(body_, "\\tx", twipsFromPixels(tab.position));
    }
}

void Writer::writeCharacterFormat(const QTextCharFormat& format) {
    QStringList families = format.fontFamilies().toStringList();
    // Formats made through the older single-family property.
    if (const QString family = format.stringProperty(QTextFormat::FontFamily);
        families.isEmpty() && !family.isEmpty())
        families.append(family);
    // Only the first family is written.
    if (!families.isEmpty()) appendNumber(body_, "\\f", fontIndex(families.front()));
    // RTF sizes are in half points: 12 pt gives "\fs24" and 10.5 pt gives "\fs21".
    if (format.fontPointSize() > 0)
        appendNumber(body_, "\\fs", std::lround(format.fontPointSize() * 2));
    if (format.fontWeight() >= QFont::DemiBold) body_ += "\\b";
    if (format.fontItalic()) body_ += "\\i";
    // The double-underline property takes precedence over the underline style, because it marks a
    // link that is written with hidden text.
    if (format.boolProperty(RichTextProperty::DoubleUnderline)) {
        body_ += "\\uldb";
    } else {
        switch (format.underlineStyle()) {
        case QTextCharFormat::NoUnderline:
        case QTextCharFormat::SpellCheckUnderline:
            break;
        case QTextCharFormat::DotLine:
            body_ += "\\uld";
            break;
        case QTextCharFormat::DashUnderline:
        case QTextCharFormat::DashDotLine:
        case QTextCharFormat::DashDotDotLine:
            body_ += "\\uldash";
            break;
        case QTextCharFormat::WaveUnderline:
            body_ += "\\ulwave";
            break;
        default:
            body_ += "\\ul";
            break;
        }
    }
    if (format.fontStrikeOut()) body_ += "\\strike";
    if (format.fontCapitalization() == QFont::SmallCaps) body_ += "\\scaps";
    if (format.fontCapitalization() == QFont::AllUppercase) body_ += "\\caps";
    // Colours are written only when a brush is set, as indexes into the colour table that this
    // writer grows.
    if (format.foreground().style() != Qt::NoBrush)
        appendNumber(body_, "\\cf", colourIndex(format.foreground().color()));
    if (format.background().style() != Qt::NoBrush)
        appendNumber(body_, "\\highlight", colourIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) body_ += "\\super";
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) body_ += "\\sub";
}

void Writer::writeRun(const QTextCharFormat& format, const QString& text, bool hidden) {
    body_ += '{';
    // Recorded just after the brace, so that the code can tell afterwards whether any control word
    // was written.
    const std::size_t start = body_.size();
    writeCharacterFormat(format);
    if (hidden) body_ += "\\v";
    // The space ends the last control word; without one it would be text.
    if (body_.size() != start) body_ += ' ';
    appendEscaped(body_, text);
    body_ += '}';
}

// Fragments [first, end) of one paragraph; a link or a merge field takes every fragment
// after it that belongs to it.
void Writer::writeFragments(const std::vector<QTextFragment>& fragments, std::size_t first,
                            std::size_t end) {
    std::size_t index = first;
    while (index < end) {
        const QTextCharFormat format = fragments[index].charFormat();
        // Images and hidden-text objects are written on their own and never join a link or a
        // field.
        if (format.isImageFormat() || format.objectType() == HiddenTextObject) {
            writeObjects(fragments[index++]);
            continue;
        }
        // When a fragment has both a link and a merge field, the link is used.
        const QString target = format.isAnchor() ? format.anchorHref() : QString();
        const QString field = format.stringProperty(RichTextProperty::MergeField);
        if (target.isEmpty() && field.isEmpty()) {
            writeRun(format, fragments[index++].text());
            continue;
        }
        std::size_t last = index + 1;
        // Extends over the following fragments that have the same link target or merge field and
        // stops at an object, so a link split into bold and plain fragments is written once.
        while (last < end) {
            const QTextCharFormat next = fragments[last].charFormat();
            const bool same = target.isEmpty() ? sameMergeField(next, format)
                                               : next.isAnchor() && next.anchorHref() == target;
            if (!same || next.isImageFormat() || next.objectType() == HiddenTextObject) break;
            ++last;
        }
        // Double-underlined links keep the form that readRtf also reads: the visible runs, then
        // the target as hidden text.
        if (!target.isEmpty() && format.boolProperty(RichTextProperty::DoubleUnderline)) {
            for (std::size_t part = index; part < last; ++part)
                writeRun(fragments[part].charFormat(), fragments[part].text());
            writeRun(format, target, true);
        } else {
            // Any other link or field becomes a field whose instruction is built from the target
            // or field name, with the runs as its shown result.
            writeField(target.isEmpty() ? mergeFieldInstruction(field)
                                        : hyperlinkInstruction(target),
                       fragments, index, last);
        }
        index = last;
    }
}

void Writer::writeField(const QString& instruction, const std::vector<QTextFragment>& fragments,
                        std::size_t first, std::size_t end) {
    // The instruction sits in a "\*" group that readers without field support skip; those readers
    // show the runs of "\fldrslt" instead.
    body_ += "{\\field{\\*\\fldinst ";
    appendEscaped(body_, instruction);
    body_ += "}{\\fldrslt ";
    for (std::size_t part = first; part < end; ++part) {
        QTextCharFormat format = fragments[part].charFormat();
        writeRun(format, fragments[part].text());
    }
    body_ += "}}";
}

// Each character of an object fragment is an object of its own.
void Writer::writeObjects(const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    for (int count = 0; count < fragment.length(); ++count) {
        if (format.isImageFormat()) {
            writeImage(format.toImageFormat());
            continue;
        }
        const QStringList names = format.anchorNames();
        // The bookmark's start and end enclose the hidden text, so a bookmark with no hidden text
        // marks an empty span at this place.
        for (const QString& name : names) {
            body_ += "{\\*\\bkmkstart ";
            appendEscaped(body_, name);
            body_ += '}';
        }
        const QString text = format.stringProperty(RichTextProperty::HiddenText);
        if (!text.isEmpty()) writeRun(format, text, true);
        for (const QString& name : names) {
            body_ += "{\\*\\bkmkend ";
            appendEscaped(body_, name);
            body_ += '}';
        }
    }
}

void Writer::writeImage(const QTextImageFormat& format) {
    // The picture comes from the document's resources under the format's name; a missing image or
    // a failed PNG encoding writes nothing.
    const QVariant resource = document_.resource(QTextDocument::ImageResource, QUrl(format.name()));
    const QImage image = resource.value<QImage>();
    if (image.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return;
    // The shown size is the format's size when set, otherwise the image's own size: a 200 x 100
    // image with no size set gives goals of 3000 and 1500 twips.
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    body_ += "{\\pict\\pngblip";
    appendNumber(body_, "\\picw", image.width());
    appendNumber(body_, "\\pich", image.height());
    appendNumber(body_, "\\picwgoal", twipsFromPixels(width));
    appendNumber(body_, "\\pichgoal", twipsFromPixels(height));
    body_ += '\n';
    const QByteArray hex = png.toHex();
    // Hex digits go in lines of 128 characters, 64 bytes each; the line ends between them carry no
    // meaning in RTF.
    for (qsizetype start = 0; start < hex.size(); start += 128) {
        body_.append(hex.constData() + start,
                     std::size_t(std::min<qsizetype>(128, hex.size() - start)));
        body_ += '\n';
    }
    body_ += '}';
}

} // namespace

std::string writeRtf(const QTextDocument& document) {
    // A new Writer is made for each call, so the tables and the pending end word never carry over
    // from one document to the next.
    return Writer(document).write();
}

} // namespace tomelet
