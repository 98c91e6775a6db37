#pragma once

#include "objects/text/richtext/RtfTokenizer.h"

#include <QTextBlockFormat>
#include <QTextOption>
#include <vector>

namespace tomelet {

// Paragraph formatting as RTF sets it, in twips, until "\pard" resets it.
struct RtfParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    // "\slN": 0 single; > 0 at least, < 0 exactly N twips; with "\slmult1" N/240 lines.
    int lineSpacing = 0;
    bool lineSpacingMultiple = false;
    bool rightToLeft = false;
    bool inTable = false;
    std::vector<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;

    bool operator==(const RtfParagraphState&) const = default;
};

// Applies a paragraph control word; false when `token` is none.
bool applyParagraphWord(const RtfToken& token, RtfParagraphState& state);

QTextBlockFormat blockFormat(const RtfParagraphState& state);

} // namespace tomelet
