#pragma once

#include <QCursor>
#include <array>
#include <string_view>

namespace tomelet {

// The cursors a publication may replace with files of its own (APPCURSOR, HOTSPOTCURSOR,
// DRAGCURSOR, BUSYCURSOR): the page background shows the application cursor, links and
// buttons the hot-spot cursor, dragged objects the drag cursor.
enum class CursorSlot { HotSpot, Application, Drag, Busy };

class QtCursors {
public:
    // The built-in cursors: arrow, pointing hand, closed hand, wait.
    QtCursors();
    static QtCursors& instance();

    const QCursor& cursor(CursorSlot slot) const { return cursors_[std::size_t(slot)]; }
    // Takes the cursor file's bytes (a .cur with its hot spot, or any picture, pointing at its
    // top-left corner); false, leaving the slot as it was, when they do not decode.
    bool load(CursorSlot slot, std::string_view bytes, std::string_view name);
    // Back to the built-in cursors.
    void reset();

private:
    std::array<QCursor, 4> cursors_;
};

} // namespace tomelet
