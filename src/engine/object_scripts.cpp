// The object's script list (LoadScriptFile).
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/text_compare.h"
#include "content/content_error.h"
#include "content/path_macros.h"
#include "content/string_functions.h"
#include "content/text_file.h"
#include "engine/core_object.h"
#include "engine/global_references.h"
#include "program/program_state.h"
#include "script/script_loading.h"
#include "script/script_state.h"

namespace pimbley {

// Opens the script list and turns each record into one script state, appended to m_cScriptStates
// in file order. If the file cannot be opened, the method returns with nothing added. A record
// that fails is reported and skipped without stopping the loop.
void CoreGameObject::LoadScriptFile(const std::string& path) {
    std::unique_ptr<TextStream> list = OpenTextFile(path, TextStream::kRead, false);
    if (!list) return;
    // The script file line and inclusion lines: the first "<objectname>", then
    // the object's own folder and name macros.
    const ScriptPathExpander expand = [this](const std::string& written) {
        // Used both for each record's file line and, passed to LoadScriptState, for that script's
        // inclusion lines. A nullopt result from TryExpandObjectPath makes the record an error
        // below.
        std::string text = written;
        if (ContainsIgnoreCase(text, "<object"))
            text = SF_replace(text, "<objectname>", m_strObjectName);
        return TryExpandObjectPath(m_strCurrentDirectory, m_strObjectName, m_strObjectType, text);
    };
    ScriptListRecord record;
    while (ReadListRecord(*list, record)) {
        std::string name = record.name;
        if (ContainsIgnoreCase(name, "<object")) {
            name = SF_replace(name, "<objectname>", m_strObjectName);
            name = SF_replace(name, "<objecttype>", m_strObjectType);
        }
        std::shared_ptr<ScriptState> script;
        // The prefix is matched anywhere in the name, ignoring case. "globalscript_walk" looks up
        // "walk", and the object then shares that ScriptState with the global list.
        if (ContainsIgnoreCase(name, "globalscript_")) {
            // Borrowed from the global list under the name without the prefix.
            const std::string key = SF_remove(name, "globalscript_");
            script = FindGlobalScript(key);
            if (!script) {
                ReportContentError(
                    path, record.nameLine,
                    "the name of a global script after \"globalscript_\", not '" + key + "'");
                continue;
            }
        } else {
            std::optional<std::string> file = expand(record.file);
            if (!file) {
                ReportContentError(path, record.fileLine, NoParentFolderExpectation());
                continue;
            }
            // The expanded path is relative to the program folder, so AppPath is prefixed before
            // loading.
            script = LoadScriptState(name, Program().settings.AppPath + *file, expand);
        }
        m_cScriptStates.push_back(std::move(script));
    }
}

}  // namespace pimbley
