/*
 * Reads and writes the package directory: a header describing how the publication runs, then one
 * record per stored entry until the bytes end. decodeDirectory moves one ByteCursor through
 * decodeHeader and then decodeEntry again and again. Each field is read through take, which turns
 * a missing field into an error message on the shared DecodedDirectory, so decoding stops at the
 * first gap and keeps what was read. encodeDirectory writes the same fields in the same order
 * under the same conditions, so the two must change together. Texts are a little-endian 16-bit
 * byte count followed by the bytes.
 */
#include "package/DirectoryCodec.h"

#include "package/ByteCursor.h"

#include <limits>
#include <stdexcept>

namespace tomelet {
namespace {

// Reads one field into `target`, or records why it could not and reports false.
template <typename Value, typename Target>
bool take(std::optional<Value> value, Target& target, DecodedDirectory& result, const char* field) {
    // A field the cursor cannot supply means the bytes ran out. The message names the field, e.g.
    // "directory ends inside the entry size field", and callers return at once so no later field
    // is read.
    if (!value) {
        result.error = std::string("directory ends inside the ") + field + " field";
        return false;
    }
    // The cast lets one helper put bytes into enums or flags and 32-bit reads into whatever
    // integer type the field has.
    target = static_cast<Target>(*value);
    return true;
}

bool decodeHeader(ByteCursor& cursor, DecodedDirectory& result) {
    PackageDirectory& directory = result.directory;
    if (!take(cursor.readInt32(), directory.reserved, result, "reserved")) return false;
    if (!take(cursor.readByte(), directory.testRunMode, result, "test-run mode")) return false;
    // The combined mode is folded into TestRun plus a start page, so the rest of the program sees
    // one test-run mode; encodeDirectory restores it whenever a start page is present.
    if (directory.testRunMode == TestRunMode::TestRunWithStartPage) {
        directory.testRunMode = TestRunMode::TestRun;
        std::int32_t startPage = 1;
        if (!take(cursor.readInt32(), startPage, result, "start page")) return false;
        directory.startPage = startPage;
    }
    // Only test runs store these texts, one Text16 per element of testRunTexts, read in order.
    if (directory.isTestRun()) {
        for (std::string& text : directory.testRunTexts)
            if (!take(cursor.readText16(), text, result, "test-run text")) return false;
    }
    if (!take(cursor.readByte(), directory.publicationKind, result, "publication kind"))
        return false;
    std::uint8_t flag = 0;
    if (!take(cursor.readByte(), flag, result, "single instance")) return false;
    // Only the byte 1 counts as true; 0 or any other value reads as false, here and for the
    // display and transparency flags.
    directory.singleInstance = flag == 1;
    // Display settings exist only for applications, and width, height and depth follow only when
    // the display change flag is set.
    if (directory.publicationKind == PublicationKind::Application) {
        if (!take(cursor.readByte(), flag, result, "display change")) return false;
        directory.changeDisplay = flag == 1;
        if (directory.changeDisplay) {
            if (!take(cursor.readInt32(), directory.displayWidth, result, "display width") ||
                !take(cursor.readInt32(), directory.displayHeight, result, "display height") ||
                !take(cursor.readByte(), directory.displayDepth, result, "display depth"))
                return false;
        }
    }
    if (!take(cursor.readText16(), directory.splashImage, result, "splash image")) return false;
    if (!take(cursor.readByte(), directory.splashOptions, result, "splash options")) return false;
    // Only screen savers store a preview image, and it follows the splash options.
    if (directory.publicationKind == PublicationKind::ScreenSaver &&
        !take(cursor.readText16(), directory.previewImage, result, "preview image"))
        return false;
    return true;
}

bool decodeEntry(ByteCursor& cursor, DecodedDirectory& result) {
    LibRec entry;
    if (!take(cursor.readText16(), entry.directoryName, result, "entry name") ||
        !take(cursor.readByte(), entry.type, result, "entry type") ||
        !take(cursor.readInt32(), entry.size, result, "entry size") ||
        !take(cursor.readInt32(), entry.offset, result, "entry offset") ||
        !take(cursor.readInt32(), entry.storedSize, result, "entry stored size"))
        return false;
    // Picture entries carry three more fields after the common five: width, height and a
    // transparency byte.
    if (entry.type == EntryType::Picture) {
        std::uint8_t transparency = 0;
        if (!take(cursor.readInt32(), entry.imageWidth, result, "image width") ||
            !take(cursor.readInt32(), entry.imageHeight, result, "image height") ||
            !take(cursor.readByte(), transparency, result, "image transparency"))
            return false;
        entry.imageHasTransparency = transparency == 1;
    }
    entry.currentName = entry.directoryName;
    result.entries.push_back(std::move(entry));
    return true;
}

void appendText16(std::string& out, std::string_view text) {
    // The count must fit the 16-bit prefix; longer text throws with its first 60 bytes in the
    // message rather than being cut.
    if (text.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::invalid_argument("text longer than 65535 bytes cannot be stored: " +
                                    std::string(text.substr(0, 60)) + "...");
    // Low byte first: a 300-byte text is prefixed with 0x2C, 0x01.
    out.push_back(static_cast<char>(text.size() & 0xFF));
    out.push_back(static_cast<char>(text.size() >> 8));
    out.append(text);
}

void appendByte(std::string& out, std::uint8_t value) {
    out.push_back(static_cast<char>(value));
}

} // namespace

DecodedDirectory decodeDirectory(std::string_view bytes) {
    DecodedDirectory result;
    ByteCursor cursor(bytes);
    if (!decodeHeader(cursor, result)) return result;
    // Entries carry no count and run to the end of the bytes; a failing entry leaves result.error
    // set and the entries decoded before it in place.
    while (!cursor.atEnd())
        if (!decodeEntry(cursor, result)) break;
    return result;
}

std::string encodeDirectory(const PackageDirectory& directory, const std::vector<LibRec>& entries) {
    // Checked before anything is written, so a rejected directory yields no partial output.
    if (directory.publicationKind > PublicationKind::TrayApplication)
        throw std::invalid_argument("unknown publication kind " +
                                    std::to_string(directory.publicationKind));
    std::string out;
    appendInt32(out, directory.reserved);
    // Mirrors decodeHeader: TestRun with a start page goes out as TestRunWithStartPage followed by
    // the page as an int32; without one the mode byte is written unchanged.
    const bool withStartPage =
        directory.testRunMode == TestRunMode::TestRun && directory.startPage.has_value();
    appendByte(out, withStartPage ? TestRunMode::TestRunWithStartPage : directory.testRunMode);
    if (withStartPage) appendInt32(out, *directory.startPage);
    if (directory.isTestRun())
        for (const std::string& text : directory.testRunTexts)
            appendText16(out, text);
    appendByte(out, directory.publicationKind);
    appendByte(out, directory.singleInstance ? 1 : 0);
    if (directory.publicationKind == PublicationKind::Application) {
        appendByte(out, directory.changeDisplay ? 1 : 0);
        if (directory.changeDisplay) {
            appendInt32(out, directory.displayWidth);
            appendInt32(out, directory.displayHeight);
            appendByte(out, directory.displayDepth);
        }
    }
    appendText16(out, directory.splashImage);
    appendByte(out, directory.splashOptions);
    if (directory.publicationKind == PublicationKind::ScreenSaver)
        appendText16(out, directory.previewImage);

    // Entries follow the header directly with no count, matching the decoder's read-until-end
    // loop.
    for (const LibRec& entry : entries) {
        appendText16(out, entry.directoryName);
        appendByte(out, entry.type);
        appendInt32(out, entry.size);
        appendInt32(out, entry.offset);
        appendInt32(out, entry.storedSize);
        if (entry.type == EntryType::Picture) {
            appendInt32(out, entry.imageWidth);
            appendInt32(out, entry.imageHeight);
            appendByte(out, entry.imageHasTransparency ? 1 : 0);
        }
    }
    return out;
}

} // namespace tomelet
