#pragma once

#include <filesystem>
#include <iosfwd>

namespace app {

// --print-save: the saved game in `dir` as indented JSON on `out` (the record as it is stored,
// shared records as their ids and references, and the keys and sizes of records kept aside as
// unreadable). Opens the store for reading only. Returns the exit code: the save-store code with
// a message on `err` when the store cannot be opened.
int PrintSave(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace app
