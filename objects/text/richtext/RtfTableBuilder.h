#pragma once

#include <QColor>
#include <QTextCursor>
#include <optional>
#include <vector>

class QTextTable;

namespace tomelet {

// Builds QTextTables from RTF rows: "\cellxN" gives the right edge of each cell of the row
// being defined, with the cell's fill, paragraphs marked "\intbl" go into the current cell,
// "\cell" moves to the next cell and "\row" ends the row. The first paragraph without "\intbl"
// leaves the table. A row whose cells have other edges than the rows before it starts a table
// of its own right below, so every row keeps its own cell widths.
class RtfTableBuilder {
public:
    explicit RtfTableBuilder(QTextCursor& cursor) : cursor_(cursor) {}

    // "\trowd": a new row definition follows.
    void beginRowDefinition();
    void addCell(int rightEdge, std::optional<QColor> fill);

    // Puts the cursor inside the current cell, starting the table or its next row as needed.
    void enterCell();
    // Puts the cursor after the table, when inside one.
    void leaveTable();
    void endCell();
    void endRow();

private:
    struct Cell {
        int rightEdge = 0;
        std::optional<QColor> fill;
    };

    void startTable();
    void startRow();
    bool sameEdges() const;
    void applyColumnWidths();

    QTextCursor& cursor_;
    QTextTable* table_ = nullptr;
    int row_ = 0;
    int column_ = 0;
    bool rowEnded_ = false;
    // "\cell" has ended the cell the cursor is in; the next content goes to the next one.
    bool cellEnded_ = false;
    // The row being defined, and the edges the current table was made for.
    std::vector<Cell> cells_;
    std::vector<int> tableEdges_;
};

} // namespace tomelet
