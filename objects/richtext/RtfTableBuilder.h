#pragma once

#include <QTextCursor>
#include <vector>

class QTextTable;

namespace tomelet {

// Builds QTextTables from RTF rows: "\cellxN" gives the right edge of each cell of the row
// being defined, paragraphs marked "\intbl" go into the current cell, "\cell" moves to the
// next cell and "\row" ends the row. The first paragraph without "\intbl" leaves the table.
class RtfTableBuilder {
public:
    explicit RtfTableBuilder(QTextCursor& cursor) : cursor_(cursor) {}

    // "\trowd": a new row definition follows.
    void beginRowDefinition();
    void addCellEdge(int twips);

    // Puts the cursor inside the current cell, starting the table or its next row as needed.
    void enterCell();
    // Puts the cursor after the table, when inside one.
    void leaveTable();
    void endCell();
    void endRow();

private:
    void startTable();
    void applyColumnWidths();

    QTextCursor& cursor_;
    QTextTable* table_ = nullptr;
    int row_ = 0;
    int column_ = 0;
    bool rowEnded_ = false;
    // "\cell" has ended the cell the cursor is in; the next content goes to the next one.
    bool cellEnded_ = false;
    std::vector<int> cellEdges_;
};

} // namespace tomelet
