#include "objects/richtext/RtfTableBuilder.h"

#include "objects/richtext/RtfUnits.h"

#include <QTextBlock>
#include <QTextTable>
#include <algorithm>

namespace tomelet {
namespace {

// Qt finds a cell by rebuilding its map of the whole table after each change, so each new row
// costs as much as the table so far. Beyond these a hostile text would make that quadratic
// cost large: further cells of a row stay in its last cell, further rows start a new table.
constexpr int MaximumColumns = 64;
constexpr int MaximumCells = 4096;

} // namespace

void RtfTableBuilder::beginRowDefinition() {
    cellEdges_.clear();
}

void RtfTableBuilder::addCellEdge(int twips) {
    if (cellEdges_.size() < std::size_t(MaximumColumns)) cellEdges_.push_back(twips);
}

void RtfTableBuilder::startTable() {
    // A table always follows a paragraph of its own; the empty one the RTF ended before the
    // table would be a second.
    const QTextBlock block = cursor_.block();
    if (block.length() == 1 && block.previous().isValid() &&
        QTextCursor(block.previous()).currentFrame() == cursor_.currentFrame())
        cursor_.deletePreviousChar();
    const int columns = std::max<int>(1, int(cellEdges_.size()));
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    table_ = cursor_.insertTable(1, columns, format);
    row_ = 0;
    column_ = 0;
    rowEnded_ = false;
    cellEnded_ = false;
    applyColumnWidths();
}

void RtfTableBuilder::applyColumnWidths() {
    if (cellEdges_.empty() || table_->rows() != 1) return;
    QList<QTextLength> widths;
    int left = 0;
    for (const int edge : cellEdges_) {
        widths.append(
            QTextLength(QTextLength::FixedLength, pixelsFromTwips(std::max(edge - left, 0))));
        left = std::max(edge, left);
    }
    while (widths.size() < table_->columns())
        widths.append(QTextLength());
    QTextTableFormat format = table_->format();
    format.setColumnWidthConstraints(widths);
    table_->setFormat(format);
}

void RtfTableBuilder::enterCell() {
    if (table_ == nullptr) {
        startTable();
    } else if (rowEnded_) {
        if ((row_ + 2) * table_->columns() > MaximumCells) {
            leaveTable();
            startTable();
        } else {
            table_->appendRows(1);
            ++row_;
            column_ = 0;
            rowEnded_ = false;
            cursor_ = table_->cellAt(row_, 0).firstCursorPosition();
        }
    }
    if (!cellEnded_) return;
    cellEnded_ = false;
    if (column_ >= table_->columns() && table_->columns() < MaximumColumns)
        table_->appendColumns(1);
    if (column_ < table_->columns()) {
        cursor_ = table_->cellAt(row_, column_).firstCursorPosition();
        return;
    }
    cursor_ = table_->cellAt(row_, table_->columns() - 1).lastCursorPosition();
    cursor_.insertText(QStringLiteral("\t"));
}

void RtfTableBuilder::leaveTable() {
    if (table_ == nullptr) return;
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    cellEnded_ = false;
}

void RtfTableBuilder::endCell() {
    enterCell();
    ++column_;
    cellEnded_ = true;
}

void RtfTableBuilder::endRow() {
    if (table_ == nullptr) return;
    rowEnded_ = true;
    cellEnded_ = false;
}

} // namespace tomelet
