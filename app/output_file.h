// Files the game writes for the person running it: pictures, dumps, recordings.
//
// A regular file (or a new one) is written beside itself and renamed into place once
// every byte is out, so a write that fails (a full disk) leaves the old file or none,
// never a cut one. Anything else (a pipe, a device, /dev/stdout) is written in place;
// it is opened without waiting, so a pipe nobody reads from fails at once instead of
// hanging the game.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace app {

// Writes `bytes` to `path`; false with the reason in `error` ("No space left on device").
bool writeOutput(const std::string& path, std::string_view bytes, std::string& error);

// Opens `path` for a stream of writes (a recording): false with the reason when it is a
// pipe nobody reads from, or can't be opened at all. Does not wait for a reader.
bool checkStreamOutput(const std::string& path, std::string& error);

// The bytes that `save` writes to the path it is given (a file in memory), for
// encoders that only write to a named file.
bool captureBytes(const std::function<bool(const std::string& path)>& save, std::string& bytes, std::string& error);

}  // namespace app
