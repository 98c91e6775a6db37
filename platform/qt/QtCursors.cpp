#include "platform/qt/QtCursors.h"

#include "imaging/LoadPicture.h"
#include "platform/qt/QtBitmap.h"

#include <QPixmap>
#include <cstdint>

namespace tomelet {
namespace {

std::uint16_t littleEndian16(std::string_view bytes, std::size_t at) {
    return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
}

// The hot spot a .cur file gives for the image of that size: its directory entries carry
// it where an icon keeps planes and bit count. (0, 0) for anything else.
QPoint hotSpotOf(std::string_view bytes, int width, int height) {
    constexpr std::size_t Header = 6;
    constexpr std::size_t EntrySize = 16;
    if (bytes.size() < Header || littleEndian16(bytes, 0) != 0 || littleEndian16(bytes, 2) != 2)
        return {};
    const std::size_t count = littleEndian16(bytes, 4);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t entry = Header + index * EntrySize;
        if (entry + EntrySize > bytes.size()) break;
        // A byte of 0 means 256.
        const int entryWidth = std::uint8_t(bytes[entry]) ? std::uint8_t(bytes[entry]) : 256;
        const int entryHeight =
            std::uint8_t(bytes[entry + 1]) ? std::uint8_t(bytes[entry + 1]) : 256;
        if (entryWidth == width && entryHeight == height)
            return {littleEndian16(bytes, entry + 4), littleEndian16(bytes, entry + 6)};
    }
    return {};
}

} // namespace

QtCursors::QtCursors() {
    reset();
}

QtCursors& QtCursors::instance() {
    static QtCursors cursors;
    return cursors;
}

void QtCursors::reset() {
    cursors_[std::size_t(CursorSlot::HotSpot)] = QCursor(Qt::PointingHandCursor);
    cursors_[std::size_t(CursorSlot::Application)] = QCursor(Qt::ArrowCursor);
    cursors_[std::size_t(CursorSlot::Drag)] = QCursor(Qt::ClosedHandCursor);
    cursors_[std::size_t(CursorSlot::Busy)] = QCursor(Qt::WaitCursor);
}

bool QtCursors::load(CursorSlot slot, std::string_view bytes, std::string_view name) {
    const PictureResult loaded = loadPicture(bytes, name);
    if (!loaded.succeeded()) return false;
    const Bitmap& image = loaded.picture.bitmap();
    const QPoint hotSpot = hotSpotOf(bytes, image.width(), image.height());
    cursors_[std::size_t(slot)] =
        QCursor(QPixmap::fromImage(toQImage(image)), hotSpot.x(), hotSpot.y());
    return true;
}

} // namespace tomelet
