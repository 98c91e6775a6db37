#include "objects/text/richtext/RtfTableBuilder.h"

#include "objects/text/richtext/RtfUnits.h"

#include <QTextBlock>
#include <QTextTable>
#include <algorithm>
#include <cstdlib>

namespace tomelet {
namespace {

// Qt finds a cell by rebuilding its map of the whole table after each change, so each new row
// costs as much as the table so far. Beyond these a hostile text would make that quadratic
// cost large: further cells of a row stay in its last cell, further rows start a new table.
constexpr int MaximumColumns = 64;
constexpr int MaximumCells = 4096;

} // namespace

void RtfTableBuilder::beginRowDefinition() {
    cells_.clear();
}

void RtfTableBuilder::addCell(int rightEdge, std::optional<QColor> fill) {
    if (cells_.size() < std::size_t(MaximumColumns)) cells_.push_back({rightEdge, fill});
}

// Edges less than a pixel apart are the same on the screen.
bool RtfTableBuilder::sameEdges() const {
    if (cells_.empty()) return true;
    if (cells_.size() != tableEdges_.size()) return false;
    for (std::size_t index = 0; index < cells_.size(); ++index)
        if (std::abs(cells_[index].rightEdge - tableEdges_[index]) >= TwipsPerPixel) return false;
    return true;
}

void RtfTableBuilder::startTable() {
    // A table always follows a paragraph of its own; the empty one the RTF ended before the
    // table would be a second.
    const QTextBlock block = cursor_.block();
    if (block.length() == 1 && block.previous().isValid() &&
        QTextCursor(block.previous()).currentFrame() == cursor_.currentFrame())
        cursor_.deletePreviousChar();
    const int columns = std::max<int>(1, int(cells_.size()));
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    table_ = cursor_.insertTable(1, columns, format);
    row_ = 0;
    tableEdges_.clear();
    for (const Cell& cell : cells_)
        tableEdges_.push_back(cell.rightEdge);
    applyColumnWidths();
    startRow();
}

// The cursor goes to the first cell of row `row_`, whose cells take their fills.
void RtfTableBuilder::startRow() {
    column_ = 0;
    rowEnded_ = false;
    cellEnded_ = false;
    const int shaded = std::min<int>(int(cells_.size()), table_->columns());
    for (int column = 0; column < shaded; ++column) {
        if (!cells_[std::size_t(column)].fill) continue;
        QTextTableCell cell = table_->cellAt(row_, column);
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setBackground(*cells_[std::size_t(column)].fill);
        cell.setFormat(format);
    }
    cursor_ = table_->cellAt(row_, 0).firstCursorPosition();
}

void RtfTableBuilder::applyColumnWidths() {
    if (tableEdges_.empty()) return;
    QList<QTextLength> widths;
    int left = 0;
    for (const int edge : tableEdges_) {
        widths.append(
            QTextLength(QTextLength::FixedLength, pixelsFromTwips(std::max(edge - left, 0))));
        left = std::max(edge, left);
    }
    QTextTableFormat format = table_->format();
    format.setColumnWidthConstraints(widths);
    table_->setFormat(format);
}

void RtfTableBuilder::enterCell() {
    if (table_ == nullptr) {
        startTable();
    } else if (rowEnded_) {
        if (!sameEdges() || (row_ + 2) * table_->columns() > MaximumCells) {
            // Qt keeps an empty paragraph between two tables, and lays it out without height:
            // the rows of the next table meet those of this one.
            leaveTable();
            startTable();
        } else {
            table_->appendRows(1);
            ++row_;
            startRow();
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
