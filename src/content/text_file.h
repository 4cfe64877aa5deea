#pragma once
// Text files as the content and settings readers see them: 8-bit text read line
// by line (CRLF or LF, a last line without a break is still a line) and written
// with CRLF. Every access goes through Program().services.files, so content
// paths ("<AppPath>\Info\x.txt") resolve ignoring case.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pimbley {

class TextStream {
  public:
    enum Mode { kRead = 1, kWrite = 2, kAppend = 8 };

    TextStream(std::string path, int mode, std::string contents);
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    // The next line without its line break; empty at the end of the stream.
    std::string ReadLine();
    bool AtEndOfStream() const;
    // 1-based number of the last line read (0 before the first read).
    std::int32_t LineNumber() const { return lineNumber_; }
    const std::string& Path() const { return path_; }
    int Mode() const { return mode_; }

    // Writing: the text and a CRLF; Write adds no line break. A write stream
    // replaces its file atomically on Close; an append stream appends.
    void WriteLine(const std::string& text);
    void Write(const std::string& text);
    // Flushes what was written. False when the file could not be written.
    // Closing twice does nothing more.
    bool Close();

  private:
    std::string path_;
    int mode_;
    std::string buffer_;  // read: the whole file; write/append: pending text
    std::size_t pos_ = 0;
    std::int32_t lineNumber_ = 0;
    bool closed_ = false;
};

// Opens a text file in mode 1 (read), 2 (write) or 8 (append). When the file
// does not exist and `create` is false, shows "File <path> not found" and
// returns null. Write mode starts empty and replaces the file on Close.
std::unique_ptr<TextStream> OpenTextFile(const std::string& path, int mode, bool create);
bool FileExists(const std::string& path);
// Deletes the file when present, also when it is read-only.
void DeleteFileIfPresent(const std::string& path);

}  // namespace pimbley
