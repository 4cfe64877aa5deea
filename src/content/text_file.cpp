/*
 * Implements text streams over the program's file service, with OpenTextFile choosing how each
 * stream behaves. A read stream holds the whole file in its buffer, and ReadLine walks that buffer
 * with pos_. A write stream gathers text in the buffer until Close replaces the file in one step.
 * An append stream sends each Write straight to the file. Failed writes are reported on stderr and
 * through the optional log callback rather than thrown.
 */
#include "content/text_file.h"

#include <cstdio>
#include <utility>

#include "platform/files/file_system.h"
#include "program/message_box.h"
#include "program/program_state.h"

namespace pimbley {
namespace {

platform::FileSystem& Files() {
    return *Program().services.files;
}

void ReportWriteFailure(const std::string& path) {
    const std::string text = "Could not write " + path;
    std::fprintf(stderr, "%s\n", text.c_str());
    // Without a log callback set, the failure is reported on stderr only.
    if (Program().diagnostics.logEvent) Program().diagnostics.logEvent(text);
}

}  // namespace

TextStream::TextStream(std::string path, int mode, std::string contents)
    : path_(std::move(path)), mode_(mode), buffer_(std::move(contents)) {}

// A write stream that is never closed explicitly still replaces its file here, but the success or
// failure result is lost.
TextStream::~TextStream() {
    Close();
}

std::string TextStream::ReadLine() {
    if (mode_ != kRead || AtEndOfStream()) return std::string();
    std::size_t end = buffer_.find('\n', pos_);
    std::size_t next = end == std::string::npos ? buffer_.size() : end + 1;
    if (end == std::string::npos) end = buffer_.size();
    // A CR before the break is dropped, so "ab\r\n" reads as "ab". A last line without LF ends at
    // the buffer end, and next then points past it.
    if (end > pos_ && buffer_[end - 1] == '\r') --end;
    std::string line = buffer_.substr(pos_, end - pos_);
    pos_ = next;
    ++lineNumber_;
    return line;
}

bool TextStream::AtEndOfStream() const {
    return mode_ != kRead || pos_ >= buffer_.size();
}

void TextStream::Write(const std::string& text) {
    if (closed_ || mode_ == kRead) return;
    if (mode_ == kAppend) {
        // Appended text goes out at once: the event log must survive a crash.
        if (!Files().Append(path_, text)) ReportWriteFailure(path_);
        return;
    }
    buffer_ += text;
}

void TextStream::WriteLine(const std::string& text) {
    Write(text + "\r\n");
}

bool TextStream::Close() {
    if (closed_) return true;
    closed_ = true;
    if (mode_ != kWrite) return true;
    // The whole file is replaced at once, so a crash leaves the old one or the
    // new one, never half of it.
    if (Files().WriteAtomically(path_, buffer_)) return true;
    ReportWriteFailure(path_);
    return false;
}

std::unique_ptr<TextStream> OpenTextFile(const std::string& path, int mode, bool create) {
    platform::FileSystem& files = Files();
    const bool exists = files.Exists(path);
    if (!exists && !create) {
        ShowMessageBox("File " + path + " not found");
        return nullptr;
    }
    // Write mode never reads the old file: the stream starts empty and Close overwrites whatever
    // was there.
    if (mode == TextStream::kWrite) return std::make_unique<TextStream>(path, mode, std::string());
    if (mode == TextStream::kAppend) {
        // A missing file is created empty at once, so it exists even before the first write.
        if (!exists && !files.Append(path, std::string_view())) ReportWriteFailure(path);
        return std::make_unique<TextStream>(path, mode, std::string());
    }
    // Any mode other than write or append is opened as a read stream.
    std::string contents;
    if (exists) {
        if (!files.ReadAll(path, contents)) {
            ShowMessageBox("File " + path + " not found");
            return nullptr;
        }
    } else if (!files.WriteAtomically(path, std::string_view())) {
        ReportWriteFailure(path);
    }
    return std::make_unique<TextStream>(path, TextStream::kRead, std::move(contents));
}

bool FileExists(const std::string& path) {
    return Program().services.files->Exists(path);
}

void DeleteFileIfPresent(const std::string& path) {
    Program().services.files->Delete(path);
}

}  // namespace pimbley
