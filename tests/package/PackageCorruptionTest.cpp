/*
 * Feeds damaged package files to Package and checks that each kind of damage is reported with the
 * right PackageErrorKind and leaves no files behind. GoodPackage builds entry data with one stored
 * and one zlib-compressed entry, plus its encoded directory. PackageParts splits the whole file
 * into the data, the compressed directory, the directory size and the directory position, so a
 * test can change one part and reassemble the bytes. Damage that stops an open is CannotOpen.
 * Damage inside entries shows only when they are read, as ReadFailed, or extracted, as
 * WriteFailed.
 */
#include "messages/Messages.h"
#include "package/InflatingInputStream.h"
#include "package/Package.h"
#include "tests/package/PackageFixture.h"

namespace tomelet {
namespace {

using testing::PackageParts;
using testing::TemporaryFolder;

// StoredText is 11 bytes, and offset 6 in the data starts "world", which several reads below rely
// on.
constexpr std::string_view StoredText = "hello world";
// 3000 repeated bytes compress to far fewer, so the packed entry's size and storedSize differ
// clearly.
const std::string packedText = std::string(3000, 'p') + "tail of the packed entry";

// record sets both names to one value. In these tests, size is 0 for entries kept as is and the
// inflated length for compressed ones, as the stored entry and the "compressed" records show.
LibRec record(std::string name, std::int32_t size, std::int32_t offset, std::int32_t storedSize) {
    LibRec entry;
    entry.directoryName = entry.currentName = std::move(name);
    entry.size = size;
    entry.offset = offset;
    entry.storedSize = storedSize;
    return entry;
}

// Entry data: a stored entry at 0 and a compressed one after it.
struct GoodPackage {
    std::string data;
    std::vector<LibRec> entries;

    GoodPackage() {
        data = StoredText;
        const std::string packed = testing::zlibCompress(packedText);
        // The stored entry starts at offset 0 and spans the 11 bytes of StoredText; the packed
        // entry starts right after it.
        entries.push_back(record("stored.txt", 0, 0, static_cast<std::int32_t>(data.size())));
        entries.push_back(record("packed.txt", static_cast<std::int32_t>(packedText.size()),
                                 static_cast<std::int32_t>(data.size()),
                                 static_cast<std::int32_t>(packed.size())));
        data += packed;
    }

    std::string directory() const { return encodeDirectory({}, entries); }
    PackageParts parts() const { return PackageParts::around(data, directory()); }
};

class PackageCorruptionTest : public ::testing::Test {
protected:
    // Each call rewrites the same file and reopens it in the same Package, so reader_ reflects
    // only the latest open.
    PackageResult<void> open(std::string_view bytes) {
        testing::writeFile(path_, bytes);
        return package_.OpenPackage(path_);
    }

