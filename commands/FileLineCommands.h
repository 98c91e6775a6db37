#pragma once

#include "platform/AtomicFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tomelet {

struct CommandCall;

// The commands that read and write text files line by line, and load a whole file. One
// instance serves the whole program, because FileRead keeps one line cache for it.
class FileLineCommands {
public:
    // `writer` stands in for the writes of rewritten files (tests make it fail).
    explicit FileLineCommands(ChunkWriter writer = {}) : writer_(std::move(writer)) {}

    void FileRead(CommandCall& call);
    void FileWrite(CommandCall& call);
    void FileInsLine(CommandCall& call);
    void FileDelLine(CommandCall& call);
    void FileLen(CommandCall& call);
    void FileToVar(CommandCall& call);

private:
    // Where the line after the last one read starts, so a loop over the lines of a file
    // reads it once instead of once per line.
    struct ReadPosition {
        std::string path;
        std::int64_t modified = 0;
        std::int64_t size = 0;
        std::uint64_t inode = 0;
        std::int64_t nextLine = 0;
        std::int64_t offset = 0;
    };

    enum class LineEdit { Write, Insert, Delete };
    void editLine(CommandCall& call, LineEdit edit);

    std::optional<ReadPosition> readPosition_;
    ChunkWriter writer_;
};

} // namespace tomelet
