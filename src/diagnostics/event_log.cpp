/*
 * Keeps named log categories and writes lines to them. Initialize empties the category's file in
 * the program folder and stores its path and threshold under the ID. LogEvent finds the ID and
 * appends the message with a CRLF when its severity does not exceed that threshold.
 */
#include "diagnostics/event_log.h"

#include "platform/files/file_system.h"
#include "program/program_state.h"

namespace pimbley {

void TestingObject::Initialize(const std::string& EventID, const std::string& eventFile,
                               std::intptr_t, std::int16_t severityThreshold) {
    std::string path = Program().settings.AppPath + "\\" + eventFile;
    Program().services.files->WriteAtomically(path, "");
    categories_.Set(EventID, Category{path, severityThreshold});
}

void TestingObject::LogEvent(const std::string& message, std::int16_t severity,
                             const std::string& EventID) {
    const Category* category = categories_.Find(EventID);
    if (category == nullptr || category->threshold < severity) return;
    Program().services.files->Append(category->path, message + "\r\n");
}

}  // namespace pimbley