    TemporaryFolder folder_;
    std::filesystem::path path_ = folder_ / "damaged.pkg";
    Package package_;
    PackageReader& reader_ = package_.reader();
};

TEST_F(PackageCorruptionTest, TheGoodPackageOpensAndReads) {
    ASSERT_TRUE(testing::succeeded(open(GoodPackage().parts().bytes())));
    const PackageResult<std::string> data = reader_.ReadEntryToMemory("packed.txt");
    ASSERT_TRUE(testing::succeeded(data));
    EXPECT_EQ(data.value(), packedText);
}

TEST_F(PackageCorruptionTest, EveryTruncationFailsToOpen) {
    const std::string bytes = GoodPackage().parts().bytes();
    // Every prefix is tried, from empty up to one byte short of the whole file, so no cut point
    // may open as a package.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_TRUE(
            testing::failedWith(open(bytes.substr(0, length)), PackageErrorKind::CannotOpen))
            << length;
}

TEST_F(PackageCorruptionTest, EveryDamagedByteOfTheCompressedDirectoryFailsToOpen) {
    const PackageParts good = GoodPackage().parts();
    ASSERT_TRUE(testing::succeeded(open(good.bytes())));
    const std::vector<LibRec> goodEntries = reader_.entries();
    for (std::size_t index = 0; index < good.compressedDirectory.size(); ++index) {
        // The three masks flip the low bit, the high bit and all bits of each byte.
        for (const char flip : {'\x01', '\x80', '\xff'}) {
            PackageParts damaged = good;
            damaged.compressedDirectory[index] ^= flip;
            // Most flips fail to open. A flip that still opens must give the same entry names, and
            // only the byte five from the end of the compressed directory may do that.
            if (open(damaged.bytes())) {
                // Only the unused bits after the last deflate code can change unnoticed.
                ASSERT_EQ(reader_.entries().size(), goodEntries.size());
                for (std::size_t entry = 0; entry < goodEntries.size(); ++entry)
                    EXPECT_EQ(reader_.entries()[entry].directoryName,
                              goodEntries[entry].directoryName);
                EXPECT_EQ(index, good.compressedDirectory.size() - 5);
            }
        }
    }
}

TEST_F(PackageCorruptionTest, ALyingDirectorySizeFailsToOpen) {
    const PackageParts good = GoodPackage().parts();
    // The false sizes are one byte short, one byte long, half, double, zero, negative, both int32
    // extremes, and 64 MiB plus one byte (67108865).
    const std::int32_t lies[] = {good.directorySize - 1,
                                 good.directorySize / 2,
                                 good.directorySize + 1,
                                 good.directorySize * 2,
                                 0,
                                 -1,
                                 std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max(),
                                 (64 << 20) + 1};
    for (const std::int32_t lie : lies) {
        PackageParts damaged = good;
        damaged.directorySize = lie;
        const PackageResult<void> opened = open(damaged.bytes());
        ASSERT_TRUE(testing::failedWith(opened, PackageErrorKind::CannotOpen)) << lie;
        // Each failure carries a message and leaves the reader closed.
        EXPECT_FALSE(opened.error().message.empty());
        EXPECT_FALSE(reader_.isOpen());
    }
}

TEST_F(PackageCorruptionTest, ADirectoryPositionOutsideThePackageFailsToOpen) {
    const PackageParts good = GoodPackage().parts();
    // The false positions are negative, the int32 extremes, one byte on either side of the true
    // position, and well past the end of the file.
    const std::int32_t positions[] = {-214,
                                      -1000000,
                                      std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max(),
                                      good.directoryPosition + 1,
                                      good.directoryPosition - 1,
                                      good.directoryPosition + 5000};
    for (const std::int32_t position : positions) {
        PackageParts damaged = good;
        damaged.directoryPosition = position;
        EXPECT_TRUE(testing::failedWith(open(damaged.bytes()), PackageErrorKind::CannotOpen))
            << position;
    }
}

TEST_F(PackageCorruptionTest, Text16LengthsPastTheDirectoryEndFailToOpen) {
    GoodPackage good;
    std::string overlongName = good.directory();
    // The second entry's name length: the header is 4 + 1 + 1 + 1 + 1 + 2 + 1 bytes and the
    // first record 2 + 10 + 1 + 12.
    const std::size_t secondName = 11 + 25;
    // Checks the offset before damaging it: bytes 38 to 47 hold packed.txt, so bytes 36 and 37
    // hold its length.
    ASSERT_EQ(overlongName.substr(secondName + 2, 10), "packed.txt");
    // 0xFF in both bytes gives 65535 in either byte order, far past the end of the directory.
    overlongName[secondName] = '\xff';
    overlongName[secondName + 1] = '\xff';
    EXPECT_TRUE(testing::failedWith(open(PackageParts::around(good.data, overlongName).bytes()),
                                    PackageErrorKind::CannotOpen));
    // The first entry was decoded before the bad length was reached, so it stays listed and
    // readable even though the open failed.
    ASSERT_EQ(reader_.entries().size(), 1u);
    const PackageResult<std::string> data = reader_.ReadEntryToMemory("stored.txt");
    ASSERT_TRUE(testing::succeeded(data));
    EXPECT_EQ(data.value(), StoredText);

    std::string overlongSplash = good.directory();
    // Bytes 8 and 9 are the header's two-byte field, after the 4 + 1 + 1 + 1 + 1 bytes before it.
    // This value fails before any entry is decoded, so no entries remain.
    overlongSplash[8] = '\x00';
    overlongSplash[9] = '\x80';
    EXPECT_TRUE(testing::failedWith(open(PackageParts::around(good.data, overlongSplash).bytes()),
                                    PackageErrorKind::CannotOpen));
    EXPECT_TRUE(reader_.entries().empty());
}

TEST_F(PackageCorruptionTest, EntriesOutsideTheFileFailToReadWithoutHarm) {
    GoodPackage good;
    // 1 << 20 is 1048576, far beyond the package's data.
    const std::int32_t past = 1 << 20;
    good.entries = {
        record("beyond", 0, past, 5),
        record("negative offset", 0, -7, 5),
        record("longer than the file", 0, 6, past),
        record("negative stored size", 0, 0, -3),
        record("compressed beyond", 100, past, 10),
        record("compressed without data", 100, 0, 0),
        record("compressed negative", 100, 0, -1),
        record("compressed claims too much", past, 0, 4),
    };
    // The directory itself is sound, so the open succeeds; the bad offsets and sizes matter only
    // when an entry is read.
    ASSERT_TRUE(
        testing::succeeded(open(PackageParts::around(good.data, good.directory()).bytes())));
    for (const LibRec& entry : good.entries) {
        SCOPED_TRACE(entry.directoryName);
        EXPECT_TRUE(testing::failedWith(reader_.ReadEntryToMemory(entry.directoryName),
                                        PackageErrorKind::ReadFailed));
        const LibRec& found = *reader_.FindEntry(entry.directoryName);
        EXPECT_TRUE(
            testing::failedWith(reader_.ReadEntry(found, [](std::string_view) { return true; }),
                                PackageErrorKind::ReadFailed));
        // Either the stream cannot be made, or reading it fails.
        PackageResult<std::unique_ptr<InputStream>> stream = reader_.openEntry(found);
        if (stream)
            EXPECT_THROW(
                {
                    char buffer[256];
                    while (stream.value()->read(buffer, sizeof buffer) != 0) {
                    }
                },
                StreamError);
        else
            EXPECT_TRUE(testing::failedWith(stream, PackageErrorKind::ReadFailed));
    }
    char buffer[16];
    EXPECT_TRUE(testing::failedWith(reader_.ReadEntryRaw("beyond", 0, buffer, 4),
                                    PackageErrorKind::ReadFailed));
    EXPECT_TRUE(testing::failedWith(reader_.ReadEntryRaw("negative offset", 0, buffer, 4),
                                    PackageErrorKind::ReadFailed));
    // A negative stored size reads as empty: 0 bytes and no error.
    EXPECT_EQ(reader_.ReadEntryRaw("negative stored size", 0, buffer, 4).value(), 0u);
    // Bytes that exist are read; a count that runs past the file is an error, not a cut.
    EXPECT_EQ(reader_.ReadEntryRaw("longer than the file", 0, buffer, 5).value(), 5u);
    EXPECT_EQ(std::string_view(buffer, 5), "world");
    std::vector<char> large(past);
    // Asking for 1048576 bytes from offset 6 of a much shorter file fails; it does not return the
    // bytes that exist.
    EXPECT_TRUE(
        testing::failedWith(reader_.ReadEntryRaw("longer than the file", 0, large.data(), past),
                            PackageErrorKind::ReadFailed));
}

TEST_F(PackageCorruptionTest, RawReadsAreCutAtTheStoredSize) {
    ASSERT_TRUE(testing::succeeded(open(GoodPackage().parts().bytes())));
    char buffer[64] = {};
    // Only 5 bytes remain from offset 6 of the 11-byte entry, so the 64-byte request returns 5.
    EXPECT_EQ(reader_.ReadEntryRaw("stored.txt", 6, buffer, sizeof buffer).value(), 5u);
    EXPECT_EQ(std::string_view(buffer, 5), "world");
    // Reading at or past the end returns 0 rather than an error; only a negative offset or an
    // unknown name fails.
    EXPECT_EQ(reader_.ReadEntryRaw("stored.txt", 11, buffer, 4).value(), 0u);
    EXPECT_EQ(reader_.ReadEntryRaw("stored.txt", 500, buffer, 4).value(), 0u);
    EXPECT_TRUE(testing::failedWith(reader_.ReadEntryRaw("stored.txt", -1, buffer, 4),
                                    PackageErrorKind::ReadFailed));
    EXPECT_TRUE(testing::failedWith(reader_.ReadEntryRaw("missing", 0, buffer, 4),
                                    PackageErrorKind::NotFound));
    // Raw means the compressed bytes as stored.
    const LibRec& packed = *reader_.FindEntry("packed.txt");
    // The count is the compressed size as stored, capped by the buffer. The first byte is the
    // compressed stream's own first byte, not inflated text.
    EXPECT_EQ(reader_.ReadEntryRaw("packed.txt", 0, buffer, sizeof buffer).value(),
              std::min<std::size_t>(static_cast<std::size_t>(packed.storedSize), sizeof buffer));
    EXPECT_EQ(buffer[0], '\x78');
}

TEST_F(PackageCorruptionTest, ADamagedCompressedEntryIsAReadErrorAndLeavesNoFile) {
    const GoodPackage good;
    const LibRec& packed = good.entries[1];
    // The damaged bytes are one byte into the compressed data, five bytes into it, and its last
    // byte.
    const std::size_t damagedBytes[] = {
        static_cast<std::size_t>(packed.offset) + 1, static_cast<std::size_t>(packed.offset) + 5,
        static_cast<std::size_t>(packed.offset + packed.storedSize) - 1};
    for (const std::size_t index : damagedBytes) {
        SCOPED_TRACE(index);
        PackageParts damaged = good.parts();
        // Only entry data is damaged, so the directory still opens.
        damaged.data[index] ^= '\x5a';
        ASSERT_TRUE(testing::succeeded(open(damaged.bytes())));
        EXPECT_TRUE(testing::failedWith(reader_.ReadEntryToMemory("packed.txt"),
                                        PackageErrorKind::ReadFailed));
        TemporaryFolder extraction;
        PackageExtractor& extractor = package_.extractor();
        // Each iteration extracts into a fresh temporary folder, so the emptiness check below sees
        // only this iteration's output.
        extractor.chooseExtractionFolder(8, extraction.path().string());
        ASSERT_EQ(extractor.extractionFolder(), extraction.folder());
        LibRec& entry = *reader_.FindEntry("packed.txt");
        // Both naming modes must fail in the same way.
        for (const bool tempName : {true, false}) {
            const PackageResult<DiskFile> written = extractor.WriteEntryToFile(entry, tempName);
            ASSERT_TRUE(testing::failedWith(written, PackageErrorKind::WriteFailed));
            // A damaged package reads as a damaged file.
            EXPECT_EQ(written.error().fileError, 100);
            EXPECT_EQ(written.error().message, FileErrorText(100));
        }
        // No partial file remains and the entry is not flagged extracted. GetFile fails again
        // instead of reusing anything, and FindEntry still returns the same record.
        EXPECT_FALSE(entry.extracted);
        EXPECT_TRUE(testing::folderContents(extraction.path()).empty());
        EXPECT_TRUE(testing::failedWith(extractor.GetFile("packed.txt", false),
                                        PackageErrorKind::WriteFailed));
        EXPECT_EQ(reader_.FindEntry("packed.txt"), &entry);
    }
}

TEST_F(PackageCorruptionTest, ACompressedSizeLargerThanTheStreamIsAReadError) {
    GoodPackage good;
    // The directory now claims one inflated byte more than the stream yields, and the read must
    // fail rather than return the shorter text.
    good.entries[1].size += 1;
    ASSERT_TRUE(
        testing::succeeded(open(PackageParts::around(good.data, good.directory()).bytes())));
    EXPECT_TRUE(
        testing::failedWith(reader_.ReadEntryToMemory("packed.txt"), PackageErrorKind::ReadFailed));
}

TEST(InflatingInputStreamTest, ARangeThatEndsInsideTheStreamThrows) {
    TemporaryFolder folder;
    const std::string packed = testing::zlibCompress(packedText);
    testing::writeFile(folder / "stream", packed);
    auto file = std::make_shared<const PackageFile>(folder / "stream");
    // The stream gets only half of the compressed bytes but expects the full inflated length, so
    // inflating runs out partway and read throws.
    InflatingInputStream stream(file, 0, static_cast<std::int64_t>(packed.size()) / 2,
                                static_cast<std::int64_t>(packedText.size()));
    std::string buffer(packedText.size(), '\0');
    EXPECT_THROW(
        {
            while (stream.read(buffer.data(), buffer.size()) != 0) {
            }
        },
        StreamError);
}

} // namespace
} // namespace tomelet
