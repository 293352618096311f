#pragma once
// Mesa's drivers hold on to some memory for the life of the process. Tests that draw keep one
// hidden window open until the process ends, so the drivers stay loaded, the leak checker can
// name their frames, and the suppressions below leave them out.
namespace backends {

// Opens the hidden window once per process; false when there is no display at all.
bool KeepDriversLoaded();

}  // namespace backends
